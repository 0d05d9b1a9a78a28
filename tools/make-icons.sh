#!/usr/bin/env bash
# Draws the program's icon, a red box outline on black like the window's diagram, at each size
# the desktop asks for. The SVG is the master; the PNGs are drawn pixel-exact with ImageMagick.
set -euo pipefail
out="$(dirname "${BASH_SOURCE[0]}")/../window/icons"
for size in 16 32 48; do
    # Outline inset by an eighth, the height about 60% of the width, as in the diagram.
    stroke=$(( size >= 32 ? size / 16 : 1 ))
    left=$(( size / 8 )); right=$(( size - size / 8 - 1 ))
    top=$(( size * 5 / 16 )); bottom=$(( size - size * 5 / 16 - 1 ))
    convert -size "${size}x${size}" xc:black -fill none -stroke '#ff0000' -strokewidth "$stroke" \
        +antialias -draw "rectangle $left,$top $right,$bottom" "PNG32:$out/tavrel-$size.png"
done
