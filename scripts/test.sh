#!/usr/bin/env bash
# The test command: set up the machine, build both worlds and the fuzz targets, run the host tests,
# then the win32 build's tests under Wine (the Win32 tests, the reboot-time tests as win98, the
# end-to-end tests of the real stub; see cmake/win32_tests.cmake).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
./scripts/build.sh
# Built, not run: a target that no longer compiles fails here, where a reader's change broke it.
# scripts/fuzz.sh runs them.
echo "== fuzz targets"
source scripts/cmake-presets.sh
qelu_build fuzz

echo "== host tests"
(cd build/host && ctest --output-on-failure)
echo "== naming rule"
./scripts/lint.sh

# Once here, so that every suite shares one display and the prefix's running wineserver.
source scripts/wine-env.sh
echo "== tests under Wine"
(cd build/win32 && ctest --output-on-failure)
wineserver -k || true
