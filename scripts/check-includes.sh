#!/usr/bin/env bash
# Checks the layers' include rules: every #include "..." in engine/ and game/
# names a header of its own layer or of a layer below it, and every #include
# <...> a header of the standard library, of the system or of an outside
# library that its layer may use, as the tables below give them. Every library
# and every program of CMakeLists.txt links only the libraries of the layers it
# may include and the outside libraries those layers may use, with no cycle.
# Prints each include and each link that crosses a rule and fails when there is
# one. The tables are docs/ARCHITECTURE.md's, in its order; a new layer or
# outside library goes into both.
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

# outside library: its headers, each a regular expression of the name between
# <>; then, after " ; ", the names a library links it by (a trailing * stands
# for any ending). "system" is the standard library and the system's own
# headers (C library, POSIX, Linux).
outside='
system: ^[a-z_]+$ ^(sys|netinet|arpa|linux)/ ^(assert|cxxabi|dirent|dlfcn|errno|execinfo|fcntl|limits|link|locale|netdb|poll|pthread|pwd|sched|semaphore|signal|spawn|stdint|stdio|stdlib|string|strings|termios|time|ucontext|unistd)[.]h$ ; Threads::Threads rt dl m ${CMAKE_DL_LIBS}
boost: ^boost/ ; Boost::*
zlib: ^zlib[.]h$ ; ZLIB::ZLIB
curl: ^curl/ ; PkgConfig::CURL CURL::*
openssl: ^openssl/ ; OpenSSL::*
glfw: ^GLFW/ ; PkgConfig::GLFW glfw
gl: ^GL/ ; PkgConfig::GLEW PkgConfig::GL GLEW::* OpenGL::*
png: ^png[.]h$ ; PkgConfig::PNG PNG::PNG
jpeg: ^(jpeglib|jerror|jconfig)[.]h$ ; PkgConfig::JPEG JPEG::JPEG
freetype: ^ft2build[.]h$ ^freetype/ ; PkgConfig::FREETYPE Freetype::Freetype
openal: ^AL/ ; PkgConfig::OPENAL OpenAL::*
vorbis: ^(vorbis|ogg)/ ; PkgConfig::VORBIS
ffmpeg: ^lib(avcodec|avformat|avutil|swscale|swresample)/ ; PkgConfig::FFMPEG
icu: ^unicode/ ; PkgConfig::ICU ICU::*
sqlite: ^sqlite3[.]h$ ; PkgConfig::SQLITE
'

# layer: the outside libraries its own files use. A layer may use these and
# those of every layer it may include: the world and the servers, which
# include neither Input, Video, Audio nor Cinematics, use no window, GL, sound
# or video library.
uses='
engine/Core: system boost zlib
engine/Network: curl
engine/Input: glfw
engine/Audio: openal vorbis
engine/Video: gl png jpeg freetype
engine/Cinematics: ffmpeg
game/Server: openssl icu
game/AccountService: openssl sqlite
game/Client/Core: openssl
'

# Both checks read the tables: allowed[layer] is " layer and what it may
# include ", outside_may[layer] " the outside libraries it may use ";
# header_re[lib] and link_names[lib] are the outside library's headers and
# link names, listed in libs[1..libs_n] in the table's order.
read_rules='
  function read_rules(   n, lines, i, parts, halves, words, m, j, name, layer_name, k) {
    n = split(rules, lines, "\n")
    for (i = 1; i <= n; ++i) {
      if (lines[i] == "") continue
      split(lines[i], parts, ":")
      allowed[parts[1]] = " " parts[1] " " parts[2] " "
    }
    n = split(outside, lines, "\n")
    libs_n = 0
    for (i = 1; i <= n; ++i) {
      if (lines[i] == "") continue
      name = substr(lines[i], 1, index(lines[i], ":") - 1)
      split(substr(lines[i], index(lines[i], ":") + 1), halves, " ; ")
      libs[++libs_n] = name
      header_re[name] = halves[1]
      link_names[name] = " " halves[2] " "
    }
    n = split(uses, lines, "\n")
    for (i = 1; i <= n; ++i) {
      if (lines[i] == "") continue
      split(lines[i], parts, ":")
      own_uses[parts[1]] = parts[2]
    }
    for (layer_name in allowed) {
      outside_may[layer_name] = " "
      m = split(allowed[layer_name], words, " ")
      for (j = 1; j <= m; ++j) {
        if (words[j] in own_uses) outside_may[layer_name] = outside_may[layer_name] own_uses[words[j]] " "
      }
      gsub(/  +/, " ", outside_may[layer_name])
    }
  }
  # The outside library of a header named between <>, or "" for none.
  function header_library(header,   i, m, res, j) {
    for (i = 1; i <= libs_n; ++i) {
      m = split(header_re[libs[i]], res, " ")
      for (j = 1; j <= m; ++j) if (header ~ res[j]) return libs[i]
    }
    return ""
  }
  # The outside library a link name names, or "" for none.
  function link_library(word,   i, m, names, j) {
    for (i = 1; i <= libs_n; ++i) {
      m = split(link_names[libs[i]], names, " ")
      for (j = 1; j <= m; ++j) {
        if (names[j] == word) return libs[i]
        if (names[j] ~ /[*]$/ && index(word, substr(names[j], 1, length(names[j]) - 1)) == 1) return libs[i]
      }
    }
    return ""
  }
'

{ grep -rHnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*("[^"]+"|<[^>]+>)' --include='*.h' --include='*.cpp' engine game || true; } |
  awk -v rules="$rules" -v outside="$outside" -v uses="$uses" "$read_rules"'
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
      # The outside libraries table names only layers and libraries it has.
      for (name in own_uses) {
        if (!(name in allowed)) { printf "check-includes.sh: %s uses outside libraries but is no layer\n", name; bad = 1 }
        m = split(own_uses[name], words, " ")
        for (j = 1; j <= m; ++j) {
          if (!(words[j] in header_re)) { printf "check-includes.sh: %s uses %s, which is no outside library\n", name, words[j]; bad = 1 }
        }
      }
    }
    {
      # file:line:#include "target" or file:line:#include <target>
      split($0, fields, ":")
      file = fields[1]; line = fields[2]
      directive = substr($0, length(file) + length(line) + 3)
      sub(/^[^"<]*/, "", directive)
      quoted = substr(directive, 1, 1) == "\""
      target = substr(directive, 2)
      sub(/[">].*$/, "", target)
      from = layer(file)
      if (from == "") { printf "%s:%s: %s lies in no layer of the include rules\n", file, line, file; bad = 1; next }
      if (!quoted) {
        # The standard library, the system and the outside libraries use
        # <...>: the library must be one the layer may use.
        lib = header_library(target)
        if (lib == "") {
          printf "%s:%s: <%s> is no header of the system or of an outside library of the include rules\n", file, line, target
          bad = 1
        } else if (index(outside_may[from], " " lib " ") == 0) {
          printf "%s:%s: %s may not use the outside library %s (<%s>)\n", file, line, from, lib, target; bad = 1
        }
        next
      }
      # A quoted include names a file from the repository root.
      to = layer(target)
      if (to == "") { printf "%s:%s: \"%s\" is no header of a layer\n", file, line, target; bad = 1; next }
      if (index(allowed[from], " " to " ") == 0) {
        printf "%s:%s: %s may not include %s (\"%s\")\n", file, line, from, to, target; bad = 1
      }
    }
    END { exit bad }
  ' || { echo "Include rules broken (scripts/check-includes.sh, docs/ARCHITECTURE.md)." >&2; exit 1; }

# The libraries' and the programs' links, from CMakeLists.txt: each
# orvek_module's, orvek_library's and orvek_program's LIBS and each
# target_link_libraries of such a library or program. A library holds the
# layers of its folders and files (a folder above layers, such as game/Client,
# holds each of them), a program the layer of its entry file; each may link
# only the libraries whose layers its own may include and the outside
# libraries those may use; no chain of links comes back to where it started.
# The precompiled header's host (tarsune_pch_host) is compiled into every
# library, so it links only what engine/Core may use. A library made with a
# bare add_library, or a program with a bare add_executable, has no folders
# the check can read, and fails it.
if [ -f CMakeLists.txt ]; then
  sed 's/#.*$//' CMakeLists.txt | tr '\n\t' '  ' | awk -v rules="$rules" -v outside="$outside" -v uses="$uses" "$read_rules"'
    BEGIN {
      read_rules()
      bad = 0; links = 0; calls = 0
    }
    # The words of a call, its parentheses left out, in words[1..].
    function words_of(call, words) { return split(call, words, / +/) }
    {
      text = $0
      while (match(text, /(orvek_module|orvek_library|orvek_program|tarsune_pch_host|target_link_libraries|add_library|add_executable)\([^)]*\)/)) {
        call = substr(text, RSTART, RLENGTH)
        text = substr(text, RSTART + RLENGTH)
        kind = substr(call, 1, index(call, "(") - 1)
        body = substr(call, index(call, "(") + 1)
        sub(/\)$/, "", body); sub(/^ +/, "", body)
        m = words_of(body, w)
        if (kind == "orvek_module" || kind == "orvek_library" || kind == "orvek_program") {
          target = w[1]; module[target] = 1; inlibs = 0
          what[target] = kind == "orvek_program" ? "program" : "library"
          for (i = 2; i <= m; ++i) {
            if (w[i] == "") continue
            if (w[i] == "LIBS") { inlibs = 1; continue }
            if (inlibs) { from[++links] = target; to[links] = w[i] } else dirs[target] = dirs[target] " " w[i]
          }
        } else if (kind == "tarsune_pch_host") {
          target = w[1]; module[target] = 1; inlibs = 0; dirs[target] = " engine/Core"; what[target] = "library"
          for (i = 2; i <= m; ++i) {
            if (w[i] ~ /^(HEADERS|LIBS|DEFINITIONS|OPTIONS)$/) { inlibs = w[i] == "LIBS"; continue }
            if (inlibs && w[i] != "") { from[++links] = target; to[links] = w[i] }
          }
        } else if (kind == "add_library") {
          printf "CMakeLists.txt: library %s is made by add_library, whose sources the include rules cannot read (make it with orvek_library)\n", w[1]
          bad = 1
        } else if (kind == "add_executable") {
          printf "CMakeLists.txt: program %s is made by add_executable, whose entry the include rules cannot read (make it with orvek_program)\n", w[1]
          bad = 1
        } else {
          later[++calls] = body
        }
      }
    }
    END {
      # target_link_libraries of a library or a program: the libraries after
      # its keywords.
      for (c = 1; c <= calls; ++c) {
        m = words_of(later[c], w)
        if (!(w[1] in module)) continue
        for (i = 2; i <= m; ++i) {
          if (w[i] == "" || w[i] ~ /^(PUBLIC|PRIVATE|INTERFACE)$/) continue
          from[++links] = w[1]; to[links] = w[i]
        }
      }
      # The layers of each library, the layers they may include and the
      # outside libraries they may use. A path inside a layer (a file, or a
      # folder below the layer) holds that layer.
      for (target in module) {
        layers[target] = " "; may[target] = " "; may_outside[target] = " "
        m = split(dirs[target], d, " ")
        for (i = 1; i <= m; ++i) {
          inside = ""
          for (name in allowed) {
            if (name == d[i] || index(name, d[i] "/") == 1) {
              layers[target] = layers[target] name " "
            } else if (index(d[i], name "/") == 1 && length(name) > length(inside)) {
              inside = name
            }
          }
          if (inside != "" && index(layers[target], " " inside " ") == 0) layers[target] = layers[target] inside " "
        }
        n = split(layers[target], l, " ")
        for (i = 1; i <= n; ++i) {
          may[target] = may[target] allowed[l[i]]
          may_outside[target] = may_outside[target] outside_may[l[i]]
        }
        if (layers[target] == " ") {
          printf "CMakeLists.txt: %s %s (%s) lies in no layer of the include rules\n", what[target], target, dirs[target]
          bad = 1
        }
      }
      for (k = 1; k <= links; ++k) {
        a = from[k]; b = to[k]
        if (!(b in module)) {
          lib = link_library(b)
          if (lib == "") {
            printf "CMakeLists.txt: %s %s links %s, which is no library of a layer nor an outside library of the include rules\n", what[a], a, b
            bad = 1
          } else if (index(may_outside[a], " " lib " ") == 0) {
            printf "CMakeLists.txt: %s %s may not link the outside library %s (%s)\n", what[a], a, lib, b
            bad = 1
          }
          continue
        }
        edges[a] = edges[a] " " b
        m = split(layers[b], l, " ")
        for (i = 1; i <= m; ++i) {
          if (index(may[a], " " l[i] " ") == 0) {
            printf "CMakeLists.txt: %s %s may not link %s (%s)\n", what[a], a, b, l[i]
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
  ' || { echo "Links of the libraries and programs broken (CMakeLists.txt, scripts/check-includes.sh, docs/ARCHITECTURE.md)." >&2; exit 1; }
fi
echo "Include rules hold."
