#!/usr/bin/env bash
# The suites of the Win32 test executable named *OnThisSystem, whose outcome follows the running
# system's family (the reboot-time tests, the version queries, the directory variables, the font
# list, the start-menu links and the batch values), with Wine set to win98, so that they take the
# roads of the 9x family (wininit.ini, the 9x version classes and names, a link for all
# users also in the user's start menu, SET lines for COMMAND.COM) instead of the NT family's. Runs
# under scripts/in-wine.sh:
#   win98-tests.sh PATH/qelu_win32_tests.exe
set -euo pipefail
key='HKCU\Software\Wine\AppDefaults\qelu_win32_tests.exe'
log=$(mktemp)
trap 'wine reg delete "$key" /f >/dev/null; rm -f "$log"' EXIT
wine reg add "$key" /v Version /d win98 /f >/dev/null
wine "$1" --gtest_brief=1 --gtest_filter='*OnThisSystem.*' | tee "$log"
if ! grep -q "delayed operations of the 9x family" "$log"; then
  echo "the reboot-time tests did not run as the 9x family" >&2
  exit 1
fi
if ! grep -q "version queries of the 9x family" "$log"; then
  echo "the version queries did not run as the 9x family" >&2
  exit 1
fi
if ! grep -q "start-menu links of the 9x family" "$log"; then
  echo "the start-menu links did not run as the 9x family" >&2
  exit 1
fi
if ! grep -q "batch values for COMMAND.COM" "$log"; then
  echo "the batch values did not run as the 9x family" >&2
  exit 1
fi
