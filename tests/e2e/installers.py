"""Installers made with qelu-pack, run silently, and removed again the way the system's list of
installed programs removes them: with the command line that their Uninstall key holds."""
import json
import subprocess
import time

from wine import ROOT, STUB

PACK = ROOT / "build" / "host" / "qelu-pack"
# The test build of qelu-pack, which alone takes --test-damage.
DAMAGING_PACK = ROOT / "build" / "host" / "qelu-pack-damaging"
UNINSTALL_KEY = "HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\"
# The batch with which an uninstaller deletes itself once it has ended.
SELF_REMOVAL_BATCH = "delunins.bat"


def pack(manifest, folder, *options, name="setup.exe"):
    """The installer folder/name of manifest, built with the stub of this build and the qelu-pack
    options given. manifest is a dict, written next to the installer (paths in it relative to
    folder), or the path of a manifest file."""
    if isinstance(manifest, dict):
        source = folder / (name + ".json")
        source.write_text(json.dumps(manifest))
    else:
        source = manifest
    setup = folder / name
    tool = DAMAGING_PACK if "--test-damage" in options else PACK
    subprocess.run([str(tool), "build", str(source), "-o", str(setup), "--stub", str(STUB),
                    *map(str, options)], check=True)
    return setup


def install(wine, setup):
    result = wine.run(setup, "/a", timeout=300)
    assert result.message_boxes() == [], result
    assert result.exit_code == 1, result


def wait_until_gone(path, timeout=120):
    """The self-removal batch runs on after the uninstaller has ended; True once path is gone."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if not path.exists():
            return True
        time.sleep(0.2)
    return False


def uninstall(wine, registry, product):
    """Runs the quiet command line of product's Uninstall key in registry (a snapshot of it) and
    waits for the uninstaller's self-removal to end."""
    command_line = registry[UNINSTALL_KEY + product]["QuietUninstallString"]
    result = wine.run_command_line(command_line, timeout=300)
    assert result.message_boxes() == [], result
    assert wait_until_gone(wine.drive_c / SELF_REMOVAL_BATCH)
