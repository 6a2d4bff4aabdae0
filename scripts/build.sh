#!/usr/bin/env bash
# Configures and builds both worlds: build/host (g++, sanitizers: tests and fuzzing) and build/win32
# (mingw i686), then build/release: the qelu-pack that authors run, optimised and without sanitizers.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/cmake-presets.sh
qelu_build host
qelu_build win32
qelu_build release qelu-pack
