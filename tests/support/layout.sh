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
#   caption NAME             NAME's caption (a prompt's, a button's)
#   spoken_name NAME         what a screen reader names NAME by: the prompt that names it, else
#                            its own caption
#   window_title             the window's title
#   srgb WHAT                a colour of the table (background, prompts, outline) as ImageMagick
#                            writes a pixel: "srgb(255,0,0)"
#   hex WHAT                 the same as its txt: output writes it: "#FF0000"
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
        $1 == "client" { edge = $2 }
        $2 ~ /^(prompt|result|box|button|outline)$/ { l[$1] = $3; t[$1] = $4; h[$1] = $6 }
        END {
            room = edge
            for (o in l) if (l[o] > l[n] && t[o] < t[n] + h[n] && t[n] < t[o] + h[o] && l[o] < room)
                room = l[o]
            print px(room)
        }'
}
caption() { _layout_awk "$1" "" '$1 == "caption" && $2 == n { sub(/^caption [^ ]+ /, ""); print }'; }
spoken_name() {
    local prompt
    prompt=$(_layout_awk "$1" "" '$1 == "names" && $3 == n { print $2 }')
    caption "${prompt:-$1}"
}
srgb() { _layout_awk "$1" "" '$1 == "colour" && $2 == n { printf "srgb(%d,%d,%d)\n", $3, $4, $5 }'; }
window_title() { _layout_awk "" "" '$1 == "title" { sub(/^title /, ""); print }'; }
hex() { _layout_awk "$1" "" '$1 == "colour" && $2 == n { printf "#%02X%02X%02X\n", $3, $4, $5 }'; }
