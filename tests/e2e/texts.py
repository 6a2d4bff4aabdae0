"""Texts of the stub's boxes that more than one test module expects."""

NO_ARCHIVE = (
    "This program performs installations and uninstallations.\r\n"
    "There is no installation archive present.\r\n"
    "No Uninstallation parameters were specified.\r\n\r\n"
    "You should not delete this program or execute it directly."
)
