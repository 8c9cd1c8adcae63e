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


def noise_hit(seconds, low, volume=0.5, seed=1):
    """A burst of noise that dies away, darkened by a one-pole low-pass of strength `low`."""
    rnd = seed * 7919 + 1
    out, y = [], 0.0
    n = int(RATE * seconds)
    for i in range(n):
        rnd = (rnd * 1103515245 + 12345) & 0x7FFFFFFF
        x = rnd / 0x3FFFFFFF - 1.0
        y += (x - y) * (1.0 - low)
        env = math.exp(-5.0 * i / n) * min(1.0, i / (0.003 * RATE))
        out.append(int(max(-1.0, min(1.0, y * volume * env * 3)) * 32767))
    return out


def engine(freq, seconds=1.0, volume=0.3):
    """A loop of a low engine note: a few odd harmonics; a whole number of cycles, so it loops
    without a click."""
    cycles = max(1, round(freq * seconds))
    n = int(RATE * cycles / freq)
    out = []
    for i in range(n):
        t = i / RATE
        s = sum(math.sin(2 * math.pi * freq * k * t) / k for k in (1, 2, 3, 5))
        out.append(int(max(-1.0, min(1.0, s * volume * 0.5)) * 32767))
    return out


def music(melody, bass, beat=0.25, volume=0.16):
    """A short loop: a melody over a bass line, one note a beat, soft square-ish tones."""
    out = []
    for i, note in enumerate(melody):
        b = bass[(i // 4) % len(bass)]
        n = int(RATE * beat)
        for j in range(n):
            t = j / RATE
            env = min(1.0, j / (0.01 * RATE)) * math.exp(-3.0 * j / n)
            m = math.sin(2 * math.pi * note * t) + 0.3 * math.sin(6 * math.pi * note * t) if note else 0
            lo = 0.6 * math.sin(2 * math.pi * b * t)
            out.append(int(max(-1.0, min(1.0, (m * env + lo * 0.7) * volume)) * 32767))
    return out


C4, D4, E4, F4, G4, A4, B4, C5 = 262, 294, 330, 349, 392, 440, 494, 523
MUSIC = {
    "music_menu": music([C4, E4, G4, E4, A4, G4, E4, D4, C4, E4, G4, C5, B4, G4, A4, 0] * 2,
                        [131, 110, 147, 98]),
    "music_level": music([E4, E4, G4, A4, G4, E4, D4, 0, E4, G4, A4, C5, A4, G4, E4, 0] * 2,
                         [82, 98, 110, 98], beat=0.2),
}

HITS = {
    "step": noise_hit(0.12, 0.93, 0.6, seed=3),
    "smash": noise_hit(0.6, 0.6, 0.7, seed=5),
}

ENGINES = {"engine_low": engine(55), "engine_mid": engine(82), "engine_high": engine(123)}

SOUNDS = {
    "click": [(880, 0.05)],
    "tap": [(1200, 0.025), (1600, 0.02)],
    "popup": [(660, 0.06), (990, 0.08)],
    "task": [(660, 0.08), (880, 0.08), (1320, 0.12)],
    "win": [(523, 0.12), (659, 0.12), (784, 0.12), (1047, 0.3)],
    "lose": [(392, 0.18), (330, 0.18), (262, 0.35)],
    "punch": [(140, 0.06), (90, 0.14)],
    "stomp": [(70, 0.1), (50, 0.25)],
    "jump": [(300, 0.06), (450, 0.06), (600, 0.08)],
    "crash": [(180, 0.05), (120, 0.05), (240, 0.05), (90, 0.2)],
    "siren": [(960, 0.4), (720, 0.4)] * 3,
    "cheer": [(784, 0.07), (988, 0.07), (784, 0.07), (988, 0.07), (1175, 0.16)],
}

if __name__ == "__main__":
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "sounds")
    os.makedirs(root, exist_ok=True)
    for name, notes in SOUNDS.items():
        write(os.path.join(root, name + ".wav"), tone(notes))
    made = {**MUSIC, **HITS, **ENGINES}
    for name, samples in made.items():
        write(os.path.join(root, name + ".wav"), samples)
    count = len(SOUNDS) + len(made)
    sys.stdout.write("wrote %d sounds to %s\n" % (count, os.path.normpath(root)))
