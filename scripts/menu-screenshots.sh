#!/usr/bin/env bash
# Plays the front end of the built client under Xvfb as a player would: the
# main menu, New game, the set-up panel, Advanced into the lobby, Cancel back,
# Start into the game; the local game server is the real
# TarsuneServer that the client starts. Then photographs what the world
# screen opens by itself: the welcome report once the starter units are
# placed, and the tip that closing it raises. Saves a screenshot of each
# screen in <build>/Screenshots/Menu/ with the client's log and ends the
# client. The client runs with --debug, which logs the reports it shows.
#
#   scripts/menu-screenshots.sh [BUILD]      (default: build/asan)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "${1:-$root/build/asan}" && pwd)"
shots="$build/Screenshots/Menu"
mkdir -p "$shots"
work="$(mktemp -d)"
play="$work/xplay"
g++ -std=c++20 -O1 -o "$play" "$root/scripts/xplay.cpp" -lX11 -lXtst -lpng

display=":$((90 + RANDOM % 400))"
Xvfb "$display" -screen 0 1280x720x24 -nolisten tcp > "$work/xvfb.log" 2>&1 &
xvfb=$!
client=""
log="$work/data/Orvek Studios/Tarsune/Logs/Tarsune.log"
cleanup() {
    cp "$log" "$shots/Tarsune.log" 2> /dev/null || true
    if [[ -n "$client" ]]; then kill "$client" 2> /dev/null || true; wait "$client" 2> /dev/null || true; fi
    kill "$xvfb" 2> /dev/null || true
    wait "$xvfb" 2> /dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
sleep 2

# Waits until the client's log holds the text, for up to $2 seconds.
wait_for() {
    for _ in $(seq 1 $(( ${2:-120} * 4 ))); do
        if grep -qF "$1" "$log" 2> /dev/null; then return 0; fi
        sleep 0.25
    done
    echo "menu-screenshots: no \"$1\" in the client's log" >&2
    return 1
}
shot() {
    sleep "${2:-2}"
    "$play" "$display" shot "$shots/$1.png"
    echo "saved $shots/$1.png"
}

cd "$build/Binaries"
env DISPLAY="$display" ALSOFT_DRIVERS=null HOME="$work" XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" \
    TARSUNE_PROCESS_CONTROL_SUFFIX="MenuRun$$" ./Tarsune --no-update --debug > "$work/stdout.txt" 2> "$work/stderr.txt" &
client=$!
wait_for "Complete." 180
shot MainMenu 3
"$play" "$display" click 640 305   # New game
wait_for "World loaded." 120
shot NewGame 2
"$play" "$display" click 412 243   # the size category
sleep 1
"$play" "$display" click 736 250   # the first size choice: random
shot NewGameSize 1
"$play" "$display" click 788 551   # Advanced
shot GameLobby 3
"$play" "$display" click 911 585   # Cancel: back to the set-up
shot NewGameAgain 2
sleep 2
"$play" "$display" click 664 551   # Start
wait_for "ANNOUNCE:" 60
shot Countdown 1
wait_for "Receiving the world" 60 || true
shot StartingTheGame 6
# The world arrives and the world screen takes over after the fade; the
# report opens by itself once the map is quiet.
wait_for "Report: FlavorWelcome" 240
shot WelcomeReport 6
# Close: the bottom-right button of the report centred on 1280 by 720.
"$play" "$display" click 850 542
shot AfterTheReport 4
echo "the client's log: $shots/Tarsune.log"
