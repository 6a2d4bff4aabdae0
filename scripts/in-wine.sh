#!/usr/bin/env bash
# Runs a command in the Wine environment of scripts/wine-env.sh (the prefix, a display, qemu's
# address space): the way CTest starts every suite that runs under Wine.
#   in-wine.sh [--desktop] COMMAND...
# --desktop keeps the prefix's desktop set up and open while the command runs, for programs that
# create windows: the first program on a desktop that finds none waits at most 10 s for Wine's
# desktop process and is left unable to create any window when it takes longer, as it can under
# qemu (see tests/watcher/desktop.c). The watcher does the setting up and holds the desktop until
# its input ends. QELU_WATCHER names the watcher of another build than this checkout's.
set -e
source "$(dirname "${BASH_SOURCE[0]}")/wine-env.sh"
if [ "${1:-}" != --desktop ]; then exec "$@"; fi
shift
coproc desktop { wine "${QELU_WATCHER:-$QELU_ROOT/build/win32/watcher.exe}" 2>/dev/null; }
read -r ready <&"${desktop[0]}" || true
ready=${ready%$'\r'}
if [ "$ready" != '{"ready":true}' ]; then
  echo "the desktop of $WINEPREFIX cannot be used: ${ready:-the watcher ended}" >&2
  exit 1
fi
status=0
"$@" || status=$?
input=${desktop[1]}
exec {input}>&-
wait "$desktop_PID" || true
exit "$status"
