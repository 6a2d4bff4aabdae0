#!/usr/bin/env bash
# Builds the Release tools (build/release) and runs the benchmarks, each against its peers in the
# same run: the codec (extra arguments go to it, Google Benchmark flags such as
# --benchmark_min_time=2), then qelu-pack packing a tree against gzip -9, xz -6 and makensis.
# QELU_BENCH_PAYLOAD names another tree to pack than the codec's corpus.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/cmake-presets.sh
qelu_build release qelu-pack codec_bench
[ -f build/win32/qelu.exe ] || qelu_build win32 qelu
build/release/bench/codec_bench "$@"
bench/pack_bench.sh build/release/qelu-pack build/win32/qelu.exe ${QELU_BENCH_PAYLOAD:+"$QELU_BENCH_PAYLOAD"}
