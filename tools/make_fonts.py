#!/usr/bin/python3
"""Makes the fonts the game ships in content/Fonts from Debian's font packages.

The game draws every text with fonts inside its content, so a machine or a phone without the font
packages shows the same letters. To keep the download small, the fonts that draw the shipped texts
are cut down to the characters those texts use; the whole text font ships beside them, and the
text drawing falls back to it for anything else (what a player types: a name in the real-name
form, a number in the debug window).

    content/Fonts/wqy-microhei-texts.ttf      text font, the shipped texts' characters
    content/Fonts/wqy-microhei.ttf            text font, whole (the first face of the collection)
    content/Fonts/smiley-sans-texts.ttf       title font, the shipped texts' characters
    content/Fonts/noto-color-emoji-faces.ttf  emoji: the smileys and a few common signs
    content/Fonts/LICENSE-*.txt               the licence of each, from its Debian package

The shipped texts are the language tables (content/Localization/Text/*.txt) and every "text"
written in a scene or template under content/, plus printable ASCII and Latin-1, which code
writes (numbers, counts, names of levels). Run this after a text changes; the test
FontCoverageTest fails while a shipped character is missing from a shipped font.

Needs Debian's python3-fonttools and the source fonts: tools/make_fonts.sh installs them and runs
this. The same inputs give the same bytes.
"""

import glob
import json
import os
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

HERE = os.path.dirname(os.path.abspath(__file__))
CONTENT = os.path.normpath(os.path.join(HERE, "..", "content"))
OUT = os.path.join(CONTENT, "Fonts")

WQY = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"
SMILEY = "/usr/share/fonts/truetype/smiley-sans/SmileySans-Oblique.ttf"
EMOJI = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf"

# The licence beside each font: its Debian package's copyright file, which holds the licence's
# whole text or, for the Apache licence, names the common copy that is appended here.
LICENCES = {
    "LICENSE-wqy-microhei.txt": ("fonts-wqy-microhei", "/usr/share/common-licenses/Apache-2.0"),
    "LICENSE-smiley-sans.txt": ("fonts-smiley-sans", None),
    "LICENSE-noto-color-emoji.txt": ("fonts-noto-color-emoji", None),
}

# Always kept: what code writes (digits, signs, Latin names) and the replacement character.
ALWAYS = set(range(0x20, 0x7F)) | set(range(0xA0, 0x100)) | {0xFFFD}
# The emoji kept: the smileys block, hearts, thumbs and a few signs a player is likely to type.
EMOJI_CODES = (
    set(range(0x1F600, 0x1F650))
    | {0x2764, 0x2B50, 0x2728, 0x1F389, 0x1F525, 0x1F4AF, 0x1F381, 0x1F3C6, 0x1F680, 0x1F4B0}
    | {0x1F44D, 0x1F44E, 0x1F44F, 0x1F44B, 0x1F49B, 0x1F499, 0x1F49A, 0x1F49C, 0x1F5A4}
    | {0x200D, 0xFE0F}  # the joiner and the emoji presentation selector
)


def shipped_characters():
    """Every character of the language tables and of the texts written in content's JSON."""
    chars = set()
    for table in sorted(glob.glob(os.path.join(CONTENT, "Localization", "Text", "*.txt"))):
        with open(table, encoding="utf-8") as f:
            chars |= {ord(c) for c in f.read()}

    def walk(node):
        if isinstance(node, dict):
            for key, value in node.items():
                if key == "text" and isinstance(value, str):
                    chars.update(ord(c) for c in value)
                else:
                    walk(value)
        elif isinstance(node, list):
            for value in node:
                walk(value)

    for path in sorted(glob.glob(os.path.join(CONTENT, "**", "*.json"), recursive=True)):
        with open(path, encoding="utf-8") as f:
            walk(json.load(f))
    return {c for c in chars if c >= 0x20 and c != 0x7F}


def make_subset(source, codes, target, font_number=0):
    options = subset.Options()
    options.layout_features = ["*"]
    options.name_IDs = ["*"]  # keeps the copyright and licence records
    options.name_languages = ["*"]
    options.name_legacy = True
    options.notdef_outline = True
    options.drop_tables += ["FFTM"]
    options.font_number = font_number
    font = subset.load_font(source, options)
    available = set(font.getBestCmap())
    missing = sorted(c for c in codes if c not in available and c not in ALWAYS)
    sub = subset.Subsetter(options)
    sub.populate(unicodes=sorted(codes & available))
    sub.subset(font)
    subset.save_font(font, target, options)
    return missing


def main():
    for source in (WQY, SMILEY, EMOJI):
        if not os.path.isfile(source):
            sys.exit(f"make_fonts: {source} is missing; run tools/make_fonts.sh, which installs it")
    os.makedirs(OUT, exist_ok=True)
    texts = shipped_characters() | ALWAYS
    problems = []

    whole = TTFont(WQY, fontNumber=0, recalcTimestamp=False)
    if "FFTM" in whole:
        del whole["FFTM"]  # a build time stamp of the font editor, nothing the game reads
    whole.save(os.path.join(OUT, "wqy-microhei.ttf"), reorderTables=True)

    for source, target in ((WQY, "wqy-microhei-texts.ttf"), (SMILEY, "smiley-sans-texts.ttf")):
        missing = make_subset(source, texts, os.path.join(OUT, target))
        if missing:
            problems.append(f"{target}: the source has no " + " ".join(chr(c) for c in missing))
    make_subset(EMOJI, EMOJI_CODES, os.path.join(OUT, "noto-color-emoji-faces.ttf"))

    for target, (package, appendix) in LICENCES.items():
        with open(f"/usr/share/doc/{package}/copyright", encoding="utf-8") as f:
            text = f.read()
        if appendix:
            with open(appendix, encoding="utf-8") as f:
                text += "\n" + "=" * 78 + "\n" + f.read()
        with open(os.path.join(OUT, target), "w", encoding="utf-8") as f:
            f.write(text)

    for name in sorted(os.listdir(OUT)):
        if name.endswith(".ttf"):
            size = os.path.getsize(os.path.join(OUT, name))
            print(f"{name:32} {size / 1024:8.0f} KiB")
    for line in problems:
        # Not fatal: the text drawing falls back to the whole text font for these.
        print("make_fonts: " + line, file=sys.stderr)


if __name__ == "__main__":
    main()
