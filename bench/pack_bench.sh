#!/usr/bin/env bash
# Packs one payload tree with qelu-pack (both levels) and with its peers in the same run: gzip -9 and
# xz -6 over a tar of the tree, makensis with zlib and with solid LZMA over the same tree. Each
# is timed once (wall clock) with its memory peak (/usr/bin/time), and the figures are printed as
# ratios, so that a busy machine slows every tool alike. The stub's size is printed beside NSIS's.
# usage: bench/pack_bench.sh QELU_PACK STUB [PAYLOAD_DIR]
# Without PAYLOAD_DIR the tree is the codec benchmark's corpus (bench/corpus.txt).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
pack=$(realpath "$1")
stub=$(realpath "$2")
work=$(mktemp -d /tmp/qelu-pack-bench.XXXXXX)
trap 'rm -rf "$work"' EXIT

if [ $# -ge 3 ]; then
  payload=$(realpath "$3")
else
  payload=$work/payload
  mkdir -p "$payload"
  while read -r file; do [ -n "$file" ] && cp "$file" "$payload/"; done < "$here/corpus.txt"
fi
files=$(find "$payload" -type f | wc -l)
bytes=$(find "$payload" -type f -printf '%s\n' | awk '{s += $1} END {print s}')

# run NAME OUTPUT COMMAND...: runs the command once under /usr/bin/time; keeps seconds, peak KiB
# and the output's size.
declare -A seconds peak size
run() {
  local name=$1 output=$2
  shift 2
  /usr/bin/time -f '%e %M' -o "$work/time" "$@" >"$work/log" 2>&1 ||
    { cat "$work/log" >&2; echo "$name failed" >&2; exit 1; }
  local s p
  read -r s p <"$work/time"
  seconds[$name]=$s
  peak[$name]=$p
  size[$name]=$(stat -c %s "$output")
}

for level in default maximum; do
  cat >"$work/$level.json" <<EOF
{"product": {"name": "Bench"}, "data": {"compression_level": "$level"},
 "files": [{"source": "$payload", "recursive": true, "time": "2024-01-01"}]}
EOF
  run "qelu-pack $level" "$work/$level.exe" \
    "$pack" build "$work/$level.json" -o "$work/$level.exe" --stub "$stub" --quiet
done

tar -C "$payload" -cf "$work/payload.tar" .
run "gzip -9" "$work/payload.tar.gz" sh -c "gzip -9 -c '$work/payload.tar' > '$work/payload.tar.gz'"
run "xz -6" "$work/payload.tar.xz" sh -c "xz -6 -T1 -c '$work/payload.tar' > '$work/payload.tar.xz'"

for mode in zlib lzma; do
  solid=""
  [ $mode = lzma ] && solid="/SOLID "
  cat >"$work/$mode.nsi" <<EOF
Unicode true
SetCompressor $solid$mode
Name "Bench"
OutFile "$work/nsis-$mode.exe"
RequestExecutionLevel user
InstallDir "\$TEMP\\Bench"
Section
  SetOutPath "\$INSTDIR"
  File /r "$payload/*"
SectionEnd
EOF
  run "makensis $mode" "$work/nsis-$mode.exe" makensis -V1 "$work/$mode.nsi"
done

names=("qelu-pack default" "qelu-pack maximum" "gzip -9" "xz -6" "makensis zlib" "makensis lzma")
echo
echo "== packing $payload: $files files, $bytes bytes; one run each, on $(nproc) cores"
echo "   (load average before the run: $(cut -d' ' -f1-3 /proc/loadavg))"
printf '%-20s %9s %8s %10s %10s %12s %9s\n' tool seconds "MB/s" "peak MB" "x payload" bytes "of input"
for name in "${names[@]}"; do
  awk -v n="$name" -v s="${seconds[$name]}" -v p="${peak[$name]}" -v o="${size[$name]}" \
      -v b="$bytes" 'BEGIN {
    printf "%-20s %9.2f %8.2f %10.1f %10.2f %12d %9.4f\n", n, s, (s > 0 ? b / 1e6 / s : 0),
           p / 1024, p * 1024 / b, o, o / b }'
done

ratio() {
  local a=$1 b=$2
  awk -v sa="${size[$a]}" -v sb="${size[$b]}" -v ta="${seconds[$a]}" -v tb="${seconds[$b]}" \
      -v pa="${peak[$a]}" -v pb="${peak[$b]}" -v a="$a" -v b="$b" 'BEGIN {
    printf "%-18s / %-14s size %.3f   time %.2f   memory %.2f\n", a, b, sa / sb,
           (tb > 0 ? ta / tb : 0), pa / pb }'
}
# The stub beside NSIS's: the x86 zlib stub that the makensis zlib installers above start with
# (their scripts are Unicode).
nsis_dir=$(makensis -HDRINFO 2>/dev/null | tr ',' '\n' | sed -n 's/^ *NSISDIR=//p')
nsis_stub=${nsis_dir:-/usr/share/nsis}/Stubs/zlib-x86-unicode
echo "(each installer holds its stub: qelu.exe is $(stat -c %s "$stub") bytes)"
if [ -f "$nsis_stub" ]; then
  awk -v q="$(stat -c %s "$stub")" -v n="$(stat -c %s "$nsis_stub")" 'BEGIN {
    printf "stub: qelu.exe %d bytes, NSIS zlib-x86-unicode %d bytes, qelu / NSIS %.2f\n", q, n, q / n }'
fi
echo
echo "== ratios (below 1: qelu-pack smaller, faster, leaner)"
for level in default maximum; do
  for peer in "gzip -9" "xz -6" "makensis zlib" "makensis lzma"; do
    ratio "qelu-pack $level" "$peer"
  done
done
stub_bytes=$(stat -c %s "$stub")
for level in default maximum; do
  awk -v a="${size[qelu-pack $level]}" -v s="$stub_bytes" -v g="${size[gzip -9]}" -v l="$level" \
    'BEGIN { printf "qelu-pack %-8s archive without the stub / gzip -9: %.3f\n", l, (a - s) / g }'
done
echo "targets: default >= 5 MB/s and size <= 0.91 x gzip -9; maximum size toward 0.87 x gzip -9;"
echo "         memory peak <= 3 x payload at both levels"
