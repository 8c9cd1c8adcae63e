#!/usr/bin/env python3
"""Writes the classroom activities' media: each described picture's short moving picture (a few
drawn frames, assets/sprites/activities/NAME_K.png) and its spoken description in English and in
Arabic (placeholder tone phrases, assets/sounds/activities/NAME_LANG.wav).

Run it again after changing a picture or a phrase; the files are committed."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from make_sounds import tone, write  # noqa: E402
from make_sprites import coverage, render, write_png  # noqa: E402

ROOT = os.path.join(os.path.dirname(__file__), "..", "assets")
FRAMES = 6
SIZE = 96


def disc(x, y, cx, cy, r):
    return coverage(math.hypot(x - cx, y - cy) - r)


def apple(k):
    bounce = 10 * abs(math.sin(math.pi * k / FRAMES))
    def shade(x, y):
        a = disc(x, y, 48, 56 - bounce, 28)
        leaf = disc(x, y, 58, 24 - bounce, 8)
        if leaf > 0:
            return (0.2, 0.7, 0.2, leaf)
        return (0.9, 0.15, 0.15, a)
    return shade


def sea(k):
    def shade(x, y):
        wave = 52 + 8 * math.sin(2 * math.pi * (x / SIZE + k / FRAMES))
        if y > wave:
            return (0.1, 0.35, 0.85, 1)
        return (0.75, 0.9, 1.0, 1)
    return shade


def moon(k):
    glow = 0.6 + 0.4 * math.sin(2 * math.pi * k / FRAMES)
    def shade(x, y):
        m = disc(x, y, 48, 48, 30) * (1 - disc(x, y, 62, 40, 26))
        if m > 0:
            return (1, 0.95, 0.6, m)
        return (0.05, 0.05, 0.2 + 0.2 * glow, 1)
    return shade


PICTURES = {"apple": apple, "sea": sea, "moon": moon}
# A phrase per picture and language: the English ones rise, the Arabic ones fall.
PHRASES = {
    ("apple", "en"): [(523, 0.25), (659, 0.25), (784, 0.4)],
    ("apple", "ar"): [(784, 0.25), (659, 0.25), (523, 0.4)],
    ("sea", "en"): [(392, 0.3), (440, 0.3), (494, 0.5)],
    ("sea", "ar"): [(494, 0.3), (440, 0.3), (392, 0.5)],
    ("moon", "en"): [(330, 0.3), (392, 0.3), (523, 0.4)],
    ("moon", "ar"): [(523, 0.3), (392, 0.3), (330, 0.4)],
}


def main():
    sprites = os.path.join(ROOT, "sprites", "activities")
    sounds = os.path.join(ROOT, "sounds", "activities")
    os.makedirs(sprites, exist_ok=True)
    os.makedirs(sounds, exist_ok=True)
    for name, picture in PICTURES.items():
        for k in range(FRAMES):
            write_png(os.path.join(sprites, f"{name}_{k}.png"), SIZE, SIZE, render(SIZE, SIZE, picture(k)))
    for (name, lang), notes in PHRASES.items():
        write(os.path.join(sounds, f"{name}_{lang}.wav"), tone(notes))


if __name__ == "__main__":
    main()
