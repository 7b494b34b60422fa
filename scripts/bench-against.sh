#!/usr/bin/env bash
# Builds the world library's benchmarks of this tree and of a reference
# commit (Release, the reference from `git archive` below build/bench-ref/),
# runs each benchmark of both side by side on one processor, the reference
# first, and prints each benchmark's processor time over the reference's.
#
#   bash scripts/bench-against.sh REV [CORE] [BENCHMARK...]
#
# REV: the reference commit (e.g. main); CORE: the processor both run on
# (default 0); BENCHMARK: the programs (default WorldTurnBenchmark
# SerializerBenchmark WorldHeapBenchmark). A benchmark file this tree has and
# the reference lacks is copied into the reference's sources, so that both
# time the same thing.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
rev="${1:?reference commit}"
core="${2:-0}"
shift $(( $# < 2 ? $# : 2 ))
programs=("$@")
[ ${#programs[@]} -gt 0 ] || programs=(WorldTurnBenchmark SerializerBenchmark WorldHeapBenchmark)
jobs=$(( $(nproc) < 4 ? $(nproc) : 4 ))
source="$root/build/bench-ref/src"
rm -rf "$source"
mkdir -p "$source"
git -C "$root" archive "$rev" | tar -x -C "$source"
cp -r "$root/benchmarks/." "$source/benchmarks/"
for tree in "$root:$root/build/bench" "$source:$root/build/bench-ref/build"; do
  cmake -S "${tree%%:*}" -B "${tree#*:}" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARSUNE_BENCHMARKS=ON \
    -DTARSUNE_TESTS=OFF > /dev/null
  cmake --build "${tree#*:}" -j "$jobs" --target "${programs[@]}"
done
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
for program in "${programs[@]}"; do
  for side in ref new; do
    binary="$root/build/bench/benchmarks/$program"
    [ "$side" = new ] || binary="$root/build/bench-ref/build/benchmarks/$program"
    taskset -c "$core" "$binary" --benchmark_format=json --benchmark_out="$out/$program.$side.json" \
      --benchmark_out_format=json > /dev/null
  done
done
python3 - "$out" "${programs[@]}" <<'PY'
import json, sys
out, programs = sys.argv[1], sys.argv[2:]
for program in programs:
    runs = {}
    for side in ("ref", "new"):
        with open(f"{out}/{program}.{side}.json") as f:
            runs[side] = {b["name"]: b for b in json.load(f)["benchmarks"]}
    for name, new in runs["new"].items():
        ref = runs["ref"].get(name)
        counters = {k: v for k, v in new.items() if k.endswith("_MB") or k in ("units", "tiles")}
        extra = " ".join(f"{k}={v:.1f}" for k, v in counters.items())
        if ref and ref.get("cpu_time"):
            print(f"{name}: {new['cpu_time']:.2f} / {ref['cpu_time']:.2f} {new['time_unit']} = "
                  f"{new['cpu_time'] / ref['cpu_time']:.2f} {extra}")
        else:
            print(f"{name}: {new['cpu_time']:.2f} {new['time_unit']} (no reference) {extra}")
PY
