#!/usr/bin/env bash
# Remakes the small icons of the map banners, the yield boxes and the top
# bar with ImageMagick: the stack stripe, the empty image, the territory to
# acquire flag, the headquarters and rank marks, the research line's flask
# and the resource icons (food, minerals, production, research, growth,
# morale, pollution, conversions). Drawn at 32 x 32 (the stripe 4 x 16, the
# headquarters and rank marks 16 x 16) with a dark outline so that they read
# on any ground. Authoring tool only; the build never runs it.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
IM=/usr/bin/convert
command -v "$IM" >/dev/null || IM=convert
OUT="-depth 8 -strip"
# One notch of two pixels per unit of a stack, bright over dark.
"$IM" -size 4x16 xc:'#20242c' -fill '#f2e6a0' \
  -draw "rectangle 0,0 3,0" -draw "rectangle 0,2 3,2" -draw "rectangle 0,4 3,4" -draw "rectangle 0,6 3,6" \
  -draw "rectangle 0,8 3,8" -draw "rectangle 0,10 3,10" -draw "rectangle 0,12 3,12" -draw "rectangle 0,14 3,14" \
  $OUT PNG32:Stripe.png
"$IM" -size 32x32 xc:none $OUT PNG32:None.png
# A white flag on a hex outline; the game tints it when chosen.
"$IM" -size 32x32 xc:none -stroke '#101010' -strokewidth 2 -fill '#ffffff40' \
  -draw "polygon 16,27 5,21 5,11 16,5 27,11 27,21" \
  -stroke '#101010' -strokewidth 1 -fill '#ffffff' -draw "rectangle 11,6 13,24" \
  -draw "polygon 13,7 25,11 13,15" $OUT PNG32:Icons/SetTerritoryToAcquire.png
# A small golden hall with columns.
"$IM" -size 16x16 xc:none -stroke '#3a2a08' -strokewidth 1 -fill '#f0c040' \
  -draw "polygon 8,1 15,6 1,6" -draw "rectangle 2,13 14,15" \
  -fill '#ffe9a0' -draw "rectangle 3,7 4,12" -draw "rectangle 7,7 8,12" -draw "rectangle 11,7 12,12" \
  $OUT PNG32:Buildings/HeadquartersIconSmall.png
# Two white chevrons, drawn at 32 x 32 and made 16 x 16 like the other
# attribute marks, so that a line of unit figures keeps one text height.
"$IM" -size 32x32 xc:none -stroke '#101010' -strokewidth 1 -fill '#ffffff' \
  -draw "polygon 4,14 16,5 28,14 28,19 16,10 4,19" -draw "polygon 4,24 16,15 28,24 28,29 16,20 4,29" \
  -filter Lanczos -resize 16x16 $OUT PNG32:Attributes/Rank.png
# A flask with a glowing blue liquid.
flask() {
  "$IM" -size 32x32 xc:none -stroke '#101820' -strokewidth 1.5 -fill '#d8ecff' \
    -draw "polygon 12,3 20,3 20,12 28,27 26,30 6,30 4,27 12,12" \
    -fill "$1" -draw "polygon 9,19 23,19 28,27 26,30 6,30 4,27" \
    -fill '#ffffff' -stroke none -draw "circle 14,24 14,22" -draw "circle 19,26 19,25" $OUT "PNG32:$2"
}
flask '#3aa0ff' Events/ResearchComplete.png
flask '#4f8cf0' Resources/Research.png
# A sheaf of wheat.
"$IM" -size 32x32 xc:none -stroke '#3a2a08' -strokewidth 1 -fill '#e8c048' \
  -draw "ellipse 16,8 3,6 0,360" -draw "ellipse 10,11 3,6 -30,330" -draw "ellipse 22,11 3,6 30,390" \
  -fill '#6aa83a' -draw "polygon 15,14 17,14 18,30 14,30" -draw "polygon 10,16 12,16 15,28 13,29" \
  -draw "polygon 22,16 20,16 17,28 19,29" $OUT PNG32:Resources/Food.png
# A cut crystal over rock.
"$IM" -size 32x32 xc:none -stroke '#101010' -strokewidth 1 -fill '#7a6a5a' \
  -draw "polygon 3,29 8,20 24,19 30,29" -fill '#9ad0e8' -draw "polygon 16,3 24,12 20,25 12,25 8,12" \
  -fill '#d8f4ff' -draw "polygon 16,3 16,25 12,25 8,12" $OUT PNG32:Resources/Minerals.png
# An orange gear.
"$IM" -size 32x32 xc:none -stroke '#301808' -strokewidth 1 -fill '#e07a2a' \
  -draw "rectangle 14,2 18,30" -draw "rectangle 2,14 30,18" \
  -draw "polygon 6,8 8,6 26,24 24,26" -draw "polygon 24,6 26,8 8,26 6,24" \
  -draw "circle 16,16 16,6" -fill '#5a3010' -draw "circle 16,16 16,12" $OUT PNG32:Resources/Production.png
# A green arrow up over a colonist's head.
"$IM" -size 32x32 xc:none -stroke '#0a2a0a' -strokewidth 1 -fill '#58c050' \
  -draw "polygon 16,2 27,14 20,14 20,22 12,22 12,14 5,14" \
  -fill '#f1d2b0' -draw "circle 16,27 16,24" $OUT PNG32:Resources/PositiveGrowth.png
# A smiling yellow face.
"$IM" -size 32x32 xc:none -stroke '#3a2a08' -strokewidth 1.5 -fill '#f8d040' -draw "circle 16,16 16,3" \
  -fill '#3a2a08' -draw "circle 11,12 11,10" -draw "circle 21,12 21,10" \
  -fill none -strokewidth 2 -draw "arc 9,12 23,24 20,160" $OUT PNG32:Resources/Morale.png
# A brown cloud of smoke over a chimney.
"$IM" -size 32x32 xc:none -stroke '#1a140c' -strokewidth 1 -fill '#5a5048' -draw "rectangle 6,18 12,30" \
  -fill '#8a7a5a' -draw "circle 12,12 12,6" -draw "circle 20,9 20,3" -draw "circle 24,15 24,10" \
  -draw "circle 16,16 16,11" $OUT PNG32:Resources/Pollution.png
# Two purple arrows turning round.
"$IM" -size 32x32 xc:none -stroke '#200a28' -strokewidth 4 -fill none \
  -draw "arc 5,5 27,27 200,340" -draw "arc 5,5 27,27 20,160" \
  -stroke '#b060e0' -strokewidth 2 -draw "arc 5,5 27,27 200,340" -draw "arc 5,5 27,27 20,160" \
  -stroke '#200a28' -strokewidth 1 -fill '#b060e0' -draw "polygon 24,4 30,12 21,12" -draw "polygon 8,28 2,20 11,20" \
  $OUT PNG32:Resources/Conversions.png
# The yield box: the field's dark fill without its border, a soft edge of
# four pixels outside the box.
"$IM" -size 64x64 xc:none -fill '#0c101880' -draw "roundrectangle 0,0 63,63 6,6" \
  -fill '#0c1018d8' -draw "roundrectangle 4,4 59,59 4,4" $OUT PNG32:GUI/FieldBorderless.png
