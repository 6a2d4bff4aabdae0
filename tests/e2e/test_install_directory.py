"""The installation directory of an automatic run: nobody is there to choose another one, so a
directory that the directory tests refuse ends the run before anything is installed or registered,
with the reason in a box only when the archive asks for errors in automatic mode."""
import pytest

from installers import UNINSTALL_KEY, pack
from machine_state import differences, export_registry, file_snapshot


def shared_dir(product):
    return f"program files\\common files\\{product.lower()}"


@pytest.fixture
def setup(tmp_path):
    """An automatic installer of one file that registers an uninstaller, with the options given."""
    (tmp_path / "hello.txt").write_bytes(b"Hello from the directory test.\r\n")

    def build(name, **options):
        product = {
            "product": {"name": name},
            "options": {"automatic": True, "uninstall": True, **options},
            "files": [{"source": "hello.txt"}],
        }
        return pack(product, tmp_path, name=f"{name}.exe")

    return build


# Directory given with /d:, options beyond automatic mode, the text of the box that says why
# ({product}: the product's name).
REFUSALS = {
    "invalid": ("C:\\QELU|Dir", {}, "The folder name is not valid:\r\nC:\\QELU|Dir"),
    "network": ("\\\\server\\share\\QELU Dir", {"refuse_network_directories": True},
                "{product} cannot be installed into a network folder."),
    "no drive": ("Q:\\QELU Dir", {}, "Drive Q: is not ready."),
    "root": ("C:\\", {}, "{product} cannot be installed into the root folder of a drive."),
    "root spelt otherwise": ("C:\\\\.", {},
                             "{product} cannot be installed into the root folder of a drive."),
    "program files": ("C:\\Program Files", {},
                      "{product} cannot be installed directly into C:\\Program Files.\r\n\r\n"
                      "Please choose a subfolder."),
    "program files spelt otherwise": (
        "C:\\Program Files\\.", {},
        "{product} cannot be installed directly into C:\\Program Files.\r\n\r\n"
        "Please choose a subfolder."),
    # A file stands where a folder of the path would have to be made.
    "not created": ("C:\\windows\\win.ini\\QELU Dir", {},
                    "Could not create\r\nC:\\windows\\win.ini\\QELU Dir\r\n\r\n"),
    # /proc takes no files, whoever asks.
    "not writable": ("Z:\\proc", {},
                     "The folder Z:\\proc cannot be written to. Please choose another folder."),
}


@pytest.mark.parametrize("name", REFUSALS)
def test_a_refused_directory_ends_an_automatic_run(wine, setup, tmp_path, name):
    """The run with errors shown in automatic mode and, for the refusals themselves, the run
    without: each ends before the progress dialog and leaves no file and no Uninstall key."""
    directory, options, text = REFUSALS[name]
    # A product of its own for each run, so that what one run left cannot fail another test.
    products = {f"QELU Directory {name}": True}
    if "otherwise" not in name:
        products[f"QELU Quiet Directory {name}"] = False
    before = file_snapshot(wine)
    for product, boxes in products.items():
        exe = setup(product, **options, errors_in_automatic_mode=boxes)
        result = wine.run(exe, f'/d:"{directory}"', timeout=300, expect_box=boxes)
        assert result.exit_code == 1
        # Not even the progress dialog: the run ended before the data part.
        assert len(result.boxes) == (1 if boxes else 0), result
        if boxes:
            [(caption, shown)] = result.message_boxes()
            assert caption == "Error", result
            if text.endswith("\r\n\r\n"):
                # Ends with the system's own words for the failure.
                assert shown.startswith(text) and shown[len(text):].strip(), result
            else:
                assert shown == text.format(product=product), result
    change = differences(before, file_snapshot(wine))
    # Reading the settings makes the shared directory before anything is asked, and every early
    # end leaves it, empty.
    assert set(change["added"]) <= {shared_dir(p) for p in products}, change
    assert change["gone"] == change["changed"] == [], change
    registered = export_registry(wine, tmp_path / "uninstall.reg", UNINSTALL_KEY.rstrip("\\"))
    names = {p.lower() for p in products}
    assert [k for k in registered if k.rsplit("\\", 1)[-1].lower() in names] == []
