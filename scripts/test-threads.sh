#!/usr/bin/env bash
# Sets up the machine, builds the tests with ThreadSanitizer and runs the tests
# of the modules that run threads of their own (CTest label "threaded"), and
# the client's suites whose scene passes update on worker threads.
# Arguments go to ctest, e.g. `-R engine_Network`.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/deps.sh"
build="$root/build/tsan"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTARSUNE_SANITIZE_THREAD=ON -DTARSUNE_TESTS=ON -DTARSUNE_WERROR=ON
# Only the threaded modules' test programs and what they need.
read -r -a targets < "$build/ThreadedTargets.txt"
cmake --build "$build" -j "$(nproc)" --target "${targets[@]}"
# Mesa's software renderer draws on the calling thread and keeps no shader
# cache: no driver threads are left running when the leak checker stops the
# process at exit, and the tests' small frames need no more.
export LP_NUM_THREADS=0 MESA_SHADER_CACHE_DISABLE=true
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$root/scripts/tsan.supp:${TSAN_OPTIONS:-}"
cd "$build"
# The crash handler's tests are left out: ThreadSanitizer takes the fatal
# signals for its own reports. So are the long cases (label "long": the
# hundred-turn games, the generator's every map size, the longer games of the
# newcomer's economy and of the repeats): they play on the calling thread
# alone, the AddressSanitizer run has them, and shorter twins run here. And so are the suites that start no thread (label "threadless",
# listed in tests/ThreadlessSuites.cmake): nothing there for the sanitizer.
# The tree compiles no test file that holds only cases left out here.
xvfb-run -a ctest --output-on-failure -j "$(nproc)" -L "$(cat ThreadedModules.txt)" -LE '^(long|threadless)$' \
  -E '^engine_Core\.ExceptionHandlerTest$' "$@" || {
  status=$?
  bash "$root/scripts/failure-summary.sh" Testing/Temporary
  exit "$status"
}
