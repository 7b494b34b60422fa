#!/usr/bin/env bash
# Plays a whole game of the built client the way a player does: input goes to
# the client's window through the X server (XTest), the client starts its own
# TarsuneServer, and every step waits for something the player could see or
# the logs tell, within a time limit. A screenshot is kept for every step.
#
#   WholeGame.sh BINARIES XPLAY PROBE SHOTS
#
# BINARIES is the folder of Tarsune and TarsuneServer (the working folder of
# the run), XPLAY and PROBE the paths of the two test tools, SHOTS the
# folder for the screenshots and the logs of the run.
set -uo pipefail

binaries="$(cd "$1" && pwd)"
xplay="$2"
probe="$3"
rm -rf "$4"
mkdir -p "$4"
shots="$(cd "$4" && pwd)"

work="$(mktemp -d "${TMPDIR:-/tmp}/tarsune-wholegame.XXXXXX")"
home="$work/home"
mkdir -p "$home"
data="$home/data/Orvek Studios/Tarsune"
log="$data/Logs/Tarsune.log"
server_log="$data/Logs/TarsuneServer.log"
settings="$data/Config/Tarsune.xml"
saves="$data/SavedGames"
suffix="WholeGame$$"
export TARSUNE_PROCESS_CONTROL_SUFFIX="$suffix"

width=1280
height=720
display=""
xvfb=""
client=""
step_name="start"
step_number=0

# Every process this run starts is ended by its ID, also when a step fails.
cleanup() {
    local server
    if [[ -n "$client" ]]; then
        for server in $(pgrep -P "$client" 2> /dev/null); do kill "$server" 2> /dev/null; done
        kill "$client" 2> /dev/null && wait "$client" 2> /dev/null
    fi
    [[ -n "$xvfb" ]] && kill "$xvfb" 2> /dev/null && wait "$xvfb" 2> /dev/null
    cp "$log" "$shots/Tarsune.log" 2> /dev/null
    cp "$server_log" "$shots/TarsuneServer.log" 2> /dev/null
    cp "$work/client.out" "$work/client.err" "$shots/" 2> /dev/null
    rm -rf "$work"
    # A run ended early leaves its own process table behind.
    rm -f /dev/shm/TarsuneProcessControl-"$(id -u)"-"$suffix" /dev/shm/TarsuneProcessControl-"$(id -u)"-"$suffix".lock
}
trap cleanup EXIT

# The input tool, without the leak checker of a sanitized build: the X
# library keeps what it allocates for the display until the process ends.
xp() {
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" "$xplay" "$display" "$@"
}

shot() {
    xp shot "$shots/$1.png" > /dev/null || echo "wholegame: no screenshot $1" >&2
}

fail() {
    shot "Failed-$(printf %02d "$step_number")-$step_name"
    {
        echo "wholegame: step $step_number \"$step_name\" failed: $*"
        echo "  screenshot: $shots/Failed-$(printf %02d "$step_number")-$step_name.png"
        echo "  the client's last log lines:"
        tail -n 15 "$log" 2> /dev/null | sed 's/^/    /'
        echo "  the server's last log lines:"
        tail -n 15 "$server_log" 2> /dev/null | sed 's/^/    /'
        echo "  the client's error output:"
        tail -n 15 "$work/client.err" 2> /dev/null | sed 's/^/    /'
    } >&2
    exit 1
}

step() {
    step_number=$((step_number + 1))
    step_name="$1"
    echo "wholegame: $(printf %02d "$step_number") $step_name"
}

# The screenshot of the step, named by its number and name.
done_step() {
    shot "$(printf %02d "$step_number")-$step_name"
}

lines() {
    if [[ -f "$1" ]]; then wc -l < "$1"; else echo 0; fi
}

# Waits until the file holds the text after line $3 (0: anywhere), for up to
# $4 seconds; the client must stay alive meanwhile.
wait_log() {
    local file="$1" text="$2" after="${3:-0}" limit="${4:-120}"
    local deadline=$((SECONDS + limit))
    while ((SECONDS < deadline)); do
        if [[ -f "$file" ]] && tail -n "+$((after + 1))" "$file" | grep -qF -- "$text"; then
            return 0
        fi
        if [[ -n "$client" ]] && ! kill -0 "$client" 2> /dev/null; then
            fail "the client ended while waiting for \"$text\""
        fi
        sleep 0.25
    done
    fail "no \"$text\" in $(basename "$file") within $limit s"
}

# Waits until the screen shows something other than $1 (a screenshot), so an
# input that should change the screen did.
wait_change() {
    local before="$1" limit="${2:-30}"
    local deadline=$((SECONDS + limit))
    while ((SECONDS < deadline)); do
        xp shot "$work/now.png" > /dev/null 2>&1
        if ! cmp -s "$before" "$work/now.png"; then return 0; fi
        sleep 0.5
    done
    fail "the screen did not change within $limit s"
}

# Clicks at the point until the file holds the text after line $4, for up to
# $5 seconds: a screen that is still fading in takes no clicks yet.
click_until() {
    local x="$1" y="$2" text="$3" after="$4" limit="${5:-60}"
    local deadline=$((SECONDS + limit))
    while ((SECONDS < deadline)); do
        click "$x" "$y"
        local wait_until=$((SECONDS + 5))
        while ((SECONDS < wait_until)); do
            if tail -n "+$((after + 1))" "$log" 2> /dev/null | grep -qF -- "$text"; then return 0; fi
            sleep 0.25
        done
    done
    wait_log "$log" "$text" "$after" 1
}

click() { xp click "$1" "$2" || fail "cannot click at $1 $2"; }
key() { xp key "$@" || fail "cannot press $*"; }
type_text() { xp type "$1" || fail "cannot type \"$1\""; }

# A virtual X server of a fixed size on a free display.
Xvfb -displayfd 6 -screen 0 "${width}x${height}x24" -nolisten tcp 6> "$work/display" 2> "$work/xvfb.log" &
xvfb=$!
for _ in $(seq 1 100); do
    [[ -s "$work/display" ]] && break
    sleep 0.1
done
number="$(tr -d '[:space:]' < "$work/display")"
[[ -n "$number" ]] || fail "the virtual X server did not start"
display=":$number"

step "MainMenu"
cd "$binaries"
env -u DISPLAY DISPLAY="$display" ALSOFT_DRIVERS=null HOME="$home" XDG_DATA_HOME="$home/data" \
    XDG_CONFIG_HOME="$home/config" ./Tarsune --no-update > "$work/client.out" 2> "$work/client.err" &
client=$!
wait_log "$log" "Complete." 0 300
done_step

step "NewGame"
mark=$(lines "$log")
click_until 640 305 "World loaded." "$mark" 120
done_step

step "TinyWorld"
click 412 243
sleep 1
click 736 285
sleep 1
done_step

step "Countdown"
mark=$(lines "$log")
click_until 664 551 "ANNOUNCE:" "$mark" 120
done_step

step "WorldScreen"
wait_log "$log" "Receiving the world" "$mark" 300
wait_log "$log" "Complete." "$mark" 300
done_step

echo "wholegame: screenshots and logs in $shots"
