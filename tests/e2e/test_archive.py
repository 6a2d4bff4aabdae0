"""Installers made by qelu-pack under Wine: a valid one runs to its end, damaged ones are refused
with their corrupt-archive code, and a newer format is refused."""
import shutil

import pytest

import installers
from texts import CORRUPT

TOO_NEW = (
    "The installer version (16.0) does not match the version of QELU (16.0).  "
    "Close all applications and reinstall QELU."
)

# Every corrupt-archive code of the archive's location, header, settings, data and file records
# that an installer Windows still loads can reach (qelu-pack-damaging --test-damage makes each
# one). Not here: 44 needs fewer than 4 or more than 99 sections, but the stub's own ten plus the
# archive's lie between, and 89 more section headers do not fit the stub's headers unless every
# section's data moves (qelu-pack refuses a stub outside the range); 71 and 72 are sizes that the
# header's test of the file sizes (28) refuses before any record is read. 35 and 42 cannot come
# from a short file (the loader refuses raw data that starts past the file's end, and the bytes
# after the section are counted from the file itself); they come from an uninstaller image of
# 1 GiB or more, below.
DAMAGE_CODES = [9, 10, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32,
                36, 37, 38, 39, 40, 43, 45, 46, 47, 48, 49, 55, 60, 70, 73, 100]


@pytest.fixture
def pack(tmp_path):
    """Builds an installer of a small automatic product; extra manifest fields and qelu-pack
    options may be given."""
    (tmp_path / "hello.txt").write_bytes(b"Hello from a packed file.\r\n" * 40)

    def build(name="setup.exe", manifest=None, options=()):
        product = {
            "product": {"name": "QELU Archive Test"},
            "options": {"automatic": True},
            "files": [{"source": "hello.txt", "time": "2024-05-06 07:08:09"}],
        }
        product.update(manifest or {})
        return installers.pack(product, tmp_path, *options, name=name)

    return build


def test_a_valid_installer_runs_to_its_end_without_a_box(wine, pack):
    result = wine.run(pack(), timeout=300)
    assert result.message_boxes() == [], result
    assert result.exit_code == 1


def test_a_newer_format_is_refused(wine, pack):
    result = wine.run(pack(manifest={"header": {"format_version": 1601}}), expect_box=True)
    assert result.message_boxes() == [("FATAL ERROR", TOO_NEW)], result
    assert result.exit_code == 1


@pytest.mark.parametrize("code", DAMAGE_CODES)
def test_a_damaged_installer_is_refused_with_its_code(wine, pack, code):
    result = wine.run(pack(options=("--test-damage", str(code))), timeout=300, expect_box=True)
    assert result.message_boxes() == [("FATAL ERROR", CORRUPT % code)], result
    assert result.exit_code == 1


# The archive's own corrupt-installer text, with a product name and a translation that hold
# percent signs of their own; only the code's "%d" is filled.
TRANSLATED = {"languages": [{"name": "English", "texts": {
    "13": "<product> ist defekt (Fehler %d), 100% sicher %s%n"}}]}


@pytest.mark.parametrize("code, text", [
    # Found after the string table: told in the archive's own words at once.
    (32, "Sure 50% %s%n ist defekt (Fehler 32), 100% sicher %s%n"),
    # Found in the table itself: only the built-in English text is there to tell it.
    (30, CORRUPT % 30),
])
def test_a_damaged_installer_speaks_the_language_of_its_string_table(wine, pack, code, text):
    setup = pack(manifest={"product": {"name": "Sure 50% %s%n"}, "strings": TRANSLATED},
                 options=("--test-damage", str(code)))
    result = wine.run(setup, timeout=300, expect_box=True)
    assert result.message_boxes() == [("FATAL ERROR", text)], result
    assert result.exit_code == 1


GIB = 1 << 30


def archive_section(data):
    """Offset of the archive's section header, its PointerToRawData and its SizeOfRawData."""
    pe = int.from_bytes(data[60:62], "little")
    count = int.from_bytes(data[pe + 6:pe + 8], "little")
    header = pe + 24 + int.from_bytes(data[pe + 20:pe + 22], "little")
    for _ in range(count):
        if data[header:header + 6] == b".qelu\0":
            return (header, int.from_bytes(data[header + 20:header + 24], "little"),
                    int.from_bytes(data[header + 16:header + 20], "little"))
        header += 40
    raise AssertionError("no archive section")


def move_section_past_a_hole(path):
    """The archive's raw data moved 1 GiB further into the file (a sparse hole before it)."""
    data = path.read_bytes()
    header, raw, size = archive_section(data)
    with open(path, "r+b") as f:
        f.truncate(raw)
        f.seek(raw + GIB)
        f.write(data[raw:raw + size])
        f.write(data[raw + size:])
        f.seek(header + 20)
        f.write((raw + GIB).to_bytes(4, "little"))


def append_a_hole(path):
    """1 GiB of trailing bytes after the archive section, kept sparse."""
    with open(path, "r+b") as f:
        f.truncate(path.stat().st_size + GIB)


@pytest.mark.parametrize("code, damage", [(35, move_section_past_a_hole), (42, append_a_hole)])
def test_an_uninstaller_image_of_1_gib_is_refused(wine, pack, code, damage):
    setup = pack()
    damage(setup)
    result = wine.run(setup, timeout=300, expect_box=True)
    assert result.message_boxes() == [("FATAL ERROR", CORRUPT % code)], result
    assert result.exit_code == 1


@pytest.mark.parametrize("product, folder", [
    ({"publisher": "QELU Shared Test"}, "QELU Shared Test"),
    ({"shared_dir": "QELU Shared Parent\\Child"}, "QELU Shared Parent/Child"),
])
def test_the_shared_folder_is_made_under_common_files_while_the_settings_are_read(
        wine, pack, product, folder):
    common = wine.drive_c / "Program Files" / "Common Files"
    shared = common / folder
    # A run of the same session in this prefix may have made it already.
    shutil.rmtree(common / folder.split("/")[0], ignore_errors=True)
    # A file of its own keeps the folder: the installation's end removes it again when empty.
    setup = pack(manifest={"product": {"name": "QELU Shared Test Product", **product},
                           "options": {"automatic": True, "uninstall": True},
                           "files": [{"source": "hello.txt", "destination": "shared_dir"}]})
    result = wine.run(setup, timeout=300)
    assert result.message_boxes() == [], result
    assert (shared / "hello.txt").is_file()
