"""An installation and its uninstallation with the uninstaller that the Uninstall key names leave
the machine as it was: every file and registry key of the product comes and goes, and what was
there before (an association that the product took over, a shared file that another product still
uses) is there afterwards as it was."""
import fnmatch
import shutil

import pytest

from installers import UNINSTALL_KEY, install, pack, uninstall
from machine_state import NO_DIFFERENCE, Snapshot, differences, export_registry, reg_text
from wine import BUILD, ROOT, windows_path

PRODUCT = "QELU Round Trip"
MAKER = "QELU Makers"
INSTALL_DIR = f"C:\\Program Files\\{PRODUCT}"
EXAMPLE = ROOT / "examples" / "hello-notes"
HKLM = "HKEY_LOCAL_MACHINE\\"
CLASSES = HKLM + "Software\\Classes\\"
SHARED_DLLS = HKLM + "Software\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs"
FONTS = HKLM + "Software\\Microsoft\\Windows NT\\CurrentVersion\\Fonts"
BACKUP = PRODUCT + " Backup"
# A type that the machine had before: the product takes its extension over.
PREVIOUS_TYPE = "QeluPrevious.Document"
PREVIOUS_ASSOCIATION = {
    CLASSES + ".qrt": {"": PREVIOUS_TYPE, "Content Type": "text/x-qelu-previous"},
    CLASSES + PREVIOUS_TYPE: {"": "Previous document"},
    CLASSES + PREVIOUS_TYPE + "\\DefaultIcon": {"": "C:\\windows\\notepad.exe,1"},
    CLASSES + PREVIOUS_TYPE + "\\shell": {"": "open"},
    CLASSES + PREVIOUS_TYPE + "\\shell\\open": {"": "&Open"},
    CLASSES + PREVIOUS_TYPE + "\\shell\\open\\command": {"": 'C:\\windows\\notepad.exe "%1"'},
}


def association(extension, type_name, description):
    return {"extension": extension, "type_name": type_name, "type_description": description,
            "verb": "open", "verb_text": "&Open with Round Trip",
            "command": '"%InstallDir%\\RoundTrip.exe" "%1"',
            "icon": "%InstallDir%\\RoundTrip.exe,0", "default_verb": True}


def everything(folder):
    """A product with one of each thing an installation leaves on a machine, but for files of
    the system directory: those are shared for good and stay when their count goes."""
    (folder / "Docs").mkdir()
    (folder / "Docs" / "guide.txt").write_bytes(b"guide\r\n")
    shutil.copyfile(EXAMPLE / "background.bmp", folder / "background.bmp")
    return {
        "product": {"name": PRODUCT, "publisher": MAKER, "version": "2.1",
                    "registry_key": f"{MAKER}\\Round Trip",
                    "install_dir": f"%ProgramsDir%\\{PRODUCT}",
                    "start_menu_folder": f"{MAKER}\\Round Trip",
                    "shared_dir": "QELU Round Trip Shared"},
        "options": {"uninstall": True, "uninstaller_start_menu_shortcut": True,
                    "uninstaller_desktop_shortcut": True, "log_each_file": True,
                    "use_background_bitmap": True},
        "background": {"bitmap": {"file": "background.bmp"}, "bitmap_size": 30},
        "batches": {
            "pre_install": "echo pre-install",
            "post_install": 'echo installed> "%InstallDir%\\Installed.txt"',
            "exit": 'echo done> "%CommonDir%\\QELU Round Trip.txt"',
        },
        "uninstall": {"subdir": "Uninstall",
                      "batch1": 'del "%InstallDir%\\Installed.txt"',
                      "batch2": 'del "%CommonDir%\\QELU Round Trip.txt"',
                      "values": [{"name": "HelpLink", "data": "http://round-trip.invalid/"}]},
        "shortcuts": {"desktop_folder": "QELU Round Trip Folder",
                      "list": [{"target": "%InstallDir%\\Docs\\guide.txt", "name": "Guide",
                                "desktop": True, "start_menu": True}]},
        "associations": [association(".qrtn", "QeluRoundTrip.Note", "Round Trip note"),
                         association(".qrt", "QeluRoundTrip.Document", "Round Trip document")],
        "deletions": [{"files": "%InstallDir%\\*.tmp /s"}],
        "files": [
            {"source": str(BUILD / "examples" / "HelloNotes.exe"), "name": "RoundTrip.exe",
             "desktop_shortcut": True, "start_menu_shortcut": True,
             "shortcut_name": "Round Trip", "shortcut_icon": "%InstallDir%\\RoundTrip.exe"},
            {"source": str(BUILD / "examples" / "NotesHelper.dll"), "name": "RoundTripShared.dll",
             "destination": "shared_dir"},
            {"source": "Docs", "name": "Docs"},
            {"source": str(EXAMPLE / "license.txt"), "name": "License.txt",
             "attributes": ["read_only"]},
            {"source": "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf",
             "name": "QeluRoundTrip.ttf", "destination": "fonts",
             "font_name": "QELU Round Trip Mono (TrueType)"},
        ],
    }


def write_registry(wine, keys, folder):
    """Adds keys ({path: {name: text}}) to the registry in one process."""
    lines = ["REGEDIT4", ""]
    for key, values in keys.items():
        lines.append(f"[{key}]")
        lines += [("@" if not name else f'"{reg_text(name)}"') + f'="{reg_text(text)}"'
                  for name, text in values.items()]
        lines.append("")
    source = folder / "previous.reg"
    source.write_bytes("\r\n".join(lines).encode("latin-1"))
    result = wine.run_command_line(f'regedit /S "{windows_path(source)}"')
    assert result.exit_code == 0, result


def user_key(registry, path):
    """path under the key of the user whose hive HKEY_CURRENT_USER is (user.reg)."""
    users = {k.split("\\")[1] for k in registry if k.startswith("HKEY_USERS\\S-1-5-21-")}
    assert len(users) == 1, users
    return f"HKEY_USERS\\{users.pop()}\\{path}"


@pytest.fixture(scope="module")
def round_trip(wine, tmp_path_factory):
    """The machine before the installation, after it and after the uninstallation."""
    folder = tmp_path_factory.mktemp("round-trip")
    setup = pack(everything(folder), folder)
    write_registry(wine, PREVIOUS_ASSOCIATION, folder)
    before = Snapshot(wine, folder, "before")
    install(wine, setup)
    installed = Snapshot(wine, folder, "installed")
    uninstall(wine, installed.registry, PRODUCT)
    after = Snapshot(wine, folder, "after")
    return before, installed, after


def test_the_installation_brings_every_kind_of_thing(round_trip):
    before, installed, _ = round_trip
    registry = differences(before.registry, installed.registry)
    product_keys = [UNINSTALL_KEY + PRODUCT, f"{HKLM}Software\\{MAKER}\\Round Trip",
                    user_key(installed.registry, f"Software\\{MAKER}\\Round Trip")]
    association_keys = [CLASSES + key for type_name in ("QeluRoundTrip.Note",
                                                         "QeluRoundTrip.Document")
                        for key in (type_name, type_name + "\\DefaultIcon",
                                    type_name + "\\shell\\open\\command")] + [CLASSES + ".qrtn"]
    assert set(product_keys + association_keys) <= set(registry["added"]), registry
    shared = "C:\\Program Files\\Common Files\\QELU Round Trip Shared\\RoundTripShared.dll"
    assert installed.registry[SHARED_DLLS][shared] == 1
    assert installed.registry[FONTS]["QELU Round Trip Mono (TrueType)"] == "QeluRoundTrip.ttf"
    assert installed.registry[CLASSES + ".qrt"][BACKUP] == PREVIOUS_TYPE

    files = differences(before.files, installed.files)["added"]
    desktop = "users\\*\\desktop\\qelu round trip folder\\"
    start_menu = ("users\\*\\appdata\\roaming\\microsoft\\windows\\start menu\\programs\\"
                  "qelu makers\\round trip\\")
    expected = [
        "program files\\qelu round trip\\roundtrip.exe",
        "program files\\qelu round trip\\docs\\guide.txt",
        "program files\\qelu round trip\\license.txt",
        "program files\\qelu round trip\\installed.txt",  # the post-installation batch's
        "program files\\qelu round trip\\uninstall\\uninstall.exe",
        "program files\\qelu round trip\\uninstall\\uninstall.dat",
        "program files\\qelu round trip\\uninstall\\installer background.bmp",
        "program files\\common files\\qelu round trip shared\\roundtripshared.dll",
        "program files\\common files\\qelu round trip.txt",  # the exit batch's
        "windows\\fonts\\qeluroundtrip.ttf",
        desktop + "round trip.lnk", desktop + "guide.lnk",
        desktop + "uninstall qelu round trip.lnk",
        start_menu + "round trip.lnk", start_menu + "guide.lnk",
        start_menu + "uninstall qelu round trip.lnk",
    ]
    # The user's folder is named after the account that runs Wine.
    missing = [name for name in expected if not fnmatch.filter(files, name)]
    assert missing == [], files


def test_the_uninstallation_leaves_the_machine_as_it_was(round_trip):
    before, _, after = round_trip
    assert differences(before.registry, after.registry) == NO_DIFFERENCE
    assert differences(before.files, after.files) == NO_DIFFERENCE


def test_a_previous_association_comes_back_from_its_backup(round_trip):
    before, installed, after = round_trip
    assert {key: before.registry.get(key) for key in PREVIOUS_ASSOCIATION} == PREVIOUS_ASSOCIATION
    # The extension names the product's type, the previous one is kept beside it.
    assert installed.registry[CLASSES + ".qrt"] == {
        "": "QeluRoundTrip.Document", "Content Type": "text/x-qelu-previous",
        BACKUP: PREVIOUS_TYPE}
    assert installed.registry[CLASSES + "QeluRoundTrip.Document\\shell\\open\\command"] == {
        "": f'"{INSTALL_DIR}\\RoundTrip.exe" "%1"'}
    for key in PREVIOUS_ASSOCIATION:
        if key != CLASSES + ".qrt":
            assert installed.registry[key] == before.registry[key], key
    assert {key: after.registry.get(key) for key in PREVIOUS_ASSOCIATION} == PREVIOUS_ASSOCIATION


def shared_part_product(name):
    return {
        "product": {"name": name, "install_dir": f"%ProgramsDir%\\{name}",
                    "shared_dir": "QELU Shared Parts"},
        "options": {"uninstall": True},
        "uninstall": {"subdir": "Uninstall"},
        "files": [{"source": "own.txt"},
                  {"source": "parts.dll", "name": "QeluParts.dll", "destination": "shared_dir"}],
    }


def test_a_shared_file_stays_until_the_last_product_that_uses_it_goes(wine, tmp_path):
    (tmp_path / "own.txt").write_bytes(b"own\r\n")
    (tmp_path / "parts.dll").write_bytes(b"shared parts\r\n")
    first, second = "QELU Shared First", "QELU Shared Second"
    for name in (first, second):
        install(wine, pack(shared_part_product(name), tmp_path, name=name + ".exe"))
    shared = "C:\\Program Files\\Common Files\\QELU Shared Parts\\QeluParts.dll"
    on_disk = wine.drive_c / "Program Files" / "Common Files" / "QELU Shared Parts"
    version = HKLM + "Software\\Microsoft\\Windows\\CurrentVersion"
    registry = export_registry(wine, tmp_path / "installed.reg", version)
    assert registry[SHARED_DLLS][shared] == 2

    uninstall(wine, registry, first)
    counts = export_registry(wine, tmp_path / "first-gone.reg", SHARED_DLLS)
    assert counts[SHARED_DLLS][shared] == 1
    assert (on_disk / "QeluParts.dll").read_bytes() == b"shared parts\r\n"

    uninstall(wine, registry, second)
    counts = export_registry(wine, tmp_path / "second-gone.reg", SHARED_DLLS)
    assert shared not in counts.get(SHARED_DLLS, {}), counts
    assert not on_disk.exists()


def test_a_folder_made_for_the_installation_directory_goes_with_it(wine, tmp_path):
    name = "QELU Nested Folder"
    (tmp_path / "own.txt").write_bytes(b"own\r\n")
    product = {"product": {"name": name, "install_dir": f"%ProgramsDir%\\{MAKER} Nested\\Product"},
               "options": {"uninstall": True}, "files": [{"source": "own.txt"}]}
    install(wine, pack(product, tmp_path))
    registry = export_registry(wine, tmp_path / "installed.reg", UNINSTALL_KEY + name)
    uninstall(wine, registry, name)
    assert not (wine.drive_c / "Program Files" / f"{MAKER} Nested" / "Product").exists()
    assert not (wine.drive_c / "Program Files" / f"{MAKER} Nested").exists()


def install_and_uninstall(wine, folder, name, install_dir, subdir="", installations=1):
    """A product of one file installed into install_dir (again over itself for installations
    above 1) and removed again."""
    (folder / "own.txt").write_bytes(b"own\r\n")
    product = {"product": {"name": name, "install_dir": install_dir},
               "options": {"uninstall": True}, "files": [{"source": "own.txt"}]}
    if subdir:
        product["uninstall"] = {"subdir": subdir}
    setup = pack(product, folder)
    for _ in range(installations):
        install(wine, setup)
    registry = export_registry(wine, folder / "installed.reg", UNINSTALL_KEY + name)
    uninstall(wine, registry, name)


@pytest.mark.parametrize("installations", [1, 2])
def test_a_folder_that_was_there_before_stays_while_one_made_for_the_product_goes(
        wine, tmp_path, installations):
    """A second installation over the first makes no folder; the first one's go all the same."""
    kept = wine.drive_c / "QELU Games"
    shutil.rmtree(kept, ignore_errors=True)
    kept.mkdir()
    install_and_uninstall(wine, tmp_path, "QELU Kept Parent", "C:\\QELU Games\\Maker\\App",
                          "Uninstall", installations)
    assert kept.is_dir()
    assert list(kept.iterdir()) == []
    kept.rmdir()


def test_percent_signs_in_the_folder_names_leave_nothing_behind(wine, tmp_path):
    root = wine.drive_c / "50%off"
    shutil.rmtree(root, ignore_errors=True)
    install_and_uninstall(wine, tmp_path, "QELU Percent", "C:\\50%off\\App", "Un%do%")
    assert not root.exists(), list(root.rglob("*"))
    assert not (wine.drive_c / "50off").exists()
