#!/usr/bin/env bash
# Remakes the pictures of the splash and menu screens in this folder with
# ImageMagick (Debian package imagemagick) and the DejaVu fonts (package
# fonts-dejavu-core): the splash background, the menu background, the title
# logo and the three company logos. Authoring tool only; the build never
# runs it. Deterministic: the star fields use fixed seeds.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
IM=/usr/bin/convert
BOLD=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
SANS=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
SERIF=/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# A field of stars: sparse bright points, a few of them blurred into glows.
stars() { # seed density out
    $IM -size 1280x720 xc:black -seed "$1" +noise Random -channel G -separate +channel \
        -threshold "$2"% -morphology Dilate Disk:0.6 -blur 0x0.6 "$3"
}

# Splash: a night sky over the rim of a planet lit from behind.
stars 11 99.7 "$tmp/stars.png"
$IM -size 1280x720 radial-gradient:'#1c2d55'-'#03050c' -gravity north -extent 1280x720 "$tmp/sky.png"
$IM -size 2400x2400 xc:none -fill '#0a1424' -draw 'circle 1200,1200 1200,0' \
    -resize 2400x2400 "$tmp/planet.png"
$IM -size 2400x2400 xc:none -stroke '#8fd0ff' -strokewidth 14 -fill none -draw 'circle 1200,1200 1200,6' \
    -blur 0x18 "$tmp/rim.png"
$IM "$tmp/sky.png" "$tmp/stars.png" -compose screen -composite \
    \( -size 720x720 radial-gradient:'#2a1e50'-black -resize '1600x720!' -gravity center -crop 1280x720+0+0 +repage \) -compose screen -composite \
    "$tmp/rim.png" -gravity north -geometry +0+560 -compose screen -composite \
    "$tmp/planet.png" -gravity north -geometry +0+566 -compose over -composite \
    \( -size 1280x720 gradient:none-'#000000a0' \) -compose over -composite \
    -strip -depth 8 PNG32:SplashBackground.png

# Menu: a dawn horizon over a hex-patterned plain under a violet sky.
stars 23 99.8 "$tmp/stars2.png"
$IM -size 1280x720 gradient:'#070a1a'-'#3b2350' "$tmp/sky2.png"
$IM -size 600x600 radial-gradient:'#c07840'-black -resize '1800x360!' "$tmp/dawn.png"
$IM -size 1280x300 xc:'#0b1020' -fill none -stroke '#2c5c7a' -strokewidth 1.5 \
    -draw "$(for r in $(seq 0 12); do for c in $(seq -2 40); do
        x=$(( c * 36 + (r % 2) * 18 )); y=$(( r * 24 ));
        echo "polygon $((x)),$((y+8)) $((x+18)),$((y)) $((x+36)),$((y+8)) $((x+36)),$((y+24)) $((x+18)),$((y+32)) $((x)),$((y+24))";
      done; done)" \
    -virtual-pixel black -distort Perspective '0,0 520,0  1280,0 760,0  0,300 -600,300  1280,300 1880,300' "$tmp/grid.png"
$IM -size 1280x300 gradient:black-white "$tmp/fade.png"
$IM "$tmp/grid.png" "$tmp/fade.png" -compose multiply -composite "$tmp/grid-lit.png"
$IM "$tmp/sky2.png" "$tmp/stars2.png" -compose screen -composite \
    "$tmp/dawn.png" -gravity north -geometry +0+240 -compose screen -composite \
    "$tmp/grid-lit.png" -gravity south -compose over -composite \
    \( -size 600x600 radial-gradient:'#a07050'-black -resize '1800x120!' \) -gravity north -geometry +0+360 -compose screen -composite \
    \( -size 1280x720 radial-gradient:none-'#000000b0' \) -compose over -composite \
    -strip -depth 8 PNG32:MenuBackground.png

# Title: the game's name in wide gold letters with a cool glow.
$IM -size 900x200 xc:none -font "$SERIF" -pointsize 100 -kerning 14 -gravity center \
    -fill '#ffe3a0' -annotate +0+0 'TARSUNE' "$tmp/title-text.png"
$IM "$tmp/title-text.png" \( +clone -background '#4db8ff' -shadow 90x14+0+0 \) +swap -background none -layers merge +repage \
    \( -size 900x200 gradient:'#fff6da'-'#d08a2c' \) -gravity center -compose src-atop -composite \
    "$tmp/title-text.png" -compose dst-in -composite "$tmp/title-fill.png"
$IM "$tmp/title-text.png" \( +clone -background '#4db8ff' -shadow 100x12+0+0 \) +swap -background none -layers merge +repage \
    "$tmp/title-fill.png" -gravity center -compose over -composite -trim +repage -bordercolor none -border 20 -strip -depth 8 PNG32:TitleLogo.png

# The maker: a hexagon emblem beside the studio's name.
$IM -size 120x120 xc:none -fill '#1c3c5e' -stroke '#8fd0ff' -strokewidth 5 \
    -draw 'polygon 60,6 107,33 107,87 60,114 13,87 13,33' \
    -fill '#8fd0ff' -stroke none -draw 'polygon 60,30 84,44 84,76 60,90 36,76 36,44' \
    -fill '#1c3c5e' -draw 'circle 60,60 60,48' "$tmp/hex.png"
$IM -size 420x120 xc:none -font "$BOLD" -pointsize 54 -fill '#e8f4ff' -gravity west -annotate +0-14 'ORVEK' \
    -font "$SANS" -pointsize 24 -fill '#8fd0ff' -kerning 9 -annotate +3+30 'STUDIOS' "$tmp/maker-text.png"
$IM -size 560x140 xc:none "$tmp/hex.png" -gravity west -geometry +10+0 -composite \
    "$tmp/maker-text.png" -gravity west -geometry +150+0 -composite \
    \( +clone -background black -shadow 70x6+0+3 \) +swap -background none -layers merge +repage \
    -trim +repage -strip -depth 8 PNG32:OrvekStudiosLogo.png

# The publisher: a rounded badge with the name.
$IM -size 200x64 xc:none -fill '#2a1a10c0' -stroke '#e0a060' -strokewidth 3 -draw 'roundrectangle 2,2 197,61 14,14' \
    -font "$BOLD" -pointsize 24 -fill '#ffd49a' -stroke none -gravity center -annotate +0-8 'BRELLIN' \
    -font "$SANS" -pointsize 13 -fill '#e0a060' -kerning 6 -annotate +0+17 'GAMES' -strip -depth 8 PNG32:BrellinGamesLogo.png

# The distributor: a wave mark beside the name.
$IM -size 200x64 xc:none -fill none -stroke '#7fe0c0' -strokewidth 5 \
    -draw 'bezier 8,44 24,12 40,52 56,20' -draw 'bezier 8,54 24,22 40,62 56,30' \
    -font "$BOLD" -pointsize 26 -fill '#dff8ef' -stroke none -gravity west -annotate +66+0 'Velmorin' \
    -strip -depth 8 PNG32:VelmorinLogo.png
