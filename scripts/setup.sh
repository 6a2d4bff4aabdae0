#!/usr/bin/env bash
# Installs what a fresh Debian machine lacks to build and test QELU; does nothing when all is present.
set -euo pipefail

need=()
have() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }

pkgs=(cmake g++ make googletest libgtest-dev libbenchmark-dev mingw-w64-i686-dev g++-mingw-w64-i686-posix
      gcc-mingw-w64-i686-posix binutils-mingw-w64-i686 wine wine32:i386 xvfb xdotool imagemagick
      python3-pytest nlohmann-json3-dev clang libclang-rt-14-dev zlib1g-dev xz-utils gzip)
for p in "${pkgs[@]}"; do have "$p" || need+=("$p"); done
[ ${#need[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  $SUDO dpkg --add-architecture i386
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${need[@]}" >/dev/null
