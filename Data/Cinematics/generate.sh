#!/usr/bin/env bash
# Remakes the clips of this folder with Debian's ffmpeg, sox and vorbis-tools
# (authoring tools only; the build never runs this).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
# FrameCounter: 64x48, 25 pictures a second for 4 s, lossless. Picture n shows
# n in binary as eight stripes of 8 pixels, least significant bit on the left,
# white for 1 and black for 0.
ffmpeg -loglevel error -y -f lavfi -i color=black:s=64x48:r=25:d=4 \
  -vf "format=yuv420p,geq=lum='if(mod(floor(N/pow(2\,floor(X/8)))\,2)\,235\,16)':cb=128:cr=128" \
  -c:v ffv1 -g 1 "$here/Clips/FrameCounter.mkv"
# Its sound track: a quiet tone of the same length.
sox -n -r 22050 -c 1 -b 16 track.wav synth 4 sine 440 fade 0.1 4 0.5 gain -12
oggenc -Q -q -1 track.wav -o "$here/Clips/FrameCounter.ogg"
