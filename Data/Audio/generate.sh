#!/usr/bin/env bash
# Remakes the sounds and the music of this folder with Debian's sox,
# vorbis-tools and espeak-ng (authoring tools only; the build never runs this).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
# Interface chat: a mono two-tone blip.
sox -n -r 22050 -c 1 -b 16 a.wav synth 0.07 sine 880 fade 0.005 0.07 0.01
sox -n -r 22050 -c 1 -b 16 b.wav synth 0.09 sine 1320 fade 0.005 0.09 0.03
sox a.wav b.wav -b 16 chat.wav
oggenc -Q -q 0 chat.wav -o "$here/Sounds/Interface/Chat.ogg"
# Ambient wind: one second of stereo filtered noise.
sox -n -r 22050 -c 2 -b 16 wind.wav synth 1.0 brownnoise brownnoise lowpass 600 fade 0.2 1.0 0.3 gain -6
oggenc -Q -q -1 wind.wav -o "$here/Sounds/Ambient/Wind.ogg"
# A spoken line of the English voice set.
espeak-ng -v en -s 150 -w welcome.wav "Welcome, commander."
sox welcome.wav -r 16000 -c 1 -b 16 welcome16.wav
oggenc -Q -q -1 welcome16.wav -o "$here/Sounds/Languages/English/Welcome.ogg"
# Theme: two seconds of stereo arpeggio at 44.1 kHz.
for pair in "C4 E4" "E4 G4" "G4 C5" "C5 E5"; do
  set -- $pair
  sox -n -r 44100 -c 2 -b 16 "m_$1.wav" synth 0.5 pluck "$1" pluck "$2"
done
sox m_C4.wav m_E4.wav m_G4.wav m_C5.wav -b 16 theme.wav gain -3
oggenc -Q -q 0 theme.wav -o "$here/Music/Theme.ogg"
