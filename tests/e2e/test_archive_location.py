"""The stub started without an archive: the one box that says so, and the exit code."""
from wine import STUB

NO_ARCHIVE = (
    "This program performs installations and uninstallations.\r\n"
    "There is no installation archive present.\r\n"
    "No Uninstallation parameters were specified.\r\n\r\n"
    "You should not delete this program or execute it directly."
)


def test_bare_stub_says_that_no_archive_is_present(wine):
    result = wine.run(STUB, expect_box=True)
    assert [(b["caption"], b["text"]) for b in result.boxes] == [("FATAL ERROR", NO_ARCHIVE)]
    assert result.exit_code == 1
