#!/usr/bin/env bash
# Remakes the order icons, the event icons and the small map-panel marks with
# ImageMagick: 64 x 64 white glyphs with a dark outline and a soft drop
# shadow, so that they read on buttons, in list rows and inline in text.
# Authoring tool only; the build never runs it.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
textures="$here/.."
IM=convert

# $1 file, $2 glyph colour, $3 drawing (ImageMagick -draw primitives, quoted)
glyph() {
  local file="$1" colour="$2" drawing="$3"
  "$IM" -size 64x64 xc:none -stroke none -fill "$colour" -draw "$drawing" \
    \( +clone -background '#101820' -shadow 100x1+0+0 \) +swap -background none -layers merge +repage \
    \( +clone -background black -shadow 60x2+2+3 \) +swap -background none -layers merge +repage \
    -gravity center -extent 64x64 -depth 8 -strip "PNG32:$file"
}

# $1 file, $2 disc colour, $3 glyph drawing in white
emblem() {
  local file="$1" disc="$2" drawing="$3"
  "$IM" -size 64x64 xc:none \
    -fill '#00000070' -draw 'circle 33,34 33,5' \
    -fill '#e8e8e8' -draw 'circle 32,32 32,3' \
    -fill "$disc" -draw 'circle 32,32 32,6' \
    -fill '#ffffff28' -draw 'ellipse 32,20 20,10 0,360' \
    -fill white -stroke none -draw "$drawing" -depth 8 -strip "PNG32:$file"
}

W=white
HOUSE="polygon 14,34 32,16 50,34 46,34 46,52 18,52 18,34"
TREE="polygon 32,8 48,34 38,34 38,54 26,54 26,34 16,34"
MUSH="path 'M 12,34 C 12,12 52,12 52,34 Z' rectangle 26,34 38,54"
CROSS_X="stroke-width 5 stroke '#ff5040' line 42,40 56,54 line 56,40 42,54"
ARROW_R="polygon 10,26 36,26 36,14 56,32 36,50 36,38 10,38"

o="$here"
glyph "$o/Attack.png" $W "polygon 12,48 44,12 52,12 52,20 16,52 line 0,0 0,0 polygon 20,36 28,44 22,50 14,42 polygon 52,48 20,12 12,12 12,20 48,52 polygon 44,36 36,44 42,50 50,42"
glyph "$o/Automatize.png" $W "fill-rule evenodd path 'M 32,10 L 37,10 39,17 45,20 51,15 55,19 50,25 53,31 60,32 60,37 53,39 50,45 55,51 51,55 45,50 39,53 37,60 32,60 30,53 24,50 18,55 14,51 19,45 16,39 9,37 9,32 16,30 19,24 14,18 18,14 24,19 30,16 Z M 34.5,26 A 9,9 0 1,0 34.6,26 Z'"
glyph "$o/BuildCity.png" $W "$HOUSE rectangle 40,14 46,28"
glyph "$o/BuildFarm.png" '#f2d36b' "rectangle 30,14 34,54 ellipse 26,20 4,7 0,360 ellipse 38,20 4,7 0,360 ellipse 26,32 4,7 0,360 ellipse 38,32 4,7 0,360 ellipse 26,44 4,7 0,360 ellipse 38,44 4,7 0,360"
glyph "$o/BuildFort.png" $W "polygon 12,54 12,20 20,20 20,28 28,28 28,20 36,20 36,28 44,28 44,20 52,20 52,54 38,54 38,42 26,42 26,54"
glyph "$o/BuildMine.png" $W "polygon 14,22 32,12 50,22 48,26 32,18 16,26 polygon 30,18 34,18 36,56 28,56"
glyph "$o/BuildRoad.png" '#e0c89a' "polygon 24,10 30,10 22,54 10,54 polygon 34,10 40,10 54,54 42,54 rectangle 31,14 33,22 rectangle 31,28 33,38 rectangle 30,44 34,54"
glyph "$o/ClearForest.png" '#9ad27a' "$TREE $CROSS_X"
glyph "$o/ClearFungus.png" '#c89ae0' "$MUSH $CROSS_X"
glyph "$o/ClearWasteland.png" '#d0b080' "polygon 8,52 18,30 28,36 38,18 56,52 $CROSS_X"
glyph "$o/Deploy.png" $W "polygon 22,8 42,8 42,28 52,28 32,48 12,28 22,28 rectangle 10,52 54,56"
glyph "$o/DestroyImprovement.png" $W "polygon 12,24 24,12 36,24 30,30 44,44 38,50 24,36 18,42 $CROSS_X"
glyph "$o/DestroyRoad.png" '#e0c89a' "polygon 24,10 30,10 22,54 10,54 polygon 34,10 40,10 54,54 42,54 $CROSS_X"
glyph "$o/Disband.png" '#ff6a5a' "fill-rule evenodd path 'M 32,8 A 24,24 0 1,0 32.1,8 Z M 32,15 A 17,17 0 1,1 31.9,15 Z' polygon 18,22 22,18 46,42 42,46 polygon 42,18 46,22 22,46 18,42"
glyph "$o/Drop.png" $W "path 'M 10,28 C 10,8 54,8 54,28 Z' line 12,28 30,46 line 52,28 34,46 stroke-width 2 stroke white line 12,28 30,46 line 52,28 34,46 stroke none rectangle 26,44 38,56"
glyph "$o/GrowForest.png" '#9ad27a' "$TREE"
glyph "$o/GrowFungus.png" '#c89ae0' "$MUSH"
glyph "$o/Guard.png" $W "path 'M 32,8 L 52,16 C 52,36 46,48 32,56 C 18,48 12,36 12,16 Z'"
glyph "$o/HoldPosition.png" $W "rectangle 14,14 50,50 fill '#101820' rectangle 22,22 42,42 fill white rectangle 27,27 37,37"
glyph "$o/Heal.png" '#7ee08a' "rectangle 26,10 38,54 rectangle 10,26 54,38"
glyph "$o/ImproveEcoregion.png" '#9ad27a' "path 'M 12,52 C 12,24 30,12 52,12 C 52,34 40,52 12,52 Z' polygon 40,40 48,32 56,40"
glyph "$o/ImproveClosestCity.png" $W "$HOUSE fill '#7ee08a' rectangle 44,36 50,56 rectangle 37,43 57,49"
glyph "$o/Move.png" $W "$ARROW_R"
glyph "$o/Refit.png" $W "fill-rule evenodd path 'M 18,8 A 12,12 0 1,0 28,28 L 46,52 A 4,4 0 0,0 54,46 L 30,26 A 12,12 0 0,0 18,8 Z M 18,14 L 24,20 20,24 14,18 Z'"
glyph "$o/Skip.png" $W "polygon 10,14 30,32 10,50 polygon 32,14 52,32 32,50 rectangle 52,14 56,50"
glyph "$o/WorsenEcoregion.png" '#c8a070' "path 'M 12,52 C 12,24 30,12 52,12 C 52,34 40,52 12,52 Z' fill '#ff6a5a' polygon 40,36 56,36 48,46"
glyph "$o/Idle.png" $W "polygon 16,10 48,10 48,14 36,32 48,50 48,54 16,54 16,50 28,32 16,14"
glyph "$o/ShowAdditionalOrders.png" $W "polygon 14,14 32,32 14,50 polygon 32,14 50,32 32,50"
glyph "$o/HideAdditionalOrders.png" $W "polygon 50,14 32,32 50,50 polygon 32,14 14,32 32,50"

mkdir -p "$textures/Icons" "$textures/Attributes" "$textures/Events" "$textures/GUI"
glyph "$textures/Icons/ForceTurn.png" '#ffd060' "polygon 8,14 26,32 8,50 polygon 26,14 44,32 26,50 rectangle 46,14 54,50"
glyph "$textures/Icons/City.png" $W "$HOUSE"
glyph "$textures/Attributes/Power.png" '#ffd060' "polygon 36,6 14,36 30,36 24,58 50,26 34,26 42,6"
"$IM" -size 16x16 xc:none -fill '#e8e8e8' -draw 'circle 8,8 8,4' -depth 8 -strip "PNG32:$textures/GUI/Bullet.png"

e="$textures/Events"
emblem "$e/CityAttackedByUnit.png" '#b03a2e' "$HOUSE"
emblem "$e/CityDamagedByOther.png" '#c0612b' "$HOUSE fill '#ffd060' polygon 36,10 26,30 34,30 28,46 44,24 36,24 40,10"
emblem "$e/Discovered.png" '#2e6fb0' "fill-rule evenodd path 'M 28,12 A 14,14 0 1,0 28.1,12 Z M 28,18 A 8,8 0 1,1 27.9,18 Z' polygon 36,38 40,34 52,48 48,52"
emblem "$e/ResearchComplete.png" '#6a3eb0' "polygon 26,12 38,12 38,16 36,16 36,28 48,50 16,50 28,28 28,16 26,16"
emblem "$e/AllianceEntered.png" '#2e8b57' "polygon 10,30 22,22 32,28 42,22 54,30 42,42 32,46 22,42"
emblem "$e/AllianceTerminated.png" '#8b5a2e' "polygon 10,30 22,22 30,27 26,44 22,42 polygon 54,30 42,22 34,27 38,44 42,42"
emblem "$e/Denounced.png" '#b03a2e' "rectangle 28,12 36,38 rectangle 28,44 36,52"
emblem "$e/NonAggressionEntered.png" '#2e6fb0' "path 'M 32,12 L 48,18 C 48,34 44,44 32,52 C 20,44 16,34 16,18 Z'"
emblem "$e/NonAggressionTerminated.png" '#8b5a2e' "path 'M 32,12 L 48,18 C 48,34 44,44 32,52 C 20,44 16,34 16,18 Z' fill '#8b5a2e' polygon 30,12 36,28 28,36 34,52 30,52 24,36 32,28 26,12"
emblem "$e/PeaceEntered.png" '#3e9ab0' "path 'M 14,40 C 20,20 44,18 52,28 C 44,30 40,36 40,44 C 34,40 24,40 14,40 Z' rectangle 20,42 44,46"
emblem "$e/Praised.png" '#c09a2b' "polygon 32,10 38,26 54,26 41,36 46,52 32,42 18,52 23,36 10,26 26,26"
emblem "$e/WarEntered.png" '#9b1d1d' "polygon 14,46 40,14 48,14 48,22 18,50 polygon 50,46 24,14 16,14 16,22 46,50"
emblem "$e/Era1Entered.png" '#b08a2e' "polygon 12,46 12,22 22,32 32,14 42,32 52,22 52,46"
emblem "$e/Era2Entered.png" '#b0602e' "polygon 12,46 12,22 22,32 32,14 42,32 52,22 52,46 fill '#ffd060' circle 32,38 32,34"
emblem "$e/NewsBlackHoleGeneratorBuilt.png" '#3a2e6b' "fill-rule evenodd path 'M 32,12 A 20,20 0 1,0 32.1,12 Z M 32,22 A 10,10 0 1,1 31.9,22 Z'"
emblem "$e/NewsNuclearLaunchCenterBuilt.png" '#6b6b2e' "circle 32,32 32,27 polygon 30,26 20,10 44,10 34,26 polygon 36,34 52,44 40,54 32,38 polygon 28,34 12,44 24,54 32,38"
emblem "$e/FlavorAlienAggressionImminent.png" '#7a1d5a' "ellipse 32,30 16,20 0,360 fill '#101820' ellipse 25,28 5,8 0,360 ellipse 39,28 5,8 0,360"

# The unit attributes shown inline in text lines: drawn at 64, kept at 16.
a="$textures/Attributes"
glyph "$a/Rank.png" '#ffd060' "polygon 10,22 32,10 54,22 54,30 32,18 10,30 polygon 10,40 32,28 54,40 54,48 32,36 10,48"
glyph "$a/Movement.png" '#9ad0ff' "polygon 10,12 34,32 10,52 18,32 polygon 28,12 52,32 28,52 36,32"
glyph "$a/Sight.png" '#e8e8e8' "fill-rule evenodd path 'M 6,32 C 18,12 46,12 58,32 C 46,52 18,52 6,32 Z M 32,22 A 10,10 0 1,0 32.1,22 Z' fill '#101820' circle 32,32 32,28"
glyph "$a/Upkeep.png" '#f2d36b' "fill-rule evenodd path 'M 32,8 A 24,24 0 1,0 32.1,8 Z M 32,14 A 18,18 0 1,1 31.9,14 Z' rectangle 28,18 36,46 rectangle 20,22 44,28 rectangle 20,36 44,42"
glyph "$a/Health.png" '#ff6a6a' "path 'M 32,54 C 10,38 6,28 10,18 C 14,10 26,8 32,18 C 38,8 50,10 54,18 C 58,28 54,38 32,54 Z'"
glyph "$a/Production.png" '#d0d0d0' "fill-rule evenodd path 'M 32,10 L 37,10 39,17 45,20 51,15 55,19 50,25 53,31 60,32 60,37 53,39 50,45 55,51 51,55 45,50 39,53 37,60 32,60 30,53 24,50 18,55 14,51 19,45 16,39 9,37 9,32 16,30 19,24 14,18 18,14 24,19 30,16 Z M 34.5,26 A 9,9 0 1,0 34.6,26 Z'"
for file in "$a"/*.png; do
  "$IM" "$file" -filter Lanczos -resize 16x16 -depth 8 -strip "PNG32:$file"
done
