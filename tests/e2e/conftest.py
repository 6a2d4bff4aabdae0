"""Each test worker (pytest-xdist runs one per core) has a Wine session of its own: a fresh copy of
the build's prepared prefix, a private display and a watcher. So tests that install files or write
the registry never meet, and no watcher answers another worker's boxes."""
import os
import pathlib
import shutil
import subprocess
import sys
import time

import pytest

sys.path.insert(0, str(pathlib.Path(__file__).parent))
from display import Display  # noqa: E402
from wine import BUILD, ROOT, Wine, windows_path  # noqa: E402

HOLD_FILE = BUILD / "hold_file.exe"


@pytest.fixture(scope="session")
def wine():
    template = pathlib.Path(os.environ.get("WINEPREFIX", ROOT / "build" / "wineprefix"))
    if not (template / "system.reg").exists():
        pytest.exit(f"no Wine prefix at {template}: source scripts/wine-env.sh first", returncode=3)
    home = ROOT / "build" / "e2e" / os.environ.get("PYTEST_XDIST_WORKER", "main")
    prefix = home / "prefix"
    if prefix.exists():
        Wine(prefix, work=home / "runs").kill()  # a server left running by an interrupted session
    shutil.rmtree(home, ignore_errors=True)
    home.mkdir(parents=True)
    # A copy of the prepared prefix costs a second or two; a new one, a minute under qemu.
    subprocess.run(["cp", "-a", str(template), str(prefix)], check=True)
    display = Display()
    session = Wine(prefix, display=display.name, work=home / "runs")
    try:
        session.start()
        yield session
    finally:
        session.close()
        session.kill()
        display.close()
        shutil.rmtree(session.prefix, ignore_errors=True)


@pytest.fixture
def held(wine, tmp_path):
    """Holds a file of the prefix open without sharing; hold(path) returns what lets it go again
    before the test ends."""
    holders = []

    def release(holder):
        if holder.stdin.closed:
            return
        holder.stdin.close()
        assert holder.wait(timeout=120) == 0, f"hold_file ended with {holder.returncode}"

    def hold(path):
        ready = tmp_path / f"held{len(holders)}"
        holder = subprocess.Popen(["wine", str(HOLD_FILE), path, windows_path(ready)],
                                  env=wine.env, stdin=subprocess.PIPE,
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        holders.append(holder)
        deadline = time.monotonic() + 120
        while not ready.exists():
            assert holder.poll() is None, f"hold_file ended with {holder.returncode}"
            assert time.monotonic() < deadline, "hold_file did not take the file"
            time.sleep(0.1)
        return lambda: release(holder)

    yield hold
    for holder in holders:
        release(holder)
