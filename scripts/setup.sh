#!/usr/bin/env bash
# Installs what a fresh Debian machine lacks to build and test QELU; does nothing when all is present.
set -euo pipefail

need=()
have() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }

pkgs=(cmake g++ make googletest libgtest-dev libbenchmark-dev mingw-w64-i686-dev g++-mingw-w64-i686-posix
      gcc-mingw-w64-i686-posix binutils-mingw-w64-i686 wine wine32:i386 xvfb xdotool imagemagick
      python3-pytest python3-pytest-xdist nlohmann-json3-dev clang libclang-rt-14-dev zlib1g-dev xz-utils gzip
      qemu-user-static clang-tidy ccache fonts-dejavu-core nsis time osslsigncode openssl)
for p in "${pkgs[@]}"; do have "$p" || need+=("$p"); done

install_packages() {
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  $SUDO dpkg --add-architecture i386
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${need[@]}" >/dev/null
}
[ ${#need[@]} -eq 0 ] || install_packages

# Some virtual machines cannot execute 32-bit x86 code at all (no compatibility mode); there the
# 32-bit Wine loader and wineserver run under qemu's user-mode emulation, registered for i386 ELF
# files.
if ! /lib/ld-linux.so.2 --version >/dev/null 2>&1; then
  binfmt=/proc/sys/fs/binfmt_misc
  [ -e $binfmt/register ] || mount -t binfmt_misc binfmt_misc $binfmt
  [ -e $binfmt/qemu-i386 ] || echo ':qemu-i386:M::\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00:\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff:/usr/bin/qemu-i386-static:F' > $binfmt/register
  /lib/ld-linux.so.2 --version >/dev/null 2>&1 || { echo "cannot run 32-bit programs, even under qemu" >&2; exit 1; }
fi
