#!/usr/bin/env bash
# Remakes the icons of the city figures, the allocation locks, the city row's
# picture, the headquarters badge and the economy advisor's portrait with
# ImageMagick. Drawn in colour on transparency at 32 x 32, the figures then
# scaled to the 16 x 16 at which rows of icons and captions show them (a
# caption's icon takes its picture's size). Authoring tool only; the build
# never runs it.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
IM=/usr/bin/convert
command -v "$IM" >/dev/null || IM=convert
icon() { # $1 file, then drawing arguments
  local file=$1; shift
  "$IM" -size 32x32 xc:none "$@" -depth 8 -strip "PNG32:$file"
}
# A figure standing in a doorway: the city's people.
icon Resources/Population.png \
  -fill '#00000055' -draw "ellipse 16,29 11,2 0,360" \
  -fill '#3d6fb8' -draw "roundrectangle 4,15 14,28 3,3" -fill '#f1d2b0' -draw "circle 9,10 9,6" \
  -fill '#c9543a' -draw "roundrectangle 18,15 28,28 3,3" -fill '#e8c09a' -draw "circle 23,10 23,6"
# A dome over green ground: room to live.
icon Resources/Habitat.png \
  -fill '#2f6b2a' -draw "rectangle 2,22 30,28" \
  -fill '#9fd4ff88' -stroke '#d8f0ff' -strokewidth 2 -draw "arc 4,6 28,38 180,360" \
  -stroke none -fill '#f2f2f2' -draw "rectangle 12,15 20,22" -fill '#4a3a2a' -draw "rectangle 15,18 17,22"
# Arrows up in green and down in red.
icon Resources/PositiveGrowth.png \
  -fill '#1d5a16' -draw "polygon 16,3 29,17 21,17 21,29 11,29 11,17 3,17" \
  -fill '#58d14a' -draw "polygon 16,5 27,16 20,16 20,28 12,28 12,16 5,16"
icon Resources/NegativeGrowth.png \
  -fill '#6a1410' -draw "polygon 16,29 29,15 21,15 21,3 11,3 11,15 3,15" \
  -fill '#e8483a' -draw "polygon 16,27 27,16 20,16 20,4 12,4 12,16 5,16"
# A sheaf of grain.
icon Resources/Food.png \
  -stroke '#8a6a1a' -strokewidth 2 -draw "line 16,29 16,10" -draw "line 16,29 9,12" -draw "line 16,29 23,12" \
  -stroke none -fill '#f0c23a' -draw "ellipse 16,8 3,6 0,360" -draw "ellipse 9,10 3,5 0,360" \
  -draw "ellipse 23,10 3,5 0,360" -fill '#c98a1a' -draw "rectangle 12,20 20,23"
# A cut crystal.
icon Resources/Minerals.png \
  -fill '#1f4f6e' -draw "polygon 16,2 27,11 23,29 9,29 5,11" \
  -fill '#6fc6e8' -draw "polygon 16,4 25,11 16,14 7,11" -fill '#3e93bf' -draw "polygon 7,11 16,14 16,27 10,27" \
  -fill '#2c7aa4' -draw "polygon 25,11 16,14 16,27 22,27"
# A gear.
icon Resources/Production.png \
  -fill '#7a4a1c' -draw "circle 16,16 16,3" -fill '#e38a3a' -draw "circle 16,16 16,5" \
  -fill '#7a4a1c' -draw "rectangle 14,1 18,6" -draw "rectangle 14,26 18,31" -draw "rectangle 1,14 6,18" -draw "rectangle 26,14 31,18" \
  -fill '#3a2410' -draw "circle 16,16 16,11"
# A flask.
icon Resources/Research.png \
  -fill '#d8e4f0' -draw "rectangle 13,3 19,13" -draw "polygon 13,12 19,12 28,28 4,28" \
  -fill '#4fa0ff' -draw "polygon 9,20 23,20 27,27 5,27" -fill '#a8d4ff' -draw "circle 13,24 13,23" -draw "circle 19,22 19,21" \
  -fill '#5a6a7a' -draw "rectangle 12,2 20,4"
# A smiling face.
icon Resources/Morale.png \
  -fill '#8a6a10' -draw "circle 16,17 16,3" -fill '#f4d03a' -draw "circle 16,16 16,3" \
  -fill '#3a2a10' -draw "circle 11,13 11,11" -draw "circle 21,13 21,11" \
  -fill none -stroke '#3a2a10' -strokewidth 2 -draw "arc 9,12 23,24 20,160"
# A smoking chimney.
icon Resources/Pollution.png \
  -fill '#5a5a5a' -draw "rectangle 6,16 14,30" -draw "rectangle 14,22 28,30" \
  -fill '#7a8a5aaa' -draw "circle 11,10 11,6" -draw "circle 18,6 18,3" -draw "circle 24,9 24,6" \
  -fill '#b0b030' -draw "rectangle 17,25 19,27" -draw "rectangle 22,25 24,27"
# Padlocks, drawn white so that a tint colours them: open and shut.
icon GUI/Locked0.png \
  -fill none -stroke '#ffffff' -strokewidth 3 -draw "arc 14,2 28,16 180,360" -draw "line 28,9 28,13" -draw "line 14,9 14,10" \
  -stroke '#00000088' -strokewidth 1 -fill '#ffffff' -draw "roundrectangle 7,14 25,29 3,3" \
  -fill '#555555' -stroke none -draw "circle 16,20 16,18" -draw "rectangle 15,20 17,25"
icon GUI/Locked1.png \
  -fill none -stroke '#ffffff' -strokewidth 3 -draw "arc 9,3 23,19 180,360" -draw "line 9,11 9,15" -draw "line 23,11 23,15" \
  -stroke '#00000088' -strokewidth 1 -fill '#ffffff' -draw "roundrectangle 7,14 25,29 3,3" \
  -fill '#555555' -stroke none -draw "circle 16,20 16,18" -draw "rectangle 15,20 17,25"
# Towers under a flag: a city.
icon Orders/BuildCity.png \
  -fill '#00000055' -draw "ellipse 16,29 14,2 0,360" \
  -fill '#8a8f99' -draw "rectangle 3,14 11,28" -draw "rectangle 21,11 29,28" -fill '#b8bec8' -draw "rectangle 10,7 22,28" \
  -fill '#ffd86a' -draw "rectangle 13,11 15,13" -draw "rectangle 17,11 19,13" -draw "rectangle 13,17 15,19" \
  -draw "rectangle 17,17 19,19" -draw "rectangle 5,18 7,20" -draw "rectangle 24,15 26,17" \
  -fill '#4a3a2a' -draw "rectangle 14,23 18,28" -stroke '#303030' -draw "line 16,7 16,1" -stroke none \
  -fill '#d83a2a' -draw "polygon 16,1 22,3 16,5"
# A golden crown: the capital.
"$IM" -size 16x16 xc:none -fill '#6a4a08' -draw "polygon 1,5 5,9 8,3 11,9 15,5 14,14 2,14" \
  -fill '#f4c430' -draw "polygon 2,6 5,10 8,4 11,10 14,6 13,13 3,13" \
  -fill '#d8342a' -draw "circle 8,11 8,10" -depth 8 -strip PNG32:Buildings/HeadquartersIconSmall.png
# The economy advisor: a clerk with spectacles over a ledger.
"$IM" -size 160x200 gradient:'#2a3a52'-'#101820' \
  -fill '#1a2433' -draw "rectangle 0,170 160,200" \
  -fill '#5a4030' -draw "roundrectangle 30,110 130,200 30,30" \
  -fill '#e9e2d0' -draw "polygon 64,110 96,110 80,150" -fill '#8a1a1a' -draw "polygon 76,114 84,114 86,150 80,158 74,150" \
  -fill '#e3b996' -draw "ellipse 80,72 30,38 0,360" \
  -fill '#6a6a6a' -draw "ellipse 80,40 30,14 180,360" -draw "rectangle 50,40 54,70" -draw "rectangle 106,40 110,70" \
  -fill none -stroke '#202020' -strokewidth 2 -draw "circle 68,70 68,61" -draw "circle 92,70 92,61" -draw "line 77,70 83,70" \
  -stroke none -fill '#202020' -draw "circle 68,70 68,68" -draw "circle 92,70 92,68" \
  -fill none -stroke '#8a4a3a' -strokewidth 2 -draw "arc 70,84 90,96 20,160" -stroke none \
  -fill '#e0d4a8' -draw "polygon 22,150 138,150 146,196 14,196" -fill '#b8a878' -draw "rectangle 79,150 81,196" \
  -stroke '#6a5a3a' -strokewidth 1 -draw "line 30,162 72,162" -draw "line 30,172 72,172" -draw "line 88,162 130,162" \
  -draw "line 88,172 130,172" -draw "line 28,182 72,182" -draw "line 88,182 132,182" -stroke none \
  -fill '#f4c430' -draw "circle 128,130 128,122" -fill '#b08010' -draw "circle 128,130 128,126" \
  -fill none -stroke '#c8a050' -strokewidth 3 -draw "rectangle 1,1 158,198" \
  -depth 8 -strip PNG32:Advisors/Economy.png
# The figures, at the size captions and icon rows draw them.
for figure in Population Habitat PositiveGrowth NegativeGrowth Food Minerals Production Research Morale Pollution; do
  "$IM" "Resources/$figure.png" -filter Lanczos -resize 16x16 -depth 8 -strip "PNG32:Resources/$figure.png"
done
