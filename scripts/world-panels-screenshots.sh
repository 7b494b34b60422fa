#!/usr/bin/env bash
# Starts a single-player game in the built client under Xvfb against the real
# TarsuneServer that the client starts, as a player would (New game, Start),
# and photographs what the world screen opens by itself: the welcome report
# once the starter units are placed, then the tip that closing it raises.
# Saves the screenshots in <build>/Screenshots/WorldPanels/ with the
# client's log and ends the client.
#
#   scripts/world-panels-screenshots.sh [BUILD]      (default: build/asan)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "${1:-$root/build/asan}" && pwd)"
shots="$build/Screenshots/WorldPanels"
mkdir -p "$shots"
work="$(mktemp -d)"
click="$work/xclick"
g++ -std=c++20 -O1 -o "$click" "$root/scripts/xclick.cpp" -lX11 /usr/lib/x86_64-linux-gnu/libXtst.so.6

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
    echo "world-panels-screenshots: no \"$1\" in the client's log" >&2
    return 1
}
shot() {
    sleep "${2:-2}"
    import -display "$display" -window root "$shots/$1.png"
    echo "saved $shots/$1.png"
}

cd "$build/Binaries"
env DISPLAY="$display" ALSOFT_DRIVERS=null HOME="$work" XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" \
    TARSUNE_PROCESS_CONTROL_SUFFIX="PanelsRun$$" ./Tarsune --no-update > "$work/stdout.txt" 2> "$work/stderr.txt" &
client=$!
wait_for "Complete." 180
sleep 3
"$click" "$display" 640 305   # New game
wait_for "World loaded." 120
sleep 2
"$click" "$display" 664 551   # Start
wait_for "Receiving the world" 120 || true
# The report opens by itself once the map is quiet.
wait_for "Report: FlavorWelcome" 240
shot WelcomeReport 6
# Close: the bottom-right button of the report centred on 1280 by 720.
"$click" "$display" 850 542
shot AfterTheReport 4
echo "the client's log: $shots/Tarsune.log"
