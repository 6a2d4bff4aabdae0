#!/usr/bin/env bash
# Checks the naming rule of .clang-tidy on every file of both worlds: the host build's compile
# commands for the portable core, qelu-pack, the benchmarks and the host tests, the mingw build's
# for the Win32 layer (parsed by clang with mingw's own headers). Needs both builds configured.
# Pass --fix to rename what breaks the rule, declarations and uses alike.
set -euo pipefail
cd "$(dirname "$0")/.."
fix=()
[ "${1:-}" = "--fix" ] && fix=(-fix)
source scripts/cmake-presets.sh
# Our headers, reached through the layers' include roots or the source tree.
filter='/(src|tools|layers)/'

sources_of() {
  /usr/bin/python3 - "$1" "$2" <<'PY'
import json, sys
db, world = sys.argv[1], sys.argv[2]
files = sorted({e["file"] for e in json.load(open(db))
                if any(d in e["file"] for d in ("/src/", "/tools/pack/", "/bench/"))})
for f in files:
    win32 = "_win32" in f.rsplit("/", 1)[1]
    if (world == "win32") == win32:
        print(f)
PY
}

mingw_args=(-extra-arg=--target=i686-w64-mingw32 -extra-arg=-nostdinc++)
while read -r dir; do
  mingw_args+=("-extra-arg=-isystem$dir")
done < <(echo | i686-w64-mingw32-g++-posix -E -x c++ - -v 2>&1 |
         sed -n '/#include <...> search starts here/,/End of search list/p' | grep '^ /' | sed 's/^ //')

status=0
mapfile -t host < <(sources_of build/host/compile_commands.json host)
run-clang-tidy -quiet -j "$qelu_jobs" -p build/host -header-filter="$filter" "${fix[@]}" "${host[@]}" \
  > build/lint-host.log 2>&1 || status=1
mapfile -t win32 < <(sources_of build/win32/compile_commands.json win32)
run-clang-tidy -quiet -j "$qelu_jobs" -p build/win32 -header-filter="$filter" "${mingw_args[@]}" \
  "${fix[@]}" "${win32[@]}" > build/lint-win32.log 2>&1 || status=1
grep -h "warning:\|error:" build/lint-host.log build/lint-win32.log | sort -u || true
if [ "$status" != 0 ]; then
  echo "the naming rule of .clang-tidy is broken (see above; scripts/lint.sh --fix renames)" >&2
fi
exit "$status"
