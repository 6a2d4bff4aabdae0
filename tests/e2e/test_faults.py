"""Faults met for real halfway through an installation: a drive that fills up. Whatever goes wrong,
the run must not claim success, must lose nothing that was there before, and a second run must
finish the job."""
import os
import subprocess

import pytest

from installers import UNINSTALL_KEY, pack

PRODUCT = "QELU Full Disk"
DRIVE = "q:"
TARGET = "Q:\\Product"
KB = 1024


@pytest.fixture
def small_drive(wine, tmp_path):
    """Drive Q: of the prefix on a file system of its own, 4 MB at first; the fixture's value
    resizes it (in MB)."""
    mount_point = tmp_path / "drive_q"
    mount_point.mkdir()
    subprocess.run(["mount", "-t", "tmpfs", "-o", "size=4m", "tmpfs", str(mount_point)], check=True)
    link = wine.prefix / "dosdevices" / DRIVE
    link.symlink_to(mount_point)

    def resize(megabytes):
        subprocess.run(["mount", "-o", f"remount,size={megabytes}m", str(mount_point)], check=True)

    resize.path = mount_point
    try:
        yield resize
    finally:
        link.unlink()
        subprocess.run(["umount", "-l", str(mount_point)], check=False)


def product(folder, version, sizes):
    """A manifest of files named file<n>.bin of the given sizes, each of bytes that no codec can
    shrink and that differ between versions; returns it with the contents by name."""
    source = folder / f"v{version}"
    source.mkdir()
    contents = {}
    for number, size in enumerate(sizes):
        name = f"file{number}.bin"
        contents[name] = os.urandom(size)
        (source / name).write_bytes(contents[name])
        # Newer versions carry newer files, which replace older ones.
        os.utime(source / name, (1_600_000_000 + version * 86400,) * 2)
    manifest = {
        "product": {"name": PRODUCT, "publisher": "QELU Testers", "version": f"{version}.0"},
        "options": {"automatic": True, "uninstall": True},
        "uninstall": {"subdir": "Uninstall"},
        "files": [{"source": f"v{version}/{name}"} for name in contents],
    }
    return pack(manifest, folder, name=f"setup{version}.exe"), contents


def installed(drive):
    """What the drive holds of the product's files, by name."""
    folder = drive.path / "Product"
    return {p.name: p.read_bytes() for p in folder.glob("*.bin")} if folder.is_dir() else {}


def test_a_full_drive_leaves_no_cut_short_file_and_a_second_run_completes(
        wine, tmp_path, small_drive):
    old_setup, old = product(tmp_path, 1, [400 * KB] * 4)
    new_setup, new = product(tmp_path, 2, [900 * KB] * 7)

    first = wine.run(old_setup, f'/d:"{TARGET}"', timeout=300)
    assert first.exit_code == 1, first
    assert installed(small_drive) == old

    # Four files to replace and three new ones, 6.3 MB into what is left of 4 MB.
    full = wine.run(new_setup, f'/d:"{TARGET}"', timeout=300)
    assert full.message_boxes() == [], full
    after = installed(small_drive)
    assert after != new, "the whole product fitted: the drive did not fill up"
    for name, content in after.items():
        # The old content until the new one is whole, and no new file cut short.
        assert content in (old.get(name), new[name]), (
            f"{name}: {len(content)} bytes, neither the old nor the new file")
    # The log tells which files are missing and why, and does not end as a complete one.
    log = (small_drive.path / "Product" / "Uninstall" / "Install.LOG").read_bytes()
    log = log.decode("latin-1")
    missing = sorted(set(new) - set(after))
    assert missing, after.keys()
    for name in missing:
        # Wine's words for ERROR_DISK_FULL.
        assert f"Could not write {TARGET}\\{name}\r\nDisk full.\r\n" in log, log
    assert "Installation Complete" not in log, log

    small_drive(16)
    second = wine.run(new_setup, f'/d:"{TARGET}"', timeout=300)
    assert second.exit_code == 1, second
    assert installed(small_drive) == new
