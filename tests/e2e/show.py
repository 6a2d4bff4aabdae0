"""The main command's last step: runs the stub under Wine and prints every box it shows."""
import sys

from wine import STUB, Wine

result = Wine().run(STUB, " ".join(sys.argv[1:]) or None, screenshots=(0,), timeout=120)
for box in result.boxes:
    print(f"--- {box['caption']}\n{box['text']}")
for n, path in result.screenshots.items():
    print(f"screenshot of box {n}: {path}")
print(f"exit code: {result.exit_code}")
