#!/usr/bin/env python3
"""Placeholder sprites for the front-end screens, drawn from simple shapes.

Run from the repository root: python3 tools/make_sprites.py
Writes assets/sprites/*.png (RGBA). The output is the same on every run, so the files can be
regenerated at will and only change when this script does.
"""
import colorsys
import math
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "sprites")


def write_png(path, w, h, pixels):
    """pixels: list of rows, each a list of (r, g, b, a) bytes."""
    raw = bytearray()
    for row in pixels:
        raw.append(0)
        for r, g, b, a in row:
            raw += bytes((r, g, b, a))

    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def clamp(x, lo=0.0, hi=1.0):
    return max(lo, min(hi, x))


def rounded_rect_sd(x, y, cx, cy, hw, hh, r):
    """Signed distance to a rounded rectangle (negative inside)."""
    qx = abs(x - cx) - (hw - r)
    qy = abs(y - cy) - (hh - r)
    ox, oy = max(qx, 0.0), max(qy, 0.0)
    return math.hypot(ox, oy) + min(max(qx, qy), 0.0) - r


def coverage(sd):
    return clamp(0.5 - sd)


def render(w, h, shade):
    """shade(x, y) -> (r, g, b, a) floats 0..1 at a pixel centre."""
    rows = []
    for j in range(h):
        row = []
        for i in range(w):
            r, g, b, a = shade(i + 0.5, j + 0.5)
            row.append(tuple(int(round(clamp(v) * 255)) for v in (r, g, b, a)))
        rows.append(row)
    return rows


def over(dst, src, a):
    return tuple(d * (1 - a) + s * a for d, s in zip(dst, src))


def button(w=192, h=64, radius=20):
    def shade(x, y):
        a = coverage(rounded_rect_sd(x, y, w / 2, h / 2, w / 2 - 1, h / 2 - 1, radius))
        # Lighter at the top, a thin darker rim: reads as a raised button once tinted.
        t = y / h
        v = 1.0 - 0.22 * t
        rim = coverage(-rounded_rect_sd(x, y, w / 2, h / 2, w / 2 - 5, h / 2 - 5, radius - 4))
        v *= 1.0 - 0.25 * rim
        return (v, v, v, a)

    return w, h, render(w, h, shade)


def panel(w=256, h=160, radius=24):
    def shade(x, y):
        a = coverage(rounded_rect_sd(x, y, w / 2, h / 2, w / 2 - 1, h / 2 - 1, radius))
        inner = coverage(rounded_rect_sd(x, y, w / 2, h / 2, w / 2 - 7, h / 2 - 7, radius - 6))
        v = 0.72 + 0.28 * inner
        return (v, v, v, a)

    return w, h, render(w, h, shade)


def backdrop(w=320, h=180, top=(0.16, 0.10, 0.32), bottom=(0.95, 0.52, 0.28), seed=7):
    """A dusk sky over a city skyline, with the monster's silhouette looming behind it."""
    buildings = []
    x, k = 0, seed
    while x < w:
        k = (k * 1103515245 + 12345) & 0x7FFFFFFF
        bw = 14 + k % 22
        bh = 30 + (k >> 8) % 60
        buildings.append((x, x + bw, h - bh))
        x += bw + (k >> 16) % 4

    def shade(px, py):
        t = py / h
        sky = tuple(a + (b - a) * t for a, b in zip(top, bottom))
        c = sky + (1.0,)
        # The monster: a big round head with two glowing eyes, behind the buildings.
        head = math.hypot(px - w * 0.68, py - h * 0.62) - h * 0.36
        if head < 0:
            c = over(c, (0.22, 0.12, 0.30, 1.0), coverage(head) * 0.95)
            for ex in (w * 0.62, w * 0.74):
                eye = math.hypot(px - ex, py - h * 0.50) - h * 0.035
                c = over(c, (1.0, 0.92, 0.35, 1.0), coverage(eye))
        for x0, x1, top_y in buildings:
            if x0 <= px < x1 and py >= top_y:
                c = (0.08, 0.06, 0.14, 1.0)
                # A few lit windows.
                wx, wy = int(px - x0) % 6, int(py - top_y) % 8
                lit = ((int(px) // 6 * 7 + int(py) // 8 * 13) % 5) == 0
                if 2 <= wx <= 3 and 3 <= wy <= 5 and lit and py > top_y + 4:
                    c = (0.95, 0.8, 0.45, 1.0)
        return c

    return w, h, render(w, h, shade)


def level_icon(n, size=128):
    """A rounded tile in its own colour with a little monster face; the number is drawn by the UI."""
    # Twelve hues around the wheel for the first twelve; the next six sit between every other
    # pair of them, so no two of the eighteen tiles share a colour.
    hue = ((n - 1) * 0.083) % 1.0 if n <= 12 else ((n - 13) * 2 + 0.5) * 0.083
    base = colorsys.hsv_to_rgb(hue, 0.55, 0.95)
    dark = colorsys.hsv_to_rgb(hue, 0.75, 0.45)
    s = size

    def shade(x, y):
        a = coverage(rounded_rect_sd(x, y, s / 2, s / 2, s / 2 - 2, s / 2 - 2, 22))
        t = y / s
        c = tuple(v * (1.05 - 0.25 * t) for v in base) + (a,)
        # Horns, eyes and a toothy grin along the bottom third, clear of the centred number.
        for hx in (s * 0.28, s * 0.72):
            horn = math.hypot(x - hx, y - s * 0.16) - s * 0.07
            c = over(c, dark + (a,), coverage(horn) * a)
        for ex in (s * 0.30, s * 0.70):
            eye = math.hypot(x - ex, y - s * 0.30) - s * 0.075
            c = over(c, (1, 1, 1, a), coverage(eye) * a)
            pupil = math.hypot(x - ex, y - s * 0.31) - s * 0.035
            c = over(c, (0.1, 0.1, 0.12, a), coverage(pupil) * a)
        mouth = rounded_rect_sd(x, y, s / 2, s * 0.80, s * 0.28, s * 0.07, s * 0.06)
        c = over(c, dark + (a,), coverage(mouth) * a)
        for tx in (s * 0.36, s * 0.50, s * 0.64):
            tooth = rounded_rect_sd(x, y, tx, s * 0.765, s * 0.035, s * 0.03, 2)
            c = over(c, (1, 1, 1, a), coverage(tooth) * a)
        return c

    return size, size, render(size, size, shade)


def lock(size=128):
    s = size

    def shade(x, y):
        a = coverage(rounded_rect_sd(x, y, s / 2, s / 2, s / 2 - 2, s / 2 - 2, 22))
        c = (0.30, 0.31, 0.35, a)
        # Shackle: a ring cut off below its middle.
        ring = abs(math.hypot(x - s / 2, y - s * 0.42) - s * 0.17) - s * 0.045
        if y < s * 0.50:
            c = over(c, (0.78, 0.79, 0.82, a), coverage(ring) * a)
        body = rounded_rect_sd(x, y, s / 2, s * 0.64, s * 0.25, s * 0.18, 10)
        c = over(c, (0.90, 0.72, 0.25, a), coverage(body) * a)
        hole = math.hypot(x - s / 2, y - s * 0.61) - s * 0.05
        c = over(c, (0.25, 0.2, 0.1, a), coverage(hole) * a)
        slot = rounded_rect_sd(x, y, s / 2, s * 0.69, s * 0.018, s * 0.06, 2)
        c = over(c, (0.25, 0.2, 0.1, a), coverage(slot) * a)
        return c

    return size, size, render(size, size, shade)


def bar(w=512, h=40, radius=18):
    def shade(x, y):
        a = coverage(rounded_rect_sd(x, y, w / 2, h / 2, w / 2 - 1, h / 2 - 1, radius))
        v = 1.0 - 0.3 * abs(y / h - 0.35)
        return (v, v, v, a)

    return w, h, render(w, h, shade)


def main():
    os.makedirs(OUT, exist_ok=True)
    sprites = {
        "button.png": button(),
        "panel.png": panel(),
        "menu_bg.png": backdrop(),
        "select_bg.png": backdrop(top=(0.08, 0.20, 0.35), bottom=(0.35, 0.70, 0.75), seed=11),
        "loading_bg.png": backdrop(top=(0.05, 0.05, 0.12), bottom=(0.30, 0.18, 0.40), seed=3),
        "lock.png": lock(),
        "bar.png": bar(),
    }
    for n in range(1, 19):
        sprites["level%d.png" % n] = level_icon(n)
    for name, (w, h, px) in sprites.items():
        write_png(os.path.join(OUT, name), w, h, px)
        print("wrote", os.path.join("assets", "sprites", name))


if __name__ == "__main__":
    main()
