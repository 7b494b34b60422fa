#!/usr/bin/env bash
# Checks the compile options of trees configured as a user or a packager
# configures one, with nothing but a build type, and as the test scripts do,
# with -DTARSUNE_WERROR=ON besides. Each tree compiles the files on which GCC
# 12, optimising, warns of a copy inside its own inlined std::string and
# std::vector code that can never run (an overlap, an overflow); a file with an
# unused variable warns in each, and fails to compile only where
# TARSUNE_WERROR is on.
#
#   PlainBuilds.sh COMPILER ROOT
set -uo pipefail
compiler="$1"
root="$2"
work="$(mktemp -d "${TMPDIR:-/tmp}/tarsune-plain-builds.XXXXXX")"
trap 'rm -rf "$work"' EXIT
failures=0

cat > "$work/inlined.cpp" <<'CODE'
#include <string>
std::string name();
int main() {
    const std::string path = "/" + name() + ".lock";
    return static_cast<int>(path.size());
}
CODE
cat > "$work/inserted.cpp" <<'CODE'
#include <vector>
void use(const std::vector<unsigned char>& pixels);
int main() {
    std::vector<unsigned char> pixels;
    for (int y = 0; y < 2; ++y) {
        pixels.insert(pixels.end(), {255, 0, 0, 255, 0, 255, 0, 255});
    }
    use(pixels);
    return 0;
}
CODE
printf 'int main() {\n    int unused = 0;\n    return 0;\n}\n' > "$work/unused.cpp"
generator=()
if command -v ninja > /dev/null; then generator=(-G Ninja); fi

# build type, TARSUNE_WERROR (- for not given), what the unused variable does
cases='
Debug - warns
Release - warns
RelWithDebInfo - warns
Release ON fails
RelWithDebInfo ON fails
'
while read -r type werror unused; do
    [ -n "$type" ] || continue
    tree="$work/$type-$werror"
    options=(-DCMAKE_BUILD_TYPE="$type" -DCMAKE_CXX_COMPILER="$compiler" -DTARSUNE_TESTS=OFF)
    if [ "$werror" != "-" ]; then options+=(-DTARSUNE_WERROR="$werror"); fi
    if ! cmake -S "$root" -B "$tree" "${generator[@]}" "${options[@]}" > "$work/out" 2>&1; then
        echo "$type (TARSUNE_WERROR $werror) does not configure:"; cat "$work/out"; failures=1; continue
    fi
    # The options of the core library's first file, as the build compiles it.
    command=$(grep -m1 '"command": .*orvek_core' "$tree/compile_commands.json")
    flags=()
    for word in $command; do
        case "$word" in -W*|-O*|-g*|-std=*|-D*|-f*) flags+=("$word") ;; esac
    done
    for file in inlined inserted; do
        if ! "$compiler" "${flags[@]}" -c "$work/$file.cpp" -o "$work/$file.o" 2> "$work/out"; then
            echo "$type (TARSUNE_WERROR $werror): the library's inlined code in $file.cpp fails the build (${flags[*]}):"
            cat "$work/out"; failures=1
        fi
    done
    if "$compiler" "${flags[@]}" -c "$work/unused.cpp" -o "$work/unused.o" 2> "$work/out"; then got=warns; else got=fails; fi
    if [ "$got" != "$unused" ] || ! grep -q "unused" "$work/out"; then
        echo "$type (TARSUNE_WERROR $werror): an unused variable $got, expected: $unused (${flags[*]})"
        cat "$work/out"; failures=1
    fi
done <<< "$cases"
if [ "$failures" -eq 0 ]; then echo "Plain builds: every build type compiles, and warns as expected."; fi
exit "$failures"
