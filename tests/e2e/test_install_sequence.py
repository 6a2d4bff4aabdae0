"""The install sequence seen from outside: what an automatic run asks (nothing), the start question,
the restart at the end and the program given with /r:, and the directories left behind."""
import time

import pytest

import installers
from control_ids import NO, YES
from wine import windows_path

PRODUCT = "QELU Sequence Test"


@pytest.fixture
def pack(tmp_path):
    """Builds an installer of a small product; options and manifest fields may be given."""
    (tmp_path / "hello.txt").write_bytes(b"Hello from the sequence test.\r\n" * 20)

    def build(options=None, **manifest):
        product = {
            "product": {"name": PRODUCT},
            "options": options or {},
            "files": [{"source": "hello.txt"}],
            **manifest,
        }
        return installers.pack(product, tmp_path)

    return build


def is_progress_dialog(box):
    return any(c["class"] == "msctls_progress32" for c in box["controls"])


def progress_dialogs(result):
    return [b for b in result.boxes if is_progress_dialog(b)]


DONE = ("Installation Complete", f"{PRODUCT} has been installed successfully.")


def wait_for(path, timeout=120):
    """A program the installer started without waiting for it leaves path behind; None when it
    does not come within timeout."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if path.exists():
            return path
        time.sleep(0.2)
    return None


def test_automatic_mode_asks_nothing(wine, pack):
    result = wine.run(pack({"automatic": True}), timeout=300)
    assert result.message_boxes() == [], result
    assert [is_progress_dialog(b) for b in result.boxes] == [True], result
    assert result.exit_code == 1


START = (f"{PRODUCT} Setup",
         f"This will install {PRODUCT} on your computer.\r\n\r\nDo you want to continue?")


@pytest.mark.parametrize("answer, boxes, progress", [(NO, [START], 0), (YES, [START, DONE], 1)])
def test_the_start_question(wine, pack, answer, boxes, progress):
    result = wine.run(pack(), answers=[answer], timeout=300, expect_box=True)
    assert result.message_boxes() == boxes, result
    assert len(progress_dialogs(result)) == progress, result
    assert result.exit_code == 1


def test_no_start_question_when_the_archive_leaves_it_out(wine, pack):
    result = wine.run(pack({"no_start_question": True}), timeout=300, expect_box=True)
    assert result.message_boxes() == [DONE], result


STEP_DELAY = 3.0  # seconds
# The steps that wait out the delay after the pre-installation batch: the data part's three (read,
# tested, expanded) and, after the files, those of the shortcuts, the registry and the uninstall
# data; two of the last three begin after the files are written. Each waits from the moment its
# own step began, after the wait before it.
PACED_STEPS, PACED_AFTER_THE_FILES = 6, 2
# The tick count that the waits read counts whole milliseconds.
TICK = 0.001


def test_each_progress_step_stays_up_for_the_step_delay(wine, pack, tmp_path):
    before = tmp_path / "before the progress.txt"
    target = wine.drive_c / "QELU Step Delay"
    setup = pack({"no_start_question": True, "no_completion_message": True,
                  "always_write_log": True, "hide_pre_install_batch": True},
                 progress={"step_delay": int(STEP_DELAY * 1000)},
                 batches={"pre_install": f'echo before> "{windows_path(before)}"'},
                 # Without a time the file keeps the moment it was written.
                 files=[{"source": "hello.txt", "time": "none"}])
    result = wine.run(setup, '/d:"C:\\QELU Step Delay"', timeout=300)
    assert result.message_boxes() == [], result
    # Lower bounds only, between moments the installer itself leaves on disk: a busy machine makes
    # every step longer. The log is written once the progress dialog has closed.
    start = before.stat().st_mtime
    seconds = {path.name: path.stat().st_mtime - start
               for path in (target / "hello.txt", target / "Install.LOG")}
    assert seconds["Install.LOG"] >= PACED_STEPS * (STEP_DELAY - TICK), seconds
    assert seconds["Install.LOG"] - seconds["hello.txt"] >= \
        PACED_AFTER_THE_FILES * (STEP_DELAY - TICK), seconds


RESTART = (f"{PRODUCT} Setup", f"Windows must be restarted to complete the installation of "
           f"{PRODUCT}.\r\n\r\nDo you want to restart now?")


@pytest.mark.parametrize("options, boxes, started", [
    ({"automatic": True}, [], True),
    # A restart wanted: the program is not started.
    ({"automatic": True, "restart_required": True}, [], False),
    ({"automatic": True, "restart_required": True, "ask_restart_in_automatic_mode": True},
     [RESTART], False),
])
def test_the_restart_or_the_program_at_the_end(wine, pack, tmp_path, options, boxes, started):
    marker = tmp_path / "started.txt"
    command = f'/r:"cmd /c echo started> `{windows_path(marker)}`"'
    result = wine.run(pack(options), command, timeout=300)
    assert result.message_boxes() == boxes, result
    if started:
        assert wait_for(marker), result
    else:
        # The watcher reports the end of the installer only; a started cmd would have had its
        # time while the prefix's processes were waited for below.
        wine.run_command_line("cmd /c exit")
        assert not marker.exists(), result


def test_an_installation_that_created_nothing_leaves_no_empty_directory(wine, pack):
    target = wine.drive_c / "QELU Empty Target"
    result = wine.run(pack({"automatic": True}, files=[], uninstall={"subdir": "Uninstall"}),
                      '/d:"C:\\QELU Empty Target"', timeout=300)
    assert result.exit_code == 1
    assert not target.exists(), result


def test_a_missing_master_product_is_refused(wine, pack):
    result = wine.run(pack({"automatic": False}, product={"name": PRODUCT,
                                                         "master_product": "QELU Missing Master"}),
                      timeout=300, expect_box=True)
    assert result.message_boxes() == [
        ("Error", f"{PRODUCT} requires QELU Missing Master, which is not installed on this "
                  f"computer.")], result


@pytest.fixture
def previous_installation(wine):
    """The Uninstall key of an earlier installation of PRODUCT, in C:\\windows, version 1.0."""
    key = f'"{installers.UNINSTALL_KEY}{PRODUCT}"'
    for value, data in [("InstallLocation", "C:\\windows"), ("DisplayVersion", "1.0")]:
        wine.run_command_line(f"reg add {key} /v {value} /d \"{data}\" /f")
    yield
    wine.run_command_line(f"reg delete {key} /f")


def test_over_a_previous_installation(wine, pack, previous_installation):
    options = {"uninstall": True, "no_start_question": True, "compare_installed_version": True}
    result = wine.run(pack(options, product={"name": PRODUCT, "version": "1.4"}), answers=[NO],
                      timeout=300, expect_box=True)
    assert result.message_boxes() == [
        (f"{PRODUCT} is already installed",
         f"An older version of {PRODUCT} is installed in:\r\nC:\\windows\r\n\r\n"
         f"Do you want to install {PRODUCT} over it?")], result


def test_refused_over_a_previous_installation_even_in_automatic_mode(wine, pack,
                                                                     previous_installation):
    options = {"uninstall": True, "automatic": True, "refuse_if_installed": True}
    result = wine.run(pack(options), timeout=300, expect_box=True)
    assert result.message_boxes() == [
        ("Error", f"{PRODUCT} is already installed on this computer and cannot be installed "
                  f"again.")], result


def test_an_excluded_windows_version_is_refused(wine, pack):
    # The test prefix is Windows 7: an NT 6 system.
    result = wine.run(pack(product={"name": PRODUCT, "excluded_systems": ["nt6"]}), timeout=300,
                      expect_box=True)
    [(caption, text)] = result.message_boxes()
    assert caption == "Error", result
    assert text.startswith(f"{PRODUCT} cannot be installed on Windows Vista"), result
    assert text.endswith("."), result
