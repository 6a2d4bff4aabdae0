"""The stub started without an archive: the one box that says so, and the exit code."""
from texts import NO_ARCHIVE
from wine import STUB


def test_bare_stub_says_that_no_archive_is_present(wine):
    result = wine.run(STUB, expect_box=True)
    assert [(b["caption"], b["text"]) for b in result.boxes] == [("FATAL ERROR", NO_ARCHIVE)], result
    assert result.message_boxes() == [("FATAL ERROR", NO_ARCHIVE)], result
    assert result.exit_code == 1
