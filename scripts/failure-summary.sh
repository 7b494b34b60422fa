#!/usr/bin/env bash
# Prints what each test that failed in the last ctest run (its log folder is
# the argument) reported of its failure: the failed cases, the checks that
# failed with the lines after them, and the sanitizers' reports; for a test
# whose output holds none of those, its last lines. A run's output is long and
# its tail is what a reader sees first, so this goes last.
set -uo pipefail
folder="$1"
failed="$folder/LastTestsFailed.log"
log="$folder/LastTest.log"
[ -s "$failed" ] && [ -f "$log" ] || exit 0
echo "==== what the failed tests reported ===="
while IFS= read -r line; do
  name="${line#*:}"
  echo "---- $name"
  awk -v name="$name" '
    function finish() {
      if (printed == 0) {
        for (i = (count > 30 ? count - 30 : 0); i < count; ++i) print tail[i % 30]
      }
      inside = 0
    }
    $0 ~ /^[0-9]+\/[0-9]+ Testing: / {
      if (inside) finish()
      inside = (substr($0, index($0, "Testing: ") + 9) == name)
      next
    }
    !inside { next }
    /^<end of output>/ { finish(); next }
    { tail[count++ % 30] = $0 }
    # A failed check: its line and the few that give its values.
    /: Failure$|^\[  FAILED  \]|C\+\+ exception|terminate called/ { after = 6 }
    /ERROR: [A-Za-z]*Sanitizer|WARNING: ThreadSanitizer|runtime error:|^SUMMARY: / { after = 12 }
    after > 0 { print; --after; ++printed }
    printed > 200 { print "(cut short)"; exit }
    END { if (inside) finish() }' "$log"
done < "$failed"
