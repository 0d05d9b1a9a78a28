#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Tavrel developers
# SPDX-License-Identifier: MIT

# Builds Tavrel (installing what is missing) and starts it.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
# shellcheck source=scripts/ensure-packages.sh
source scripts/ensure-packages.sh
ensure_packages "${TAVREL_BUILD_PACKAGES[@]}"

# The program alone, in a folder of its own: no test is built, and nothing the tests need installed.
configure_tree build-app
cmake --build build-app --target tavrel
exec build-app/window/tavrel
