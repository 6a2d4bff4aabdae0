#!/usr/bin/env bash
# Builds the Release tools (build/release) and runs the benchmarks, each against its peers in the
# same run: the codec (extra arguments go to it, Google Benchmark flags such as
# --benchmark_min_time=2), then qelu-pack packing a tree against gzip -9, xz -6 and makensis.
# QELU_BENCH_PAYLOAD names another tree to pack than the codec's corpus.
set -euo pipefail
cd "$(dirname "$0")/.."
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(cd .. && pwd)}"
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release -j2 --target qelu-pack codec_bench
if [ ! -f build/win32/qelu.exe ]; then
  cmake -S . -B build/win32 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake \
    -DCMAKE_BUILD_TYPE=MinSizeRel >/dev/null
  cmake --build build/win32 -j2 --target qelu
fi
build/release/bench/codec_bench "$@"
bench/pack_bench.sh build/release/qelu-pack build/win32/qelu.exe ${QELU_BENCH_PAYLOAD:+"$QELU_BENCH_PAYLOAD"}
