#!/usr/bin/env bash
# Checks the layers' include rules: every #include "..." in engine/ and game/
# names a header of its own layer or of a layer below it, as the table below
# gives them, and every library of CMakeLists.txt links only the libraries of
# the layers it may include, with no cycle. Prints each include and each link
# that crosses a rule and fails when there is one. The table is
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

# Both checks read the table into allowed[layer]: " layer and what it may
# include ".
read_rules='
  function read_rules(   n, lines, i, parts) {
    n = split(rules, lines, "\n")
    for (i = 1; i <= n; ++i) {
      if (lines[i] == "") continue
      split(lines[i], parts, ":")
      allowed[parts[1]] = " " parts[1] " " parts[2] " "
    }
  }
'

{ grep -rHnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"]+"' --include='*.h' --include='*.cpp' engine game || true; } |
  awk -v rules="$rules" "$read_rules"'
    # The layer of a path: the longest layer of the table it lies in.
    function layer(path,   best, name) {
      best = ""
      for (name in allowed) {
        if (index(path, name "/") == 1 && length(name) > length(best)) best = name
      }
      return best
    }
    BEGIN {
      read_rules()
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

# The libraries' links, from CMakeLists.txt: each orvek_module's LIBS and each
# target_link_libraries of such a library. A library holds the layers of its
# folders (a folder above layers, such as game/Client, holds each of them) and
# may link only the libraries whose layers its own may include; no chain of
# links comes back to where it started.
if [ -f CMakeLists.txt ]; then
  sed 's/#.*$//' CMakeLists.txt | tr '\n\t' '  ' | awk -v rules="$rules" "$read_rules"'
    BEGIN {
      read_rules()
      bad = 0; links = 0; calls = 0
    }
    # The words of a call, its parentheses left out, in words[1..].
    function words_of(call, words) { return split(call, words, / +/) }
    {
      text = $0
      while (match(text, /(orvek_module|target_link_libraries)\([^)]*\)/)) {
        call = substr(text, RSTART, RLENGTH)
        text = substr(text, RSTART + RLENGTH)
        kind = substr(call, 1, index(call, "(") - 1)
        body = substr(call, index(call, "(") + 1)
        sub(/\)$/, "", body); sub(/^ +/, "", body)
        if (kind == "orvek_module") {
          m = words_of(body, w)
          target = w[1]; module[target] = 1; inlibs = 0
          for (i = 2; i <= m; ++i) {
            if (w[i] == "") continue
            if (w[i] == "LIBS") { inlibs = 1; continue }
            if (inlibs) { from[++links] = target; to[links] = w[i] } else dirs[target] = dirs[target] " " w[i]
          }
        } else {
          later[++calls] = body
        }
      }
    }
    END {
      # target_link_libraries of a library: the libraries after its keywords.
      for (c = 1; c <= calls; ++c) {
        m = words_of(later[c], w)
        if (!(w[1] in module)) continue
        for (i = 2; i <= m; ++i) {
          if (w[i] == "" || w[i] ~ /^(PUBLIC|PRIVATE|INTERFACE)$/) continue
          from[++links] = w[1]; to[links] = w[i]
        }
      }
      # The layers of each library and the layers they may include.
      for (target in module) {
        layers[target] = " "; may[target] = " "
        m = split(dirs[target], d, " ")
        for (i = 1; i <= m; ++i) {
          for (name in allowed) {
            if (name == d[i] || index(name, d[i] "/") == 1) {
              layers[target] = layers[target] name " "
              may[target] = may[target] allowed[name]
            }
          }
        }
        if (layers[target] == " ") {
          printf "CMakeLists.txt: library %s (%s) lies in no layer of the include rules\n", target, dirs[target]
          bad = 1
        }
      }
      for (k = 1; k <= links; ++k) {
        a = from[k]; b = to[k]
        if (!(b in module)) continue
        edges[a] = edges[a] " " b
        m = split(layers[b], l, " ")
        for (i = 1; i <= m; ++i) {
          if (index(may[a], " " l[i] " ") == 0) {
            printf "CMakeLists.txt: library %s may not link %s (%s)\n", a, b, l[i]
            bad = 1
          }
        }
      }
      # A cycle: a library reached again on the path that left it.
      for (target in module) {
        if (!(target in state) && visit(target, target)) { bad = 1; break }
      }
      exit bad
    }
    # Depth first; state 1 while on the path, 2 when done. Prints the first
    # cycle, from the library it comes back to.
    function visit(node, path,   m, e, i, next_node, walk) {
      state[node] = 1
      m = split(edges[node], e, " ")
      for (i = 1; i <= m; ++i) {
        next_node = e[i]
        if ((next_node in state) && state[next_node] == 1) {
          walk = "-> " path " "
          walk = substr(walk, index(walk, "-> " next_node " ") + 3)
          printf "CMakeLists.txt: the libraries link in a cycle: %s-> %s\n", walk, next_node
          return 1
        }
        if (!(next_node in state) && visit(next_node, path " -> " next_node)) return 1
      }
      state[node] = 2
      return 0
    }
  ' || { echo "Library links broken (CMakeLists.txt, scripts/check-includes.sh, docs/ARCHITECTURE.md)." >&2; exit 1; }
fi
echo "Include rules hold."
