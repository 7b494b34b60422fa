#!/usr/bin/env bash
# Remakes the new-game icons with ImageMagick: round 64 x 64 emblems for the
# world parameters (size, land form, difficulty, native aggression, pace),
# the faction emblems and the 128 x 128 faction portraits, and the lobby's
# ready and latency marks. Authoring tool only; the build never runs it.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
textures="$here/.."
IM=convert
emblem() {
  # $1 file, $2 rim colour, $3 fill colour, $4 drawing on top
  # The drawing is shell words with quotes of their own.
  eval "\"\$IM\" -size 64x64 xc:none \
    -fill '#00000080' -draw 'circle 33,34 33,4' \
    -fill '$2' -draw 'circle 32,32 32,2' \
    -fill '$3' -draw 'circle 32,32 32,6' \
    -fill '#ffffff30' -draw 'ellipse 32,20 20,10 0,360' \
    $4 -depth 8 -strip 'PNG32:$1'"
}
out="$here/WorldParameters"
random="-fill '#ffffff' -stroke '#202020' -strokewidth 2 -font DejaVu-Sans-Bold -pointsize 34 -gravity center -annotate +0+1 '?'"
# Size: a globe that grows.
for i in 0 1 2 3 4; do
  r=$((8 + i * 4))
  emblem "$out/Size$i.png" '#1d3f66' '#2f6fb0' "-fill \\#5fb35a -stroke \\#1f4a1f -strokewidth 1 -draw \"circle 32,32 32,$((32 - r))\""
done
emblem "$out/Size5.png" '#1d3f66' '#2f6fb0' "$random"
# Land form: islands, continents, one landmass.
emblem "$out/Shape0.png" '#1d3f66' '#2f6fb0' "-fill \\#5fb35a -draw \"circle 20,22 20,17\" -draw \"circle 40,20 40,16\" -draw \"circle 24,42 24,37\" -draw \"circle 44,40 44,35\""
emblem "$out/Shape1.png" '#1d3f66' '#2f6fb0' "-fill \\#5fb35a -draw \"ellipse 22,28 10,14 0,360\" -draw \"ellipse 42,38 10,12 0,360\""
emblem "$out/Shape2.png" '#1d3f66' '#2f6fb0' "-fill \\#5fb35a -draw \"ellipse 32,32 20,16 0,360\""
emblem "$out/Shape3.png" '#1d3f66' '#2f6fb0' "$random"
# Difficulty: one to five pips on red.
for i in 0 1 2 3 4; do
  pips=""
  for p in $(seq 0 "$i"); do
    x=$((32 + (p * 2 - i) * 5))
    pips="$pips circle $x,34 $x,30"
  done
  emblem "$out/Difficulty$i.png" '#5a1a14' '#a8392b' "-fill \\#ffe7a0 -stroke \\#3a0e08 -strokewidth 1 -draw \"$pips\""
done
emblem "$out/Difficulty5.png" '#5a1a14' '#a8392b' "$random"
# Native aggression: a claw mark, more strokes when fiercer.
for i in 0 1 2 3 4; do
  claws=""
  for p in $(seq 0 "$i"); do
    x=$((20 + p * 6))
    claws="$claws line $x,18 $((x + 6)),46"
  done
  emblem "$out/AlienAggression$i.png" '#3c1a4a' '#7a3c92' "-stroke \\#f0d8ff -strokewidth 3 -draw \"$claws\""
done
emblem "$out/AlienAggression5.png" '#3c1a4a' '#7a3c92' "$random"
# Pace: an hourglass, fuller at the top for longer games.
for i in 0 1 2 3; do
  sand=$((6 + i * 4))
  emblem "$out/Pace$i.png" '#4a3a12' '#9a7a2a' "-fill \\#f4ead0 -stroke \\#2a200a -strokewidth 1 -draw \"polygon 20,14 44,14 32,32\" -draw \"polygon 20,50 44,50 32,32\" -fill \\#e0a030 -draw \"polygon $((32 - sand)),$((32 - sand)) $((32 + sand)),$((32 - sand)) 32,32\""
done
emblem "$out/Pace4.png" '#4a3a12' '#9a7a2a' "$random"
# Factions: an emblem in the faction's colour with its initial, and a portrait.
faction() {
  # $1 name, $2 dark, $3 light
  initial="${1:0:1}"
  "$IM" -size 32x32 xc:none -fill "$2" -draw "circle 16,16 16,1" -fill "$3" -draw "circle 16,16 16,4" \
    -fill '#ffffff' -stroke '#101010' -strokewidth 1 -font DejaVu-Sans-Bold -pointsize 16 -gravity center \
    -annotate +0+1 "$initial" -depth 8 -strip "PNG32:$out/Faction$1.png"
  "$IM" -size 128x128 gradient:"$3"-"$2" \
    -fill '#00000040' -draw "circle 64,70 64,20" \
    -fill "$3" -stroke "$2" -strokewidth 4 -draw "circle 64,64 64,22" \
    -fill '#ffffff' -stroke '#101010' -strokewidth 2 -font DejaVu-Sans-Bold -pointsize 52 -gravity center \
    -annotate +0+2 "$initial" -stroke none -fill '#ffffff20' -draw "rectangle 0,0 127,40" \
    -depth 8 -strip "PNG32:$textures/Factions/$1.png"
}
faction Bastion '#3a3a40' '#9a9aa6'
faction Concord '#12306a' '#3f7fd8'
faction Forge '#6a2a08' '#e07a2a'
faction Tideborn '#6a5a08' '#e8cc3a'
faction Verdant '#14461a' '#4fb04a'
faction Wayfarers '#505058' '#f0f0f4'
"$IM" -size 32x32 xc:none -fill '#303030' -draw "circle 16,16 16,1" -fill '#707070' -draw "circle 16,16 16,4" \
  -fill '#ffffff' -stroke '#101010' -strokewidth 1 -font DejaVu-Sans-Bold -pointsize 18 -gravity center \
  -annotate +0+1 '?' -depth 8 -strip "PNG32:$out/FactionRandom.png"
"$IM" -size 128x128 gradient:'#808080'-'#202020' \
  -fill '#606060' -stroke '#202020' -strokewidth 4 -draw "circle 64,64 64,22" \
  -fill '#ffffff' -stroke '#101010' -strokewidth 2 -font DejaVu-Sans-Bold -pointsize 60 -gravity center \
  -annotate +0+2 '?' -depth 8 -strip "PNG32:$out/FactionRandomPortrait.png"
mv "$out/FactionRandomPortrait.png" "$out/FactionRandom.png"
# The lobby's marks: a check for ready, signal bars for latency (tinted).
"$IM" -size 12x20 xc:none -stroke '#ffffff' -strokewidth 2 -fill none -draw "polyline 1,10 5,15 11,4" \
  -depth 8 -strip "PNG32:$textures/GUI/Ready.png"
"$IM" -size 12x20 xc:none -fill '#ffffff' -draw "rectangle 0,14 2,18" -draw "rectangle 4,10 6,18" \
  -draw "rectangle 8,5 10,18" -depth 8 -strip "PNG32:$textures/GUI/Latency.png"
