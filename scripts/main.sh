#!/usr/bin/env bash
# The main command: builds the stub and qelu-pack, packs the sample product Hello Notes into an
# installer and runs it under Wine, showing what the user sees. Arguments go to the installer
# (for example /a for an automatic installation).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
./scripts/build.sh
mkdir -p build/examples
build/release/qelu-pack build examples/hello-notes/manifest.json -o build/examples/HelloNotesSetup.exe
echo "built build/examples/HelloNotesSetup.exe"
source scripts/wine-env.sh
# Language dialog: OK; start question: Yes; license: I Agree; readme: Next.
/usr/bin/python3 tests/e2e/show.py --answers 1001,6,1001,1001 build/examples/HelloNotesSetup.exe "$@"
