#!/usr/bin/env bash
# Runs test suites again and again on a loaded machine: each CTest test whose
# name matches one of the patterns runs RUNS times in turn, pinned to two
# processors beside LOOPS busy loops pinned to the same two, and the script
# reports each test's runs and failures. A test that waits on time and passes
# alone but fails here leans on real time that a busy machine does not give
# it.
#
#   stress.sh [-n RUNS] [-k LOOPS] [-c CPUS] [-b BUILD] [-d DISPLAY] PATTERN...
#
#   -n RUNS     runs of each test (default 20)
#   -k LOOPS    busy loops beside them (default 4)
#   -c CPUS     the processors, as taskset takes them (default: the last two
#               the script may use)
#   -b BUILD    the built tree (default build/asan)
#   -d DISPLAY  the number of the virtual X server started for the GL tests
#               (default: a free one the server picks)
#
# A PATTERN is a regular expression of CTest test names, e.g.
# '^engine_Network\.CommunicatorServer$' or '^game_Server\.'. The logs of the
# failed runs are kept in BUILD/stress/<test>/<run>.log. The busy loops end by
# themselves after a bound even if the script is killed without its clean-up,
# and the script stops each of them, and its X server, by its process id.
# Exits 1 when a run failed.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
runs=20
loops=4
cpus=""
build="$root/build/asan"
display=""
usage() { sed -n '2,26s/^# \{0,1\}//p' "${BASH_SOURCE[0]}" >&2; exit 2; }
while getopts "n:k:c:b:d:h" option; do
  case "$option" in
    n) runs="$OPTARG" ;;
    k) loops="$OPTARG" ;;
    c) cpus="$OPTARG" ;;
    b) build="$OPTARG" ;;
    d) display="$OPTARG" ;;
    *) usage ;;
  esac
done
shift $((OPTIND - 1))
[ "$#" -gt 0 ] || usage
[[ "$runs" =~ ^[1-9][0-9]*$ ]] || { echo "stress.sh: -n takes a number of runs, not '$runs'" >&2; exit 2; }
[[ "$loops" =~ ^[0-9]+$ ]] || { echo "stress.sh: -k takes a number of loops, not '$loops'" >&2; exit 2; }
[ -f "$build/CTestTestfile.cmake" ] || { echo "stress.sh: $build is no built test tree" >&2; exit 2; }
build="$(cd "$build" && pwd)"
if [ -z "$cpus" ]; then
  # The last two processors of those this process may run on.
  allowed="$(taskset -cp $$ | sed 's/.*: //')"
  cpus="$(python3 -c '
import sys
cpus = []
for part in sys.argv[1].split(","):
    low, _, high = part.partition("-")
    cpus.extend(range(int(low), int(high or low) + 1))
print(",".join(str(c) for c in cpus[-2:]))' "$allowed")"
fi
taskset -c "$cpus" true 2> /dev/null || { echo "stress.sh: cannot pin to processors '$cpus'" >&2; exit 2; }

# The environment of the test command (scripts/test.sh says why).
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:intercept_tls_get_addr=0:${ASAN_OPTIONS:-}"
export LP_NUM_THREADS=0 MESA_SHADER_CACHE_DISABLE=true
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}"

work="$(mktemp -d "${TMPDIR:-/tmp}/tarsune-stress.XXXXXX")"
busy=()
xvfb=""
declare -A failed runs_done
report() {
  echo "Runs and failures, on processors $cpus beside $loops busy loop(s):"
  for name in "${tests[@]}"; do
    printf '%s: %d runs, %d failed\n' "$name" "${runs_done[$name]:-0}" "${failed[$name]:-0}"
  done
}
reported=0
finish() {
  # A run cut short still reports what it did.
  if [ "$reported" -eq 0 ] && [ "${#runs_done[@]}" -gt 0 ]; then report; fi
  for pid in "${busy[@]}"; do
    kill "$pid" 2> /dev/null || true
  done
  for pid in "${busy[@]}"; do
    wait "$pid" 2> /dev/null || true
  done
  if [ -n "$xvfb" ]; then
    kill "$xvfb" 2> /dev/null || true
    wait "$xvfb" 2> /dev/null || true
  fi
  rm -rf "$work"
}
trap finish EXIT
trap 'exit 130' INT TERM

# The tests, in CTest's order.
tests=()
for pattern in "$@"; do
  while read -r name; do
    [ -n "$name" ] && tests+=("$name")
  done < <(cd "$build" && ctest -N -R "$pattern" | sed -n 's/^ *Test *#[0-9]*: //p')
done
[ "${#tests[@]}" -gt 0 ] || { echo "stress.sh: no test matches $*" >&2; exit 2; }
mapfile -t tests < <(printf '%s\n' "${tests[@]}" | awk '!seen[$0]++')

# The GL tests' virtual X server, on the same processors.
mkfifo "$work/display"
if [ -n "$display" ]; then
  taskset -c "$cpus" Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp -displayfd 3 \
    3> "$work/display" > "$work/xvfb.log" 2>&1 &
else
  taskset -c "$cpus" Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp \
    3> "$work/display" > "$work/xvfb.log" 2>&1 &
fi
xvfb=$!
number=""
read -r -t 60 number < "$work/display" || true
if [ -z "$number" ]; then
  echo "stress.sh: the virtual X server did not start:" >&2
  cat "$work/xvfb.log" >&2
  exit 1
fi
export DISPLAY=":$number"

# Each busy loop spins for at most BOUND seconds; before each run a loop
# older than half of that is replaced, so that every run starts with the
# loops beside it for at least half the bound.
bound=1800
declare -A born
spin() {
  taskset -c "$cpus" bash -c 'end=$((SECONDS + $1)); while [ "$SECONDS" -lt "$end" ]; do :; done' busy "$bound" &
  busy[$1]=$!
  born[$1]=$SECONDS
}
refresh_loops() {
  for ((i = 0; i < loops; ++i)); do
    if [ -z "${busy[$i]:-}" ]; then
      spin "$i"
    elif [ "$((SECONDS - born[$i]))" -ge "$((bound / 2))" ]; then
      kill "${busy[$i]}" 2> /dev/null || true
      wait "${busy[$i]}" 2> /dev/null || true
      spin "$i"
    fi
  done
}

echo "stress.sh: ${#tests[@]} test(s), $runs run(s) each, on processors $cpus beside $loops busy loop(s)"
for name in "${tests[@]}"; do failed[$name]=0; runs_done[$name]=0; done
logs="$build/stress"
for ((run = 1; run <= runs; ++run)); do
  for name in "${tests[@]}"; do
    refresh_loops
    escaped="$(printf '%s' "$name" | sed 's/[][\.*^$+?(){}|]/\\&/g')"
    start=$SECONDS
    if (cd "$build" && taskset -c "$cpus" ctest --output-on-failure -R "^${escaped}\$") > "$work/out" 2>&1; then
      result=passed
    else
      result=FAILED
      failed[$name]=$((failed[$name] + 1))
      folder="$logs/$(printf '%s' "$name" | tr '/' '_')"
      mkdir -p "$folder"
      cp "$work/out" "$folder/$run.log"
    fi
    runs_done[$name]=$((runs_done[$name] + 1))
    echo "run $run/$runs $name: $result ($((SECONDS - start)) s)"
  done
done

report
reported=1
status=0
for name in "${tests[@]}"; do
  if [ "${failed[$name]}" -gt 0 ]; then status=1; fi
done
if [ "$status" -ne 0 ]; then echo "Logs of the failed runs: $logs/"; fi
exit "$status"
