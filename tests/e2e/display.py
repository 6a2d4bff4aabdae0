"""A private headless X display: a test worker's windows and screenshots meet no other worker's."""
import os
import subprocess


class Display:
    def __init__(self):
        read, write = os.pipe()
        # Xvfb picks a free display number itself and writes it to the descriptor when it is ready.
        self.proc = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
            pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as ready:
            number = ready.readline().strip()
        if not number:
            raise RuntimeError(f"Xvfb did not start (exit code {self.proc.wait()})")
        self.name = ":" + number

    def close(self):
        self.proc.terminate()
        self.proc.wait()
