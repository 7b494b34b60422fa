#!/usr/bin/env bash
# Checks that the test scripts' trees fail their build on a warning. Each
# script of scripts/ that configures a tree with the tests configures it with
# -DTARSUNE_WERROR=ON; in a tree configured with it, a file that is clean
# compiles with the project's own compile options and the same file with an
# unused variable does not, the compiler naming the warning. A tree that one
# of those scripts makes (its folder, such as build/asan) must have the option
# on; any other tree without it keeps warnings warnings: the unused variable
# warns and compiles.
#
#   WarningsFail.sh ROOT TREE WERROR COMPILER OPTION...
#
# WERROR is the tree's TARSUNE_WERROR, 1 or 0.
set -uo pipefail
root="$1"
tree="$2"
werror="$3"
compiler="$4"
shift 4
work="$(mktemp -d "${TMPDIR:-/tmp}/tarsune-warnings.XXXXXX")"
trap 'rm -rf "$work"' EXIT
failures=0

# The scripts that configure a tree with the tests, and the tree of each.
script_tree=""
script_trees=0
for script in "$root"/scripts/*.sh; do
    # The script's lines, those continued with a backslash joined.
    joined="$(sed -e ':more' -e '/\\$/{N;s/\\\n//;b more' -e '}' "$script")"
    configure="$(grep -E '(^|[[:space:]])cmake[[:space:]].*-DTARSUNE_TESTS=ON' <<< "$joined" || true)"
    [ -n "$configure" ] || continue
    name="scripts/$(basename "$script")"
    script_trees=$((script_trees + 1))
    if grep -qv -- '-DTARSUNE_WERROR=ON' <<< "$configure"; then
        echo "$name configures a tree with the tests without -DTARSUNE_WERROR=ON: a warning would not fail its build:"
        grep -v -- '-DTARSUNE_WERROR=ON' <<< "$configure"
        failures=1
    fi
    folder="$(sed -n 's/^[[:space:]]*build="\$root\/\([^"$]*\)"[[:space:]]*$/\1/p' <<< "$joined" | head -n 1)"
    if [ -z "$folder" ]; then
        echo "$name configures a tree with the tests, but no line build=\"\$root/...\" names its folder"
        failures=1
        continue
    fi
    if [ "$(realpath -m "$root/$folder")" = "$(realpath -m "$tree")" ]; then
        script_tree="$name"
    fi
done
if [ "$script_trees" -eq 0 ]; then
    echo "No script of $root/scripts configures a tree with the tests"
    failures=1
fi

printf 'int main() {\n    return 0;\n}\n' > "$work/clean.cpp"
printf 'int main() {\n    int unused = 0;\n    return 0;\n}\n' > "$work/unused.cpp"
if ! "$compiler" "$@" -c "$work/clean.cpp" -o "$work/clean.o" 2> "$work/out"; then
    echo "A clean file does not compile with the project's options:"; cat "$work/out"; exit 1
fi
if "$compiler" "$@" -c "$work/unused.cpp" -o "$work/unused.o" 2> "$work/out"; then unused=compiles; else unused=fails; fi
if ! grep -q "unused" "$work/out"; then
    echo "The file with an unused variable does not warn of it ($unused):"; cat "$work/out"; exit 1
fi
if [ "$werror" = 1 ]; then
    if [ "$unused" != fails ]; then
        echo "A file with an unused variable compiled: a warning does not fail the build."; cat "$work/out"; failures=1
    fi
elif [ -n "$script_tree" ]; then
    echo "$tree is the tree $script_tree makes, but TARSUNE_WERROR is off in it: a warning does not fail its build."
    failures=1
elif [ "$unused" != compiles ]; then
    echo "A file with an unused variable failed in a tree without TARSUNE_WERROR:"; cat "$work/out"; failures=1
fi
if [ "$failures" -eq 0 ]; then
    if [ "$werror" = 1 ]; then echo "A warning fails the build."; else echo "A warning stays a warning in this tree, which no test script makes."; fi
fi
exit "$failures"
