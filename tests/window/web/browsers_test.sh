#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Tavrel developers
# SPDX-License-Identifier: MIT

# browsers_test.sh SITE SCRATCH: the page's built script and styles against the browsers that
# window/web/.browserslistrc names (browsers_check.mjs), with the checkers installed into SCRATCH.
set -uo pipefail
site=$1 scratch=$2
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
bash "$here/../../support/web-tools.sh" "$scratch" || { echo "0 passed, 1 failed"; exit 1; }
exec node "$here/browsers_check.mjs" "$scratch" "$site" "$here/../../../window/web/.browserslistrc"
