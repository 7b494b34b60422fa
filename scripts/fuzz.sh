#!/usr/bin/env bash
# Builds every fuzz target with clang and libFuzzer in build/fuzz and runs each
# for the given number of seconds (default 60) on a scratch copy of its seed
# corpus. Crashing inputs are kept in build/fuzz/crashes/<Name>/; the script
# exits with 1 when any target crashed.
#
#   scripts/fuzz.sh [SECONDS] [NAME...]
#   scripts/fuzz.sh --plan [NAME...]
#
# The targets are those that fuzz/CMakeLists.txt lists; with no NAME every one
# of them runs.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-60}"
shift || true
plan=0
if [ "$seconds" = --plan ]; then
  plan=1
  seconds=0
elif ! [[ "$seconds" =~ ^[0-9]+$ ]] || [ "$seconds" -eq 0 ]; then
  echo "usage: $0 [SECONDS|--plan] [NAME...]" >&2
  exit 2
fi

# The targets are those of fuzz/CMakeLists.txt, in its order.
targets_file="$root/fuzz/CMakeLists.txt"
all_names=($(sed -n '/^set(fuzz_targets/,/)/p' "$targets_file" | sed -E 's/^set\(fuzz_targets//; s/\)$//' |
  awk 'NF >= 2 { print $1 }'))
if [ ${#all_names[@]} -eq 0 ]; then
  echo "No fuzz targets found in $targets_file" >&2
  exit 2
fi
# The largest input each target is given, in bytes.
declare -A max_len=(
  [AccountRequest]=2048
  [Animation]=8192
  [ArgumentManager]=2048
  [Compressor]=8192
  [Font]=4096
  [GameIdentity]=4096
  [GameRegistration]=4096
  [Markup]=4096
  [Mesh]=8192
  [NetworkFrames]=4096
  [NetworkPeers]=65536
  [OnlineReply]=1024
  [Packet]=4096
  [PlayerNames]=256
  [PNG]=16384
  [ServerCommands]=1024
  [ServerInfo]=4096
  [SeatSecrets]=4096
  [ServerPeers]=65536
  [StringTable]=4096
  [TextForms]=256
  [Version]=1024
  [Vorbis]=32768
  [WorldRoundTrip]=16384
  [WorldState]=16384
  [XMLData]=8192
)
for name in "${all_names[@]}"; do
  if [ -z "${max_len[$name]:-}" ]; then
    echo "The fuzz target $name has no largest input here: add it to max_len in $0" >&2
    exit 2
  fi
done
# Dictionaries of the targets whose inputs have a syntax.
declare -A dictionary=(
  [Animation]=xml.dict
  [Mesh]=xml.dict
  [StringTable]=xml.dict
  [XMLData]=xml.dict
)
names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  names=("${all_names[@]}")
fi
for name in "${names[@]}"; do
  if ! printf '%s\n' "${all_names[@]}" | grep -qxF -- "$name"; then
    echo "Unknown fuzz target: $name" >&2
    exit 2
  fi
done
# With --plan in the place of SECONDS the script names the targets it would
# run, one a line with its largest input, and builds nothing.
if [ "$plan" = 1 ]; then
  for name in "${names[@]}"; do
    echo "$name ${max_len[$name]}"
  done
  exit 0
fi

build="$root/build/fuzz"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DTARSUNE_SANITIZE=ON -DTARSUNE_TESTS=ON -DTARSUNE_FUZZ=ON -DTARSUNE_WERROR=ON >/dev/null
targets=()
for name in "${names[@]}"; do
  targets+=("${name}Fuzzer")
done
cmake --build "$build" -j 2 --target "${targets[@]}"

# The targets that read files write them to a scratch folder; in memory when
# possible, since the writers sync every file they complete.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
  export TMPDIR=/dev/shm
fi
# See scripts/test.sh for why the runtime keeps out of __tls_get_addr.
export ASAN_OPTIONS="detect_leaks=1:intercept_tls_get_addr=0:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}"
failed=()
for name in "${names[@]}"; do
  work="$build/work/$name"
  crashes="$build/crashes/$name"
  rm -rf "$work"
  mkdir -p "$work" "$crashes"
  cp "$root/fuzz/corpus/$name/"* "$work/"
  options=()
  if [ -n "${dictionary[$name]:-}" ]; then
    options+=(-dict="$root/fuzz/${dictionary[$name]}")
  fi
  echo "== $name: ${seconds}s"
  # Memory: 2 GiB for the process, 256 MiB for any one allocation, so that a
  # decoder allocating what a length field declares is reported.
  # Each target runs on a virtual X server of its own: those that lay out
  # text or build font atlases need a GL context, and none draws on the
  # user's screen.
  if ! xvfb-run -a "$build/fuzz/${name}Fuzzer" "$work" "${options[@]}" \
      -max_total_time="$seconds" -max_len="${max_len[$name]}" -len_control=10 \
      -rss_limit_mb=2048 -malloc_limit_mb=256 -timeout=10 \
      -artifact_prefix="$crashes/" -print_final_stats=1 >"$build/work/$name.log" 2>&1; then
    failed+=("$name")
    echo "   crashed; see $build/work/$name.log and $crashes/"
  fi
  grep -E "^(stat::number_of_executed_units|stat::peak_rss_mb)" "$build/work/$name.log" | sed 's/^/   /' || true
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "Crashed: ${failed[*]}" >&2
  exit 1
fi
echo "No target crashed."
