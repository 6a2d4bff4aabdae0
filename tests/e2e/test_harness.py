"""The harness itself: the exit code comes back, every window of the program is accounted for, and
a run that misses its box says what is known instead of passing or trying again."""
import pytest

from wine import BUILD, STUB, MissingBox


def test_stub_runs_and_exits_with_1(wine):
    result = wine.run(STUB, "/a")
    assert result.exit_code == 1
    # A miss report that says "no window" must be true: the box's own window is seen here.
    assert {"class": "#32770", "shown": True} in result.windows, result


def test_a_missing_box_fails_with_what_is_known(wine):
    cmd = wine.drive_c / "windows" / "system32" / "cmd.exe"
    with pytest.raises(MissingBox, match=r"exit_code=3, boxes=\[\], windows of the process: none"):
        wine.run(cmd, "/c exit 3", expect_box=True)


def test_a_box_that_stands_for_an_instant_is_read_whole(wine):
    # Shown and destroyed at once: only a watcher told of the box while it stands can read it.
    result = wine.run(BUILD / "flash_box.exe", expect_box=True)
    assert result.message_boxes() == [("Flash", "Gone in an instant")], result
    assert result.exit_code == 7
