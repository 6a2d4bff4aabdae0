"""A small harness that runs Windows programs under Wine in the build's private prefix.

Every run goes through the watcher (tests/watcher), which starts the program with an exact command
line, logs the full caption, text and controls of every dialog and message box, answers each one, and
reports the exit code. Every run has a time limit; reaching it kills the prefix's processes and fails.
"""
import json
import os
import pathlib
import shutil
import subprocess
import tempfile
import time

ROOT = pathlib.Path(__file__).resolve().parents[2]
BUILD = ROOT / "build" / "win32"
STUB = BUILD / "qelu.exe"
WATCHER = BUILD / "watcher.exe"


def windows_path(path):
    """The Z: drive path under which Wine shows a Linux path."""
    return "Z:" + str(pathlib.Path(path).resolve()).replace("/", "\\")


class RunTimeout(AssertionError):
    pass


class Result:
    def __init__(self, exit_code, boxes, screenshots):
        self.exit_code = exit_code
        self.boxes = boxes
        self.screenshots = screenshots

    def texts(self):
        return [b["text"] for b in self.boxes]

    def __repr__(self):
        return f"Result(exit_code={self.exit_code}, boxes={self.boxes!r})"


class Wine:
    def __init__(self, prefix=None):
        self.prefix = pathlib.Path(prefix or os.environ.get("WINEPREFIX", ROOT / "build" / "wineprefix"))
        self.env = dict(os.environ, WINEPREFIX=str(self.prefix), WINEARCH="win32")
        self.env.setdefault("WINEDEBUG", "-all")
        self.env.setdefault("WINEDLLOVERRIDES", "mscoree,mshtml=;winemenubuilder.exe=d")

    @property
    def drive_c(self):
        return self.prefix / "drive_c"

    def run(self, exe, command_line=None, answers=(), timeout=60, screenshots=(), cwd=None,
            expect_box=False):
        """Runs exe under Wine and returns its exit code and the boxes it showed.

        command_line is the exact text after the program name (None for nothing); the program name
        itself is the quoted Windows path of exe. answers are control ids for the boxes in order
        (IDOK=1, IDCANCEL=2, IDYES=6, IDNO=7); boxes beyond them get OK, Yes or Cancel. For each box
        number in screenshots a PNG of the screen is taken while that box is shown.
        """
        exe = pathlib.Path(exe)
        full = f'"{windows_path(exe)}"' + ("" if command_line is None else " " + command_line)
        result = self.run_command_line(full, answers, timeout, screenshots, cwd)
        if expect_box and not result.boxes:
            # Under the qemu emulator a run now and then ends with exit code 1 and no box ever
            # shown (about 1 run in 60, never twice in a row so far); a run that expects a box
            # gets one more try, and a second miss fails as before.
            result = self.run_command_line(full, answers, timeout, screenshots, cwd)
        return result

    def run_command_line(self, full, answers=(), timeout=60, screenshots=(), cwd=None):
        work = pathlib.Path(tempfile.mkdtemp(prefix="qelu-run-"))
        log = work / "boxes.log"
        spec = []
        for i in range(max(len(answers), max(screenshots, default=-1) + 1)):
            answer = answers[i] if i < len(answers) else 0
            spec.append(("h" if i in screenshots else "") + str(answer))
        args = ["wine", str(WATCHER), windows_path(log), ",".join(spec) or "-",
                full.encode("latin-1").hex()]
        proc = subprocess.Popen(args, env=self.env, cwd=cwd, stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)
        shots = {}
        deadline = time.monotonic() + timeout
        try:
            while proc.poll() is None:
                if time.monotonic() > deadline:
                    self.kill()
                    proc.wait(timeout=30)
                    raise RunTimeout(f"{full!r} did not end within {timeout} s; boxes: {self._boxes(log)}")
                for box in self._boxes(log):
                    n = box["box"]
                    if n in screenshots and n not in shots:
                        shots[n] = self.screenshot(work / f"box{n}.png")
                        (work / f"boxes.log.go{n}").touch()
                time.sleep(0.05)
            records = self._records(log)
        finally:
            if proc.poll() is None:
                proc.kill()
        errors = [r for r in records if "error" in r]
        if errors:
            raise AssertionError(f"could not start {full!r}: Win32 error {errors[0]['error']}")
        exits = [r["exit"] for r in records if "exit" in r]
        if not exits:
            raise AssertionError(f"watcher ended without an exit code for {full!r}")
        shutil.rmtree(work, ignore_errors=True) if not shots else None
        return Result(exits[0], [r for r in records if "box" in r], shots)

    def screenshot(self, path):
        subprocess.run(["import", "-window", "root", str(path)], env=self.env, check=True,
                       timeout=30, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        return path

    def kill(self):
        subprocess.run(["wineserver", "-k"], env=self.env, timeout=30)

    def wait_server(self):
        """Waits until the registry is flushed to the prefix's .reg files."""
        subprocess.run(["wineserver", "-w"], env=self.env, timeout=60)

    @staticmethod
    def _records(log):
        if not log.exists():
            return []
        out = []
        for line in log.read_bytes().decode("latin-1").splitlines():
            try:
                out.append(json.loads(line))
            except json.JSONDecodeError:
                pass  # a line still being written
        return out

    def _boxes(self, log):
        return [r for r in self._records(log) if "box" in r]
