#!/usr/bin/env bash
# Checks the layers' include rules: every #include "..." in engine/ and game/
# names a header of its own layer or of a layer below it, as the table below
# gives them (the libraries' links in CMakeLists.txt, followed through). Prints
# each include that crosses a rule and fails when there is one. The table is
# docs/ARCHITECTURE.md's, in its order; a new layer goes into both.
# Usage: check-includes.sh [ROOT] (the repository's root unless given).
set -euo pipefail
root="${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}"
cd "$root"

# layer: the layers its files may include besides their own.
rules='
engine/Core:
engine/Network: engine/Core
engine/Input: engine/Core
engine/Audio: engine/Core
engine/Video: engine/Input engine/Core
engine/Filter: engine/Video engine/Input engine/Core
engine/Scene: engine/Video engine/Audio engine/Input engine/Core
engine/Cinematics: engine/Audio engine/Video engine/Input engine/Core
engine/GUI: engine/Cinematics engine/Audio engine/Network engine/Video engine/Input engine/Core
game/Core: engine/Core
game/World: game/Core engine/Core
game/Game: game/World game/Core engine/Network engine/Core
game/Network: game/Core engine/Network engine/Core
game/Server: game/World game/Network game/Core engine/Network engine/Core
game/MasterServer: game/Network game/Core engine/Network engine/Core
game/AccountService: game/Network game/Core engine/Network engine/Core
game/Updater: game/Core engine/Network engine/Core
game/Client/Core: game/World game/Network game/Core engine/Video engine/Input engine/Network engine/Core
game/Client/Scene: game/Client/Core game/World game/Core engine/Scene engine/Filter engine/Cinematics engine/Video engine/Audio engine/Input engine/Core
game/Client/GUI: game/Client/Scene game/Client/Core game/World game/Network game/Core engine/GUI engine/Scene engine/Filter engine/Cinematics engine/Audio engine/Network engine/Video engine/Input engine/Core
game/Client/Game: game/Client/GUI game/Client/Scene game/Client/Core game/World game/Network game/Game game/Core engine/GUI engine/Scene engine/Filter engine/Cinematics engine/Audio engine/Network engine/Video engine/Input engine/Core
'

{ grep -rHnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"]+"' --include='*.h' --include='*.cpp' engine game || true; } |
  awk -v rules="$rules" '
    # The layer of a path: the longest layer of the table it lies in.
    function layer(path,   best, name) {
      best = ""
      for (name in allowed) {
        if (index(path, name "/") == 1 && length(name) > length(best)) best = name
      }
      return best
    }
    BEGIN {
      n = split(rules, lines, "\n")
      for (i = 1; i <= n; ++i) {
        if (lines[i] == "") continue
        split(lines[i], parts, ":")
        allowed[parts[1]] = " " parts[1] " " parts[2] " "
      }
      bad = 0
    }
    {
      # file:line:#include "target"
      split($0, fields, ":")
      file = fields[1]; line = fields[2]
      target = $0
      sub(/^[^"]*"/, "", target); sub(/".*$/, "", target)
      from = layer(file)
      if (from == "") { printf "%s:%s: %s lies in no layer of the include rules\n", file, line, file; bad = 1; next }
      # Includes of the standard library and of other libraries use <...>;
      # a quoted include names a file from the repository root.
      to = layer(target)
      if (to == "") { printf "%s:%s: \"%s\" is no header of a layer\n", file, line, target; bad = 1; next }
      if (index(allowed[from], " " to " ") == 0) {
        printf "%s:%s: %s may not include %s (\"%s\")\n", file, line, from, to, target; bad = 1
      }
    }
    END { exit bad }
  ' || { echo "Include rules broken (scripts/check-includes.sh, docs/ARCHITECTURE.md)." >&2; exit 1; }
echo "Include rules hold."
