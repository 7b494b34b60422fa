#!/usr/bin/env bash
# Exits 0 when every test that failed in the last ctest run (its log folder is
# the argument) failed only because the leak checker's tracer crashed at exit:
# the test program reported success, the tracer then died, and no sanitizer
# report or failed case is in its output. Exits 1 otherwise.
set -euo pipefail
folder="$1"
failed="$folder/LastTestsFailed.log"
log="$folder/LastTest.log"
[ -s "$failed" ] && [ -f "$log" ] || exit 1
while IFS= read -r line; do
  name="${line#*:}"
  output="$(awk -v name="$name" '
    $0 ~ /^[0-9]+\/[0-9]+ Testing: / { inside = (substr($0, index($0, "Testing: ") + 9) == name) }
    inside { print }
    inside && /^<end of output>/ { inside = 0 }' "$log")"
  grep -q 'LeakSanitizer has encountered a fatal error' <<<"$output" || exit 1
  grep -q '\[  PASSED  \]' <<<"$output" || exit 1
  if grep -qE '\[  FAILED  \]|ERROR: (Address|Leak)Sanitizer|runtime error:' <<<"$output"; then exit 1; fi
  echo "leak checker's tracer crashed after $name passed; running it again"
done < "$failed"
