"""The stub's command line, seen from outside: the usage box and the exit code."""
import pytest

from texts import NO_ARCHIVE
from wine import STUB

USAGE = (
    "\r\n\r\nUsage:\r\n"
    'qelu.exe [/a] [/b1:"commands"] [/b2:"commands"] [/b3:"commands"] [/d:"dir"] [/n:"name"] '
    '[/u:"name"] [/r:"program"]\r\n\r\n'
    "/a" + " " * 18 + "\tAutomatic mode.\r\n"
    '/d:"dir"' + " " * 8 + "\tOverride installation directory.\r\n"
    '/b1:"commands"\tAdd commands to the end of the Pre-Installation Batch.\r\n'
    '/b2:"commands"\tAdd commands to the end of the Post-Installation Batch.\r\n'
    '/b3:"commands"\tAdd commands to the end of the Installation-Exit Batch.\r\n'
    '/n:"name"\tOverride product name.\r\n'
    '/u:"name"\tUninstall product by name.\r\n'
    '/r:"program"\tRun the specified program after a successful installation.'
)


@pytest.mark.parametrize(
    "command_line, message",
    [
        ("/x", "Illegal command line atom:\nx"),
        ("foo", "Unexpected command line parameter:\nfoo"),
        ("/u", "Product name required"),
        ("/ax", "Illegal command line atom:\nax"),
        # Text from the command line is shown as typed, never read as a format.
        ("/a /%s%n%x", "Illegal command line atom:\n%s%n%x"),
        ('/d:"C:\\%s Dir" %n', "Unexpected command line parameter:\n%n"),
    ],
)
def test_usage_box(wine, command_line, message):
    result = wine.run(STUB, command_line, expect_box=True)
    assert [(b["caption"], b["text"]) for b in result.boxes] == [("FATAL ERROR", message + USAGE)]
    assert result.exit_code == 1


@pytest.mark.parametrize(
    "command_line, boxes",
    [
        # An installation run goes on to the archive, which the bare stub does not have.
        ('/a /d:"C:\\Some Dir"', [("FATAL ERROR", NO_ARCHIVE)]),
        # Only 19 atoms are looked at: the illegal 20th and everything after it are ignored.
        (" ".join(["/a"] * 19 + ["/x", "foo", "/y", "-z", "bar", "/w"]),
         [("FATAL ERROR", NO_ARCHIVE)]),
        # An uninstallation never looks for an archive, and in automatic mode its refusal of a
        # product that is not installed shows nothing (test_uninstaller.py shows the box).
        ('/u:"Some Product" /a', []),
    ],
)
def test_no_usage_box(wine, command_line, boxes):
    result = wine.run(STUB, command_line, expect_box=bool(boxes))
    assert [(b["caption"], b["text"]) for b in result.boxes] == boxes
    assert result.exit_code == 1
