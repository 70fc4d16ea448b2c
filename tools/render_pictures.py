#!/usr/bin/env python3
"""Renders every picture drawn as SVG into the PNG the game loads.

The SVG of a picture lives in a folder "Svg" inside the folder of its PNG, under the same name:
content/UI/Pictures/Svg/coin.svg becomes content/UI/Pictures/coin.png, content/ManUI/Svg/3.svg
becomes content/ManUI/3.png. The SVG's width and height attributes are the picture's size in
pixels. Every "Svg" folder under content/ is rendered, so a new picture only needs its SVG.

librsvg's rsvg-convert draws the pixels; the PNG is then written again here with nothing but its
pixels (no background or time chunks, one filter, the same compression), so a rerun gives the
same bytes and a diff only shows pictures that really changed.

    python3 tools/render_pictures.py            # render every SVG
    python3 tools/render_pictures.py --check    # fail if a committed PNG is not its SVG's render
    python3 tools/render_pictures.py FILE.svg   # render only these
"""

import concurrent.futures
import os
import re
import shutil
import struct
import subprocess
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
CONTENT = os.path.normpath(os.path.join(HERE, "..", "content"))


def find_svgs(root):
    found = []
    for folder, dirs, files in os.walk(root):
        dirs.sort()
        if os.path.basename(folder) != "Svg":
            continue
        found += [os.path.join(folder, f) for f in sorted(files) if f.endswith(".svg")]
    return found


def orphans(svgs):
    """PNGs in a folder whose pictures are drawn as SVG that have no SVG of their own."""
    drawn = {png_path(s) for s in svgs}
    found = []
    for folder in sorted({os.path.dirname(p) for p in drawn}):
        found += [os.path.join(folder, f) for f in sorted(os.listdir(folder))
                  if f.endswith(".png") and os.path.join(folder, f) not in drawn]
    return found


def png_path(svg):
    folder, name = os.path.split(svg)
    return os.path.join(os.path.dirname(folder), name[:-4] + ".png")


def declared_size(svg):
    """The pixel size the SVG's root element asks for, or None when it does not say."""
    with open(svg, encoding="utf-8") as f:
        text = f.read()
    root = re.search(r"<svg\b[^>]*>", text, re.S)
    if root is None:
        return None
    # Vector editors may write "96px" or "96.0"; a size in other units is not a pixel size.
    w = re.search(r'\swidth="(\d+)(?:\.0*)?(?:px)?"', root.group(0))
    h = re.search(r'\sheight="(\d+)(?:\.0*)?(?:px)?"', root.group(0))
    if not w or not h:
        return None
    return int(w.group(1)), int(h.group(1))


def chunks(data):
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    i = 8
    while i + 8 <= len(data):
        length, tag = struct.unpack(">I4s", data[i:i + 8])
        yield tag, data[i + 8:i + 8 + length]
        i += 12 + length


def decode(data):
    """(width, height, rows of RGBA bytes) of an 8-bit RGB or RGBA, non-interlaced PNG (librsvg
    writes RGB when a picture has no transparent pixel)."""
    head, idat = None, b""
    for tag, body in chunks(data):
        if tag == b"IHDR":
            head = struct.unpack(">IIBBBBB", body)
        elif tag == b"IDAT":
            idat += body
    if head is None:
        raise ValueError("no IHDR")
    w, h, depth, kind, _, _, interlace = head
    if depth != 8 or kind not in (2, 6) or interlace != 0:
        raise ValueError("not an 8-bit RGB or RGBA PNG without interlace")
    raw = zlib.decompress(idat)
    channels = 4 if kind == 6 else 3
    stride = w * channels
    rows, prev = [], bytearray(stride)
    for y in range(h):
        base = y * (stride + 1)
        f = raw[base]
        line = bytearray(raw[base + 1:base + 1 + stride])
        if f == 1:
            for x in range(channels, stride):
                line[x] = (line[x] + line[x - channels]) & 255
        elif f == 2:
            line = bytearray((a + b) & 255 for a, b in zip(line, prev))
        elif f == 3:
            for x in range(stride):
                left = line[x - channels] if x >= channels else 0
                line[x] = (line[x] + ((left + prev[x]) >> 1)) & 255
        elif f == 4:
            for x in range(stride):
                a = line[x - channels] if x >= channels else 0
                b = prev[x]
                c = prev[x - channels] if x >= channels else 0
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[x] = (line[x] + pred) & 255
        elif f != 0:
            raise ValueError("unknown filter %d" % f)
        prev = line
        if channels == 3:
            rgba = bytearray(w * 4)
            rgba[0::4], rgba[1::4], rgba[2::4] = line[0::3], line[1::3], line[2::3]
            rgba[3::4] = b"\xff" * w
            line = rgba
        rows.append(bytes(line))
    return w, h, rows


def encode(w, h, rows):
    def chunk(tag, body):
        return struct.pack(">I", len(body)) + tag + body + struct.pack(">I", zlib.crc32(tag + body))
    raw = b"".join(b"\x00" + r for r in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def render(svg):
    """The canonical PNG bytes of one SVG, or raises with a message naming the file."""
    size = declared_size(svg)
    if size is None:
        raise RuntimeError("%s: the <svg> element needs width and height in pixels" % svg)
    run = subprocess.run(["rsvg-convert", "--format=png", svg], capture_output=True)
    if run.returncode != 0:
        raise RuntimeError("%s: rsvg-convert failed: %s" % (svg, run.stderr.decode(errors="replace").strip()))
    try:
        w, h, rows = decode(run.stdout)
    except (ValueError, zlib.error) as e:
        raise RuntimeError("%s: librsvg wrote a PNG this tool cannot read: %s" % (svg, e))
    if (w, h) != size:
        raise RuntimeError("%s: rendered at %dx%d, declared %dx%d" % (svg, w, h, size[0], size[1]))
    # Cairo leaves fully transparent pixels black already; make it a rule so a renderer that
    # keeps the colour there cannot change the bytes.
    clean = []
    for r in rows:
        line = bytearray(r)
        for x in range(3, len(line), 4):
            if line[x] == 0:
                line[x - 3:x] = b"\x00\x00\x00"
        clean.append(bytes(line))
    return encode(w, h, clean)


def differs(png, fresh):
    """Why the committed PNG is not the fresh render, or None when its pixels are the same."""
    if not os.path.exists(png):
        return "missing"
    with open(png, "rb") as f:
        old = f.read()
    if old == fresh:
        return None
    try:
        ow, oh, orows = decode(old)
    except (ValueError, zlib.error) as e:
        return "unreadable (%s)" % e
    nw, nh, nrows = decode(fresh)
    if (ow, oh) != (nw, nh):
        return "is %dx%d, the SVG is %dx%d" % (ow, oh, nw, nh)
    worst, count = 0, 0
    for a, b in zip(orows, nrows):
        for x in range(0, len(a), 4):
            d = max(abs(a[x + i] - b[x + i]) for i in range(4))
            if d:
                count += 1
                worst = max(worst, d)
    if count == 0:
        return None
    return "%d pixels differ, by up to %d" % (count, worst)


def render_one(svg, check):
    """Renders one SVG to its PNG (or, checking, compares with it); the problem found, or None."""
    try:
        fresh = render(svg)
    except RuntimeError as e:
        return str(e)
    png = png_path(svg)
    if check:
        why = differs(png, fresh)
        if why is None:
            return None
        return "%s: %s; run tools/render_pictures.py" % (os.path.relpath(png, CONTENT), why)
    with open(png, "wb") as f:
        f.write(fresh)
    return None


def main(argv):
    check = "--check" in argv
    named = [a for a in argv if a != "--check"]
    if shutil.which("rsvg-convert") is None:
        print("render_pictures: rsvg-convert not found (Debian package librsvg2-bin, see tools/setup.sh)")
        return 2
    svgs = [os.path.abspath(a) for a in named] if named else find_svgs(CONTENT)
    if not named:
        for png in orphans(svgs):
            print("render_pictures: note: %s has no SVG in the Svg folder beside it" %
                  os.path.relpath(png, CONTENT))
    failed = []
    with concurrent.futures.ProcessPoolExecutor(max_workers=os.cpu_count() or 4) as pool:
        for problem in pool.map(render_one, svgs, [check] * len(svgs)):
            if problem:
                failed.append(problem)
    for problem in failed:
        print("render_pictures: " + problem)
    verb = "checked" if check else "rendered"
    print("render_pictures: %s %d pictures, %d problems" % (verb, len(svgs), len(failed)))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
