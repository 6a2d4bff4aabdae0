"""The Python half of bench/install_bench.sh: the payload tree and the qelu-pack manifest for it,
then (inside the Wine environment) the timed installations, the check of what they installed and
the report.

  install_bench.py payload DIR
  install_bench.py manifest DIR OUT.json [--empty]
  install_bench.py run WORK
"""
import hashlib
import json
import math
import os
import pathlib
import random
import shutil
import subprocess
import sys
import time

FILE_COUNT = 5000
SMALLEST, LARGEST = 1024, 64 * 1024
# Every file gets this time stamp, so that two builds of an installer are the same bytes.
STAMP = "2024-01-01 12:00:00"
STAMP_SECONDS = 1704110400
# (folder, share of the files, content): a product's usual mix of code and pictures, which hardly
# compress, and texts, scripts and data, which do.
FOLDERS = [
    ("bin", 0.04, "random"),
    ("lib", 0.08, "random"),
    ("data\\textures", 0.20, "random"),
    ("data\\levels", 0.16, "text"),
    ("docs\\en", 0.12, "text"),
    ("docs\\de", 0.12, "text"),
    ("locale", 0.08, "text"),
    ("scripts", 0.20, "text"),
]
PRODUCT = "QELU Install Bench"
# The folders under C:\ that the two installers install into.
TARGETS = {"qelu": "bench\\qelu", "nsis": "bench\\nsis"}
RUNS = 2


def vocabulary(rng):
    letters = "etaoinshrdlucmfwypvbgkqjxz"
    weights = [26 - i for i in range(len(letters))]
    return ["".join(rng.choices(letters, weights, k=rng.randint(2, 11))) for _ in range(3000)]


def text_content(rng, words, size):
    """Lines of words with CR LF, as in the texts and scripts of a product."""
    out = []
    length = 0
    while length < size:
        line = " ".join(rng.choices(words, k=rng.randint(4, 14))) + "\r\n"
        out.append(line)
        length += len(line)
    return "".join(out).encode("ascii")[:size]


def payload_files():
    """(relative name with backslashes, size, content kind) of every file, in a fixed order."""
    rng = random.Random(9)
    files = []
    for folder, share, kind in FOLDERS:
        extension = ".bin" if kind == "random" else ".txt"
        for i in range(round(FILE_COUNT * share)):
            # Sizes spread evenly on a logarithmic scale: many small files, some large ones.
            size = round(math.exp(rng.uniform(math.log(SMALLEST), math.log(LARGEST))))
            files.append((f"{folder}\\f{i:04d}{extension}", size, kind))
    assert len(files) == FILE_COUNT
    return files


def make_payload(directory):
    directory = pathlib.Path(directory)
    shutil.rmtree(directory, ignore_errors=True)
    rng = random.Random(2024)
    words = vocabulary(rng)
    for name, size, kind in payload_files():
        path = directory / name.replace("\\", "/")
        path.parent.mkdir(parents=True, exist_ok=True)
        content = rng.randbytes(size) if kind == "random" else text_content(rng, words, size)
        path.write_bytes(content)
        os.utime(path, (STAMP_SECONDS, STAMP_SECONDS))


def write_manifest(directory, out, empty):
    """Every file listed on its own, installed in automatic mode without an uninstaller and
    without the background window, so that the run shows no more than the progress dialog."""
    directory = pathlib.Path(directory).resolve()
    out = pathlib.Path(out).resolve()
    files = [] if empty else [
        {"source": os.path.relpath(directory / name.replace("\\", "/"), out.parent),
         "name": name, "time": STAMP}
        for name, _, _ in payload_files()]
    manifest = {
        "product": {"name": PRODUCT, "install_dir": "C:\\" + TARGETS["qelu"]},
        "options": {"automatic": True, "no_background_window": True, "uninstall": False},
        "files": files,
    }
    out.write_text(json.dumps(manifest, indent=1) + "\n")


def tree(directory):
    """Files, bytes and a digest of the names and contents of a tree."""
    directory = pathlib.Path(directory)
    digest = hashlib.sha256()
    count = size = 0
    for path in sorted(p for p in directory.rglob("*") if p.is_file()):
        data = path.read_bytes()
        count += 1
        size += len(data)
        digest.update(path.relative_to(directory).as_posix().encode() + b"\0")
        digest.update(hashlib.sha256(data).digest())
    return count, size, digest.hexdigest()


def load_average():
    return " ".join(pathlib.Path("/proc/loadavg").read_text().split()[:3])


class Installer:
    def __init__(self, kind, work, drive_c):
        self.kind = kind
        self.work = work
        self.target = drive_c / TARGETS[kind].replace("\\", "/")
        self.setup = work / f"{kind}-setup.exe"
        self.empty = work / f"{kind}-empty.exe"

    def arguments(self):
        directory = "C:\\" + TARGETS[self.kind]
        # NSIS wants /D= last and unquoted; the stub takes /d: with or without quotes.
        return ["/a", f"/d:{directory}"] if self.kind == "qelu" else ["/S", f"/D={directory}"]

    def time(self, exe, log):
        """Wall time of one silent installation, from an empty target folder to the end of the
        installer's process."""
        shutil.rmtree(self.target.parent, ignore_errors=True)
        start = time.monotonic()
        with open(log, "ab") as output:
            subprocess.run(["wine", exe.name, *self.arguments()], cwd=self.work, stdout=output,
                           stderr=output, check=False, timeout=3600)
        return time.monotonic() - start


def run(work):
    work = pathlib.Path(work).resolve()
    drive_c = pathlib.Path(os.environ["WINEPREFIX"]) / "drive_c"
    expected = tree(work / "install-payload")
    installers = [Installer(kind, work, drive_c) for kind in ("qelu", "nsis")]
    log = work / "wine.log"
    log.unlink(missing_ok=True)
    before = load_average()
    raw = {i.kind: [] for i in installers}
    start = {i.kind: [] for i in installers}
    for _ in range(RUNS):
        for installer in installers:
            start[installer.kind].append(installer.time(installer.empty, log))
            raw[installer.kind].append(installer.time(installer.setup, log))
            got = tree(installer.target)
            if got != expected:
                sys.exit(f"{installer.kind} installed {got[0]} files, {got[1]} bytes (digest "
                         f"{got[2][:12]}) where the payload has {expected[0]} files, "
                         f"{expected[1]} bytes (digest {expected[2][:12]}); see {log}")
            shutil.rmtree(installer.target.parent, ignore_errors=True)
    after = load_average()

    best = {kind: min(times) for kind, times in raw.items()}
    base = {kind: min(times) for kind, times in start.items()}
    net = {kind: best[kind] - base[kind] for kind in best}
    size = {i.kind: i.setup.stat().st_size for i in installers}
    names = {"qelu": "qelu (/a, no uninstaller)", "nsis": "NSIS zlib (/S)"}
    print()
    print(f"== silent installation under Wine of {expected[0]} files, {expected[1]} bytes "
          f"({work / 'install-payload'}); best of {RUNS} runs each")
    print(f"   load average before: {before}; after: {after}; {os.cpu_count()} cores")
    print(f"   both installed trees equal the payload (files, bytes, names and contents)")
    print(f"{'installer':28} {'bytes':>11} {'raw s':>8} {'start s':>8} {'net s':>8} {'net MB/s':>9}")
    for kind in ("qelu", "nsis"):
        rate = expected[1] / 1e6 / net[kind] if net[kind] > 0 else 0
        print(f"{names[kind]:28} {size[kind]:>11} {best[kind]:>8.2f} {base[kind]:>8.2f} "
              f"{net[kind]:>8.2f} {rate:>9.1f}")
    print("   raw: the installation; start: the same installer without files (process start, "
          "archive, windows); net: raw - start")
    net_ratio = f"{net['qelu'] / net['nsis']:.2f}" if net["nsis"] > 0 else "n/a"
    print(f"ratio qelu/NSIS: size {size['qelu'] / size['nsis']:.3f}   raw time "
          f"{best['qelu'] / best['nsis']:.2f}   net time {net_ratio}")
    all_runs = ", ".join(f"{kind} " + " ".join(f"{t:.2f}" for t in raw[kind]) for kind in raw)
    print(f"   every run (raw s): {all_runs}")


def main(argv):
    command = argv[1] if len(argv) > 1 else ""
    if command == "payload" and len(argv) == 3:
        make_payload(argv[2])
    elif command == "manifest" and len(argv) in (4, 5) and argv[4:] in ([], ["--empty"]):
        write_manifest(argv[2], argv[3], empty=len(argv) == 5)
    elif command == "run" and len(argv) == 3:
        run(argv[2])
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
