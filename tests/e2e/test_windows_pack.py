"""qelu-pack.exe, the authoring tool built for Windows, against the Linux build: one manifest gives
the same installer byte for byte, and a mistake in it the same message naming the same field.

Both tools run in a time zone with summer time, on files stamped in summer and in winter: a file's
time is packed as the local time of its own date on both systems, never with today's offset."""
import calendar
import json
import os
import subprocess

import pytest

from wine import BUILD, ROOT, windows_path

LINUX_PACK = ROOT / "build" / "release" / "qelu-pack"
WINDOWS_PACK = BUILD / "qelu-pack.exe"
EXAMPLE = ROOT / "examples" / "hello-notes" / "manifest.json"
ZONE = "Europe/Berlin"
SUMMER = calendar.timegm((2024, 7, 1, 12, 34, 57))
WINTER = calendar.timegm((2024, 1, 15, 8, 9, 11))


def run_linux(folder, *args):
    """Exit code and standard error of the Linux qelu-pack; paths as they are."""
    return run([str(LINUX_PACK), *map(str, args)], folder / "linux", dict(os.environ, TZ=ZONE))


def run_windows(wine, folder, *args):
    """Exit code and standard error of qelu-pack.exe, started by Wine as a console program with
    the paths given as Windows sees them. It finds qelu.exe beside itself, as the Linux build
    finds this build's stub."""
    args = [windows_path(a) if hasattr(a, "resolve") else a for a in args]
    return run(["wine", str(WINDOWS_PACK), *args], folder / "windows", dict(wine.env, TZ=ZONE))


def run(command, log, env):
    # Files, not pipes: Wine's processes may hold a pipe open after the program has ended.
    with open(f"{log}.out", "wb") as out, open(f"{log}.err", "wb") as err:
        code = subprocess.run(command, stdout=out, stderr=err, env=env, timeout=600).returncode
    # Wine may add lines of its own; the tool's own lines name it.
    said = [line for line in open(f"{log}.err", encoding="utf-8").read().splitlines()
            if line.startswith("qelu-pack")]
    return code, said


def build_both(wine, manifest, folder):
    linux, windows = folder / "linux.exe", folder / "windows.exe"
    for (code, said), made in ((run_linux(folder, "build", manifest, "-o", linux, "--quiet"), linux),
                               (run_windows(wine, folder, "build", manifest, "-o", windows,
                                            "--quiet"), windows)):
        assert code == 0, (made, said)
    return linux.read_bytes(), windows.read_bytes()


def payload_tree(folder):
    """Files for folders and patterns: subfolders, a name outside ASCII, a file to exclude, and
    time stamps on both sides of the summer time change."""
    files = {
        "app.exe": SUMMER,
        "readme.txt": WINTER,
        "bin/a.dll": SUMMER,
        "bin/Grüße.dll": WINTER,
        "bin/skip.pdb": SUMMER,
        "bin/deep/b.dll": WINTER,
        "docs/Grüße €.txt": SUMMER,
    }
    for name, stamp in files.items():
        path = folder / "payload" / name
        path.parent.mkdir(parents=True, exist_ok=True)
        # Line ends that a text mode would change, and a byte that would end a text file there.
        path.write_bytes(f"{name}\n\r\n\x1a tail\n".encode())
        os.utime(path, (stamp, stamp))


def product_folder(tmp_path, files):
    """A folder whose name no single code page holds (given on the command line), with the
    payload tree and a manifest of files; returns the folder and the manifest."""
    folder = tmp_path / "Проект €"
    folder.mkdir()
    payload_tree(folder)
    manifest = folder / "manifest.json"
    manifest.write_text(json.dumps({"product": {"name": "Tree"}, "files": files},
                                   ensure_ascii=False), encoding="utf-8")
    return folder, manifest


def test_the_example_gives_the_same_installer_on_both_systems(wine, tmp_path):
    linux, windows = build_both(wine, EXAMPLE, tmp_path)
    assert linux == windows


def test_folders_and_patterns_give_the_same_installer_on_both_systems(wine, tmp_path):
    folder, manifest = product_folder(tmp_path, [
        {"source": "payload", "recursive": True, "name": "all", "exclude": ["*.pdb"]},
        {"source": "payload/**/*.dll", "name": "dlls"},
        # As an author on Windows writes it.
        {"source": "payload\\bin\\*.dll", "name": "bin"},
        # A name outside ASCII and outside Latin-1 in the manifest, and as the default name.
        {"source": "payload\\docs\\Grüße €.txt"},
        {"source": "payload/readme.txt", "time": "2020-02-03 04:05:06"},
    ])
    linux, windows = build_both(wine, manifest, folder)
    assert linux == windows


def test_an_installer_reads_back_alike_on_both_systems(wine, tmp_path):
    folder, manifest = product_folder(tmp_path, [{"source": "payload", "recursive": True}])
    setup = folder / "setup.exe"
    assert run_linux(folder, "build", manifest, "-o", setup, "--quiet") == (0, [])
    assert run_linux(folder, "inspect", setup) == (0, [])
    assert run_windows(wine, folder, "inspect", setup) == (0, [])
    # Standard output is a text stream on Windows: the same lines, with CR LF ends.
    linux_lines = (folder / "linux.out").read_bytes().split(b"\n")
    assert (folder / "windows.out").read_bytes().split(b"\r\n") == linux_lines
    assert run_linux(folder, "extract", setup, folder / "linux") == (0, [])
    assert run_windows(wine, folder, "extract", setup, folder / "windows") == (0, [])
    extracted = {}
    for system in ("linux", "windows"):
        root = folder / system
        extracted[system] = {str(p.relative_to(root)): p.read_bytes()
                             for p in sorted(root.rglob("*")) if p.is_file()}
    assert "bin/Grüße.dll" in extracted["linux"]
    assert extracted["windows"] == extracted["linux"]


def test_an_absolute_pattern_gives_the_same_installer_on_both_systems(wine, tmp_path):
    payload_tree(tmp_path)
    manifests = {}
    for system, bin_folder in (("linux", str(tmp_path / "payload" / "bin")),
                               ("windows", windows_path(tmp_path / "payload" / "bin"))):
        manifests[system] = tmp_path / f"{system}.json"
        manifests[system].write_text(json.dumps({
            "product": {"name": "Absolute"},
            "files": [{"source": bin_folder + "/**/*.dll", "name": "bin"}],
        }))
    linux, windows = tmp_path / "linux.exe", tmp_path / "windows.exe"
    assert run_linux(tmp_path, "build", manifests["linux"], "-o", linux, "--quiet") == (0, [])
    assert run_windows(wine, tmp_path, "build", manifests["windows"], "-o", windows,
                       "--quiet") == (0, [])
    assert linux.read_bytes() == windows.read_bytes()


@pytest.mark.parametrize("files, message", [
    ([{"source": "payload/**/*.none"}], "$.files[0].source: matches no file"),
    ([{"source": "payload/app.exe"}, {"source": "payload/readme.txt", "kind": "x"}],
     "$.files[1].kind: unknown field"),
    ([{"source": "payload", "install_as": "x.exe"}],
     "$.files[0].install_as: names one file, not a folder or a pattern"),
])
def test_a_mistake_is_named_alike_on_both_systems(wine, tmp_path, files, message):
    payload_tree(tmp_path)
    manifest = tmp_path / "wrong.json"
    manifest.write_text(json.dumps({"product": {"name": "Wrong"}, "files": files}))
    linux = run_linux(tmp_path, "build", manifest, "-o", tmp_path / "linux.exe")
    windows = run_windows(wine, tmp_path, "build", manifest, "-o", tmp_path / "windows.exe")
    assert linux == windows == (1, [f"qelu-pack: {message}"])
    assert not (tmp_path / "windows.exe").exists()


def test_a_file_that_cannot_be_read_is_named_by_its_field_on_both_systems(wine, tmp_path):
    folder, manifest = product_folder(tmp_path, [{"source": "payload/none €.dll"}])
    for system, (code, said) in (
            ("linux", run_linux(folder, "build", manifest, "-o", folder / "linux.exe")),
            ("windows", run_windows(wine, folder, "build", manifest, "-o",
                                    folder / "windows.exe"))):
        assert code == 1, (system, said)
        # The path itself is each system's own.
        sep = "/" if system == "linux" else "\\"
        assert said == [f"qelu-pack: $.files[0].source: cannot read "
                        f"{folder if system == 'linux' else windows_path(folder)}"
                        f"{sep}payload{sep}none €.dll"], system
