"""The background window under Wine, seen in screenshots: the gradient, a flat colour, the picture
in each stretch mode, the bands painted where msimg32 offers no GradientFill, and the title at
each position with its shadow.

The installer's window stands behind the corrupt-installer box of an installer whose data part is
damaged (its settings are read whole by then); the title, which the installer draws only after the
language choice, is shown by background_show.exe with the same window code. Every screenshot is
kept in build/e2e/screenshots."""
import json
import struct
import subprocess

import pytest

from screen import keep, rgb
from wine import BUILD, ROOT, STUB, windows_path

# The test build of qelu-pack, which makes installers damaged on purpose.
PACK = ROOT / "build" / "host" / "qelu-pack-damaging"
SHOW = BUILD / "background_show.exe"
WIDTH, HEIGHT = 1024, 768
DATA_CHECKSUM = 55  # a code raised after every setting is read

RED, GREEN, BLUE, YELLOW = (255, 0, 0), (0, 255, 0), (0, 0, 255), (255, 255, 0)


def quadrant_bitmap(path, width=100, height=100):
    """A 24-bit .bmp: red top left, blue top right, green bottom left, yellow bottom right."""
    row_bytes = (width * 3 + 3) // 4 * 4
    rows = []
    for y in reversed(range(height)):  # bottom-up
        row = bytearray()
        for x in range(width):
            r, g, b = (RED if x < width // 2 else BLUE) if y < height // 2 else (
                GREEN if x < width // 2 else YELLOW)
            row += bytes((b, g, r))
        rows.append(bytes(row.ljust(row_bytes, b"\0")))
    pixels = b"".join(rows)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 0, 0, 0, 0)
    header = struct.pack("<HIHHI", 19778, 14 + len(info) + len(pixels), 0, 0, 54)
    path.write_bytes(header + info + pixels)
    return path


@pytest.fixture
def installer(tmp_path):
    """An installer with the given background whose data part is damaged: it shows the corrupt
    box over its background window."""
    (tmp_path / "hello.txt").write_bytes(b"Hello.\r\n")
    quadrant_bitmap(tmp_path / "picture.bmp")

    def build(background, name="setup.exe", options=None):
        manifest = {
            "product": {"name": "QELU Background Test"},
            # Sized to the work area unless the test asks for a covering window.
            "options": {"automatic": True, **(options or {})},
            "background": background,
            "files": [{"source": "hello.txt"}],
        }
        (tmp_path / "product.json").write_text(json.dumps(manifest))
        out = tmp_path / name
        subprocess.run([str(PACK), "build", str(tmp_path / "product.json"), "-o", str(out),
                        "--stub", str(STUB), "--test-damage", str(DATA_CHECKSUM)], check=True)
        return out

    return build


def screenshot_behind_box(wine, exe, name, command_line=None):
    """The screenshot taken at the run's one message box; an installer's progress dialog, open
    while the data part is read, may stand before it."""
    result = wine.run(exe, command_line, timeout=300, screenshots=(0, 1), expect_box=True)
    assert len(result.message_boxes()) == 1, result
    box = next(b for b in result.boxes if any(c["id"] == 0xFFFF for c in b["controls"]))
    assert box["owned"], result
    return result, keep(result.screenshots[box["box"]], name)


def corrupt_box_over(wine, exe, name):
    result, screen = screenshot_behind_box(wine, exe, name)
    assert result.message_boxes()[0][0] == "FATAL ERROR", result
    assert f"Error code: {DATA_CHECKSUM}" in result.message_boxes()[0][1], result
    return screen


# Columns clear of the box in the middle of the screen.
EDGE_COLUMNS = (5, 120, 900, 1018)


def test_the_gradient_runs_from_the_top_colour_to_the_bottom_colour(wine, installer):
    top, bottom = rgb("#2040C0"), rgb("#C08020")
    screen = corrupt_box_over(wine, installer({"top_color": "#2040C0", "bottom_color": "#C08020",
                                               "title_position": "none"}), "gradient")
    for x in EDGE_COLUMNS:
        column = [screen.at(x, y) for y in range(HEIGHT)]
        assert all(abs(a - b) <= 2 for a, b in zip(column[0], top)), (x, column[0])
        assert all(abs(a - b) <= 2 for a, b in zip(column[-1], bottom)), (x, column[-1])
        middle = column[HEIGHT // 2]
        assert all(abs(m - (a + b) / 2) <= 3 for m, a, b in zip(middle, top, bottom)), middle
        for earlier, later in zip(column, column[1:]):
            assert later[0] >= earlier[0] and later[1] >= earlier[1] and later[2] <= earlier[2]


def test_a_covering_window_fills_the_screen(wine, installer):
    # Maximized: without a window manager Wine restores the window to its normal size soon after,
    # which must be the screen too, not nothing.
    background = {"top_color": "#2040C0", "bottom_color": "#2040C0", "title_position": "none"}
    screen = corrupt_box_over(wine, installer(background, options={"cover_screen": True}),
                              "covering")
    assert {screen.at(x, y) for x in (0, 5, 512, 1018, 1023) for y in (0, 100, 700, 767)} == {
        rgb("#2040C0")}


def test_equal_colours_fill_the_window_flat(wine, installer):
    screen = corrupt_box_over(wine, installer({"top_color": "#336699", "bottom_color": "#336699",
                                               "title_position": "none"}), "flat")
    for x in EDGE_COLUMNS:
        assert {screen.at(x, y) for y in range(HEIGHT)} == {rgb("#336699")}
    assert {screen.at(x, y) for x in range(WIDTH) for y in (0, 200, 767)} == {rgb("#336699")}


def band_colours(top, bottom, last_row):
    """The bands' colours as the fallback steps them: 1 to 3 rows a band, every component moved
    by whole steps that add up to the difference, one step already in the first band."""
    height = last_row + 1
    rows = min(max(height // 224, 1), 3)
    count = height // rows
    colours, colour = [], list(top)
    steppers = []
    for t, b in zip(top, bottom):
        delta = t - b
        quotient = abs(delta) // count * (1 if delta >= 0 else -1)
        steppers.append([quotient, abs(delta) % count, -1 if delta < 0 else 1, 0])
    for _ in range(0, last_row, rows):
        for c, s in enumerate(steppers):
            s[3] += s[1]
            step = s[0]
            if s[3] >= count:
                s[3] -= count
                step += s[2]
            colour[c] -= step
        colours.append(tuple(min(max(v, 0), 255) for v in colour))
    return rows, colours


def test_without_gradient_fill_the_window_is_painted_in_bands(wine, installer):
    # Wine reads a program's own DLL overrides from this key when it starts: for bands.exe,
    # msimg32.dll cannot be loaded.
    key = r"HKCU\Software\Wine\AppDefaults\bands.exe\DllOverrides"
    added = wine.run_command_line(f'reg add "{key}" /v msimg32 /d "" /f', timeout=120)
    assert added.exit_code == 0, added
    top, bottom = rgb("#FF0000"), rgb("#0000A0")
    screen = corrupt_box_over(wine, installer({"top_color": "#FF0000", "bottom_color": "#0000A0",
                                               "title_position": "none"}, name="bands.exe"),
                              "bands")
    rows, colours = band_colours(top, bottom, HEIGHT)
    assert rows == 3 and colours[-1] == bottom
    for x in EDGE_COLUMNS:
        column = [screen.at(x, y) for y in range(HEIGHT)]
        assert column == [colours[y // rows] for y in range(HEIGHT)], x


# Where the 100 x 100 picture lands in the 1024 x 768 window (right and bottom inclusive).
PICTURE_MODES = [
    ("stretch", {"stretch": "stretch", "bitmap_size": 50}, (255, 191, 767, 575)),
    ("fit", {"stretch": "fit", "bitmap_size": 100}, (128, 0, 896, 768)),
    ("multiples", {"stretch": "multiples", "bitmap_size": 100}, (162, 34, 861, 733)),
]


@pytest.mark.parametrize("mode, fields, area", PICTURE_MODES, ids=[m[0] for m in PICTURE_MODES])
def test_the_picture_fills_its_area_in_each_stretch_mode(wine, installer, mode, fields, area):
    background = {"top_color": "#000040", "bottom_color": "#000040", "title_position": "none",
                  "bitmap": {"file": "picture.bmp"}, **fields}
    screen = corrupt_box_over(wine, installer(background), f"picture-{mode}")
    left, top, right, bottom = area
    right, bottom = min(right, WIDTH - 1), min(bottom, HEIGHT - 1)
    # Just inside each corner, the quadrant's colour; just outside, the background.
    corners = [((left, top), RED), ((right, top), BLUE), ((left, bottom), GREEN),
               ((right, bottom), YELLOW)]
    for (x, y), colour in corners:
        assert screen.at(x, y) == colour, (mode, x, y, screen.at(x, y))
    for x, y in ((left - 1, top + 10), (right + 1, bottom - 10), (left + 10, top - 1),
                 (right - 10, bottom + 1)):
        if 0 <= x < WIDTH and 0 <= y < HEIGHT:
            assert screen.at(x, y) == (0, 0, 0x40), (mode, x, y, screen.at(x, y))


def test_tiles_cover_the_window(wine, installer):
    background = {"top_color": "#000040", "bottom_color": "#000040", "title_position": "none",
                  "bitmap": {"file": "picture.bmp"}, "stretch": "tile", "bitmap_size": 10}
    screen = corrupt_box_over(wine, installer(background), "picture-tile")
    for x in (0, 49, 50, 99, 100, 1000, 1023):
        for y in (0, 49, 50, 99, 700, 767):
            qx, qy = x % 100 >= 50, y % 100 >= 50
            expected = {(False, False): RED, (True, False): BLUE, (False, True): GREEN,
                        (True, True): YELLOW}[(qx, qy)]
            assert screen.at(x, y) == expected, (x, y, screen.at(x, y))


NAVY, TITLE, SHADOW = (0, 0, 128), (255, 255, 0), (0, 0, 0)
STRIP = 110  # the title's rows at the top or the bottom, clear of the box in the middle


def show_title(wine, name, position, shadow, title="QELU Background Title"):
    args = [f'"DisplayTitle={title}"', "TitleColor=0x00FFFF", "TopColor=0x800000",
            "BottomColor=0x800000", f"TitlePosition={position}", f"TitleShadow={shadow}",
            '"TitleFont=Tahoma"', '"TaskbarText=Background Title"']
    result, screen = screenshot_behind_box(wine, SHOW, name, " ".join(args))
    assert result.boxes[0]["caption"] == "Background", result
    return screen


@pytest.mark.parametrize("position", [1, 2, 3, 4, 5, 6])
def test_the_title_stands_at_its_position_with_its_shadow(wine, position):
    screen = show_title(wine, f"title-{position}", position, 3)
    at_bottom = position >= 4
    rows = (HEIGHT - STRIP, HEIGHT) if at_bottom else (0, STRIP)
    text = screen.extent(TITLE, 0, rows[0], WIDTH, rows[1])
    shadow = screen.extent(SHADOW, 0, rows[0], WIDTH, rows[1])
    assert text and shadow, position
    # The shadow is the same text, 3 pixels right and down.
    assert (shadow[2], shadow[3]) == (text[2] + 3, text[3] + 3), (text, shadow)
    assert shadow[0] - text[0] in (3, 2, 4), (text, shadow)
    # Nothing of the title outside its strip.
    other = (0, STRIP) if at_bottom else (HEIGHT - STRIP, HEIGHT)
    assert screen.extent(TITLE, 0, other[0], WIDTH, other[1]) is None
    if at_bottom:
        assert HEIGHT - 40 < shadow[3] <= HEIGHT - 1, shadow
    else:
        assert text[1] < 40, text
    available = WIDTH - 2 * 3 - 4
    column = position if position <= 3 else position - 3
    if column == 1:
        assert text[0] < 20, text
    elif column == 2:
        assert abs((text[0] + text[2]) / 2 - (2 + available / 2)) <= 4, text
    else:
        assert WIDTH - 20 < text[2] < WIDTH - 3, text


def test_a_title_without_shadow_and_two_centred_lines(wine):
    screen = show_title(wine, "title-two-lines", 5, 0, title=r"Wide first line of the title\nTwo")
    text = screen.extent(TITLE, 0, HEIGHT - STRIP, WIDTH, HEIGHT)
    assert text and screen.extent(SHADOW, 0, HEIGHT - STRIP, WIDTH, HEIGHT) is None
    available = WIDTH - 4
    assert abs((text[0] + text[2]) / 2 - (2 + available / 2)) <= 4, text
    # The short second line is centred on its own, below the first.
    second = screen.extent(TITLE, 0, (text[1] + text[3]) // 2 + 4, WIDTH, HEIGHT)
    assert second and second[2] - second[0] < (text[2] - text[0]) / 3, (text, second)
    assert abs((second[0] + second[2]) / 2 - (2 + available / 2)) <= 4, second


@pytest.mark.parametrize("no_window", [False, True], ids=["window", "no window"])
def test_a_corrupt_settings_block_shows_the_box_over_the_window_unless_there_is_none(
        wine, tmp_path, no_window):
    (tmp_path / "hello.txt").write_bytes(b"Hello.\r\n")
    manifest = {"product": {"name": "QELU Background Test"},
                "options": {"automatic": True, "no_background_window": no_window},
                "files": [{"source": "hello.txt"}]}
    (tmp_path / "product.json").write_text(json.dumps(manifest))
    setup = tmp_path / "setup.exe"
    # Code 25: the settings checksum, tested right after the window is raised.
    subprocess.run([str(PACK), "build", str(tmp_path / "product.json"), "-o", str(setup),
                    "--stub", str(STUB), "--test-damage", "25"], check=True)
    result = wine.run(setup, timeout=300, expect_box=True)
    assert [text.endswith("Error code: 25") for _, text in result.message_boxes()] == [True]
    backgrounds = [w for w in result.windows if w["class"] == "QEL Window Class"]
    if no_window:
        assert backgrounds == [] and not result.boxes[0]["owned"], result
    else:
        assert backgrounds and backgrounds[0]["shown"] and result.boxes[0]["owned"], result
