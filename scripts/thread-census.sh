#!/usr/bin/env bash
# Finds the test suites of the threaded modules that start no thread, neither
# in the test program nor in a process it starts, and writes the list that
# tests/ThreadlessSuites.cmake holds to standard output. The ThreadSanitizer
# run leaves those suites out (nothing there for it to check) and its tree
# does not compile the test files that hold only such suites.
#
#   bash scripts/thread-census.sh [BUILD] [CTEST ARGUMENTS...] > tests/ThreadlessSuites.cmake
#   bash scripts/thread-census.sh --check [BUILD]
#
# BUILD is a built AddressSanitizer tree (default build/asan). The tests run
# there with a small library preloaded that notes the first thread each test
# process starts. With --check only the suites the list holds run (label
# "threadless", a minute or so), and the command fails naming each of them
# that now starts a thread: the list is then to be written again.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
check=0
if [ "${1:-}" = "--check" ]; then
  check=1
  shift
fi
build="$(cd "${1:-$root/build/asan}" && pwd)"
shift || true
if [ "$check" -eq 1 ]; then
  set -- -L '^threadless$'
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cc -O2 -Wall -shared -fPIC -o "$work/thread-census.so" "$root/scripts/thread-census.c" -ldl

cd "$build"
modules="$(cat ThreadedModules.txt)"
# The sanitizer runtime then accepts a library loaded before it.
export ASAN_OPTIONS="verify_asan_link_order=0:detect_leaks=1:abort_on_error=0:intercept_tls_get_addr=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LP_NUM_THREADS=0 MESA_SHADER_CACHE_DISABLE=true
if ! TARSUNE_CENSUS_FILE="$work/census.txt" LD_PRELOAD="$work/thread-census.so" \
    xvfb-run -a ctest -j "$(nproc)" -L "$modules" "$@" > "$work/ctest.log" 2>&1; then
  echo "thread-census: some tests failed; their suites are counted as far as they ran" >&2
  grep -E '\*\*\*|Failed|Timeout' "$work/ctest.log" >&2 || true
fi
touch "$work/census.txt"

if [ "$check" -eq 1 ]; then
  python3 - "$work/census.txt" <<'EOF'
import sys
threaded = set()
for line in open(sys.argv[1]):
    program, _, filter = line.strip().partition(' ')
    for pattern in filter.split('-', 1)[0].split(':'):
        if pattern and pattern != '*':
            threaded.add(program[:-len('_tests')] + '.' + pattern.split('.', 1)[0])
for name in sorted(threaded):
    print(f'thread-census: {name} is listed as threadless but starts a thread', file=sys.stderr)
sys.exit(1 if threaded else 0)
EOF
  exit
fi

# Every suite of those modules, as CTest names them: <module>.<Suite>[.<Case>].
ctest -N -L "$modules" | sed -n 's/^ *Test *#[0-9]*: //p' > "$work/tests.txt"
python3 - "$work/tests.txt" "$work/census.txt" <<'EOF'
import re, sys
suites = {}
for name in open(sys.argv[1]).read().split():
    module, rest = name.split('.', 1)
    suites.setdefault(module, set()).add(rest.split('.', 1)[0])
threaded = set()
for line in open(sys.argv[2]):
    program, _, filter = line.strip().partition(' ')
    module = program[:-len('_tests')]
    for pattern in filter.split('-', 1)[0].split(':'):
        if pattern and pattern != '*':
            threaded.add((module, pattern.split('.', 1)[0]))
print('# Written by scripts/thread-census.sh: the suites of the threaded modules')
print('# whose tests start no thread of their own, neither in the test program nor')
print('# in a process it starts. The ThreadSanitizer run leaves them out.')
for module in sorted(suites):
    names = sorted(s for s in suites[module] if (module, s) not in threaded)
    print(f'set(TARSUNE_THREADLESS_SUITES_{module}')
    for name in names:
        print(f'    {name}')
    print('  )')
EOF
