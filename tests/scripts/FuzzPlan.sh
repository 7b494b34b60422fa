#!/usr/bin/env bash
# Checks that scripts/fuzz.sh runs every fuzz target: its plan names each
# target that fuzz/ holds a source of (fuzz/<Name>Fuzzer.cpp) and that
# fuzz/CMakeLists.txt builds, each once, and a seed corpus for each.
#
#   FuzzPlan.sh ROOT
set -uo pipefail
root="$1"
fail() { echo "FuzzPlan: $*" >&2; exit 1; }

plan="$(bash "$root/scripts/fuzz.sh" --plan)" || fail "scripts/fuzz.sh --plan failed"
planned="$(awk '{ print $1 }' <<< "$plan" | sort)"
[[ "$(uniq -d <<< "$planned")" == "" ]] || fail "the plan names a target twice: $(uniq -d <<< "$planned")"
sources="$(cd "$root/fuzz" && ls *Fuzzer.cpp | sed 's/Fuzzer\.cpp$//' | sort)"
[[ "$planned" == "$sources" ]] ||
    fail "the plan and fuzz/*Fuzzer.cpp differ: $(diff <(echo "$planned") <(echo "$sources") | grep '^[<>]' | tr '\n' ' ')"
while read -r name length; do
    grep -qE "^[[:space:]]*$name[[:space:]]+[a-z_]+\)?$" "$root/fuzz/CMakeLists.txt" ||
        fail "fuzz/CMakeLists.txt does not build $name"
    [[ "$length" =~ ^[0-9]+$ ]] && ((length > 0)) || fail "$name has no largest input"
    [[ -n "$(ls -A "$root/fuzz/corpus/$name" 2> /dev/null)" ]] || fail "$name has no seed corpus"
done <<< "$plan"
# A name the targets do not have is refused, not run.
if bash "$root/scripts/fuzz.sh" --plan NoSuchTarget > /dev/null 2>&1; then
    fail "an unknown target name was accepted"
fi
echo "FuzzPlan: $(wc -l <<< "$plan") targets"
