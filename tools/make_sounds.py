#!/usr/bin/env python3
"""Writes the game's placeholder sounds (short synthesised tones) to assets/sounds/.

Run it again after changing a tone; the WAV files are committed so a build needs no Python.
"""
import math
import os
import struct
import sys

RATE = 22050


def tone(notes, volume=0.35):
    """notes: (frequency Hz, seconds) pairs played one after the other, with a soft envelope."""
    out = []
    for freq, secs in notes:
        n = int(RATE * secs)
        for i in range(n):
            env = min(1.0, i / (0.01 * RATE), (n - i) / (0.03 * RATE))
            s = math.sin(2 * math.pi * freq * i / RATE) if freq else 0.0
            out.append(int(max(-1.0, min(1.0, s * volume * env)) * 32767))
    return out


def write(path, samples):
    data = struct.pack("<%dh" % len(samples), *samples)
    with open(path, "wb") as f:
        f.write(b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVE")
        f.write(b"fmt " + struct.pack("<IHHIIHH", 16, 1, 1, RATE, RATE * 2, 2, 16))
        f.write(b"data" + struct.pack("<I", len(data)) + data)


SOUNDS = {
    "click": [(880, 0.05)],
    "popup": [(660, 0.06), (990, 0.08)],
    "task": [(660, 0.08), (880, 0.08), (1320, 0.12)],
    "win": [(523, 0.12), (659, 0.12), (784, 0.12), (1047, 0.3)],
    "lose": [(392, 0.18), (330, 0.18), (262, 0.35)],
    "punch": [(140, 0.06), (90, 0.14)],
    "stomp": [(70, 0.1), (50, 0.25)],
    "jump": [(300, 0.06), (450, 0.06), (600, 0.08)],
    "crash": [(180, 0.05), (120, 0.05), (240, 0.05), (90, 0.2)],
}

if __name__ == "__main__":
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "sounds")
    os.makedirs(root, exist_ok=True)
    for name, notes in SOUNDS.items():
        write(os.path.join(root, name + ".wav"), tone(notes))
    sys.stdout.write("wrote %d sounds to %s\n" % (len(SOUNDS), os.path.normpath(root)))
