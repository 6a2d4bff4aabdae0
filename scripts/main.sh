#!/usr/bin/env bash
# The main command: builds the stub and qelu-pack, packs the sample product Hello Notes into an
# installer and runs it under Wine, showing what the user sees. Arguments go to the installer
# (for example /a for an automatic installation).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
# Only what this command uses: the stub, the sample product's programs, the watcher that reads the
# boxes, and the Release qelu-pack (the test command builds everything).
source scripts/cmake-presets.sh
qelu_build win32 qelu HelloNotes NotesHelper watcher show_hook
qelu_build release qelu-pack
mkdir -p build/examples
build/release/qelu-pack build examples/hello-notes/manifest.json -o build/examples/HelloNotesSetup.exe
echo "built build/examples/HelloNotesSetup.exe"
source scripts/wine-env.sh
# Ends the display and the Wine server if this command started them, however it ends.
trap qelu_stop_started EXIT
# Language dialog: OK; start question: Yes; license: I Agree; readme: Next.
/usr/bin/python3 tests/e2e/show.py --answers DIALOG_OK,YES,DIALOG_OK,DIALOG_OK build/examples/HelloNotesSetup.exe "$@"
# What the installation left in the prefix (in the default folder; "/d:" puts it elsewhere).
installed="$WINEPREFIX/drive_c/Program Files/Example Maker/Hello Notes"
if [ -d "$installed" ]; then
  echo "--- installed into C:\Program Files\Example Maker\Hello Notes:"
  (cd "$installed" && find . -type f -printf '%P  (%s bytes)\n' | sort)
  echo "--- Uninstall\Uninstall.DAT:"
  tr -d '\r' < "$installed/Uninstall/Uninstall.DAT"
  echo
  echo "--- the Uninstall key:"
  # Into a file: a pipe from wine can stay open as long as the wineserver runs.
  wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Hello Notes' \
    > build/examples/uninstall-key.txt 2>/dev/null || true
  tr -d '\r' < build/examples/uninstall-key.txt
  echo "--- uninstalling with the installed uninstaller (confirmation: Yes):"
  uninstaller="$installed/Uninstall/Uninstall Hello Notes.exe"
  /usr/bin/python3 tests/e2e/show.py --answers YES "$uninstaller" '/u:"Hello Notes"'
  # The uninstaller's own file and its empty folders go with a batch that runs once it has ended
  # and deletes itself last.
  for _ in $(seq 600); do [ -e "$WINEPREFIX/drive_c/delunins.bat" ] || break; sleep 0.1; done
  echo "--- left of Hello Notes after uninstalling:"
  maker=$(dirname "$installed")
  [ -e "$maker" ] && (cd "$maker" && find . -printf '%P\n' | sort) || echo "(no folder)"
  if wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Hello Notes' \
       > build/examples/uninstall-key.txt 2>/dev/null; then
    echo "the Uninstall key is still there"
  else
    echo "(no Uninstall key)"
  fi
fi
