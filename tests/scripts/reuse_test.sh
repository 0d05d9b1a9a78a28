#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Tavrel developers
# SPDX-License-Identifier: MIT

# reuse_test.sh SOURCE: every file of the source says its licence and copyright (REUSE: an SPDX
# header, or .reuse/dep5), and every licence named has its text in LICENSES/. Of a Git checkout
# alone, where reuse reads what Git tracks; skipped (77), saying why, outside one or without reuse.
set -uo pipefail
source_dir=$1
command -v reuse >/dev/null || { echo "SKIP: missing: reuse is not installed (reuse)"; exit 77; }
git -C "$source_dir" rev-parse --verify -q HEAD >/dev/null 2>&1 ||
    { echo "SKIP: $source_dir is not a Git checkout"; exit 77; }
exec reuse --root "$source_dir" lint
