"""The uninstaller seen from outside: an installed product (its files, its Uninstall key and its
Uninstall.DAT, laid out as an installation leaves them) removed by the uninstaller executable
started with /u:"name", and the batch that deletes the uninstaller after it has ended."""
import shutil
import subprocess

import pytest

from control_ids import NO, YES
from installers import SELF_REMOVAL_BATCH as BATCH
from installers import UNINSTALL_KEY, wait_until_gone
from machine_state import reg_text
from texts import STRING_ID as ID
from wine import STUB, windows_path

PRODUCT = "QELU Uninstaller Test"
INSTALL_DIR = "C:\\QELU Uninstaller Test"
KEY = UNINSTALL_KEY + PRODUCT
UNINSTALLER = INSTALL_DIR + "\\Uninstall\\unins.exe"

TEXTS = {
    ID.kUninstallFailureSummary: "Some parts were not removed:\r\n\r\n%s",
    ID.kUninstallCompletionCaption: "Uninstall Complete",
    ID.kQuestionCaption: "Warning",
    ID.kUninstallCompletionMessage: f"{PRODUCT} was removed from your computer.",
    ID.kUninstallQuestion: f"Do you want to remove {PRODUCT} and all of its components?",
    ID.kUninstallingCaption: f"{PRODUCT} Uninstall",
    ID.kFileStaysLeadIn: "Unable to delete:",
    ID.kUninstallingLabel: "Removing files...",
}
CONFIRM = (TEXTS[ID.kUninstallingCaption], TEXTS[ID.kUninstallQuestion])
COMPLETE = (TEXTS[ID.kUninstallCompletionCaption], TEXTS[ID.kUninstallCompletionMessage])


class Installation:
    """The product as an installation leaves it in the prefix."""

    def __init__(self, wine):
        self.wine = wine
        self.root = wine.drive_c / "QELU Uninstaller Test"
        self.uninstall_dir = self.root / "Uninstall"
        self.uninstaller = self.uninstall_dir / "unins.exe"

    def lay_out(self, flags=0):
        shutil.rmtree(self.root, ignore_errors=True)
        (self.root / "Docs").mkdir(parents=True)
        self.uninstall_dir.mkdir()
        for name in ("program.txt", "Docs\\readme.txt"):
            (self.root / name.replace("\\", "/")).write_bytes(b"content\r\n")
        (self.uninstall_dir / "Install.LOG").write_bytes(b"log\r\n")
        # The bare stub is the uninstaller image.
        shutil.copyfile(STUB, self.uninstaller)
        removals = (f"{INSTALL_DIR}\\program.txt\r\n~{INSTALL_DIR}\\Docs\r\n"
                    f"{INSTALL_DIR}\\Docs\\readme.txt\r\n")
        strings = "".join(f"~{i}\r\n{t}\r\n" for i, t in TEXTS.items())
        (self.uninstall_dir / "Uninstall.DAT").write_bytes(
            (removals + "\r\n\r\n[Strings]\r\n" + strings).encode("latin-1"))
        values = {
            "UninstallString": f'{UNINSTALLER} /u:"{PRODUCT}"',
            "QuietUninstallString": f'{UNINSTALLER} /a /u:"{PRODUCT}"',
            "DisplayName": PRODUCT,
            "ProductFlags": str(flags | 0x4),
            "UninstallSubdir": "Uninstall",
            "DisplayTitle": PRODUCT,
            "InstallLocation": INSTALL_DIR,
        }
        reg = "REGEDIT4\r\n\r\n[" + KEY + "]\r\n" + "".join(
            f'"{name}"="{reg_text(value)}"\r\n' for name, value in values.items())
        reg_file = self.wine.drive_c / "qelu-uninstaller-test.reg"
        reg_file.write_bytes(reg.encode("latin-1"))
        assert self.reg("import", "C:\\qelu-uninstaller-test.reg") == 0
        return self

    def reg(self, *arguments):
        """The prefix's reg tool, beside the watcher: what it prints is no business of the
        watcher's."""
        return subprocess.run(["wine", "reg", *arguments], env=self.wine.env, timeout=300,
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode

    def key_exists(self):
        return self.reg("query", KEY) == 0

    def remove(self):
        self.reg("delete", KEY, "/f")
        shutil.rmtree(self.root, ignore_errors=True)


@pytest.fixture
def installation(wine):
    installed = Installation(wine)
    yield installed
    installed.remove()


def run_uninstaller(wine, exe, arguments="", answers=()):
    """exe is a Windows path, so that the installed uninstaller runs as the system starts it."""
    return wine.run_command_line(f'"{exe}" /u:"{PRODUCT}"' + arguments, answers=answers,
                                 timeout=300)


def test_the_installed_uninstaller_removes_the_product_and_itself(wine, installation):
    installation.lay_out()
    result = run_uninstaller(wine, UNINSTALLER, answers=[YES])
    assert result.message_boxes() == [CONFIRM, COMPLETE], result
    assert result.exit_code == 1
    assert not (installation.root / "program.txt").exists()
    assert not (installation.root / "Docs").exists()
    assert not (installation.uninstall_dir / "Install.LOG").exists()
    assert not (installation.uninstall_dir / "Uninstall.DAT").exists()
    assert not installation.key_exists()
    # The batch under the prefix's command interpreter: the uninstaller, its directory, the
    # installation directory and the batch itself go.
    assert wait_until_gone(installation.root), list(installation.root.rglob("*"))
    assert wait_until_gone(wine.drive_c / BATCH)


def test_a_declined_confirmation_removes_nothing(wine, installation):
    installation.lay_out()
    result = run_uninstaller(wine, UNINSTALLER, answers=[NO])
    assert result.message_boxes() == [CONFIRM], result
    assert (installation.root / "program.txt").exists()
    assert installation.uninstaller.exists()
    assert installation.key_exists()
    assert not (wine.drive_c / BATCH).exists()


@pytest.mark.parametrize("arguments, flags", [(" /a", 0), ("", 1 << 9)])
def test_automatic_mode_asks_nothing(wine, installation, arguments, flags):
    installation.lay_out(flags)
    result = run_uninstaller(wine, UNINSTALLER, arguments)
    assert result.message_boxes() == [], result
    assert not (installation.root / "program.txt").exists()
    assert not installation.key_exists()
    assert wait_until_gone(installation.root), list(installation.root.rglob("*"))


def test_an_installer_copy_started_with_u_is_left_alone(wine, installation, tmp_path):
    installation.lay_out()
    copy = tmp_path / "setup.exe"
    shutil.copyfile(STUB, copy)
    result = run_uninstaller(wine, windows_path(copy), " /a")
    assert result.message_boxes() == [], result
    # The installed uninstaller goes; the program that ran stays.
    assert wait_until_gone(installation.root), list(installation.root.rglob("*"))
    assert wait_until_gone(wine.drive_c / BATCH)
    assert copy.exists()


def test_an_unknown_product_is_named_in_the_error_box(wine):
    result = wine.run(STUB, '/u:"QELU No Such Product"', timeout=120, expect_box=True)
    assert result.message_boxes() == [
        ("Error", "No product named 'QELU No Such Product' is installed.")], result
    assert result.exit_code == 1
    assert not (wine.drive_c / BATCH).exists()
