#!/usr/bin/env bash
# The test command: set up the machine, build both worlds, run the host tests, then the win32
# build's tests under Wine (the Win32 tests, the reboot-time tests as win98, the end-to-end tests of
# the real stub; see cmake/win32_tests.cmake).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
./scripts/build.sh

echo "== host tests"
(cd build/host && ctest --output-on-failure)
echo "== naming rule"
./scripts/lint.sh

# Once here, so that every suite shares one display and the prefix's running wineserver.
source scripts/wine-env.sh
echo "== tests under Wine"
(cd build/win32 && ctest --output-on-failure)
wineserver -k || true
