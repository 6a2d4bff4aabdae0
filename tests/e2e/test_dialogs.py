"""The installer's dialogs as a user meets them under Wine, shown one at a time by the dialog
harness (tests/dialog_harness): each text in its string table is "<language> <id>", so a button's
text tells which language the dialog speaks, and the exit code tells how the dialog was left."""
import subprocess

import pytest

from wine import BUILD

HARNESS = BUILD / "dialog_harness.exe"
OK, CANCEL = 1001, 1003


def controls(box):
    return {c["id"]: c["text"] for c in box["controls"]}


def harness_under_locale(wine, lang, request):
    """Runs the harness with the Unix locale lang, from which Wine takes the user's language."""
    cmd = wine.drive_c / "windows" / "system32" / "cmd.exe"
    return f'/c set LANG={lang}&& set LC_ALL={lang}&& "{harness_path()}" {request}', cmd


def harness_path():
    from wine import windows_path
    return windows_path(HARNESS)


@pytest.mark.parametrize("lang, preselected", [
    ("de_DE.UTF-8", 0),
    ("fr_FR.UTF-8", 2),
    ("C.UTF-8", 1),
])
def test_the_language_dialog_preselects_the_users_language(wine, lang, preselected):
    names = ["German", "English", "French"]
    command_line, cmd = harness_under_locale(wine, lang, "language " + " ".join(names))
    result = wine.run(cmd, command_line, answers=[OK], expect_box=True, timeout=120)
    [box] = result.boxes
    assert box["caption"] == "Choose Your Language"
    assert controls(box)[OK] == f"{names[preselected]} 48"
    assert controls(box)[CANCEL] == f"{names[preselected]} 49"
    assert result.exit_code == 10 + preselected


def test_cancelling_the_language_dialog_ends_the_run(wine):
    result = wine.run(HARNESS, "language German English", answers=[CANCEL], expect_box=True)
    assert len(result.boxes) == 1
    assert result.exit_code == 1


def test_a_typed_password_opens_the_way(wine):
    def type_password(box):
        window = subprocess.run(["xdotool", "search", "--sync", "--name", box["caption"]],
                                env=wine.env, check=True, capture_output=True, text=True,
                                timeout=30).stdout.split()[0]
        subprocess.run(["xdotool", "windowfocus", "--sync", window, "type", "Open Sesame"],
                       env=wine.env, check=True, timeout=60)

    result = wine.run(HARNESS, '"password" "Open Sesame"', answers=[OK], expect_box=True,
                      while_shown={0: type_password}, timeout=120)
    [box] = result.boxes
    assert box["caption"] == "English 75"
    assert controls(box)[1009] == "English 76"
    assert controls(box)[OK] == "OK"
    assert result.exit_code == 20


def test_declining_the_second_license_ends_the_run(wine):
    result = wine.run(HARNESS, 'license "First <product> terms" " " "Second terms" "Third"',
                      answers=[OK, CANCEL], expect_box=True)
    assert [controls(b)[1005] for b in result.boxes] == ["First Widget terms", "Second terms"]
    assert {b["caption"] for b in result.boxes} == {"English 44"}
    assert result.exit_code == 1
