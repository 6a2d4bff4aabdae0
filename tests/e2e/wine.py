"""A small harness that runs Windows programs under Wine.

A Wine session is one prefix with a long-lived watcher in it (tests/watcher): the watcher sets up the
prefix's desktop once and keeps it open, then starts each program with an exact command line, logs
the full caption, text and controls of every dialog and message box, answers each one, and reports
the exit code and the top-level windows that the program created. A run costs one process start.
Every run has a time limit; reaching it kills the prefix's processes and fails (the next run starts
a new watcher).

What Wine complains about during a run comes with its result: by default a window that cannot be
created (err+winediag) and an exception that ends a process (err+seh). QELU_WINEDEBUG replaces these
channels for a diagnosis, for example QELU_WINEDEBUG=err+all,+msgbox.
"""
import json
import os
import pathlib
import select
import shutil
import subprocess
import tempfile
import time

ROOT = pathlib.Path(__file__).resolve().parents[2]
BUILD = ROOT / "build" / "win32"
STUB = BUILD / "qelu.exe"
WATCHER = BUILD / "watcher.exe"
WINE_DEBUG = "-all,err+winediag,err+seh"


def windows_path(path):
    """The Z: drive path under which Wine shows a Linux path."""
    return "Z:" + str(pathlib.Path(path).resolve()).replace("/", "\\")


def hex_text(text):
    return text.encode("latin-1").hex()


class RunTimeout(AssertionError):
    pass


class MissingBox(AssertionError):
    """A run that had to show a box showed none."""


class Result:
    def __init__(self, exit_code, boxes, screenshots, windows=(), desktop_process_alive=None,
                 wine_messages=()):
        self.exit_code = exit_code
        self.boxes = boxes
        self.screenshots = screenshots
        self.windows = list(windows)
        self.desktop_process_alive = desktop_process_alive
        self.wine_messages = list(wine_messages)

    def texts(self):
        return [b["text"] for b in self.boxes]

    def message_boxes(self):
        """Caption and text of the message boxes among the dialogs (a progress dialog is one, too)."""
        return [(b["caption"], b["text"]) for b in self.boxes
                if any(c["id"] == 0xFFFF for c in b["controls"])]

    def __repr__(self):
        windows = ", ".join((w["class"] or "(gone before it was looked at)")
                            + (" (shown)" if w["shown"] else "") for w in self.windows)
        text = (f"Result(exit_code={self.exit_code}, boxes={self.boxes!r}, "
                f"windows of the process: {windows or 'none'}, "
                f"desktop process running: {self.desktop_process_alive})")
        if self.wine_messages:
            text += "\nWine said:\n" + "\n".join(self.wine_messages[-40:])
        return text


class Wine:
    def __init__(self, prefix=None, display=None, work=None):
        self.prefix = pathlib.Path(prefix or os.environ.get("WINEPREFIX", ROOT / "build" / "wineprefix"))
        self.env = dict(os.environ, WINEPREFIX=str(self.prefix), WINEARCH="win32",
                        WINEDEBUG=os.environ.get("QELU_WINEDEBUG", WINE_DEBUG))
        self.env.setdefault("WINEDLLOVERRIDES", "mscoree,mshtml=;winemenubuilder.exe=d")
        if display:
            self.env["DISPLAY"] = display
        self.work = pathlib.Path(work or tempfile.mkdtemp(prefix="qelu-wine-"))
        self.work.mkdir(parents=True, exist_ok=True)
        self.wine_log = self.work / "wine.log"
        self.watcher = None
        self.runs = 0

    @property
    def drive_c(self):
        return self.prefix / "drive_c"

    def __enter__(self):
        self.start()
        return self

    def __exit__(self, *exc):
        self.close()

    def start(self, timeout=900):
        """Starts the watcher and waits until the desktop works. In a prefix whose wineserver is not
        running yet, Wine first starts its services: about a minute under qemu."""
        wine_log = open(self.wine_log, "ab")
        said = wine_log.tell()
        self.watcher = subprocess.Popen(["wine", str(WATCHER)], env=self.env, stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, stderr=wine_log, bufsize=0)
        wine_log.close()
        self._pending = b""
        line = self._read_line(time.monotonic() + timeout)
        if not line:
            self.kill()
            raise AssertionError(f"the watcher did not start in {self.prefix}; "
                                 f"Wine said:\n{self._wine_said(said)}")
        ready = json.loads(line)
        if not ready["ready"]:
            self.close()
            raise AssertionError(f"the desktop of {self.prefix} cannot be used: {ready['why']}; "
                                 f"Wine said:\n{self._wine_said(said)}")

    def close(self):
        """Ends the watcher: it ends with its input."""
        if self.watcher is not None:
            self.watcher.stdin.close()
            try:
                self.watcher.wait(timeout=60)
            except subprocess.TimeoutExpired:
                self.kill()
            self.watcher = None

    def run(self, exe, command_line=None, answers=(), timeout=60, screenshots=(), cwd=None,
            expect_box=False, while_shown=None):
        """Runs exe under Wine and returns its exit code and the boxes it showed.

        command_line is the exact text after the program name (None for nothing); the program name
        itself is the quoted Windows path of exe. answers are control ids for the boxes in order
        (control_ids.py names them); boxes beyond them get OK, Yes or Cancel. For each box
        number in screenshots a PNG of the screen is taken while that box is shown; while_shown maps
        box numbers to functions called with the box's log record while the box is shown and before
        it is answered (to type into it, say). A run that expects a box and shows none fails with
        all that is known about it.
        """
        exe = pathlib.Path(exe)
        full = f'"{windows_path(exe)}"' + ("" if command_line is None else " " + command_line)
        result = self.run_command_line(full, answers, timeout, screenshots, cwd, while_shown)
        if expect_box and not result.boxes:
            raise MissingBox(f"{full!r} showed no box: {result!r}")
        return result

    def run_command_line(self, full, answers=(), timeout=60, screenshots=(), cwd=None,
                         while_shown=None):
        if self.watcher is None or self.watcher.poll() is not None:
            self.start()
        self.runs += 1
        work = self.work / f"run{self.runs}"
        work.mkdir()
        log = work / "boxes.log"
        while_shown = while_shown or {}
        held = set(screenshots) | set(while_shown)
        spec = []
        for i in range(max(len(answers), max(held, default=-1) + 1)):
            answer = answers[i] if i < len(answers) else 0
            spec.append(("h" if i in held else "") + str(answer))
        said = self.wine_log.stat().st_size
        request = [",".join(spec) or "-", hex_text(windows_path(log)), hex_text(full),
                   hex_text(windows_path(cwd)) if cwd else "-"]
        self.watcher.stdin.write((" ".join(request) + "\n").encode("ascii"))
        shots = {}
        released = set()
        deadline = time.monotonic() + timeout
        while True:
            # Held boxes need a look at the log now and then; otherwise the watcher's "done" is all.
            line = self._read_line(deadline, 0.05 if len(released) < len(held) else None)
            if line == "done":
                break
            if line == "":
                self.watcher = None
                raise AssertionError(f"the watcher ended during {full!r}; "
                                     f"Wine said:\n{self._wine_said(said)}")
            if time.monotonic() >= deadline:
                self.kill()
                raise RunTimeout(f"{full!r} did not end within {timeout} s; boxes: {self._boxes(log)}")
            for box in self._boxes(log):
                n = box["box"]
                if n in held and n not in released:
                    if n in screenshots:
                        shots[n] = self.screenshot(work / f"box{n}.png")
                    if n in while_shown:
                        while_shown[n](box)
                    released.add(n)
                    (work / f"boxes.log.go{n}").touch()
        records = self._records(log)
        errors = [r for r in records if "error" in r]
        if errors:
            raise AssertionError(f"could not start {full!r}: Win32 error {errors[0]['error']}")
        ends = [r for r in records if "exit" in r]
        if not ends:
            raise AssertionError(f"watcher ended without an exit code for {full!r}")
        if not shots:
            shutil.rmtree(work, ignore_errors=True)
        end = ends[0]
        return Result(end["exit"], [r for r in records if "box" in r], shots, end["windows"],
                      end["desktop_process_alive"], self._wine_said(said).splitlines())

    def screenshot(self, path):
        subprocess.run(["import", "-window", "root", str(path)], env=self.env, check=True,
                       timeout=30, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        return path

    def kill(self):
        """Ends every process of the prefix, the watcher and its wineserver included."""
        subprocess.run(["wineserver", "-k"], env=self.env, timeout=60)
        if self.watcher is not None:
            self.watcher.wait(timeout=60)
            self.watcher = None

    def _read_line(self, deadline, tick=None):
        """The watcher's next line of output; "" when it ended; None when the deadline or, if
        given, tick seconds pass first."""
        while b"\n" not in self._pending:
            wait = deadline - time.monotonic()
            if wait <= 0:
                return None
            ready, _, _ = select.select([self.watcher.stdout], [], [], min(wait, tick or wait))
            if not ready:
                return None
            chunk = os.read(self.watcher.stdout.fileno(), 4096)
            if not chunk:
                return ""
            self._pending += chunk
        line, self._pending = self._pending.split(b"\n", 1)
        return line.decode("latin-1").strip()

    def _wine_said(self, since):
        with open(self.wine_log, "rb") as f:
            f.seek(since)
            return f.read().decode("latin-1").strip()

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
