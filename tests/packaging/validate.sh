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
# While packaging/project-home.txt names no home page, AppStream 1.0 (Debian 13) warns
# url-homepage-missing: that warning alone is expected then (docs/releasing.md).
home=$(grep -v '^#' "$(dirname "${BASH_SOURCE[0]}")/../../packaging/project-home.txt" | grep -m1 . || true)
if [[ $kind == metainfo && -z $home ]] && grep -q 'url-homepage-missing' <<<"$output"; then
    output=$(grep -v 'url-homepage-missing' <<<"$output" | sed 's/^.*Validation failed.*$//')
    status=0
fi
# Errors fail with a status; warnings only print, so look for them too.
if [[ $status -ne 0 ]] || grep -qE '^(E|W):|warning|error' <<<"$output"; then
    echo "0 passed, 1 failed"; exit 1
fi
echo "1 passed, 0 failed"
