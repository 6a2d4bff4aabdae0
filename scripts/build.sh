#!/usr/bin/env bash
# Configures and builds both worlds: build/host (g++, sanitizers: tests and fuzzing) and build/win32
# (mingw i686), then build/release: the qelu-pack that authors run, optimised and without sanitizers.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
# Paths below the parent folder hash alike, so checkouts side by side share the compiler cache.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(cd .. && pwd)}"
# The build folder differs between checkouts too; debug information naming the other checkout's
# folder is a fair price for the hits.
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
cmake -S . -B build/host -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build build/host -j "$jobs"
cmake -S . -B build/win32 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake -DCMAKE_BUILD_TYPE=MinSizeRel >/dev/null
cmake --build build/win32 -j "$jobs"
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release -j "$jobs" --target qelu-pack
