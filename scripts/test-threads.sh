#!/usr/bin/env bash
# Sets up the machine, builds the tests with ThreadSanitizer and runs the tests
# of the modules that run threads of their own (CTest label "threaded").
# Arguments go to ctest, e.g. `-R engine_Network`.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/deps.sh"
build="$root/build/tsan"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTARSUNE_SANITIZE_THREAD=ON -DTARSUNE_TESTS=ON
cmake --build "$build" -j "$(nproc)"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:${TSAN_OPTIONS:-}"
cd "$build"
xvfb-run -a ctest --output-on-failure -j "$(nproc)" -L threaded "$@"
