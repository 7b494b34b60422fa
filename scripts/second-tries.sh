#!/usr/bin/env bash
# Prints one line naming every test of the last ctest run (its log folder is
# the argument) that failed and then passed when it was run again (ctest
# --repeat until-pass), so that a test which passes only at its second try is
# seen in the run's last line: "Passed only at a second try: NAME ..." or
# "Passed only at a second try: none".
set -uo pipefail
log="$1/LastTest.log"
if [ ! -f "$log" ]; then
  echo "second-tries: no test log in $1" >&2
  exit 1
fi
names="$(awk '
  # Each run of a test is a block that begins with "N/M Testing: NAME"; its
  # result, "Test Passed." or "Test Failed." (a timeout, a crash or a failed
  # check alike), follows the end of its output, which may hold such lines.
  /^[0-9]+\/[0-9]+ Testing: / { name = substr($0, index($0, "Testing: ") + 9); ended = 0; next }
  name == "" { next }
  /^<end of output>$/ { ended = 1; next }
  !ended { next }
  /^Test Passed\.$/ { if (failed[name]) retried[name] = 1; name = ""; next }
  /^Test Failed\.$/ { failed[name] = 1; delete retried[name]; name = ""; next }
  END { for (n in retried) print n }' "$log" | sort | tr '\n' ' ')"
echo "Passed only at a second try: ${names:-none}" | sed 's/ $//'
