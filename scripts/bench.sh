#!/usr/bin/env bash
# Builds the benchmarks in Release (build/bench) and runs them; extra arguments go to each
# benchmark program (Google Benchmark flags such as --benchmark_min_time=2).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/bench -j2 --target codec_bench
build/bench/bench/codec_bench "$@"
