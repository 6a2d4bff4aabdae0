"""Pixels of a screenshot, read through ImageMagick, and where the tests keep their screenshots."""
import pathlib
import shutil
import subprocess

from wine import ROOT

SCREENSHOTS = ROOT / "build" / "e2e" / "screenshots"


class Screen:
    def __init__(self, png):
        size = subprocess.run(["identify", "-format", "%w %h", str(png)], check=True,
                              capture_output=True, text=True).stdout.split()
        self.width, self.height = int(size[0]), int(size[1])
        self.rgb = subprocess.run(["convert", str(png), "-depth", "8", "rgb:-"], check=True,
                                  capture_output=True).stdout
        assert len(self.rgb) == self.width * self.height * 3

    def at(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self.rgb[i:i + 3])

    def extent(self, colour, left, top, right, bottom):
        """The bounding box (inclusive) of the pixels of colour in [left, right) x [top, bottom),
        or None."""
        xs, ys = [], []
        for y in range(top, bottom):
            row = self.rgb[(y * self.width + left) * 3:(y * self.width + right) * 3]
            for x in range(right - left):
                if tuple(row[x * 3:x * 3 + 3]) == colour:
                    xs.append(left + x)
                    ys.append(y)
        return (min(xs), min(ys), max(xs), max(ys)) if xs else None


def keep(png, name):
    """Copies a screenshot to build/e2e/screenshots/NAME.png, where it outlives the session."""
    SCREENSHOTS.mkdir(parents=True, exist_ok=True)
    target = SCREENSHOTS / f"{name}.png"
    shutil.copyfile(png, target)
    return Screen(target)


def rgb(hex_colour):
    return tuple(bytes.fromhex(hex_colour.lstrip("#")))
