"""What a Wine prefix holds, taken whole so that two moments can be compared: the registry as
key -> values and the files of drive C: as path -> size and time.

The registry comes from the running wineserver through one regedit export: the hives HKLM (the
prefix's system.reg), HKU\\.Default (userdef.reg) and the user's HKU\\S-1-5-21-... (user.reg). The
.reg files on disk are no snapshot: the server writes them on a 30-second timer, so they can lag
behind a program that has just ended, and forcing a write means ending the server, whose services
then take a minute to start again under qemu.

Neither kind of snapshot changes around programs that do nothing (a box, a console command, the
export itself): no time stamps (an export has none), no lists of recent documents, no session or
font-cache keys in this prefix. What Wine does change by itself is listed below with its reason;
everything else that differs is the doing of the programs that ran.
"""
import re

from wine import windows_path

# Patterns (regular expressions, letter case ignored) of keys left out with all their subkeys.
VOLATILE_KEYS = {
    # Wine's console host stores its window settings here the first time a program is given a
    # console window of its own, such as the uninstaller's self-removal batch.
    r"HKEY_USERS\\[^\\]+\\Console": "console window settings",
}


def _unescape(text):
    return re.sub(r"\\(.)", lambda m: {"n": "\n", "r": "\r", "0": "\0"}.get(m[1], m[1]), text)


def _value(data):
    """A value's data as regedit writes it: text (REG_SZ), int (REG_DWORD), list of texts
    (REG_MULTI_SZ), text (REG_EXPAND_SZ) or (type, bytes) for anything else."""
    if data.startswith('"'):
        return _unescape(data[1:-1])
    if data.startswith("dword:"):
        return int(data[6:], 16)
    kind, _, raw = data.partition(":")
    raw = bytes(int(b, 16) for b in raw.split(",") if b.strip())
    if kind == "hex(7)":
        return raw.decode("utf-16-le").split("\0")[:-2]
    if kind == "hex(2)":
        return ("expand", raw.decode("utf-16-le").rstrip("\0"))
    return (kind, raw)


def parse_registry_export(text):
    """The keys of a regedit export as full path -> {value name ("" for the default): value}."""
    keys = {}
    values = None
    # A value's data may go on over lines that end with a backslash.
    text = re.sub(r"\\\r?\n  ", "", text)
    for line in text.splitlines():
        if line.startswith("[") and line.endswith("]"):
            values = keys.setdefault(line[1:-1], {})
            continue
        match = re.match(r'(?:@|"((?:[^"\\]|\\.)*)")=(.*)', line)
        if match and values is not None:
            values[_unescape(match[1] or "")] = _value(match[2])
    return keys


def reg_text(text):
    """text as a quoted string of a .reg file holds it."""
    return text.replace("\\", "\\\\").replace('"', '\\"')


def export_registry(wine, out, key=None):
    """The registry, or the key with its subkeys, as parse_registry_export gives it; {} when the
    key is missing. One process: regedit."""
    out.unlink(missing_ok=True)
    target = "" if key is None else f' "{key}"'
    wine.run_command_line(f'regedit /E "{windows_path(out)}"{target}', timeout=300)
    if not out.exists():
        return {}
    return parse_registry_export(out.read_bytes().decode("utf-16"))


def registry_snapshot(wine, out):
    """The whole registry but for the keys that Wine keeps rewriting by itself."""
    return {key: values for key, values in export_registry(wine, out).items()
            if not _volatile(key)}


def file_snapshot(wine):
    """Every directory (None) and file (size, modification time) below drive C: by its path in
    lower case."""
    state = {}
    for path in wine.drive_c.rglob("*"):
        name = str(path.relative_to(wine.drive_c)).replace("/", "\\").lower()
        if path.is_dir() and not path.is_symlink():
            state[name] = None
        else:
            info = path.lstat()
            state[name] = (info.st_size, info.st_mtime_ns)
    return state


class Snapshot:
    """The registry and the files of the prefix at one moment: one regedit run and a walk over
    drive C:."""

    def __init__(self, wine, folder, name):
        self.registry = registry_snapshot(wine, folder / f"{name}.reg")
        self.files = file_snapshot(wine)


NO_DIFFERENCE = {"added": [], "gone": [], "changed": []}


def _volatile(key):
    return any(re.match(pattern + r"(\\|$)", key, re.I) for pattern in VOLATILE_KEYS)


def differences(before, after):
    """What was added, what went and what changed, as three sorted lists of names."""
    added = sorted(set(after) - set(before))
    gone = sorted(set(before) - set(after))
    changed = sorted(k for k in set(before) & set(after) if before[k] != after[k])
    return {"added": added, "gone": gone, "changed": changed}
