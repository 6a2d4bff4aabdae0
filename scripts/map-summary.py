#!/usr/bin/env python3
"""Sums a GNU ld map file by contributor: bytes each library (or each of our layers) puts into each
output section of the image. The stub's build writes build/win32/qelu.map; run
  scripts/map-summary.py build/win32/qelu.map [--members]
to see where its size comes from (--members also lists the largest archive members)."""
import collections
import pathlib
import re
import sys

# Input-section lines: " .text.foo  0xADDR  0xSIZE  file" (the name may stand alone on the line
# before when it is long).
SECTION = re.compile(r"^ (\S+)\s+0x([0-9a-f]+)\s+0x([0-9a-f]+)\s+(.+)$")
NAME_ONLY = re.compile(r"^ (\S+)$")
TAIL = re.compile(r"^\s+0x([0-9a-f]+)\s+0x([0-9a-f]+)\s+(.+)$")
OUTPUT = re.compile(r"^(\.\S+|/\d+)\s")
MEMBER = re.compile(r"^(.*)\((.*)\)$")

SRC = pathlib.Path(__file__).resolve().parent.parent / "src"
LAYER_OF = {p.name: p.parent.name for p in [*SRC.glob("*/*.cpp"), *SRC.glob("*/*.rc")]}


def Contributor(path):
    """The library an input file belongs to: an archive's name, our layer for our objects."""
    m = MEMBER.match(path)
    archive, member = (m.group(1), m.group(2)) if m else (path, "")
    name = pathlib.Path(archive).name
    if member.endswith((".cpp.obj", ".rc.res", ".cpp.o")):
        source = member.rsplit(".", 1)[0]
        return "src/" + LAYER_OF.get(source, "?"), member
    if name.endswith(".obj") and "CMakeFiles" in archive:
        source = name.rsplit(".", 1)[0]
        return "src/" + LAYER_OF.get(source, "?"), name
    if name == "libpthread.a":
        name = "libwinpthread.a"
    return name, member


def Debug(output):
    """Debug information, which the shipped image does not carry (a long section name is /N)."""
    return output.startswith(("/", ".debug", ".stab", ".zdebug"))


def Parse(lines):
    sizes = collections.defaultdict(lambda: collections.Counter())
    members = collections.Counter()
    started = False
    output = None
    pending = None
    for line in lines:
        line = line.rstrip("\n")
        if not started:
            started = line.startswith("Linker script and memory map")
            continue
        m = OUTPUT.match(line)
        if m:
            output = m.group(1)
            pending = None
            continue
        m = SECTION.match(line)
        if m:
            name, size, path = m.group(1), int(m.group(3), 16), m.group(4)
        elif pending and TAIL.match(line):
            t = TAIL.match(line)
            name, size, path = pending, int(t.group(2), 16), t.group(3)
        else:
            n = NAME_ONLY.match(line)
            pending = n.group(1) if n and not n.group(1).startswith("*") else None
            continue
        pending = None
        if output is None or name.startswith("*") or size == 0 or Debug(output):
            continue
        who, member = Contributor(path.strip())
        sizes[who][output] += size
        members[(who, member)] += size
    return sizes, members


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    if len(args) != 1:
        sys.exit(__doc__)
    sizes, members = Parse(open(args[0], encoding="utf-8", errors="replace"))
    columns = [".text", ".rdata", ".eh_frame", ".data", ".bss"]
    rows = sorted(sizes.items(), key=lambda kv: -sum(kv[1].values()))
    print(f"{'contributor':<24}" + "".join(f"{c:>10}" for c in columns) + f"{'other':>8}{'total':>10}")
    totals = collections.Counter()
    for who, per in rows:
        other = sum(v for k, v in per.items() if k not in columns)
        total = sum(per.values())
        totals.update(per)
        print(f"{who:<24}" + "".join(f"{per[c]:>10}" for c in columns) + f"{other:>8}{total:>10}")
    other = sum(v for k, v in totals.items() if k not in columns)
    print(f"{'all':<24}" + "".join(f"{totals[c]:>10}" for c in columns) +
          f"{other:>8}{sum(totals.values()):>10}")
    if "--members" in sys.argv:
        print("\nlargest members:")
        for (who, member), size in members.most_common(40):
            print(f"{size:>9}  {who}  {member}")


if __name__ == "__main__":
    main()
