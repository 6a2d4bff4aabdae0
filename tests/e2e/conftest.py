"""Each test worker (pytest-xdist runs one per core) has a Wine session of its own: a fresh copy of
the build's prepared prefix, a private display and a watcher. So tests that install files or write
the registry never meet, and no watcher answers another worker's boxes."""
import os
import pathlib
import shutil
import subprocess
import sys

import pytest

sys.path.insert(0, str(pathlib.Path(__file__).parent))
from display import Display  # noqa: E402
from wine import ROOT, Wine  # noqa: E402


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
