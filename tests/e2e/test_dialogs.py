"""The installer's dialogs as a user meets them under Wine, shown one at a time by the dialog
harness (tests/dialog_harness): each text in its string table is "<language> <id>", so a button's
text tells which language the dialog speaks, and the exit code tells how the dialog was left."""
import contextlib
import subprocess

import pytest

from control_ids import DIALOG_CANCEL, DIALOG_LABEL, DIALOG_OK, DIALOG_TEXT
from wine import BUILD, Wine

HARNESS = BUILD / "dialog_harness.exe"


def controls(box):
    return {c["id"]: c["text"] for c in box["controls"]}


@contextlib.contextmanager
def session_in_locale(wine, locale, work):
    """A second watcher in the session's prefix and display whose processes run under the Unix
    locale locale, from which Wine takes the user's language."""
    session = Wine(wine.prefix, display=wine.env["DISPLAY"], work=work)
    session.env.update(LANG=locale, LC_ALL=locale)
    session.start()
    try:
        yield session
    finally:
        session.close()


@pytest.mark.parametrize("locale, names, preselected", [
    ("de_DE.UTF-8", ["German", "English", "French"], 0),
    ("fr_FR.UTF-8", ["German", "English", "French"], 2),
    # "Japanese (Japan)": no such entry, so the first English one.
    ("ja_JP.UTF-8", ["German", "English (UK)", "English", "French"], 1),
    ("ja_JP.UTF-8", ["German", "French"], 0),
])
def test_the_language_dialog_preselects_the_users_language(wine, tmp_path, locale, names,
                                                          preselected):
    with session_in_locale(wine, locale, tmp_path) as session:
        result = session.run(HARNESS, "language " + " ".join(f'"{n}"' for n in names),
                             answers=[DIALOG_OK], expect_box=True, timeout=120)
    [box] = result.boxes
    assert box["caption"] == "Choose Your Language"
    assert controls(box)[DIALOG_OK] == f"{names[preselected]} 48"
    assert controls(box)[DIALOG_CANCEL] == f"{names[preselected]} 49"
    assert result.exit_code == 10 + preselected


def test_cancelling_the_language_dialog_ends_the_run(wine):
    result = wine.run(HARNESS, "language German English", answers=[DIALOG_CANCEL],
                      expect_box=True)
    assert len(result.boxes) == 1
    assert result.exit_code == 1


def test_a_typed_password_opens_the_way(wine):
    def type_password(box):
        window = subprocess.run(["xdotool", "search", "--sync", "--name", box["caption"]],
                                env=wine.env, check=True, capture_output=True, text=True,
                                timeout=30).stdout.split()[0]
        subprocess.run(["xdotool", "windowfocus", "--sync", window, "type", "Open Sesame"],
                       env=wine.env, check=True, timeout=60)

    result = wine.run(HARNESS, '"password" "Open Sesame"', answers=[DIALOG_OK], expect_box=True,
                      while_shown={0: type_password}, timeout=120)
    [box] = result.boxes
    assert box["caption"] == "English 75"
    assert controls(box)[DIALOG_LABEL] == "English 76"
    assert controls(box)[DIALOG_OK] == "OK"
    assert result.exit_code == 20


def test_declining_the_second_license_ends_the_run(wine):
    result = wine.run(HARNESS, 'license "First <product> terms" " " "Second terms" "Third"',
                      answers=[DIALOG_OK, DIALOG_CANCEL], expect_box=True)
    assert [controls(b)[DIALOG_TEXT] for b in result.boxes] == ["First Widget terms",
                                                                 "Second terms"]
    assert {b["caption"] for b in result.boxes} == {"English 44"}
    assert result.exit_code == 1
