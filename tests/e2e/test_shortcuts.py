"""Shortcuts made by a real installer: the link files in the user's folders, their lines in
Install.LOG and their removal lines in Uninstall.DAT."""
from installers import UNINSTALL_KEY, pack

PRODUCT = "QELU Shortcut Test"
INSTALL_DIR = "C:\\QELU Shortcut Test"


def c_path(wine, path):
    """The C: drive path of a file in the prefix."""
    return "C:\\" + str(path.relative_to(wine.drive_c)).replace("/", "\\")


def test_links_are_made_logged_and_listed_for_removal(wine, tmp_path):
    (tmp_path / "hello.txt").write_bytes(b"Hello from the shortcut test.\r\n")
    manifest = {
        "product": {"name": PRODUCT, "install_dir": INSTALL_DIR},
        "options": {"automatic": True, "uninstall": True, "log_each_file": True,
                    "always_write_log": True, "uninstaller_start_menu_shortcut": True},
        "uninstall": {"subdir": "Uninstall"},
        "shortcuts": {"list": [{"target": "%InstallDir%\\hello.txt", "name": "Hello",
                                "desktop": True, "start_menu": True}]},
        "files": [{"source": "hello.txt"}],
    }
    setup = pack(manifest, tmp_path)
    users = wine.drive_c / "users"
    before = set(users.rglob("*.LNK"))

    result = wine.run(setup, timeout=900)
    assert result.exit_code == 1
    made = sorted(set(users.rglob("*.LNK")) - before)
    try:
        names = [(p.parent.name, p.name) for p in made]
        assert sorted(names) == sorted([("Desktop", "Hello.LNK"), (PRODUCT, "Hello.LNK"),
                                        (PRODUCT, f"Uninstall {PRODUCT}.LNK")]), made
        desktop, start_menu, uninstaller = (
            next(c_path(wine, p) for p in made if p.parent.name == "Desktop"),
            next(c_path(wine, p) for p in made if p.name == "Hello.LNK" and p.parent.name == PRODUCT),
            next(c_path(wine, p) for p in made if p.name.startswith("Uninstall ")))
        uninstall_dir = wine.drive_c / "QELU Shortcut Test" / "Uninstall"
        log = (uninstall_dir / "Install.LOG").read_bytes().decode("cp1252")
        assert (f"Desktop Shortcut(Hello) -> {desktop}\r\n"
                f"Start Menu Shortcut(Hello) -> {start_menu}\r\n"
                f"Uninstaller Shortcut -> {uninstaller}\r\n") in log, log
        removals = (uninstall_dir / "Uninstall.DAT").read_bytes().decode("cp1252")
        for link in (desktop, start_menu, uninstaller):
            assert f"{link}\r\n" in removals, removals
    finally:
        for link in made:
            link.unlink()
        wine.run_command_line(f'reg delete "{UNINSTALL_KEY}{PRODUCT}" /f')
