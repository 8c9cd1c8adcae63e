#!/usr/bin/env python3
"""Pictures that materials wear: the monster's pyjamas for the texture picker of the night bath.

Run from the repository root: python3 tools/make_textures.py
Writes assets/textures/*.png (RGBA, 64 x 64). The same on every run, like the sprites.
Drawn over the monster's own colours: white leaves a colour as it is, darker shades tint it.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_sprites import write_png  # noqa: E402

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "textures")
SIZE = 64


def picture(shade):
    return [[shade(x, y) for x in range(SIZE)] for y in range(SIZE)]


def plain(x, y):
    return (255, 255, 255, 255)


def stripes(x, y):
    return (255, 255, 255, 255) if (y // 8) % 2 == 0 else (90, 150, 255, 255)


def stars(x, y):
    # A dot in every 16-pixel cell, the rest a pale yellow.
    cx, cy = x % 16 - 8, y % 16 - 8
    return (255, 210, 60, 255) if cx * cx + cy * cy <= 12 else (255, 250, 215, 255)


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, shade in (("pyjamas_plain", plain), ("pyjamas_stripes", stripes),
                        ("pyjamas_stars", stars)):
        write_png(os.path.join(OUT, name + ".png"), SIZE, SIZE, picture(shade))


if __name__ == "__main__":
    main()
