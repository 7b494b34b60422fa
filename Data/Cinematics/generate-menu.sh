#!/usr/bin/env bash
# Remakes the menu screen's clip, Clips/MenuScreen.mkv, with Debian's ffmpeg
# (an authoring tool only; the build never runs this): a low flight over the
# planet at dawn. The ground (seas, coasts, green and brown land under a
# faint tile grid) streams towards the viewer under the curved horizon of the
# still sky of ../Video/Textures/MenuBackground.png; after 8 s the ground has
# moved by exactly one period of its pattern, so the clip loops without a
# seam. VP9 in Matroska, 960x540, 25 pictures a second.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
W=960
H=540
SECONDS_LONG=8
out="${1:-$here/Clips/MenuScreen.mkv}"
# Shared terms, kept in the expression's variables: 0 horizon row, 1 depth,
# 2 ground x, 3 ground y, 4 land value, 5 haze, 6 grid.
terms="st(0,316+pow((X-480)/480,2)*26);\
st(1,330/(Y-ld(0)+1));\
st(2,(X-480)*ld(1)/240);\
st(3,ld(1)+N/25*0.5);\
st(4,sin(ld(2)*0.7)+0.8*sin(ld(3)*PI/2+ld(2)*0.5)+0.5*sin(ld(3)*PI+ld(2)*1.9)+0.3*sin(ld(3)*2*PI-ld(2)*2.3));\
st(5,1-exp(-ld(1)/45));\
st(6,(lt(abs(sin(ld(3)*2*PI)),0.07)+lt(abs(sin((ld(2)+0.25*mod(floor(ld(3)*2),2))*2*PI)),0.07))*exp(-ld(1)/14));"
# Land, coast and sea: the value picks the colour, the haze pulls it to the
# dawn's glow and the grid lights the tile edges.
channel() { # sea coast land high haze grid
  echo "${terms}clip(if(gt(ld(4),0.45),if(gt(ld(4),1.35),$4,$3),if(gt(ld(4),0.3),$2,$1+6*sin(ld(3)*4*PI+ld(2)*3)))*(1-ld(5))+$5*ld(5)+$6*min(ld(6),1)*0.35,0,255)"
}
r=$(channel 14 120 52 104 196 60)
g=$(channel 40 132 96 94 136 150)
b=$(channel 78 110 46 64 100 170)
a="clip((Y-(316+pow((X-480)/480,2)*26))*96,0,255)"
ffmpeg -loglevel error -y \
  -loop 1 -framerate 25 -t "$SECONDS_LONG" -i "$here/../Video/Textures/MenuBackground.png" \
  -f lavfi -i "color=black:s=${W}x${H}:r=25:d=${SECONDS_LONG},format=rgba" \
  -filter_complex "[0:v]scale=${W}:${H},format=rgba[sky];[1:v]geq=r='$r':g='$g':b='$b':a='$a'[ground];\
[sky][ground]overlay=0:0:format=auto,format=yuv420p[v]" \
  -map "[v]" -c:v libvpx-vp9 -b:v 0 -crf 38 -cpu-used 2 -g 50 -row-mt 1 -an "$out"
