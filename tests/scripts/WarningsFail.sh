#!/usr/bin/env bash
# Checks that a warning fails the build: with the project's own compile
# options, a file that is clean compiles and the same file with an unused
# variable does not, the compiler naming the warning.
#
#   WarningsFail.sh COMPILER OPTION...
set -uo pipefail
compiler="$1"
shift
work="$(mktemp -d "${TMPDIR:-/tmp}/tarsune-warnings.XXXXXX")"
trap 'rm -rf "$work"' EXIT
printf 'int main() {\n    return 0;\n}\n' > "$work/clean.cpp"
printf 'int main() {\n    int unused = 0;\n    return 0;\n}\n' > "$work/unused.cpp"
if ! "$compiler" "$@" -c "$work/clean.cpp" -o "$work/clean.o" 2> "$work/out"; then
    echo "A clean file does not compile with the project's options:"; cat "$work/out"; exit 1
fi
if "$compiler" "$@" -c "$work/unused.cpp" -o "$work/unused.o" 2> "$work/out"; then
    echo "A file with an unused variable compiled: a warning does not fail the build."; cat "$work/out"; exit 1
fi
if ! grep -q "unused" "$work/out"; then
    echo "The file with an unused variable failed for another reason:"; cat "$work/out"; exit 1
fi
echo "A warning fails the build."
