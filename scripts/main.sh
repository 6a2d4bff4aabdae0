#!/usr/bin/env bash
# The main command: builds the stub and runs it under Wine, showing what the user sees.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
./scripts/build.sh
source scripts/wine-env.sh
python3 tests/e2e/show.py "$@"
