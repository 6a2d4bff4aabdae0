#!/usr/bin/env bash
# Installation time of a 5,000-file product (about 75 MB of mixed texts and random bytes): a qelu
# installer against an NSIS installer (zlib) of the same tree, both silent under Wine, each run
# twice (the better run counts) and checked against the payload, printed with the ratio qelu/NSIS.
# Start cost is measured apart: the same installers without files.
#   bench/install_bench.sh [BUILD_DIR]
# BUILD_DIR (default build/) gives win32/qelu.exe, win32/watcher.exe and the qelu-pack,
# release/qelu-pack when there is one, else host/qelu-pack; QELU_PACK names another. The runs
# use a copy of the Wine prefix WINEPREFIX, else of BUILD_DIR/wineprefix (a new prefix when there is
# none). The work lands in build/bench/ of this checkout.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-$root/build}")
if [ -z "${QELU_PACK:-}" ]; then
  QELU_PACK=$build/host/qelu-pack
  [ -x "$build/release/qelu-pack" ] && QELU_PACK=$build/release/qelu-pack
fi
stub=$build/win32/qelu.exe
work=$root/build/bench
helper=$root/bench/install_bench.py

if ! command -v makensis >/dev/null; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends nsis >/dev/null
fi

mkdir -p "$work"
echo "making the payload in $work/install-payload"
python3 "$helper" payload "$work/install-payload"

# The installers, each also without files: its run is the start cost.
python3 "$helper" manifest "$work/install-payload" "$work/qelu.json"
python3 "$helper" manifest "$work/install-payload" "$work/qelu-empty.json" --empty
echo "packing with $QELU_PACK"
"$QELU_PACK" build "$work/qelu.json" -o "$work/qelu-setup.exe" --stub "$stub" >/dev/null
"$QELU_PACK" build "$work/qelu-empty.json" -o "$work/qelu-empty.exe" --stub "$stub" >/dev/null

write_nsis() {  # write_nsis SCRIPT OUTFILE [FILE_LINE]
  cat >"$1" <<EOF
Unicode true
SetCompressor zlib
Name "QELU Install Bench"
OutFile "$2"
SilentInstall silent
RequestExecutionLevel user
InstallDir "C:\\bench\\nsis"
Section
  SetOutPath "\$INSTDIR"
  ${3:-}
SectionEnd
EOF
}
write_nsis "$work/nsis.nsi" "$work/nsis-setup.exe" "File /r \"$work/install-payload/*\""
write_nsis "$work/nsis-empty.nsi" "$work/nsis-empty.exe"
echo "compiling with makensis"
makensis -V1 "$work/nsis.nsi" >/dev/null
makensis -V1 "$work/nsis-empty.nsi" >/dev/null

# A private copy of the prepared prefix (seconds; a new one costs a minute or more under qemu), with
# its own wineserver, which ends with the benchmark.
template=${WINEPREFIX:-$build/wineprefix}
export WINEPREFIX=$work/prefix
end_wine() {
  wineserver -k 2>/dev/null || true
  [ -z "${QELU_DISPLAY_PID:-}" ] || kill "$QELU_DISPLAY_PID" 2>/dev/null || true
  rm -rf "$WINEPREFIX"
}
trap end_wine EXIT
rm -rf "$WINEPREFIX"
if [ -f "$template/system.reg" ]; then cp -a "$template" "$WINEPREFIX"; fi
source "$root/scripts/wine-env.sh"
# The stub opens windows even in automatic mode: the desktop is held open through all runs, so that
# no run pays for Wine's desktop process.
QELU_WATCHER=$build/win32/watcher.exe "$root/scripts/in-wine.sh" --desktop python3 "$helper" run "$work"
