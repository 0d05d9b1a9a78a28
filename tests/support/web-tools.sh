#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Tavrel developers
# SPDX-License-Identifier: MIT

# web-tools.sh SCRATCH: the web field's checkers the page tests use (axe-core, ESLint with its
# compat rule, doiuse), installed into SCRATCH/node_modules by npm ci as
# tests/window/web/npm/package-lock.json pins them: afresh whenever the lock changes, else kept.
set -euo pipefail
scratch=$1
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
pinned="$root/tests/window/web/npm"
mkdir -p "$scratch"
if [[ -d $scratch/node_modules ]] && cmp -s "$pinned/package-lock.json" "$scratch/package-lock.json"; then
    exit 0
fi
rm -rf "$scratch/node_modules"
cp "$pinned/package.json" "$pinned/package-lock.json" "$scratch/"
if ! command -v npm >/dev/null; then  # Debian's, where Node came without it
    # shellcheck source=scripts/ensure-packages.sh
    source "$root/scripts/ensure-packages.sh"
    ensure_packages npm
fi
(cd "$scratch" && npm ci --ignore-scripts --no-audit --no-fund >/dev/null)
