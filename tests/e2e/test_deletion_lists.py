"""The deletion lists of a real installer: what an earlier version left behind goes before the
files are written, and a date condition without a date ends the installation as a corrupt
archive."""
import os
import subprocess

import pytest

import installers
from texts import CORRUPT

TARGET = "QELU Deletion Target"


@pytest.fixture
def pack(tmp_path):
    """Builds an automatic installer of one file with the deletion list given."""
    (tmp_path / "hello.txt").write_bytes(b"Hello from the deletion test.\r\n")

    def build(deletions):
        product = {
            "product": {"name": "QELU Deletion Test"},
            "options": {"automatic": True, "always_write_log": True},
            "deletions": deletions,
            "files": [{"source": "hello.txt"}],
        }
        return installers.pack(product, tmp_path)

    return build


@pytest.fixture
def target(wine):
    """The installation directory, with what an earlier version left there."""
    root = wine.drive_c / TARGET
    for name in ["old.tmp", "keep.txt", "cache/a.tmp", "cache/deep/b.tmp"]:
        path = root / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(b"left behind")
    os.chmod(root / "cache" / "a.tmp", 0o444)
    yield root
    subprocess.run(["rm", "-rf", str(root)], check=True)


def test_files_left_behind_are_deleted_before_the_files_are_written(wine, pack, target):
    result = wine.run(pack([{"files": "%InstallDir%\\*.tmp /s"}]), f'/d:"C:\\{TARGET}"',
                      timeout=300)
    assert result.message_boxes() == [], result
    assert not list(target.rglob("*.tmp")), result
    assert (target / "keep.txt").exists()
    assert (target / "cache" / "deep").is_dir()
    log = (target / "Install.LOG").read_bytes().decode("latin-1")
    deleted = "".join(f"Deleted file: C:\\{TARGET}\\{name}\r\n"
                      for name in ["old.tmp", "cache\\a.tmp", "cache\\deep\\b.tmp"])
    assert deleted in log, log


def test_a_date_condition_without_a_date_ends_the_installation(wine, pack, target):
    setup = pack([{"files": "*.tmp", "condition": "date_on_or_after", "value": "soon"}])
    result = wine.run(setup, f'/d:"C:\\{TARGET}"', timeout=300, expect_box=True)
    assert result.message_boxes() == [("FATAL ERROR", CORRUPT % 65)], result
    assert (target / "old.tmp").exists()
    assert not (target / "hello.txt").exists()
