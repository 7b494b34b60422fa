#!/usr/bin/env bash
# Checks scripts/second-tries.sh on test logs written as ctest writes them
# with --repeat until-pass:2: each case lists the runs in the order the log
# holds them (NAME:passed or NAME:failed) and the line the script must print.
#
#   SecondTries.sh SCRIPT
set -uo pipefail
script="$1"
work="$(mktemp -d "${TMPDIR:-/tmp}/tarsune-second-tries.XXXXXX")"
trap 'rm -rf "$work"' EXIT

# Writes a run of a test as ctest logs it: its number, its name, its output
# and its result.
block() {
    local number="$1" total="$2" name="$3" result="$4"
    cat << LOG
$number/$total Testing: $name
$number/$total Test: $name
Command: "/usr/bin/bash" "$name.sh"
Directory: /build
"$name" start time: Dec 19 08:24 UTC
Output:
----------------------------------------------------------
wholegame: 01 Start (at 0 s)
Test Passed.
<end of output>
Test time =  12.00 sec
----------------------------------------------------------
Test ${result^}.
"$name" end time: Dec 19 08:24 UTC
"$name" time elapsed: 00:00:12
----------------------------------------------------------

LOG
}

cases=(
    # runs | the line expected
    "wholegame.Leg3:failed wholegame.Online:passed wholegame.Leg3:passed|Passed only at a second try: wholegame.Leg3"
    "wholegame.Leg3:passed wholegame.Online:passed|Passed only at a second try: none"
    "wholegame.Leg3:failed wholegame.Leg3:failed|Passed only at a second try: none"
    "wholegame.WholeGame:failed wholegame.Leg3:failed wholegame.Online:failed wholegame.Online:failed wholegame.Leg3:passed wholegame.WholeGame:passed|Passed only at a second try: wholegame.Leg3 wholegame.WholeGame"
)
failures=0
for entry in "${cases[@]}"; do
    runs="${entry%%|*}"
    expected="${entry#*|}"
    mkdir -p "$work/case"
    {
        echo "Start testing: Dec 19 08:24 UTC"
        echo "----------------------------------------------------------"
        number=0
        for run in $runs; do
            number=$((number + 1))
            block "$number" 3 "${run%%:*}" "${run#*:}"
        done
        echo "End testing: Dec 19 08:30 UTC"
    } > "$work/case/LastTest.log"
    got="$(bash "$script" "$work/case")"
    if [[ "$got" != "$expected" ]]; then
        echo "runs: $runs"
        echo "  expected: $expected"
        echo "  printed:  $got"
        failures=$((failures + 1))
    fi
done
# No log: a clear error, no line that would pass for a clean run.
if out="$(bash "$script" "$work/missing" 2>&1)" || [[ "$out" != *"no test log"* ]]; then
    echo "a missing log gave: $out"
    failures=$((failures + 1))
fi
((failures == 0)) && echo "second tries: ${#cases[@]} cases and a missing log as expected"
((failures == 0))
