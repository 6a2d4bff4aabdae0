"""A real installation seen from outside: the files on disk with their contents, times and
attributes, the product's Uninstall key, Uninstall.DAT and Install.LOG; the dialogs of an
interactive run; the directory dialog's refusals; and a target that another program holds open."""
import os
import re
import struct
import subprocess
import time

import pytest

from control_ids import DIALOG_CANCEL, DIALOG_DIRECTORY, DIALOG_OK, NO, OK, YES
from installers import PACK, UNINSTALL_KEY, pack
from machine_state import parse_registry_export
from wine import BUILD, ROOT, STUB, windows_path

EXAMPLE = ROOT / "examples" / "hello-notes"
PRODUCT = "QELU Wiring Test"
# The texts that Uninstall.DAT carries for the uninstaller, in its order.
SAVED_TEXT_IDS = [10, 15, 20, 30, 34, 35, 39, 49, 53, 55, 56, 57, 58, 59, 67, 68, 69, 70, 71, 74]
DATE = r"\d{1,2}-[A-Z][a-z]{2}-\d{4} \d{1,2}:\d\d:\d\d[ap]"


def drive_c_path(wine, path):
    """The Linux path of a C: path of the prefix."""
    assert path[:3].upper() == "C:\\", path
    return wine.drive_c.joinpath(*path[3:].split("\\"))


def registry_values(wine, key, folder):
    """The values of key as parse_registry_export gives them; None when the key is missing."""
    out = folder / "key.reg"
    out.unlink(missing_ok=True)
    wine.run_command_line(f'reg export "{key}" "{windows_path(out)}" /y')
    if not out.exists():
        return None
    # The export goes on with the subkeys, each under its own [name].
    return next(iter(parse_registry_export(out.read_bytes().decode("utf-16")).values()))


def assert_installed(target, source, when=None, read_only=False):
    """target holds source's bytes, with the modification time of when (default: source's) and
    the read-only attribute (which Wine keeps in the write permission) as given."""
    assert target.read_bytes() == source.read_bytes(), target
    expected = when if when is not None else source.stat().st_mtime
    assert int(target.stat().st_mtime) == int(expected), target
    assert (not target.stat().st_mode & 0o222) == read_only, target


def assert_uninstaller(path):
    """path holds the stub again: the archive's section is gone from the file and from the section
    count; only other fields of the headers may differ."""
    image, stub = path.read_bytes(), STUB.read_bytes()
    headers = 0x400
    assert len(image) == len(stub) and image[headers:] == stub[headers:], path

    def section_count(pe):
        return struct.unpack_from("<H", pe, struct.unpack_from("<I", pe, 0x3C)[0] + 6)[0]

    assert section_count(image) == section_count(stub), path


def local_time(text):
    return time.mktime(time.strptime(text, "%Y-%m-%d %H:%M:%S"))


@pytest.fixture
def small_product(tmp_path):
    """A product of two files, one in a folder of its own, with the texts that the uninstaller
    keeps numbered so that Uninstall.DAT shows which is which."""
    (tmp_path / "hello.txt").write_bytes(b"Hello from the wiring test.\r\n" * 50)
    (tmp_path / "guide.txt").write_bytes(bytes(range(256)) * 8)

    def manifest(options, **more):
        return {
            "product": {"name": PRODUCT, "publisher": "QELU Testers", "version": "2.10"},
            "options": options,
            "uninstall": {"subdir": "Uninstall"},
            "strings": {"languages": [{"name": "English", "texts": {
                str(i): f"Saved {i} of <product>" for i in SAVED_TEXT_IDS}}]},
            "files": [
                {"source": "hello.txt", "time": "2024-05-06 07:08:09", "attributes": ["read_only"]},
                {"source": "guide.txt", "name": "docs\\guide.txt"},
            ],
            **more,
        }

    return manifest


def test_an_automatic_installation_leaves_its_files_key_and_records(wine, tmp_path,
                                                                    small_product):
    options = {"automatic": True, "uninstall": True, "always_write_log": True,
               "log_each_file": True}
    setup = pack(small_product(options), tmp_path)
    target = "C:\\QELU Wiring"
    result = wine.run(setup, f'/d:"{target}"', timeout=300)
    assert result.message_boxes() == [], result
    folder = drive_c_path(wine, target)
    assert_installed(folder / "hello.txt", tmp_path / "hello.txt",
                     when=local_time("2024-05-06 07:08:09"), read_only=True)
    assert_installed(folder / "docs" / "guide.txt", tmp_path / "guide.txt")
    assert_uninstaller(folder / "Uninstall" / "Uninstall.exe")

    values = registry_values(wine, UNINSTALL_KEY + PRODUCT, tmp_path)
    install_date = values.pop("InstallDate")
    assert re.fullmatch(r"\d{1,2}/\d{1,2}/\d\d \d{1,2}:\d\d:\d\d[ap]", install_date), values
    flags = sum(1 << bit for bit in (2, 5, 6, 8, 20))
    command = f'"{target}\\Uninstall\\Uninstall.exe"'
    assert values == {
        "UninstallString": f'{command} /u:"{PRODUCT}"',
        "QuietUninstallString": f'{command} /a /u:"{PRODUCT}"',
        "DisplayName": PRODUCT,
        "InstallSource": windows_path(setup),
        "DisplayVersion": "2.10",
        "Publisher": "QELU Testers",
        "VersionMajor": 2,
        "VersionMinor": 10,
        "ProductStartMenu": f"QELU Testers\\{PRODUCT}",
        "SharedPath": "C:\\Program Files\\Common Files\\QELU Testers",
        "ProductFlags": str(flags),
        "UninstallSubdir": "Uninstall",
        "DisplayTitle": f"{PRODUCT} Setup",
        "TitleColor": 0xFFFFFF,
        "TopColor": 0x800000,
        "BottomColor": 0,
        "MonoColor": 0,
        "TitleShadow": 1,
        "TitlePosition": 1,
        "TitleFont": "Times New Roman Bold Italic",
        "TaskbarText": PRODUCT,
        "InstallLocation": target,
    }, values

    strings = "".join(f"~{i}\r\nSaved {i} of {PRODUCT}\r\n" for i in SAVED_TEXT_IDS)
    assert (folder / "Uninstall" / "Uninstall.DAT").read_bytes().decode("latin-1") == (
        f"{target}\\hello.txt\r\n"
        f"~{target}\\docs\r\n"
        f"{target}\\docs\\guide.txt\r\n"
        f"\r\n\r\n[Strings]\r\n{strings}")
    log = (folder / "Uninstall" / "Install.LOG").read_bytes().decode("latin-1")
    assert re.fullmatch(re.escape(f"\r\nInstallation log for: {PRODUCT}\r\n")
                        + f"Install date: {DATE}\r\n"
                        + re.escape("Install type: New\r\n"
                                    f"Install location: {target}\r\n"
                                    "Installer version: 16.0\r\n"
                                    "Product version: 2.10\r\n\r\n"
                                    f"hello.txt -> {target}\\hello.txt\r\n"
                                    f"docs\\guide.txt -> {target}\\docs\\guide.txt\r\n\r\n"
                                    "Installation Complete\r\n\r\n"), log), log


def osslsigncode_verify(path, *options):
    result = subprocess.run(["osslsigncode", "verify", *options, "-in", str(path)],
                            capture_output=True, text=True)
    return result.returncode, result.stdout + result.stderr


def test_a_signed_installer_installs_and_writes_an_unsigned_clean_uninstaller(wine, tmp_path,
                                                                             small_product):
    # A throw-away certificate, made for this run only.
    cert, key = tmp_path / "cert.pem", tmp_path / "key.pem"
    subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2",
                    "-subj", "/CN=QELU signing test", "-keyout", str(key), "-out", str(cert)],
                   check=True, capture_output=True)
    manifest = small_product({"automatic": True, "uninstall": True, "check_stub_checksum": True})
    manifest["uninstall"]["key_name"] = f"{PRODUCT} Signed"
    setup = pack(manifest, tmp_path, "--sign-cert", cert, "--sign-key", key, name="signed.exe")
    code, said = osslsigncode_verify(setup, "-CAfile", str(cert))
    assert code == 0 and "Signature verification: ok" in said, said

    inspected = subprocess.run([str(PACK), "inspect", str(setup)], capture_output=True,
                               text=True, check=True)
    assert f'"name": "{PRODUCT}"' in inspected.stdout, inspected.stdout
    subprocess.run([str(PACK), "extract", str(setup), str(tmp_path / "out")], check=True)
    assert (tmp_path / "out" / "docs" / "guide.txt").read_bytes() == (
        tmp_path / "guide.txt").read_bytes()

    target = "C:\\QELU Signed"
    result = wine.run(setup, f'/a /d:"{target}"', timeout=300)
    assert result.message_boxes() == [], result
    folder = drive_c_path(wine, target)
    assert_installed(folder / "docs" / "guide.txt", tmp_path / "guide.txt")
    # No certificate table, no security entry, the checksum the stub was linked with: the stub.
    uninstaller = folder / "Uninstall" / "Uninstall.exe"
    assert uninstaller.read_bytes() == STUB.read_bytes()
    code, said = osslsigncode_verify(uninstaller)
    # Unsigned, not damaged: a damaged one draws a warning (a checksum, a stray signature).
    assert code != 0 and "No signature found" in said and "Warning" not in said, said


def test_an_interactive_installation_asks_at_every_step(wine, tmp_path, small_product):
    manifest = small_product({"choose_directory": True, "uninstall": True},
                             license=["The terms of <product>."], readme=["Read me first."])
    manifest["strings"]["languages"].append({"name": "Deutsch", "texts": {"43": "Fertig"}})
    # A key of its own: the automatic test's installation is no previous one of this product.
    key = f"{PRODUCT} Interactive"
    manifest["uninstall"]["key_name"] = key
    setup = pack(manifest, tmp_path)
    target = "C:\\QELU Chosen"
    result = wine.run(setup, f'/d:"{target}"', answers=[DIALOG_OK, YES, DIALOG_OK, DIALOG_OK,
                                                          DIALOG_OK], timeout=300, expect_box=True)
    assert [b["caption"] for b in result.boxes] == [
        "Choose Your Language", f"{PRODUCT} Setup", "License Agreement", "Information",
        "Installation Folder", f"{PRODUCT} Setup", "Installation Complete"], result
    directory_dialog = result.boxes[4]
    controls = {c["id"]: c["text"] for c in directory_dialog["controls"]}
    assert controls[DIALOG_DIRECTORY] == target, result
    folder = drive_c_path(wine, target)
    assert_installed(folder / "docs" / "guide.txt", tmp_path / "guide.txt")
    values = registry_values(wine, UNINSTALL_KEY + key, tmp_path)
    assert values["InstallLocation"] == target, values


@pytest.mark.parametrize("directory, refusal", [
    ("C:\\", f"{PRODUCT} cannot be installed into the root folder of a drive."),
    ('"C:\\Program Files"', f"{PRODUCT} cannot be installed directly into C:\\Program Files."
                            f"\r\n\r\nPlease choose a subfolder."),
])
def test_the_directory_dialog_refuses_a_root_and_the_program_files_folder(
        wine, tmp_path, small_product, directory, refusal):
    setup = pack(small_product({"choose_directory": True, "no_start_question": True}), tmp_path)
    # Forward with the directory of the command line, OK to the refusal, then Cancel.
    result = wine.run(setup, f"/d:{directory}", answers=[DIALOG_OK, OK, DIALOG_CANCEL], timeout=300,
                      expect_box=True)
    assert result.message_boxes() == [("Error", refusal)], result
    assert len(result.boxes) == 3, result
    assert result.exit_code == 1


def test_a_target_in_use_is_replaced_at_the_restart_that_the_user_declines(
        wine, tmp_path, small_product, held):
    target = "C:\\QELU Held"
    folder = drive_c_path(wine, target)
    folder.mkdir()
    old = folder / "hello.txt"
    old.write_bytes(b"the old text\r\n")
    os.utime(old, (local_time("2020-01-01 00:00:00"),) * 2)
    manifest = small_product({"automatic": True, "always_write_log": True,
                              "ask_restart_in_automatic_mode": True})
    # Versioned files replace what is there only when newer, so their target existed before.
    manifest["files"][0]["destination"] = "install_dir_versioned"
    setup = pack(manifest, tmp_path)
    held(f"{target}\\hello.txt")

    # "/e": the exit code tells that the installation is done and waits for a restart.
    result = wine.run(setup, f'/e /d:"{target}"', answers=[NO], timeout=300, expect_box=True)
    assert result.message_boxes() == [
        (f"Saved 20 of {PRODUCT}", f"Windows must be restarted to complete the installation of "
                             f"{PRODUCT}.\r\n\r\nDo you want to restart now?")], result
    assert result.exit_code == 3010, result
    assert old.read_bytes() == b"the old text\r\n"
    log = (folder / "Uninstall" / "Install.LOG").read_bytes().decode("latin-1")
    paragraph = re.search(re.escape(f"{target}\\hello.txt is out of date and will be replaced."
                                    f"\r\n\r\nCould not write {target}\\hello.txt\r\n")
                          + r"(?:[^\r\n]*\r\n)*?"  # the system's words for the error
                          + re.escape(f'"{target}\\hello.txt" has been successfully registered '
                                      f'for replacement.\r\nTemporary file is "')
                          + r"([^\"]+)"
                          + re.escape('"\r\nReboot will be required.\r\n\r\n'), log)
    assert paragraph, log
    # The new content waits in the temporary file for the move at the next start. (Wine takes
    # the delayed move without showing it among the registry's pending renames.)
    assert drive_c_path(wine, paragraph[1]).read_bytes() == (tmp_path / "hello.txt").read_bytes()


def test_the_example_product_installs(wine, tmp_path):
    setup = pack(EXAMPLE / "manifest.json", tmp_path, name="HelloNotesSetup.exe")
    result = wine.run(setup, "/a", timeout=300)
    assert result.message_boxes() == [], result
    target = "C:\\Program Files\\Example Maker\\Hello Notes"
    folder = drive_c_path(wine, target)
    built = BUILD / "examples"
    assert_installed(folder / "HelloNotes.exe", built / "HelloNotes.exe")
    assert_installed(folder / "ReadMe.txt", EXAMPLE / "readme.txt")
    assert_installed(folder / "License.txt", EXAMPLE / "license.txt", read_only=True)
    assert_installed(wine.drive_c / "windows" / "system32" / "NotesHelper.dll",
                     built / "NotesHelper.dll")
    assert_uninstaller(folder / "Uninstall" / "Uninstall Hello Notes.exe")
    assert (folder / "Uninstall" / "Installer Background.BMP").read_bytes()[:2] == b"BM"
    values = registry_values(wine, UNINSTALL_KEY + "Hello Notes", tmp_path)
    assert {name: values.get(name) for name in (
        "UninstallString", "DisplayName", "DisplayVersion", "Publisher", "InstallLocation",
        "HelpLink", "NoModify", "BitmapSize", "StretchMode")} == {
        "UninstallString": f'"{target}\\Uninstall\\Uninstall Hello Notes.exe" /u:"Hello Notes"',
        "DisplayName": "Hello Notes",
        "DisplayVersion": "1.4",
        "Publisher": "Example Maker",
        "InstallLocation": target,
        "HelpLink": "http://hello-notes.example.invalid/help",
        "NoModify": 1,
        "BitmapSize": 30,
        "StretchMode": 1,
    }, values
    removals = (folder / "Uninstall" / "Uninstall.DAT").read_bytes().decode("latin-1")
    # The maker's folder was made for the product: the uninstaller's self-removal takes it too.
    assert removals.startswith(f"~C:\\Program Files\\Example Maker\r\n"
                               f"{target}\\HelloNotes.exe\r\n"), removals
