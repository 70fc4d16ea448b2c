#!/usr/bin/env python3
"""Writes the game's sound effects and its music track as small synthesised WAV files.

content/Audio/<name>.wav for every SoundManager::Sound member and for bg_normal. The sounds are
placeholders with the right lengths and characters (clicks, chirps, thuds); run this again after
changing a recipe. 16-bit mono at 22050 Hz, peaks near -6 dB so overlapping effects do not clip.
"""

import math
import os
import random
import struct
import sys
import wave

RATE = 22050
PEAK = 0.5


def envelope(t, length, attack=0.005, release=0.05):
    if t < attack:
        return t / attack
    if t > length - release:
        return max(0.0, (length - t) / release)
    return 1.0


def tone(length, start_hz, end_hz=None, shape="sine", noise=0.0, decay=0.0, seed=1):
    end_hz = start_hz if end_hz is None else end_hz
    rng = random.Random(seed)
    samples = []
    phase = 0.0
    count = int(length * RATE)
    for i in range(count):
        t = i / RATE
        hz = start_hz + (end_hz - start_hz) * (t / length)
        phase += 2 * math.pi * hz / RATE
        if shape == "square":
            value = 1.0 if math.sin(phase) >= 0 else -1.0
            value *= 0.6
        elif shape == "saw":
            value = 2.0 * ((phase / (2 * math.pi)) % 1.0) - 1.0
            value *= 0.7
        else:
            value = math.sin(phase)
        value = value * (1.0 - noise) + rng.uniform(-1.0, 1.0) * noise
        value *= envelope(t, length) * math.exp(-decay * t)
        samples.append(value)
    return samples


def concat(*parts):
    out = []
    for part in parts:
        out.extend(part)
    return out


def music():
    # A calm loop: a bass note and an arpeggio over four chords, eight seconds.
    chords = [(220.0, [440.0, 554.4, 659.3]), (174.6, [349.2, 440.0, 523.3]),
              (196.0, [392.0, 493.9, 587.3]), (164.8, [329.6, 415.3, 493.9])]
    beat = 0.25
    out = []
    for bass, notes in chords:
        bar = [0.0] * int(2.0 * RATE)
        low = tone(2.0, bass, decay=0.6)
        for i, v in enumerate(low):
            bar[i] += 0.5 * v
        for step in range(8):
            note = tone(beat, notes[step % 3] * (2 if step >= 4 else 1), decay=6.0)
            start = int(step * beat * RATE)
            for i, v in enumerate(note):
                if start + i < len(bar):
                    bar[start + i] += 0.35 * v
        out.extend(bar)
    return out


RECIPES = {
    "button": lambda: tone(0.06, 1400, 900, decay=30),
    "hideAttack": lambda: tone(0.35, 900, 200, noise=0.3, decay=4),
    "sourceClick": lambda: tone(0.08, 1000, 1300, decay=20),
    "sourceCompose": lambda: concat(tone(0.15, 523, decay=5), tone(0.15, 659, decay=5),
                                    tone(0.35, 784, decay=3)),
    "handChange": lambda: tone(0.12, 600, 1000, shape="square", decay=12),
    "shootZoominEnd": lambda: tone(0.25, 700, 300, decay=8),
    "shootDrawEnd": lambda: tone(0.2, 500, 400, shape="saw", decay=10),
    "shootFireEnd": lambda: tone(0.3, 300, 120, noise=0.6, decay=6),
    "shootHideEnd": lambda: tone(0.25, 1200, 500, decay=8),
    "shootIceEnd": lambda: tone(0.3, 1800, 1100, decay=7),
    "shootMoveEnd": lambda: tone(0.2, 350, 250, decay=10),
    "sourceVibrate": lambda: tone(0.5, 90, 110, shape="square", noise=0.2),
    "tnt": lambda: tone(0.9, 120, 40, noise=0.8, decay=3),
    "enemy2Defense": lambda: tone(0.25, 1500, 1500, shape="square", decay=9),
}
for n in range(6):
    RECIPES["dieMan%d" % n] = (lambda n=n: tone(0.6, 260 - 15 * n, 110, shape="saw",
                                                noise=0.1, decay=2.5, seed=n))
    RECIPES["dieWoman%d" % n] = (lambda n=n: tone(0.6, 520 - 25 * n, 260, shape="saw",
                                                  noise=0.1, decay=2.5, seed=10 + n))
RECIPES["bg_normal"] = music

ORDER = ["button", "hideAttack", "sourceClick", "sourceCompose", "handChange", "shootZoominEnd",
         "shootDrawEnd", "shootFireEnd", "shootHideEnd", "shootIceEnd", "shootMoveEnd",
         "sourceVibrate", "dieMan0", "dieMan1", "dieMan2", "dieMan3", "dieMan4", "dieMan5",
         "dieWoman0", "dieWoman1", "dieWoman2", "dieWoman3", "dieWoman4", "dieWoman5",
         "enemy2Defense", "tnt", "bg_normal"]


def write(path, samples):
    loudest = max(1e-9, max(abs(s) for s in samples))
    scale = PEAK / loudest * 32767
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(b"".join(struct.pack("<h", int(s * scale)) for s in samples))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = os.path.join(here, "..", "content", "Audio")
    os.makedirs(folder, exist_ok=True)
    for name in ORDER:
        write(os.path.join(folder, name + ".wav"), RECIPES[name]())
    print("wrote %d clips to %s" % (len(ORDER), os.path.normpath(folder)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
