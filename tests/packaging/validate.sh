#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Tavrel developers
# SPDX-License-Identifier: MIT

# validate.sh desktop|metainfo FILE: the freedesktop validators, with any warning a failure.
set -uo pipefail
kind=$1 file=$2
case $kind in
    desktop) output=$(desktop-file-validate "$file" 2>&1); status=$? ;;
    metainfo) output=$(appstreamcli validate --no-net --no-color "$file" 2>&1); status=$? ;;
esac
echo "$output"
# Errors fail with a status; warnings only print, so look for them too.
if [[ $status -ne 0 ]] || grep -qE '^(E|W):|warning|error' <<<"$output"; then
    echo "0 passed, 1 failed"; exit 1
fi
echo "1 passed, 0 failed"
