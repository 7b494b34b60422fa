#!/usr/bin/env bash
# Checks scripts/check-includes.sh: the repository's own tree holds to the
# include rules, and each case of a small tree below, an include (a header of
# a layer, "...", or of the system or an outside library, <...>) or the
# libraries' and programs' links of a CMakeLists.txt, either holds (ok) or
# breaks them (broken), as the rule tables say.
#
#   IncludeRules.sh SCRIPT ROOT
set -uo pipefail
script="$1"
root="$2"
work="$(mktemp -d "${TMPDIR:-/tmp}/tarsune-include-rules.XXXXXX")"
trap 'rm -rf "$work"' EXIT
failures=0

if ! out=$(bash "$script" "$root" 2>&1); then
    echo "The repository breaks its include rules:"; echo "$out"; failures=1
fi

# expected file include
cases='
ok engine/Video/Texture.cpp engine/Core/Packet.h
ok engine/GUI/Button.cpp engine/Network/TCP/TCP.h
ok game/World/City.cpp game/Core/Data.h
ok game/Client/GUI/World/Map/ArmyPanel.cpp game/Client/Scene/WorldScene.h
ok game/Server/Lobby.h game/World/World.h
broken engine/Core/Box.cpp game/World/World.h
broken engine/Core/Box.cpp engine/Video/Texture.h
broken engine/Network/TCP/TCP.cpp engine/GUI/GUI.h
broken game/World/City.cpp game/Client/GUI/CityListItem.h
broken game/World/City.cpp engine/Video/Texture.h
broken game/Core/Data.cpp game/World/World.h
broken game/Client/Scene/WorldScene.cpp game/Client/GUI/World/WorldScreen.h
broken game/Server/Lobby.cpp game/Client/Core/Data.h
broken game/Network/Online.cpp tests/support/Wait.h
ok engine/Core/Packet.cpp engine/Core/Packet.h
broken game/Tools/Extra.cpp engine/Core/Packet.h
ok game/World/Order.h <vector>
ok game/World/City.cpp <boost/property_tree/ptree.hpp>
ok engine/Core/Process.cpp <sys/wait.h>
ok engine/Input/Keyboard.cpp <GLFW/glfw3.h>
ok engine/Video/Window.cpp <GLFW/glfw3.h>
ok game/Client/Scene/Terrain.cpp <GL/glew.h>
ok game/Server/Lobby.cpp <openssl/rand.h>
broken game/World/Order.h <GLFW/glfw3.h>
broken game/World/City.cpp <GL/glew.h>
broken game/World/City.cpp <openssl/evp.h>
broken game/Server/Lobby.cpp <AL/al.h>
broken game/Server/Lobby.cpp <libavcodec/avcodec.h>
broken engine/Core/Box.cpp <curl/curl.h>
broken engine/Audio/Music.cpp <GL/glew.h>
broken game/World/City.cpp <SDL2/SDL.h>
'
while read -r expected file include; do
    [ -n "$expected" ] || continue
    tree="$work/tree"
    rm -rf "$tree"
    mkdir -p "$tree/$(dirname "$file")" "$tree/engine" "$tree/game"
    case "$include" in
        "<"*) printf '#include %s\n' "$include" > "$tree/$file" ;;
        *) printf '#include "%s"\n' "$include" > "$tree/$file" ;;
    esac
    if bash "$script" "$tree" > "$work/out" 2>&1; then got=ok; else got=broken; fi
    if [ "$got" != "$expected" ]; then
        echo "$file including $include: expected $expected, got $got"; cat "$work/out"; failures=1
    fi
done <<< "$cases"

# expected CMakeLists.txt of a tree without sources, its lines split at "|"
links='
ok orvek_module(orvek_core engine/Core LIBS Threads::Threads)|orvek_module(tarsune_core game/Core LIBS orvek_core)|orvek_module(tarsune_world game/World|  LIBS tarsune_core orvek_core)|orvek_module(tarsune_game game/Game LIBS tarsune_world tarsune_core)|orvek_module(tarsune_client game/Client LIBS tarsune_game tarsune_world)
broken orvek_module(tarsune_core game/Core game/Game LIBS orvek_core)|orvek_module(tarsune_world game/World LIBS tarsune_core)|target_link_libraries(tarsune_core PUBLIC tarsune_world)
broken orvek_module(tarsune_core game/Core LIBS orvek_core)|orvek_module(tarsune_world game/World LIBS tarsune_core)|orvek_module(tarsune_network game/Network LIBS tarsune_core)|target_link_libraries(tarsune_world PRIVATE tarsune_network)
broken orvek_module(orvek_core engine/Core LIBS orvek_core)
broken orvek_module(tarsune_tools game/Tools LIBS orvek_core)
ok orvek_module(orvek_core engine/Core)|# orvek_module(orvek_input engine/Input LIBS orvek_gui)|orvek_module(orvek_gui engine/GUI LIBS orvek_core)
ok orvek_module(orvek_core engine/Core LIBS Threads::Threads Boost::regex ZLIB::ZLIB ${CMAKE_DL_LIBS})|orvek_module(orvek_input engine/Input LIBS orvek_core PkgConfig::GLFW)|orvek_module(orvek_video engine/Video LIBS orvek_input PkgConfig::GL PkgConfig::PNG)
ok orvek_module(orvek_core engine/Core)|orvek_module(tarsune_core game/Core LIBS orvek_core)|orvek_module(tarsune_server game/Server LIBS tarsune_core OpenSSL::Crypto)
broken orvek_module(orvek_core engine/Core)|orvek_module(tarsune_core game/Core LIBS orvek_core)|orvek_module(tarsune_world game/World LIBS tarsune_core orvek_core PkgConfig::GL)
broken orvek_module(orvek_core engine/Core)|orvek_module(tarsune_core game/Core LIBS orvek_core)|orvek_module(tarsune_world game/World LIBS tarsune_core)|target_link_libraries(tarsune_world PRIVATE PkgConfig::GLFW)
broken orvek_module(orvek_core engine/Core)|orvek_module(tarsune_core game/Core LIBS orvek_core)|orvek_module(tarsune_server game/Server LIBS tarsune_core PkgConfig::OPENAL)
broken orvek_module(orvek_core engine/Core LIBS SDL2::SDL2)
broken tarsune_pch_host(tarsune_pch HEADERS <vector> LIBS Threads::Threads PkgConfig::GL OPTIONS -O1)
ok orvek_module(orvek_core engine/Core)|orvek_module(orvek_video engine/Video LIBS orvek_core)|orvek_module(tarsune_core game/Core LIBS orvek_core)|orvek_module(tarsune_world game/World LIBS tarsune_core)|orvek_library(tarsune_client_scene game/Client/Scene game/Client/Core/Data.cpp LIBS tarsune_world orvek_video PkgConfig::GLEW)
broken orvek_module(orvek_core engine/Core)|orvek_module(orvek_gui engine/GUI LIBS orvek_core)|orvek_library(tarsune_client_scene game/Client/Scene game/Client/Core/Data.cpp LIBS orvek_gui)
broken orvek_module(orvek_core engine/Core)|orvek_library(tarsune_tools game/Tools/Extra.cpp LIBS orvek_core)
broken orvek_module(orvek_core engine/Core)|add_library(tarsune_client_scene STATIC ${scene_sources})|target_link_libraries(tarsune_client_scene PUBLIC orvek_core)
ok orvek_module(orvek_core engine/Core)|orvek_module(tarsune_core game/Core LIBS orvek_core)|orvek_module(tarsune_world game/World LIBS tarsune_core)|orvek_module(tarsune_server game/Server LIBS tarsune_world tarsune_core)|orvek_module(tarsune_client game/Client LIBS tarsune_world tarsune_core)|orvek_program(TarsuneServer game/Server/Main.cpp LIBS tarsune_server)|orvek_program(Tarsune game/Client/Game/Main.cpp LIBS tarsune_client)|orvek_program(TarsuneUpdater game/Updater/Main.cpp LIBS tarsune_core)
broken orvek_module(orvek_core engine/Core)|orvek_module(tarsune_core game/Core LIBS orvek_core)|orvek_module(tarsune_world game/World LIBS tarsune_core)|orvek_module(tarsune_server game/Server LIBS tarsune_world tarsune_core)|orvek_module(tarsune_client game/Client LIBS tarsune_world tarsune_core)|orvek_program(TarsuneServer game/Server/Main.cpp LIBS tarsune_server PkgConfig::GLFW)
broken orvek_module(orvek_core engine/Core)|orvek_module(tarsune_core game/Core LIBS orvek_core)|orvek_module(tarsune_world game/World LIBS tarsune_core)|orvek_module(tarsune_server game/Server LIBS tarsune_world tarsune_core)|orvek_module(tarsune_client game/Client LIBS tarsune_world tarsune_core)|orvek_program(TarsuneServer game/Server/Main.cpp LIBS tarsune_server tarsune_client)
broken orvek_module(orvek_core engine/Core)|orvek_module(tarsune_core game/Core LIBS orvek_core)|orvek_module(tarsune_world game/World LIBS tarsune_core)|orvek_module(tarsune_server game/Server LIBS tarsune_world tarsune_core)|orvek_module(tarsune_client game/Client LIBS tarsune_world tarsune_core)|orvek_program(TarsuneServer game/Server/Main.cpp LIBS tarsune_server)|target_link_libraries(TarsuneServer PRIVATE PkgConfig::GLFW OpenGL::GL)
broken orvek_module(orvek_core engine/Core)|orvek_module(tarsune_core game/Core LIBS orvek_core)|orvek_module(tarsune_world game/World LIBS tarsune_core)|orvek_module(tarsune_server game/Server LIBS tarsune_world tarsune_core)|orvek_module(tarsune_client game/Client LIBS tarsune_world tarsune_core)|add_executable(TarsuneServer game/Server/Main.cpp)|target_link_libraries(TarsuneServer PRIVATE tarsune_server)
broken orvek_module(orvek_core engine/Core)|orvek_module(tarsune_core game/Core LIBS orvek_core)|orvek_module(tarsune_world game/World LIBS tarsune_core)|orvek_module(tarsune_server game/Server LIBS tarsune_world tarsune_core)|orvek_module(tarsune_client game/Client LIBS tarsune_world tarsune_core)|orvek_program(TarsuneTool game/Tools/Main.cpp LIBS tarsune_core)
'
while read -r expected text; do
    [ -n "$expected" ] || continue
    tree="$work/tree"
    rm -rf "$tree"
    mkdir -p "$tree/engine" "$tree/game"
    printf '%s\n' "$text" | tr '|' '\n' > "$tree/CMakeLists.txt"
    if bash "$script" "$tree" > "$work/out" 2>&1; then got=ok; else got=broken; fi
    if [ "$got" != "$expected" ]; then
        echo "links $text: expected $expected, got $got"; cat "$work/out"; failures=1
    fi
done <<< "$links"
if [ "$failures" -eq 0 ]; then echo "Include rules: every case as expected."; fi
exit "$failures"
