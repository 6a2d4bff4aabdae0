#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build/fuzz and runs each fuzz_* target found there for
# a bounded time: scripts/fuzz.sh [SECONDS_PER_TARGET] (default 60). The corpus of each target grows
# in build/fuzz/corpus/<target>, starting from fuzz/seeds/<target> when present; a crash, leak or
# timeout leaves its input in build/fuzz/artifacts and makes the script fail.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}

source scripts/cmake-presets.sh
qelu_build fuzz

mkdir -p build/fuzz/artifacts
failed=()
for target in build/fuzz/fuzz_*; do
  [ -f "$target" ] && [ -x "$target" ] || continue
  name=$(basename "$target")
  corpus=build/fuzz/corpus/$name
  mkdir -p "$corpus"
  dirs=("$corpus")
  [ -d "fuzz/seeds/$name" ] && dirs+=("fuzz/seeds/$name")
  echo "== $name: ${seconds}s"
  log=build/fuzz/$name.log
  if "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="build/fuzz/artifacts/$name-" "${dirs[@]}" >"$log" 2>&1; then
    grep -E "^#[0-9]+[[:space:]]+DONE" "$log" || true
    grep -E "^stat::(number_of_executed_units|average_exec_per_sec|peak_rss_mb)" "$log" || true
    echo "corpus: $(find "$corpus" -type f | wc -l) inputs"
  else
    tail -n 40 "$log"
    failed+=("$name")
  fi
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "FAILED: ${failed[*]}"
  exit 1
fi
echo "all fuzz targets ran clean"
