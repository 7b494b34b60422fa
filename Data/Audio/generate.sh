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
# A spoken line of the English voice set (the reports' and the leaders' lines
# come from generate-voices.py beside this script).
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
# The sounds the game's definitions name: short mono effects and one-second
# stereo ambient loops (each fades in and out, so that a loop joins softly).
fx() { # name, sox synth and effect arguments
  local name="$1"; shift
  mkdir -p "$here/Sounds/$(dirname "$name")"
  sox -n -r 22050 -c 1 -b 16 fx.wav "$@"
  oggenc -Q -q 0 fx.wav -o "$here/Sounds/$name.ogg"
}
ambient() { # name, sox synth and effect arguments
  local name="$1"; shift
  mkdir -p "$here/Sounds/$(dirname "$name")"
  sox -n -r 22050 -c 2 -b 16 amb.wav synth 1.0 "$@" fade 0.25 1.0 0.25 gain -9
  oggenc -Q -q -1 amb.wav -o "$here/Sounds/$name.ogg"
}
# The skins' buttons: a short bright click when a press begins and a softer,
# lower tick when it ends.
fx Interface/ButtonPressed0 synth 0.04 sine 1800 fade 0 0.04 0.035 gain -8
fx Interface/ButtonReleased0 synth 0.03 sine 1100 fade 0 0.03 0.028 gain -14
# Weapons and units: a gun shot, a scuffle, a falling tone.
fx Weapons/Fire synth 0.18 whitenoise lowpass 2500 fade 0 0.18 0.16 gain -3
fx Units/Fight synth 0.35 brownnoise tremolo 14 90 lowpass 1800 fade 0.01 0.35 0.12 gain -2
fx Units/Die synth 0.6 sine 440-110 fade 0.01 0.6 0.3 gain -4
# An explosion: a long low rumble.
fx Explosions/Nuke synth 1.4 brownnoise lowpass 300 fade 0 1.4 1.2 gain 4
# Operations: a rising sweep, each on its own pitch.
op=0
for name in SatelliteDeploy PromotionDeploy NanoRobotsDeploy MissileDeploy DropPodDeploy ColonyPodDeploy BlackHoleDeploy; do
  low=$((220 + op * 55)); high=$((low * 3))
  fx "Operations/$name" synth 0.45 sine "$low-$high" fade 0.02 0.45 0.15 gain -5
  op=$((op + 1))
done
# Ambient loops of the landscape and the places on it.
ambient Ambient/Default pinknoise lowpass 900
ambient Ambient/Plains pinknoise lowpass 1200 tremolo 0.5 30
ambient Ambient/Tundra brownnoise highpass 200 lowpass 1500
ambient Ambient/Desert pinknoise bandpass 2500 1500
ambient Ambient/Ocean brownnoise lowpass 500 tremolo 0.4 60
ambient Ambient/Coast brownnoise lowpass 800 tremolo 0.7 50
ambient Ambient/Mountains brownnoise lowpass 350
ambient Ambient/Hills pinknoise lowpass 700
ambient Ambient/Forest pinknoise bandpass 3000 2000 tremolo 3 20
ambient Ambient/Fungus sine 110 sine 165 tremolo 1.5 40
ambient Ambient/HotSprings whitenoise bandpass 4000 3000 tremolo 9 60
ambient Ambient/Hive brownnoise tremolo 22 80 lowpass 900
ambient Ambient/Ruin sine 220 sine 233 tremolo 0.6 50
ambient Ambient/Observatory sine 330 sine 495 tremolo 0.8 30
ambient Ambient/City pinknoise lowpass 1800 tremolo 2 25
ambient Ambient/Pollution brownnoise sine 60 lowpass 400
# The game's music: the main menu's "Menu" and sixteen short in-game tracks
# "World0" to "World15", each a two-second mono phrase of its own key and
# rhythm (a plucked chord walk over a soft pad), so that consecutive picks
# are heard to change.
music() { # name, root note in semitones from A4, tempo step in seconds
  local name="$1" root="$2" step="$3"
  local parts=() i=0
  for offset in 0 4 7 12 7 4; do
    local note=$((root + offset))
    sox -n -r 22050 -c 1 -b 16 "n$i.wav" synth "$step" pluck "%$note" fade 0 "$step" "$(echo "$step / 2" | bc -l)"
    parts+=("n$i.wav"); i=$((i + 1))
  done
  sox "${parts[@]}" melody.wav
  local length
  length="$(soxi -D melody.wav)"
  sox -n -r 22050 -c 1 -b 16 pad.wav synth "$length" sine "%$((root - 12))" sine "%$((root - 5))" fade 0.2 "$length" 0.4 gain -18
  sox -m melody.wav pad.wav -b 16 track.wav gain -2 fade 0.02 "$length" 0.3
  oggenc -Q -q -1 track.wav -o "$here/Music/$name.ogg"
}
music Menu -9 0.36
roots=(-12 -10 -8 -7 -5 -3 -2 0 2 3 5 7 -11 -6 -1 4)
for n in $(seq 0 15); do
  music "World$n" "${roots[$n]}" "$(echo "0.26 + ($n % 4) * 0.04" | bc -l)"
done
