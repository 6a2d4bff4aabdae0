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
