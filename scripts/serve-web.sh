#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Tavrel developers
# SPDX-License-Identifier: MIT

# serve-web.sh [PORT]: builds the web page (build-web, the web preset) and serves it on
# http://127.0.0.1:PORT/ (8000 by default) until Ctrl+C, for a developer to try in a browser.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
# shellcheck source=scripts/ensure-packages.sh
source scripts/ensure-packages.sh
ensure_packages cmake ninja-build python3 "${TAVREL_WEB_PACKAGES[@]}"
configure_tree build-web
cmake --build build-web --target web-site
echo "Tavrel in a browser: http://127.0.0.1:${1:-8000}/"
exec python3 -m http.server --bind 127.0.0.1 --directory build-web/window/web/site "${1:-8000}"
