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
timeout 1800 wine build/win32/qelu_win32_tests.exe --gtest_brief=1
echo "== reboot-time operations with Wine set to win98"
win98_key='HKCU\Software\Wine\AppDefaults\qelu_win32_tests.exe'
wine reg add "$win98_key" /v Version /d win98 /f >/dev/null
status=0
timeout 600 wine build/win32/qelu_win32_tests.exe --gtest_brief=1 --gtest_filter='RebootTest.*' \
  | tee build/win98-tests.log || status=$?
wine reg delete "$win98_key" /f >/dev/null
if [ "$status" != 0 ] || ! grep -q "delayed operations of the 9x family" build/win98-tests.log; then
  echo "the reboot-time tests failed or did not run as the 9x family" >&2
  exit 1
fi
echo "== end-to-end tests under Wine"
# Debian's own python3, the one python3-pytest installs into (a PATH may put another first).
/usr/bin/python3 -m pytest -q tests/e2e
wineserver -k || true
