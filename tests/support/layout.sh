# SPDX-FileCopyrightText: 2026 The Tavrel developers
# SPDX-License-Identifier: MIT

# shellcheck shell=bash
# Sourced by the shell tests that look at the real window: its table, read from the layout-dump
# program (tests/support/layout_dump.h) instead of copied, turned into pixels here.
#   read_layout COMMAND...   runs COMMAND (layout-dump, or the Windows probe's "table") into $layout
#   at NAME [DPI]            "LEFT TOP WIDTH HEIGHT" of NAME in pixels at DPI (96 unless given)
#   centre NAME [DPI]        "X Y", the middle of NAME
#   room NAME [DPI]          how far right prompt NAME may reach: the left edge of the nearest
#                            control or outline to its right that shares some of its height
# Pixels are rounded half away from zero, as Windows' MulDiv rounds.
layout=
read_layout() { layout=$("$@") && [[ -n $layout ]]; }
_layout_awk() {
    awk -v n="$1" -v dpi="${2:-96}" "function px(t) { return int((t * dpi + 720) / 1440) } $3" \
        <<<"$layout"
}
at() { _layout_awk "$1" "${2:-}" '$1 == n { print px($3), px($4), px($5), px($6) }'; }
centre() {
    _layout_awk "$1" "${2:-}" '$1 == n { print px($3) + int(px($5) / 2), px($4) + int(px($6) / 2) }'
}
room() {
    _layout_awk "$1" "${2:-}" '
        $1 == "client" { edge = $2 } $1 != "client" { l[$1] = $3; t[$1] = $4; h[$1] = $6 }
        END {
            room = edge
            for (o in l) if (l[o] > l[n] && t[o] < t[n] + h[n] && t[n] < t[o] + h[o] && l[o] < room)
                room = l[o]
            print px(room)
        }'
}
