"""Installers whose data part continues in volume files next to them: the volumes are read in
order without a question, a missing or wrong volume is asked for, Cancel there asks whether to
cancel the installation, and a volume that holds more than the data part lacks is refused."""
import pytest

from control_ids import CANCEL, DEFAULT, NO, YES
from installers import pack
from texts import CORRUPT

INSERT = "Please insert disk %d into drive Z: and click OK."
NOT_FOUND = "The disk could not be found or is not the right one.\r\n\r\n"
CANCEL_QUESTION = ("QELU Volume Test Setup",
          "Do you really want to cancel the installation of QELU Volume Test?")


@pytest.fixture
def volumes(tmp_path):
    """Builds an automatic installer of about 9 KB of data split into 4 KB volumes; data options
    may be added. Returns the installer and its volume files."""
    # Bytes that do not compress: every volume holds data.
    (tmp_path / "noise.bin").write_bytes(bytes((i * 7919 + (i >> 3) * 31) % 251 for i in range(9000)))

    def build(**data):
        product = {
            "product": {"name": "QELU Volume Test"},
            "options": {"automatic": True, "compress_data": False},
            "data": {"volume_size": 4096, "volume_base_name": "disk", "volume_id": 7000, **data},
            "files": [{"source": "noise.bin"}],
        }
        return pack(product, tmp_path), sorted(tmp_path.glob("disk*.QEL"))

    return build


@pytest.mark.parametrize("from_file", [False, True])
def test_volumes_next_to_the_installer_are_read_without_a_question(wine, volumes, from_file):
    setup, disks = volumes(read_from_file=from_file)
    assert [d.name for d in disks] == ["disk2.QEL", "disk3.QEL"]
    result = wine.run(setup, timeout=300)
    assert result.message_boxes() == [], result
    assert result.exit_code == 1


def test_a_missing_volume_is_asked_for_and_cancel_can_end_the_run(wine, volumes):
    setup, disks = volumes()
    disks[1].unlink()
    # The question for disk 3 (Cancel), then whether to cancel (Yes).
    result = wine.run(setup, answers=[DEFAULT, CANCEL, YES], timeout=300, expect_box=True)
    assert result.message_boxes() == [("Next Disk", INSERT % 3), CANCEL_QUESTION], result
    assert result.exit_code == 1


def test_no_to_the_cancel_question_looks_again_and_says_the_disk_was_not_found(wine, volumes):
    setup, disks = volumes()
    disks[0].unlink()
    result = wine.run(setup, answers=[DEFAULT, CANCEL, NO, CANCEL, YES], timeout=300,
                      expect_box=True)
    assert result.message_boxes() == [
        ("Next Disk", INSERT % 2), CANCEL_QUESTION,
        ("Next Disk", NOT_FOUND + INSERT % 2), CANCEL_QUESTION], result


def test_a_volume_with_another_identity_is_the_wrong_one(wine, volumes):
    setup, disks = volumes()
    disks[0].write_bytes(disks[1].read_bytes())
    result = wine.run(setup, answers=[DEFAULT, CANCEL, YES], timeout=300, expect_box=True)
    assert result.message_boxes() == [("Next Disk", NOT_FOUND + INSERT % 2),
                                      CANCEL_QUESTION], result


def test_a_volume_that_holds_more_than_remains_is_refused(wine, volumes):
    setup, disks = volumes()
    with open(disks[1], "ab") as f:
        f.write(b"more")
    result = wine.run(setup, timeout=300, expect_box=True)
    assert result.message_boxes() == [("FATAL ERROR", CORRUPT % 51)], result
