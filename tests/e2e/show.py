"""The main command's last step: runs a program under Wine and prints every box it shows.

    show.py [--answers NAME,NAME,...] [EXE] [command line...]

EXE defaults to the bare stub. --answers gives the control that each box or dialog receives, in
order, by its name in control_ids.py (OK, CANCEL, YES, NO, DIALOG_OK for a dialog's forward button)
or by its number; boxes beyond the list get OK, Yes or Cancel. A screenshot is kept of every box
and dialog the run meets.
"""
import argparse
import pathlib

import control_ids
from wine import STUB, Wine

parser = argparse.ArgumentParser()
parser.add_argument("--answers", default="")
parser.add_argument("exe", nargs="?", default=str(STUB))
parser.add_argument("command_line", nargs=argparse.REMAINDER)
args = parser.parse_args()


def control_id(answer):
    return int(answer) if answer.isdigit() else getattr(control_ids, answer)


answers = [control_id(a) for a in args.answers.split(",") if a]
with Wine() as wine:
    # Each box waits for its screenshot; a number beyond the boxes the run shows costs nothing.
    result = wine.run(pathlib.Path(args.exe), " ".join(args.command_line) or None, answers=answers,
                      screenshots=range(len(answers) + 8), timeout=600)
for box in result.boxes:
    print(f"--- {box['caption']}\n{box['text']}")
for n, path in sorted(result.screenshots.items()):
    caption = result.boxes[n]["caption"] if n < len(result.boxes) else ""
    print(f"screenshot of box {n} ({caption}): {path}")
print(f"exit code: {result.exit_code}")
