#!/usr/bin/env bash
# Runs a command on a virtual X server of its own and stops the server after
# it, passing on the command's exit status. The test command's GL tests share
# one virtual server, and with it one pointer and one screen: the suites that
# move the real pointer and read it back run this way, so that no other
# test's pointer, window or full-screen mode comes between.
set -euo pipefail
work="$(mktemp -d)"
xvfb=""
finish() {
    if [[ -n "$xvfb" ]]; then
        kill "$xvfb" 2> /dev/null || true
        wait "$xvfb" 2> /dev/null || true
    fi
    rm -rf "$work"
}
trap finish EXIT
# The server picks a free display itself and writes its number once it takes
# connections; the read waits for that line, or for the end of the pipe
# should the server exit first.
mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3> "$work/display" > "$work/xvfb.log" 2>&1 &
xvfb=$!
number=""
read -r -t 60 number < "$work/display" || true
if [[ -z "$number" ]]; then
    echo "own-display.sh: the virtual X server did not start:" >&2
    cat "$work/xvfb.log" >&2
    exit 1
fi
status=0
DISPLAY=":$number" "$@" || status=$?
exit "$status"
