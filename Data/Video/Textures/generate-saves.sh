#!/usr/bin/env bash
# Remakes the pictures of the saved-games dialogs with ImageMagick: the
# folder picture and the picture of a saved game this version cannot load.
# Authoring tool only; the build never runs it.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
IM=/usr/bin/convert
command -v "$IM" >/dev/null || IM=convert
# A closed folder in warm amber on a deep blue plate.
"$IM" -size 176x316 gradient:'#1b2a44'-'#0a1020' \
  -fill '#00000055' -draw "roundrectangle 26,100 154,222 10,10" \
  -fill '#c8892a' -draw "roundrectangle 22,92 86,120 8,8" \
  -fill '#e0a23c' -draw "roundrectangle 22,106 150,216 10,10" \
  -fill '#f3c566' -draw "roundrectangle 22,122 150,216 10,10" \
  -fill '#ffffff30' -draw "line 30,130 142,130" \
  -depth 8 -strip PNG32:Directory.png
# A cracked seal in dark red: a saved game of another version.
"$IM" -size 176x316 gradient:'#2a1418'-'#0c0608' \
  -fill '#00000060' -draw "circle 92,164 92,222" \
  -fill '#7a1e24' -draw "circle 88,158 88,214" \
  -fill '#a8323a' -draw "circle 88,158 88,204" \
  -stroke '#1a0608' -strokewidth 5 -draw "line 62,118 96,160 line 96,160 78,196 line 96,160 122,150" \
  -stroke none -fill '#f0d0d0' -draw "rectangle 84,126 92,166 rectangle 84,178 92,188" \
  -depth 8 -strip PNG32:IncompatibleSaveGame.png
