#!/usr/bin/env bash
# Sets up the machine, builds everything and runs the client from Binaries/.
# Arguments are passed to the client.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/deps.sh"
cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARSUNE_TESTS=OFF -DTARSUNE_BINARIES_DIR="$root/Binaries"
cmake --build "$root/build/release" -j "$(nproc)"
cd "$root/Binaries"
exec ./Tarsune "$@"
