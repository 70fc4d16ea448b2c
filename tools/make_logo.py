#!/usr/bin/python3
"""Writes the game's logo lettering, one SVG per language, from the title font.

The logo is the game's name (the key "appTitle" of each language table) drawn in the title font
and dressed as a logo: a dark outline, a thicker dark copy lower down for depth, a warm gradient
face and a soft shine across the top. The letters become SVG paths, so the pictures need no font
to render:

    content/Localization/Image/<language>/Svg/logoTitle.svg

Then `python3 tools/render_pictures.py` renders them into the PNGs the game shows through
LocalizationImage. Run this when the name or the title font changes; the SVGs may also be edited
by hand afterwards like any other picture. Needs Debian's python3-fonttools
(tools/make_fonts.sh installs it).
"""

import glob
import os

from fontTools.pens.boundsPen import BoundsPen
from fontTools.pens.svgPathPen import SVGPathPen
from fontTools.pens.transformPen import TransformPen
from fontTools.ttLib import TTFont

HERE = os.path.dirname(os.path.abspath(__file__))
CONTENT = os.path.normpath(os.path.join(HERE, "..", "content"))
FONT = os.path.join(CONTENT, "Fonts", "smiley-sans-texts.ttf")

WIDTH, HEIGHT = 900, 300
MARGIN = 34  # room for the outline and the depth around the letters
DEPTH = 16
INK = "#1C2A66"
STROKE = 26


def title_of(table):
    with open(table, encoding="utf-8") as f:
        for line in f:
            key, _, text = line.rstrip("\n").partition("|")
            if key == "appTitle":
                return text.split("|")[0]
    raise SystemExit(f"make_logo: {table} has no appTitle")


def advance_pens(font, text, pen_for):
    """Draws the text's glyphs side by side, each through the pen `pen_for(x)` gives."""
    cmap = font.getBestCmap()
    glyphs = font.getGlyphSet()
    hmtx = font["hmtx"]
    spacing = font["head"].unitsPerEm * 0.02
    x = 0
    for ch in text:
        name = cmap[ord(ch)]
        glyphs[name].draw(pen_for(x))
        x += hmtx[name][0] + spacing


def svg(font, text):
    glyphs = font.getGlyphSet()
    bounds = BoundsPen(glyphs)
    advance_pens(font, text, lambda x: TransformPen(bounds, (1, 0, 0, 1, x, 0)))
    x0, y0, x1, y1 = bounds.bounds
    scale = min((WIDTH - 2 * MARGIN) / (x1 - x0), (HEIGHT - 2 * MARGIN - DEPTH) / (y1 - y0))
    w, h = (x1 - x0) * scale, (y1 - y0) * scale
    left = (WIDTH - w) / 2 - x0 * scale
    top = (HEIGHT - DEPTH - h) / 2 + y1 * scale
    # The letters in picture pixels (y down), so that the gradients' coordinates are pixels too.
    pen = SVGPathPen(glyphs, ntos=lambda v: f"{v:.1f}".rstrip("0").rstrip("."))
    advance_pens(font, text,
                 lambda x: TransformPen(pen, (scale, 0, 0, -scale, left + x * scale, top)))
    path = pen.getCommands()
    face_top, face_bottom = (HEIGHT - DEPTH - h) / 2, (HEIGHT - DEPTH + h) / 2
    middle = (face_top + face_bottom) / 2
    return f"""<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="{WIDTH}" height="{HEIGHT}" viewBox="0 0 {WIDTH} {HEIGHT}">
  <!-- The logo: "{text}" in the title font (written by tools/make_logo.py). A dark copy lower
       down gives the letters depth, a dark outline holds them, the face runs from pale gold to
       orange and a shine lies over the upper half. -->
  <defs>
    <path id="word" d="{path}"/>
    <linearGradient id="face" x1="0" y1="{face_top:.1f}" x2="0" y2="{face_bottom:.1f}" gradientUnits="userSpaceOnUse">
      <stop offset="0" stop-color="#FFF7CF"/>
      <stop offset="0.45" stop-color="#FFD04A"/>
      <stop offset="1" stop-color="#FF8A1C"/>
    </linearGradient>
    <linearGradient id="shine" x1="0" y1="{face_top:.1f}" x2="0" y2="{middle:.1f}" gradientUnits="userSpaceOnUse">
      <stop offset="0" stop-color="#FFFFFF" stop-opacity="0.6"/>
      <stop offset="1" stop-color="#FFFFFF" stop-opacity="0"/>
    </linearGradient>
    <clipPath id="letters"><use xlink:href="#word"/></clipPath>
  </defs>
  <use xlink:href="#word" transform="translate(0 {DEPTH})" fill="#0F1A45" stroke="#0F1A45" stroke-width="{STROKE}" stroke-linejoin="round"/>
  <use xlink:href="#word" fill="{INK}" stroke="{INK}" stroke-width="{STROKE}" stroke-linejoin="round"/>
  <use xlink:href="#word" fill="url(#face)"/>
  <rect x="0" y="0" width="{WIDTH}" height="{middle:.1f}" fill="url(#shine)" clip-path="url(#letters)"/>
</svg>
"""


def main():
    font = TTFont(FONT)
    for table in sorted(glob.glob(os.path.join(CONTENT, "Localization", "Text", "*.txt"))):
        language = os.path.splitext(os.path.basename(table))[0]
        text = title_of(table)
        out = os.path.join(CONTENT, "Localization", "Image", language, "Svg", "logoTitle.svg")
        os.makedirs(os.path.dirname(out), exist_ok=True)
        with open(out, "w", encoding="utf-8") as f:
            f.write(svg(font, text))
        print(out)


if __name__ == "__main__":
    main()
