"""Faults met for real halfway through an installation or an uninstallation: a drive that fills
up, a target that is read-only or in use, a process killed in the middle, a volume that is cut
short or damaged. Whatever goes wrong, the run must not claim success, must lose nothing that was
there before, and a second run must finish the job."""
import os
import pathlib
import signal
import subprocess
import threading

import pytest

from control_ids import CANCEL, DEFAULT, NO, YES
from installers import UNINSTALL_KEY, pack, uninstall
from machine_state import NO_DIFFERENCE, Snapshot, differences, export_registry
from texts import CORRUPT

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


SHARED_DLLS = "HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs"
SHARED = "C:\\Program Files\\Common Files\\QELU Testers\\QeluFaultsShared.dll"


class Faulty:
    """A product of the name for the faults on drive C:, installed into C:\\name (each test has its
    own, as the tests of one worker share a prefix)."""

    def __init__(self, wine, name, parent=""):
        self.name = name
        self.directory = "\\".join(["C:", *([parent] if parent else []), name])
        self.folder = wine.drive_c.joinpath(*self.directory[3:].split("\\"))
        assert not wine.drive_c.joinpath(*self.directory[3:].split("\\")[:1]).exists()

    def files(self):
        """The product's files on disk, by name."""
        return {p.name: p.read_bytes() for p in self.folder.glob("*.bin")}

    def log(self):
        return (self.folder / "Uninstall" / "Install.LOG").read_bytes().decode("latin-1")


def faults_product(folder, product, count, size, automatic=True, shared=False):
    """count files file<nn>.bin of size bytes that no codec shrinks, and with shared a file in the
    shared folder that the SharedDLLs key counts; returns the installer and the contents by
    name."""
    contents = {f"file{n:02}.bin": os.urandom(size) for n in range(count)}
    for name, content in contents.items():
        (folder / name).write_bytes(content)
    files = [{"source": name} for name in contents]
    if shared:
        (folder / "shared.dll").write_bytes(b"the product's shared part\r\n")
        files.append({"source": "shared.dll", "name": "QeluFaultsShared.dll",
                      "destination": "shared_dir"})
    manifest = {
        "product": {"name": product.name, "publisher": "QELU Testers", "version": "1.0",
                    "install_dir": product.directory},
        "options": {"automatic": automatic, "uninstall": True, "compress_data": False},
        "uninstall": {"subdir": "Uninstall"},
        "files": files,
    }
    return pack(manifest, folder, name=f"faults{count}.exe"), contents


def linux_process(wine, exe_name):
    """The Linux process id of the prefix's program exe_name, or None while there is none. Wine
    shows a program's own command line as the process's."""
    for entry in pathlib.Path("/proc").iterdir():
        if not entry.name.isdigit():
            continue
        try:
            command = (entry / "cmdline").read_bytes().decode("latin-1")
            environment = (entry / "environ").read_bytes().split(b"\0")
        except OSError:
            continue  # gone meanwhile
        if (exe_name.lower() in command.lower()
                and f"WINEPREFIX={wine.prefix}".encode() in environment):
            return int(entry.name)
    return None


class Killer(threading.Thread):
    """Ends exe_name's process, the way a power cut or the task manager ends it, as soon as
    reached() holds: it finds the process first and then watches for the moment, so that nothing
    but the test's own polling stands between the moment and the kill. The phase to be cut must
    last far longer than one poll; the test checks afterwards that the kill landed in it."""

    def __init__(self, wine, exe_name, reached):
        super().__init__(daemon=True)
        self.wine, self.exe_name, self.reached = wine, exe_name, reached
        self.killed = threading.Event()
        self.stop = threading.Event()

    def run(self):
        pid = None
        while pid is None and not self.stop.wait(0.01):
            pid = linux_process(self.wine, self.exe_name)
        while pid is not None and not self.stop.is_set():
            if self.reached():
                os.kill(pid, signal.SIGKILL)
                self.killed.set()
                return
            if not pathlib.Path(f"/proc/{pid}").exists():
                return  # it ended by itself
            self.stop.wait(0.005)

    def __enter__(self):
        self.start()
        return self

    def __exit__(self, *exc):
        self.stop.set()
        self.join(timeout=60)


@pytest.mark.parametrize("automatic", [True, False], ids=["automatic", "interactive"])
@pytest.mark.parametrize("fault", ["read_only", "locked"])
def test_a_target_that_cannot_be_written_keeps_its_content_and_a_second_run_completes(
        wine, tmp_path, held, fault, automatic):
    product = Faulty(wine, f"QELU Faults {fault} {'automatic' if automatic else 'interactive'}")
    setup, contents = faults_product(tmp_path, product, 3, 4 * KB, automatic=automatic)
    product.folder.mkdir()
    target = product.folder / "file01.bin"
    target.write_bytes(b"what the user had\r\n")
    if fault == "read_only":
        target.chmod(0o444)  # Wine shows a file without write permission as read-only
    else:
        release = held(f"{product.directory}\\file01.bin")

    # Interactive: the start question, the progress dialog, then the problems.
    first = wine.run(setup, timeout=300, answers=[] if automatic else [YES, DEFAULT, NO])
    start = (f"{product.name} Setup",
             f"This will install {product.name} on your computer.\r\n\r\nDo you want to continue?")
    problems = ("Installation Problems",
                f"Some parts of {product.name} could not be installed.\r\n\r\nDo you want to "
                f"view the installation log {product.directory}\\Uninstall\\Install.LOG?")
    assert first.message_boxes() == ([] if automatic else [start, problems]), first
    assert target.read_bytes() == b"what the user had\r\n"
    assert sorted(p.name for p in product.folder.iterdir()) == [
        "Uninstall", "file00.bin", "file01.bin", "file02.bin"], "a temporary file was left"
    log = product.log()
    assert f"Could not write {product.directory}\\file01.bin\r\n" in log, log
    assert "Installation Complete" not in log, log

    if fault == "read_only":
        target.chmod(0o644)
    else:
        release()
    # Interactive: the start question, and Yes to installing over what the first run left.
    second = wine.run(setup, timeout=300, answers=[] if automatic else [YES, YES])
    assert second.exit_code == 1, second
    assert product.files() == contents
    if not automatic:
        assert second.message_boxes() == [start, (
            f"{product.name} is already installed",
            f"A previous installation of {product.name} was found in:\r\n{product.directory}"
            f"\r\n\r\nDo you want to install {product.name} over it?"), (
            "Installation Complete", f"{product.name} has been installed successfully.")], second
    registry = export_registry(wine, tmp_path / "key.reg", UNINSTALL_KEY + product.name)
    uninstall(wine, registry, product.name)
    assert not product.folder.exists(), list(product.folder.rglob("*"))


@pytest.mark.parametrize("parent", [
    "",
    pytest.param("QELU Faults Maker", marks=pytest.mark.xfail(strict=True, reason=(
        "the second run finds the maker's folder there and does not list it for removal"))),
])
def test_an_installation_killed_in_its_file_phase_is_completed_by_a_second_run(
        wine, tmp_path, parent):
    product = Faulty(wine, "QELU Faults Killed Installation", parent)
    # 32 files of 512 KB: once the third is on disk, the rest takes far longer than a poll.
    setup, contents = faults_product(tmp_path, product, 32, 512 * KB)
    before = Snapshot(wine, tmp_path, "before")

    with Killer(wine, setup.name, lambda: (product.folder / "file02.bin").exists()) as killer:
        first = wine.run(setup, timeout=300)
    assert killer.killed.is_set(), f"the installation ended before the kill: {first!r}"
    # The kill cut the file phase: the last file and the uninstaller, which follows it, are missing.
    assert "file31.bin" not in product.files()
    assert not (product.folder / "Uninstall" / "Uninstall.exe").exists()

    second = wine.run(setup, timeout=300)
    assert second.message_boxes() == [], second
    assert product.files() == contents
    installed = Snapshot(wine, tmp_path, "installed")
    uninstall(wine, installed.registry, product.name)
    after = Snapshot(wine, tmp_path, "after")
    assert differences(before.registry, after.registry) == NO_DIFFERENCE
    assert differences(before.files, after.files) == NO_DIFFERENCE


def test_an_uninstallation_killed_halfway_is_finished_by_a_second_run(wine, tmp_path):
    product = Faulty(wine, "QELU Faults Killed Uninstallation")
    # Another product put the shared file there first and counts it.
    shared = wine.drive_c.joinpath(*SHARED[3:].split("\\"))
    shared.parent.mkdir(parents=True, exist_ok=True)
    shared.write_bytes(b"the other product's shared part\r\n")
    os.utime(shared, (1_000_000_000,) * 2)
    added = wine.run_command_line(f'reg add "{SHARED_DLLS}" /v "{SHARED}" /t REG_DWORD /d 1 /f')
    assert added.exit_code == 0, added
    setup, _ = faults_product(tmp_path, product, 32, 64 * KB, shared=True)
    before = Snapshot(wine, tmp_path, "before")
    result = wine.run(setup, timeout=300)
    assert result.message_boxes() == [], result
    installed = Snapshot(wine, tmp_path, "installed")
    assert installed.registry[SHARED_DLLS][SHARED] == 2

    uninstaller = product.folder / "Uninstall" / "Uninstall.exe"
    command_line = installed.registry[UNINSTALL_KEY + product.name]["QuietUninstallString"]
    with Killer(wine, uninstaller.name,
                lambda: not (product.folder / "file00.bin").exists()) as killer:
        first = wine.run_command_line(command_line, timeout=300)
    assert killer.killed.is_set(), f"the uninstallation ended before the kill: {first!r}"
    assert uninstaller.exists(), "the kill came after the uninstallation"

    uninstall(wine, installed.registry, product.name)
    after = Snapshot(wine, tmp_path, "after")
    assert differences(before.registry, after.registry) == NO_DIFFERENCE
    assert after.registry[SHARED_DLLS][SHARED] == 1
    # The installation replaced the older shared file; the newer one stays for the other product.
    assert differences(before.files, after.files) == {
        "added": [], "gone": [], "changed": [SHARED[3:].lower()]}
    assert shared.read_bytes() == b"the product's shared part\r\n"


# A volume cut short leaves the rest of the data to a next volume, which is asked for; a damaged
# one fails the data part's check.
CUT_SHORT_BOXES = [("Next Disk", "Please insert disk 4 into drive Z: and click OK."),
                   ("QELU Volume Fault Setup",
                    "Do you really want to cancel the installation of QELU Volume Fault?")]
DAMAGED_BOXES = [("FATAL ERROR", CORRUPT % 55)]


@pytest.mark.parametrize("fault, boxes", [("cut_short", CUT_SHORT_BOXES),
                                          ("damaged", DAMAGED_BOXES)])
def test_a_volume_cut_short_or_damaged_installs_nothing(wine, tmp_path, fault, boxes):
    (tmp_path / "noise.bin").write_bytes(os.urandom(9000))
    product = {
        "product": {"name": "QELU Volume Fault", "install_dir": "C:\\QELU Volume Fault"},
        "options": {"automatic": True, "compress_data": False, "uninstall": True},
        "data": {"volume_size": 4096, "volume_base_name": "disk", "volume_id": 7100},
        "files": [{"source": "noise.bin"}],
    }
    setup = pack(product, tmp_path)
    last = tmp_path / "disk3.QEL"
    volume = bytearray(last.read_bytes())
    middle = len(volume) // 2
    if fault == "cut_short":
        # What a copy that broke off, or a drive that went away during the read, leaves.
        del volume[middle:]
    else:
        volume[middle:middle + 16] = bytes(b ^ 0xFF for b in volume[middle:middle + 16])
    last.write_bytes(volume)

    # The question for the next volume is cancelled for good (Cancel, Yes).
    result = wine.run(setup, timeout=300, answers=[DEFAULT, CANCEL, YES], expect_box=True)
    assert result.message_boxes() == boxes, result
    assert result.exit_code == 1, result
    folder = wine.drive_c / "QELU Volume Fault"
    assert not (folder / "noise.bin").exists()
    assert not (folder / "Uninstall" / "Uninstall.DAT").exists()
    assert export_registry(wine, tmp_path / "key.reg", UNINSTALL_KEY + "QELU Volume Fault") == {}
