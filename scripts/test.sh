#!/usr/bin/env bash
# Sets up the machine, builds everything with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs every test (GL tests in a hidden window
# on a virtual X server). Arguments go to ctest, e.g. `-R engine_Core`.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/deps.sh"
build="$root/build/asan"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTARSUNE_SANITIZE=ON -DTARSUNE_TESTS=ON -DTARSUNE_WERROR=ON
cmake --build "$build" -j "$(nproc)"
# The sanitizer runtime of g++ 12 takes a dynamic thread-local block whose
# start falls 16 bytes into a page for the header glibc gave such blocks before
# 2.25, and reads a length from the two words before it; when malloc happens to
# put a block there, the leak checker's tracer faults at exit ("Tracer caught
# signal 11") after the program has passed, the same way on every run of that
# program on that machine. glibc has had no such header since 2.25, so the
# runtime is kept out of __tls_get_addr.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:intercept_tls_get_addr=0:${ASAN_OPTIONS:-}"
# Mesa's software renderer draws on the calling thread and keeps no shader
# cache: no driver threads are left running when the leak checker stops the
# process at exit, and the tests' small frames need no more.
export LP_NUM_THREADS=0 MESA_SHADER_CACHE_DISABLE=true
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}"
cd "$build"
status=0
# The whole games played through the client's window (label "wholegame") come
# after the rest, which they would slow.
xvfb-run -a ctest --output-on-failure -j "$(nproc)" -LE '^wholegame$' "$@" || status=$?
if [ "$status" -ne 0 ]; then
  # Should the leak checker's own tracer still crash at exit after a test
  # program has passed ("Tracer caught signal 11", a fault of the sanitizer
  # runtime, not of the program), such tests run once more; any other failure
  # fails the run at once.
  if ! bash "$root/scripts/leak-tracer-crashes.sh" Testing/Temporary; then
    bash "$root/scripts/failure-summary.sh" Testing/Temporary
    exit "$status"
  fi
  xvfb-run -a ctest --output-on-failure --rerun-failed || {
    status=$?
    bash "$root/scripts/failure-summary.sh" Testing/Temporary
    exit "$status"
  }
fi
# Each whole game starts its own virtual X server. One that fails is played
# once more from its start: its waits follow the frames a loaded machine
# draws, and the second run's screenshots and logs replace the first's (the
# first run's failure is in the output above them). The run's last line names
# every whole game that passed only at its second try: a flaky leg shows there
# even when the run passes.
if [ "$#" -eq 0 ]; then
  games=0
  ctest --output-on-failure -j "$(nproc)" -L '^wholegame$' --repeat until-pass:2 || games=$?
  bash "$root/scripts/second-tries.sh" Testing/Temporary
  exit "$games"
fi
