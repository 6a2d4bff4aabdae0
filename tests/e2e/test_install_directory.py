"""The installation directory of an automatic run: nobody is there to choose another one, so a
directory that the directory tests refuse ends the run before anything is installed or registered,
with the reason in a box only when the archive asks for errors in automatic mode."""
import json
import subprocess

import pytest

from machine_state import differences, export_registry, file_snapshot
from wine import ROOT, STUB

PACK = ROOT / "build" / "host" / "qelu-pack"
PRODUCT = "QELU Directory Test"
SHARED_DIR = f"program files\\common files\\{PRODUCT.lower()}"
UNINSTALL_KEY = f"HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\{PRODUCT}"


@pytest.fixture
def setup(tmp_path):
    """An automatic installer of one file that registers an uninstaller, with the options given."""
    (tmp_path / "hello.txt").write_bytes(b"Hello from the directory test.\r\n")

    def build(**options):
        product = {
            "product": {"name": PRODUCT},
            "options": {"automatic": True, "uninstall": True, **options},
            "files": [{"source": "hello.txt"}],
        }
        (tmp_path / "product.json").write_text(json.dumps(product))
        exe = tmp_path / "setup.exe"
        subprocess.run([str(PACK), "build", str(tmp_path / "product.json"), "-o", str(exe),
                        "--stub", str(STUB)], check=True)
        return exe

    return build


# Directory given with /d:, options beyond automatic mode, the text of the box that says why.
REFUSALS = {
    "invalid": ("C:\\QELU|Dir", {}, "The folder name is not valid:\r\nC:\\QELU|Dir"),
    "network": ("\\\\server\\share\\QELU Dir", {"refuse_network_directories": True},
                f"{PRODUCT} cannot be installed into a network folder."),
    "no drive": ("Q:\\QELU Dir", {}, "Drive Q: is not ready."),
    "root": ("C:\\", {}, f"{PRODUCT} cannot be installed into the root folder of a drive."),
    "root spelt otherwise": ("C:\\\\.", {},
                             f"{PRODUCT} cannot be installed into the root folder of a drive."),
    "program files": ("C:\\Program Files", {},
                      f"{PRODUCT} cannot be installed directly into C:\\Program Files.\r\n\r\n"
                      f"Please choose a subfolder."),
    "program files spelt otherwise": (
        "C:\\Program Files\\.", {},
        f"{PRODUCT} cannot be installed directly into C:\\Program Files.\r\n\r\n"
        f"Please choose a subfolder."),
    # A file stands where a folder of the path would have to be made.
    "not created": ("C:\\windows\\win.ini\\QELU Dir", {},
                    "Could not create\r\nC:\\windows\\win.ini\\QELU Dir\r\n\r\n"),
    # /proc takes no files, whoever asks.
    "not writable": ("Z:\\proc", {},
                     "The folder Z:\\proc cannot be written to. Please choose another folder."),
}

CASES = [pytest.param(name, boxes, id=f"{name}-{'boxes' if boxes else 'silent'}")
         for name in REFUSALS for boxes in (True, False)
         if boxes or "otherwise" not in name]


@pytest.mark.parametrize("name, boxes", CASES)
def test_a_refused_directory_ends_an_automatic_run(wine, setup, tmp_path, name, boxes):
    directory, options, text = REFUSALS[name]
    if boxes:
        options = {**options, "errors_in_automatic_mode": True}
    exe = setup(**options)
    before = file_snapshot(wine)
    result = wine.run(exe, f'/d:"{directory}"', timeout=300, expect_box=boxes)
    assert result.exit_code == 1
    if boxes:
        [(caption, shown)] = result.message_boxes()
        assert caption == "Error", result
        if text.endswith("\r\n\r\n"):
            # Ends with the system's own words for the failure.
            assert shown.startswith(text) and shown[len(text):].strip(), result
        else:
            assert shown == text, result
    # Not even the progress dialog: the run ended before the data part.
    assert len(result.boxes) == (1 if boxes else 0), result
    change = differences(before, file_snapshot(wine))
    # Reading the settings makes the shared directory before anything is asked, and every early
    # end leaves it, empty.
    assert set(change["added"]) <= {SHARED_DIR}, change
    assert change["gone"] == change["changed"] == [], change
    assert export_registry(wine, tmp_path / "uninstall.reg", UNINSTALL_KEY) == {}
