#!/usr/bin/env bash
# Sets up the machine, builds everything and runs the client from Binaries/.
# Arguments are passed to the client. Waits for the game, also for the client
# that the updater starts again, and returns the game's exit status.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/deps.sh"
cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARSUNE_TESTS=OFF -DTARSUNE_BINARIES_DIR="$root/Binaries"
cmake --build "$root/build/release" -j "$(nproc)"

# The client hands over to the updater, which starts it again and quits, so
# the client that runs the game is no child of this script: the helper adopts
# it. A game server left running after the client has ended is not awaited.
helper="$root/build/release/wait-for-game"
source="$root/scripts/wait-for-game.cpp"
if [[ ! -x "$helper" || "$source" -nt "$helper" ]]; then
    "${CXX:-c++}" -std=c++20 -O2 -Wall -Wextra -o "$helper" "$source"
fi
cd "$root/Binaries"
exec "$helper" Tarsune TarsuneServer -- ./Tarsune "$@"
