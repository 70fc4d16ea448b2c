#!/usr/bin/env python3
"""Places the coin counter template in every level scene that lacks it.

Every level screen shows the coin balance through the "UI/CoinLabel" template, placed as the
last top-level object of the scene. A new level authored without it gets it here, with the rest
of the file left as it was written:

    python3 tools/add_coin_label.py
"""

import glob
import json
import os
import re

HERE = os.path.dirname(os.path.abspath(__file__))
SCENES = os.path.join(HERE, "..", "content", "scenes")
LINE = '{"template": "UI/CoinLabel"}'


def main():
    for path in sorted(glob.glob(os.path.join(SCENES, "A*.json"))):
        name = os.path.basename(path)[:-5]
        if not (name.startswith("ALevel") or name.startswith("ABonus")) or name == "ABonusTest":
            continue
        text = open(path, encoding="utf-8").read()
        scene = json.loads(text)
        if any(o.get("template") == "UI/CoinLabel" for o in scene.get("objects", [])):
            continue
        # The objects list is the scene's last member: its closing bracket is the last one.
        match = re.search(r"\]\s*\}\s*$", text)
        if match is None:
            raise SystemExit(name + ": the objects list is not the scene's last member")
        head = text[: match.start()].rstrip()
        text = head + ",\n    " + LINE + "\n  ]\n}\n"
        json.loads(text)
        open(path, "w", encoding="utf-8").write(text)
        print("added the coin counter to " + name)


if __name__ == "__main__":
    main()
