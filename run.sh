#!/usr/bin/env bash
# Builds Tavrel (installing what is missing) and starts it.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
# shellcheck source=scripts/ensure-packages.sh
source scripts/ensure-packages.sh
ensure_packages "${TAVREL_BUILD_PACKAGES[@]}"

configure_tree build
cmake --build build
exec build/window/tavrel
