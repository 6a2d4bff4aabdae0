# Sourced by the test and main commands: a private 32-bit Wine prefix under build/, and a display.
# The stub targets 32-bit Windows; a 32-bit prefix has no WoW64 redirection and accepts win98/winxp.
QELU_ROOT=${QELU_ROOT:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}
export WINEPREFIX=${WINEPREFIX:-$QELU_ROOT/build/wineprefix}
export WINEARCH=win32
export WINEDEBUG=${WINEDEBUG:--all}
# No debugger on a crash: under emulation winedbg hangs instead of reporting, and it keeps the
# crashed program's output pipes open, so a test runner waits for its timeout.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-"mscoree,mshtml=;winemenubuilder.exe,winedbg.exe=d"}
# Where 32-bit code runs under qemu-user (see setup.sh), qemu 7 reserves the whole 4 GiB for the
# guest and answers each of Wine's exact reservations above 2 GiB with some other address; Wine then
# splits that space down to 64 KiB pieces, over 100,000 futile calls that cost about 50 s of every
# process start. A guest space that ends just above Wine's 2 GiB leaves nothing there to split
# (2 s per start). Native 32-bit machines never read this variable.
export QEMU_RESERVED_VA=${QEMU_RESERVED_VA:-0x81000000}

qelu_start_display() {
  if [ -n "${DISPLAY:-}" ] && [ -e "/tmp/.X11-unix/X${DISPLAY#:}" ]; then return 0; fi
  local n
  for n in $(seq 90 299); do
    [ -e /tmp/.X11-unix/X$n ] || [ -e /tmp/.X$n-lock ] && continue
    Xvfb :$n -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
    QELU_DISPLAY_PID=$!  # for a command that ends the display it started
    export DISPLAY=:$n
    for _ in $(seq 50); do [ -e /tmp/.X11-unix/X$n ] && return 0; sleep 0.1; done
  done
  echo "could not start Xvfb" >&2
  return 1
}

qelu_wine_prefix() {
  # A prefix whose creation was cut short has its registry but no system DLLs: make it again.
  if [ ! -f "$WINEPREFIX/drive_c/windows/system32/kernel32.dll" ]; then
    rm -rf "$WINEPREFIX"
    mkdir -p "$(dirname "$WINEPREFIX")"
    timeout 1800 wineboot -i >/dev/null 2>&1 || true
    timeout 600 wineserver -w || true
    if [ ! -f "$WINEPREFIX/drive_c/windows/system32/kernel32.dll" ]; then
      echo "could not create the Wine prefix $WINEPREFIX" >&2
      return 1
    fi
  fi
  # Wine links the user's shell folders (Desktop, Documents, ...) to the host's home directory:
  # links and files that an installation puts there would land outside the prefix and outlive it.
  local folder
  for folder in "$WINEPREFIX"/drive_c/users/*/*; do
    if [ -L "$folder" ]; then rm "$folder" && mkdir "$folder"; fi
  done
}

# A persistent wineserver keeps the prefix's services running between programs: under emulation,
# starting them again for every run would cost far more than the run itself.
# -p exits with 2 when a server for the prefix already runs, which is just as good.
qelu_start_server() {
  local status=0
  wineserver -p || status=$?
  [ "$status" -eq 0 ] && QELU_SERVER_STARTED=1
  return 0
}

# Ends what qelu_start_display and qelu_start_server started, for a command that should leave
# nothing running behind it; a display or server that was there before stays.
qelu_stop_started() {
  if [ -n "${QELU_SERVER_STARTED:-}" ]; then wineserver -k 2>/dev/null || true; fi
  if [ -n "${QELU_DISPLAY_PID:-}" ]; then kill "$QELU_DISPLAY_PID" 2>/dev/null || true; fi
}

qelu_start_display && qelu_wine_prefix && qelu_start_server
