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
# SerializerBenchmark WorldHeapBenchmark). This tree's benchmark sources are
# copied over the reference's, so that both time the same thing; of the test
# support they include, the reference keeps its own files, which fit its
# world library, and takes only those it lacks. The benchmarks' own support
# builds against any tree since they exist.
#
# RUNS (default 1): how many times each pair runs, the reference and this
# tree in turn; each benchmark's ratio is then the median of the runs' ratios,
# with their range. On a shared machine a single run can be far off.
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
cp -r -n "$root/tests/support/." "$source/tests/support/"
for tree in "$root:$root/build/bench" "$source:$root/build/bench-ref/build"; do
  cmake -S "${tree%%:*}" -B "${tree#*:}" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARSUNE_BENCHMARKS=ON \
    -DTARSUNE_TESTS=OFF > /dev/null
  cmake --build "${tree#*:}" -j "$jobs" --target "${programs[@]}"
done
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
runs="${RUNS:-1}"
for program in "${programs[@]}"; do
  for run in $(seq "$runs"); do
    for side in ref new; do
      binary="$root/build/bench/benchmarks/$program"
      [ "$side" = new ] || binary="$root/build/bench-ref/build/benchmarks/$program"
      taskset -c "$core" "$binary" --benchmark_format=json --benchmark_out="$out/$program.$side.$run.json" \
        --benchmark_out_format=json > /dev/null
    done
  done
done
python3 - "$out" "$runs" "${programs[@]}" <<'PY'
import json, statistics, sys
out, runs, programs = sys.argv[1], int(sys.argv[2]), sys.argv[3:]
for program in programs:
    sides = {"ref": [], "new": []}
    for run in range(1, runs + 1):
        for side in sides:
            with open(f"{out}/{program}.{side}.{run}.json") as f:
                sides[side].append({b["name"]: b for b in json.load(f)["benchmarks"]})
    for name, new in sides["new"][0].items():
        counters = {k: v for k, v in new.items() if k.endswith("_MB") or k in ("units", "tiles")}
        extra = " ".join(f"{k}={v:.1f}" for k, v in counters.items())
        times = [run[name]["cpu_time"] for run in sides["new"]]
        refs = [run.get(name, {}).get("cpu_time") for run in sides["ref"]]
        if all(refs):
            ratios = [t / r for t, r in zip(times, refs)]
            spread = f" (runs {min(ratios):.2f}-{max(ratios):.2f})" if runs > 1 else ""
            print(f"{name}: {statistics.median(times):.2f} / {statistics.median(refs):.2f} {new['time_unit']} = "
                  f"{statistics.median(ratios):.2f}{spread} {extra}")
        else:
            print(f"{name}: {statistics.median(times):.2f} {new['time_unit']} (no reference) {extra}")
PY
