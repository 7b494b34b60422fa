#!/usr/bin/env bash
# Installs the Debian packages the build, the programs and the tests need,
# skipping those already installed.
set -euo pipefail

PACKAGES=(
  # tool chain
  g++ cmake make ninja-build pkg-config ccache git clang libclang-rt-14-dev lld
  # libraries
  libboost-dev libboost-regex-dev libboost-system-dev libboost-thread-dev libboost-date-time-dev
  zlib1g-dev libcurl4-openssl-dev libssl-dev
  # the account service's store
  libsqlite3-dev
  libglfw3-dev libglew-dev libfreetype-dev libpng-dev libjpeg62-turbo-dev
  libopenal-dev libvorbis-dev
  # Unicode's normal forms and confusable characters (the server's player names)
  libicu-dev
  libavformat-dev libavcodec-dev libavutil-dev libswscale-dev
  # fonts of the game's data set
  fonts-dejavu-core fonts-play
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev xvfb
  # input and screenshots of the scripted runs of the client
  libxtst-dev
  # reference search of the path finder benchmark
  libboost-graph-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
