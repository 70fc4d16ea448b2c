#!/usr/bin/env python3
"""Draws every interface and effect picture of the game into content/UI/Pictures.

Pure standard library: shapes are signed distance functions, covered with a one-pixel soft
edge and averaged over a 3x3 grid of samples per pixel, then written as 8-bit RGBA PNGs.
The output is the same on every run. Pictures drawn in white are meant to be tinted by the
Image colour; the others carry their own colours. A picture cut in nine for stretching gets a
"<name>.json" beside it with its border in pixels: {"border": [left, bottom, right, top]}.

    python3 tools/make_pictures.py [output folder]
"""

import json
import math
import os
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "content", "UI", "Pictures")

SAMPLES = 3


def hex_color(h, a=1.0):
    h = h.lstrip("#")
    return (int(h[0:2], 16) / 255.0, int(h[2:4], 16) / 255.0, int(h[4:6], 16) / 255.0, a)


WHITE = (1.0, 1.0, 1.0, 1.0)


class Canvas:
    """Premultiplied RGBA floats, y down, pixel centres at +0.5."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [[0.0, 0.0, 0.0, 0.0] for _ in range(w * h)]

    def paint(self, sdf, color, box=None):
        """Composites `color` over the canvas where sdf(x, y) < 0 (a function of a point, or
        of a point and returning (distance, color) when `color` is None)."""
        x0, y0, x1, y1 = box if box else (0, 0, self.w, self.h)
        x0, y0 = max(0, int(x0)), max(0, int(y0))
        x1, y1 = min(self.w, int(math.ceil(x1))), min(self.h, int(math.ceil(y1)))
        step = 1.0 / SAMPLES
        offsets = [(i + 0.5) * step for i in range(SAMPLES)]
        n = SAMPLES * SAMPLES
        for y in range(y0, y1):
            for x in range(x0, x1):
                acc = [0.0, 0.0, 0.0, 0.0]
                for oy in offsets:
                    for ox in offsets:
                        if color is None:
                            d, c = sdf(x + ox, y + oy)
                        else:
                            d, c = sdf(x + ox, y + oy), color
                        cover = min(1.0, max(0.0, 0.5 - d * SAMPLES / 2.0)) if d < 1.0 else 0.0
                        if cover > 0.0:
                            a = c[3] * cover
                            acc[0] += c[0] * a
                            acc[1] += c[1] * a
                            acc[2] += c[2] * a
                            acc[3] += a
                if acc[3] <= 0.0:
                    continue
                p = self.px[y * self.w + x]
                sa = acc[3] / n
                inv = 1.0 - sa
                p[0] = acc[0] / n + p[0] * inv
                p[1] = acc[1] / n + p[1] * inv
                p[2] = acc[2] / n + p[2] * inv
                p[3] = sa + p[3] * inv

    def png(self):
        raw = bytearray()
        for y in range(self.h):
            raw.append(0)
            for x in range(self.w):
                r, g, b, a = self.px[y * self.w + x]
                if a > 0.0:
                    r, g, b = r / a, g / a, b / a
                for v in (r, g, b, a):
                    raw.append(max(0, min(255, int(round(v * 255.0)))))

        def chunk(tag, data):
            body = tag + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

        head = struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", head) +
                chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


# Signed distances, negative inside.

def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def rounded_rect(cx, cy, hw, hh, r):
    def f(x, y):
        qx = abs(x - cx) - hw + r
        qy = abs(y - cy) - hh + r
        return math.hypot(max(qx, 0.0), max(qy, 0.0)) + min(max(qx, qy), 0.0) - r
    return f


def capsule(ax, ay, bx, by, r):
    def f(x, y):
        px, py = x - ax, y - ay
        dx, dy = bx - ax, by - ay
        t = max(0.0, min(1.0, (px * dx + py * dy) / (dx * dx + dy * dy)))
        return math.hypot(px - dx * t, py - dy * t) - r
    return f


def polygon(points):
    def f(x, y):
        d = float("inf")
        inside = False
        n = len(points)
        for i in range(n):
            ax, ay = points[i]
            bx, by = points[(i + 1) % n]
            ex, ey = bx - ax, by - ay
            wx, wy = x - ax, y - ay
            t = max(0.0, min(1.0, (wx * ex + wy * ey) / (ex * ex + ey * ey)))
            d = min(d, math.hypot(wx - ex * t, wy - ey * t))
            if (ay > y) != (by > y) and x < ax + (y - ay) * ex / ey:
                inside = not inside
        return -d if inside else d
    return f


def union(*fs):
    return lambda x, y: min(f(x, y) for f in fs)


def inflate(f, r):
    return lambda x, y: f(x, y) - r


def ring(f, width):
    return lambda x, y: abs(f(x, y)) - width / 2.0


def minus(a, b):
    return lambda x, y: max(a(x, y), -b(x, y))


def lerp(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(4))


def save(name, canvas, border=None, out=None):
    folder = out or OUT
    with open(os.path.join(folder, name + ".png"), "wb") as f:
        f.write(canvas.png())
    meta = os.path.join(folder, name + ".json")
    if border is not None:
        with open(meta, "w") as f:
            f.write(json.dumps({"border": list(border)}) + "\n")
    elif os.path.exists(meta):
        os.remove(meta)


# The pictures.

def panel():
    """A white rounded panel with a soft inner edge, for dialogs and banners (tinted)."""
    c = Canvas(128, 128)
    c.paint(rounded_rect(64, 64, 62, 62, 40), WHITE)
    return c, (44, 44, 44, 44)


def button():
    """A rounded button with a darker lip along its bottom edge, so it reads as pressable."""
    c = Canvas(128, 128)
    c.paint(rounded_rect(64, 68, 62, 58, 36), hex_color("#BFC6D6"))
    c.paint(rounded_rect(64, 60, 62, 58, 36), WHITE)
    c.paint(rounded_rect(64, 34, 48, 10, 10), (1, 1, 1, 0.35))
    return c, (42, 46, 42, 42)


def soft_disc(size=64):
    """A white disc fading to nothing at its rim: particles and glows."""
    c = Canvas(size, size)
    h = size / 2.0

    def f(x, y):
        d = math.hypot(x - h, y - h) / h
        a = max(0.0, 1.0 - d) ** 1.6
        return (-1.0 if d < 1.0 else 1.0), (1.0, 1.0, 1.0, a)
    c.paint(f, None)
    return c


def disc(size=64):
    c = Canvas(size, size)
    c.paint(circle(size / 2, size / 2, size / 2 - 1), WHITE)
    return c


def dot_passed():
    c = Canvas(64, 64)
    c.paint(circle(32, 32, 27), hex_color("#1F9D57"))
    c.paint(circle(32, 32, 24), hex_color("#34C46F"))
    check = union(capsule(20, 33, 28, 41, 3.6), capsule(28, 41, 44, 24, 3.6))
    c.paint(check, WHITE)
    return c


def dot_current():
    c = Canvas(64, 64)
    c.paint(circle(32, 32, 31), (1, 1, 1, 0.95))
    c.paint(circle(32, 32, 26), hex_color("#FF9F1C"))
    c.paint(circle(32, 32, 12), hex_color("#FFE08A"))
    return c


def dot_ready():
    c = Canvas(64, 64)
    c.paint(circle(32, 32, 24), (0.1, 0.14, 0.3, 0.35))
    c.paint(ring(circle(32, 32, 22), 5), (1, 1, 1, 0.95))
    return c


def coin():
    c = Canvas(96, 96)
    c.paint(circle(48, 50, 44), hex_color("#C98A12"))
    c.paint(circle(48, 46, 44), hex_color("#FFC23A"))
    c.paint(circle(48, 46, 32), hex_color("#FFD866"))
    c.paint(ring(circle(48, 46, 32), 3), hex_color("#E9A21E"))
    c.paint(rounded_rect(48, 46, 7, 18, 4), hex_color("#E9A21E"))
    c.paint(circle(34, 30, 6), (1, 1, 1, 0.7))
    return c


def finger():
    """A white glove with the index finger pointing up; the tip is at the top middle, so a
    guide puts the picture's top edge on the spot to touch."""
    c = Canvas(186, 224)
    cx = 88
    index = capsule(cx, 22, cx, 120, 17)
    palm = rounded_rect(cx + 14, 152, 56, 46, 28)
    knuckles = union(capsule(cx + 30, 106, cx + 30, 130, 15), capsule(cx + 56, 114, cx + 56, 136, 14),
                     capsule(cx + 74, 126, cx + 74, 148, 12))
    thumb = capsule(cx - 36, 150, cx - 10, 126, 15)
    cuff = rounded_rect(cx + 14, 204, 50, 18, 8)
    hand = union(index, palm, knuckles, thumb)
    outline = hex_color("#22304F")
    c.paint(inflate(union(hand, cuff), 6), outline)
    c.paint(hand, WHITE)
    c.paint(cuff, hex_color("#FFB020"))
    for a in [(cx + 16, 114, cx + 16, 126), (cx + 43, 120, cx + 43, 132), (cx + 65, 130, cx + 65, 140)]:
        c.paint(capsule(*a, 2.2), (0.13, 0.19, 0.31, 0.55))
    c.paint(rounded_rect(cx, 28, 9, 7, 6), hex_color("#E9EEF7"))
    return c


def cover():
    """An opaque curtain for scene changes: deep indigo with a lighter heart, so the cover
    reads as a soft vignette while it fades in and grows."""
    c = Canvas(128, 128)
    mid = hex_color("#34408A")
    edge = hex_color("#0D1030")

    def f(x, y):
        d = min(1.0, math.hypot((x - 64) / 64.0, (y - 64) / 64.0) / 1.3)
        return -1.0, lerp(mid, edge, d ** 1.4)
    c.paint(f, None)
    return c


def flash():
    """The light cover: a warm white heart fading to the pale sky at the edges."""
    c = Canvas(128, 128)
    mid = hex_color("#FFFDF4")
    edge = hex_color("#D8EEFB")

    def f(x, y):
        d = min(1.0, math.hypot((x - 64) / 64.0, (y - 64) / 64.0) / 1.35)
        return -1.0, lerp(mid, edge, d * d)
    c.paint(f, None)
    return c


def vignette():
    """Transparent in the middle, darkening towards the rim: laid over a whole screen."""
    c = Canvas(128, 128)

    def f(x, y):
        d = math.hypot((x - 64) / 64.0, (y - 64) / 64.0)
        a = max(0.0, min(1.0, (d - 0.55) / 0.8)) ** 1.5 * 0.8
        return -1.0, (0.05, 0.06, 0.19, a)
    c.paint(f, None)
    return c


def logo_plate():
    c = Canvas(256, 128)
    c.paint(rounded_rect(128, 70, 124, 54, 40), hex_color("#1C2A66"))
    top, bottom = hex_color("#4C8DF6"), hex_color("#2F5FD0")

    def grad(x, y):
        return rounded_rect(128, 62, 124, 54, 40)(x, y), lerp(top, bottom, max(0.0, min(1.0, (y - 8) / 108.0)))
    c.paint(grad, None)
    c.paint(rounded_rect(128, 34, 100, 14, 14), (1, 1, 1, 0.18))
    return c, (48, 52, 48, 52)


def bar():
    """A pill for progress bars and thin banners (tinted)."""
    c = Canvas(64, 32)
    c.paint(rounded_rect(32, 16, 31, 15, 15), WHITE)
    return c, (16, 15, 16, 15)


def replay():
    """A circular arrow on a round plate, for the replay button."""
    c = Canvas(128, 128)
    c.paint(circle(64, 68, 60), hex_color("#1C2A66", 0.55))
    c.paint(circle(64, 64, 60), WHITE)
    blue = hex_color("#2F6FE0")
    arc_r = 30

    gap_mid, gap_half = 315.0, 32.0

    def arc(x, y):
        dx, dy = x - 64, y - 64
        band = abs(math.hypot(dx, dy) - arc_r) - 6.5
        off = abs((math.degrees(math.atan2(dy, dx)) - gap_mid + 180.0) % 360.0 - 180.0)
        return max(band, math.radians(gap_half - off) * arc_r)
    c.paint(arc, blue)
    tip = (64 + arc_r * math.cos(math.radians(gap_mid - gap_half)), 64 + arc_r * math.sin(math.radians(gap_mid - gap_half)))
    c.paint(polygon([(tip[0] - 16, tip[1] - 14), (tip[0] + 16, tip[1] - 2), (tip[0] - 6, tip[1] + 16)]), blue)
    return c


def star(filled=True):
    c = Canvas(128, 128)
    pts = []
    for i in range(10):
        r = 58 if i % 2 == 0 else 25
        a = math.radians(-90 + 36 * i)
        pts.append((64 + r * math.cos(a), 68 + r * math.sin(a)))
    shape = polygon(pts)
    if filled:
        c.paint(inflate(shape, 3), hex_color("#C77A0A"))
        c.paint(shape, hex_color("#FFC23A"))
        inner = polygon([(64 + (x - 64) * 0.55, 64 + (y - 68) * 0.55) for x, y in pts])
        c.paint(inner, hex_color("#FFE08A"))
    else:
        c.paint(inflate(shape, 3), (0.1, 0.12, 0.3, 0.45))
    return c


def cross():
    c = Canvas(128, 128)
    c.paint(circle(64, 68, 58), hex_color("#8E1E2A"))
    c.paint(circle(64, 64, 58), hex_color("#E84A4A"))
    c.paint(union(capsule(44, 44, 84, 84, 9), capsule(84, 44, 44, 84, 9)), WHITE)
    return c


def noise_strip():
    """A soft streaky strip for beams: bright core, wavering edges."""
    c = Canvas(128, 16)

    def f(x, y):
        wob = 0.5 + 0.25 * math.sin(x * 0.31) + 0.15 * math.sin(x * 0.83 + 1.7) + 0.1 * math.sin(x * 1.9)
        d = abs(y - 8) / 8.0
        a = max(0.0, min(1.0, (wob - d) * 2.5))
        return -1.0, (1.0, 1.0, 1.0, a)
    c.paint(f, None)
    return c


def laser_core():
    """A line's cross-section: a narrow solid core in a soft glow, the same all along it."""
    c = Canvas(8, 64)

    def f(x, y):
        d = abs(y - 32) / 32.0
        core = max(0.0, min(1.0, (0.09 - d) / 0.04))
        glow = 0.8 * math.exp(-(d / 0.2) ** 2)
        return -1.0, (1.0, 1.0, 1.0, max(core, glow))
    c.paint(f, None)
    return c


def lipped(w, h, r, face, lip, lip_px):
    """A rounded box with a darker lip along its bottom edge, so it reads as raised."""
    c = Canvas(w, h)
    c.paint(rounded_rect(w / 2, h / 2, w / 2 - 1, h / 2 - 1, r), lip)
    c.paint(rounded_rect(w / 2, h / 2 - lip_px / 2, w / 2 - 1, h / 2 - 1 - lip_px / 2, r), face)
    c.paint(rounded_rect(w / 2, h * 0.3, w / 2 - r * 0.9, h * 0.09, h * 0.09), (1, 1, 1, 0.28))
    return c


def banner():
    return lipped(320, 68, 30, hex_color("#FFB52E"), hex_color("#C7780A"), 8)


def wide_button():
    return lipped(260, 84, 38, WHITE, hex_color("#B9C1D3"), 10)


def dialog_panel():
    c = Canvas(216, 248)
    c.paint(rounded_rect(108, 128, 106, 118, 30), (0.07, 0.1, 0.25, 0.35))
    c.paint(rounded_rect(108, 122, 106, 118, 30), WHITE)
    return c


def ribbon():
    c = Canvas(300, 72)
    c.paint(polygon([(2, 14), (30, 14), (30, 62), (2, 62), (16, 38)]), hex_color("#B9C1D3"))
    c.paint(polygon([(298, 14), (270, 14), (270, 62), (298, 62), (284, 38)]), hex_color("#B9C1D3"))
    c.paint(rounded_rect(150, 34, 126, 32, 14), WHITE)
    return c


def wide_bar():
    c = Canvas(300, 36)
    c.paint(rounded_rect(150, 18, 149, 17, 17), WHITE)
    return c


def cloud():
    c = Canvas(192, 96)
    puffs = union(circle(58, 56, 30), circle(96, 42, 36), circle(136, 56, 28),
                  rounded_rect(96, 72, 80, 18, 18))
    c.paint(inflate(puffs, 0), (0.75, 0.87, 0.95, 1.0), (0, 0, 192, 96))
    c.paint(lambda x, y: puffs(x, y + 5), WHITE)
    return c


def sparkle():
    """A four-pointed glint."""
    c = Canvas(96, 96)
    pts = []
    for i in range(8):
        r = 46 if i % 2 == 0 else 11
        a = math.radians(-90 + 45 * i)
        pts.append((48 + r * math.cos(a), 48 + r * math.sin(a)))
    c.paint(inflate(polygon(pts), 1), WHITE)
    c.paint(circle(48, 48, 9), hex_color("#FFF3B0"))
    return c


def bubble():
    """A speech bubble with a heart: the companion asking to be kept safe."""
    c = Canvas(128, 128)
    body = union(rounded_rect(64, 54, 56, 44, 30), polygon([(44, 90), (70, 90), (50, 120)]))
    c.paint(inflate(body, 5), hex_color("#22304F"))
    c.paint(body, WHITE)
    heart = union(circle(52, 48, 13), circle(76, 48, 13), polygon([(40, 54), (88, 54), (64, 80)]))
    c.paint(heart, hex_color("#F0506E"))
    return c


# The result dialogs: the video symbol, the swinging pointer, the home button.

def video():
    """A rewarded-video symbol: a play mark on a rounded screen."""
    c = Canvas(128, 96)
    c.paint(rounded_rect(64, 51, 58, 42, 18), hex_color("#1C2A66", 0.35))
    c.paint(rounded_rect(64, 48, 58, 42, 18), hex_color("#FF5FA2"))
    c.paint(rounded_rect(64, 48, 50, 34, 13), hex_color("#FF86BA"))
    c.paint(inflate(polygon([(52, 28), (52, 68), (84, 48)]), 3), WHITE)
    return c


def pointer():
    """The pointer over the multiplier bar: a rounded arrow pointing down, its tip at the
    middle of the bottom edge."""
    c = Canvas(72, 96)
    arrow = polygon([(14, 12), (58, 12), (36, 84)])
    c.paint(inflate(arrow, 9), WHITE)
    c.paint(inflate(arrow, 3), hex_color("#1C2A66"))
    return c


def home():
    """A house on a round plate, for the home button."""
    c = Canvas(128, 128)
    c.paint(circle(64, 68, 60), hex_color("#1C2A66", 0.55))
    c.paint(circle(64, 64, 60), WHITE)
    blue = hex_color("#2F6FE0")
    c.paint(inflate(polygon([(30, 62), (64, 32), (98, 62)]), 4), blue)
    c.paint(rounded_rect(64, 76, 24, 20, 4), blue)
    c.paint(rounded_rect(64, 84, 7, 12, 3), WHITE)
    return c


RESULT_PICTURES = {"video": video, "pointer": pointer, "home": home}


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else OUT
    os.makedirs(out, exist_ok=True)
    sliced = {"panel": panel, "button": button, "logoPlate": logo_plate, "bar": bar}
    plain = {"dot": disc, "dotPassed": dot_passed, "dotCurrent": dot_current, "dotReady": dot_ready,
             "coin": coin, "finger": finger, "cover": cover, "flash": flash, "vignette": vignette,
             "particle": soft_disc, "replay": replay, "star": star,
             "starEmpty": lambda: star(False), "cross": cross, "beamNoise": noise_strip,
             "laserCore": laser_core,
             "banner": banner, "buttonWide": wide_button, "dialogPanel": dialog_panel,
             "ribbon": ribbon, "barWide": wide_bar,
             "cloud": cloud, "sparkle": sparkle, "bubble": bubble}
    for name, make in sliced.items():
        canvas, border = make()
        save(name, canvas, border, out)
    for name, make in plain.items():
        save(name, make(), None, out)
    for name, make in RESULT_PICTURES.items():
        save(name, make(), None, out)


if __name__ == "__main__":
    main()
