#!/usr/bin/env bash
# The test command: set up the machine, build both worlds, run the host tests, the Win32 tests under
# Wine and the end-to-end tests of the real stub under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
./scripts/build.sh

echo "== host tests"
(cd build/host && ctest --output-on-failure)

source scripts/wine-env.sh
echo "== Win32 tests under Wine"
timeout 3000 wine build/win32/qelu_win32_tests.exe --gtest_brief=1
echo "== end-to-end tests under Wine"
# Debian's own python3, the one python3-pytest installs into (a PATH may put another first).
/usr/bin/python3 -m pytest -q tests/e2e
wineserver -k || true
