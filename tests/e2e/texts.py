"""Texts of the stub's boxes that more than one test module expects, and the ids of the archive's
localized strings by the names the stub gives them (read from its own header, so the two cannot
drift apart)."""
import re
from pathlib import Path
from types import SimpleNamespace

_STRING_IDS_HEADER = Path(__file__).resolve().parents[2] / "src" / "core" / "string_ids.h"

# STRING_ID.kUninstallQuestion == 53, and so on for every id the header names.
STRING_ID = SimpleNamespace(**{
    name: int(value) for name, value in
    re.findall(r"constexpr int (k\w+) = (\d+);", _STRING_IDS_HEADER.read_text())})

NO_ARCHIVE = (
    "This program performs installations and uninstallations.\r\n"
    "There is no installation archive present.\r\n"
    "No Uninstallation parameters were specified.\r\n\r\n"
    "You should not delete this program or execute it directly."
)
# The box of a damaged installer, with its corrupt-archive code.
CORRUPT = (
    "This installation program is corrupt.  This is usually caused by a faulty download, but it "
    "can also be caused by a virus on your computer.  The installation cannot proceed.\r\n\r\n"
    "Delete the corrupted installer (to prevent caching), then re-download it.  If the problem "
    "persists, check your system for viruses.\r\n\r\nError code: %d"
)
