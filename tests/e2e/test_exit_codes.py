"""The exit code with "/e", which deployment tools read: 0 done, 3010 done with a restart needed,
1602 cancelled by the user, 1603 failed; every run without it ends with 1 (the other modules)."""
import pytest

from control_ids import NO
from installers import SELF_REMOVAL_BATCH, UNINSTALL_KEY, pack, wait_until_gone
from machine_state import registry_snapshot
from texts import CORRUPT

PRODUCT = "QELU Exit Codes"


@pytest.fixture
def product(tmp_path):
    """Builds an installer of one small file with the options given (and qelu-pack's options)."""
    (tmp_path / "hello.txt").write_bytes(b"Hello from the exit codes.\r\n" * 20)

    def build(options, *pack_options, name="setup.exe"):
        manifest = {
            "product": {"name": PRODUCT, "publisher": "QELU Testers"},
            "options": options,
            "uninstall": {"subdir": "Uninstall"},
            "files": [{"source": "hello.txt"}],
        }
        return pack(manifest, tmp_path, *pack_options, name=name)

    return build


@pytest.mark.parametrize("command_line, options, pack_options, answers, code, boxes", [
    ('/e /a /d:"C:\\QELU Codes Done"', {"uninstall": True}, (), (), 0, []),
    # No to the start question.
    ("/e", {}, (), (NO,), 1602, [f"{PRODUCT} Setup"]),
    # A refused directory ends an automatic run before anything is installed.
    ("/e /a /d:C:\\", {}, (), (), 1603, []),
    ("/e", {"automatic": True}, ("--test-damage", "32"), (), 1603, ["FATAL ERROR"]),
], ids=["done", "cancelled", "refused", "corrupt"])
def test_the_installer_tells_the_outcome(wine, product, command_line, options, pack_options,
                                         answers, code, boxes):
    result = wine.run(product(options, *pack_options), command_line, answers=answers,
                      timeout=300)
    assert [box[0] for box in result.message_boxes()] == boxes, result
    if pack_options:
        assert result.message_boxes()[0][1] == CORRUPT % 32, result
    assert result.exit_code == code, result


def test_the_uninstaller_tells_the_outcome(wine, tmp_path, product):
    setup = product({"uninstall": True, "automatic": True})
    assert wine.run(setup, '/d:"C:\\QELU Codes Removed"', timeout=300).exit_code == 1
    command_line = registry_snapshot(wine, tmp_path / "registry.reg")[
        UNINSTALL_KEY + PRODUCT]["UninstallString"]

    declined = wine.run_command_line(command_line + " /e", answers=[NO], timeout=300)
    assert [box[0] for box in declined.message_boxes()] == [f"{PRODUCT} Uninstall"], declined
    assert declined.exit_code == 1602, declined

    removed = wine.run_command_line(command_line + " /e /a", timeout=300)
    assert removed.message_boxes() == [], removed
    assert removed.exit_code == 0, removed
    assert wait_until_gone(wine.drive_c / SELF_REMOVAL_BATCH)
