#!/usr/bin/env bash
# Remakes the resource icons in this folder with ImageMagick: the credits
# coin and the four colonist figures of a city's jobs (farmers, miners,
# workers, researchers). Drawn white-on-colour at 32 x 32 so that a tint
# still reads. Authoring tool only; the build never runs it.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
IM=/usr/bin/convert
command -v "$IM" >/dev/null || IM=convert
# A gold coin with a raised rim and a notch.
"$IM" -size 32x32 xc:none \
  -fill '#7a5210' -draw "circle 16,17 16,3" \
  -fill '#e8b13a' -draw "circle 16,16 16,3" \
  -fill '#f7d77a' -draw "circle 16,16 16,6" \
  -fill '#b07a18' -draw "rectangle 14,9 18,23" \
  -fill '#fff4c8' -draw "circle 12,11 12,10" \
  -depth 8 -strip PNG32:Credits.png
colonist() {
  # $1 file, $2 body colour, $3 tool drawing
  "$IM" -size 32x32 xc:none \
    -fill '#00000066' -draw "ellipse 16,29 9,2 0,360" \
    -fill "$2" -draw "roundrectangle 9,14 23,28 4,4" \
    -fill '#f1d2b0' -draw "circle 16,9 16,4" \
    -fill '#ffffff' -stroke '#202020' -strokewidth 1 -draw "$3" \
    -depth 8 -strip "PNG32:$1"
}
colonist FoodColonist.png '#4f9a3a' "polygon 24,10 30,6 28,14"
colonist MineralsColonist.png '#8a6a4a' "polygon 22,6 30,4 26,12"
colonist ProductionColonist.png '#c0622a' "rectangle 23,6 29,11"
colonist ResearchColonist.png '#3a6ac0' "circle 26,8 26,5"
