#!/usr/bin/env python3
"""Writes the game's sound effects, the hands' shoot loops and the music track as WAV files.

content/Audio/<name>.wav for every SoundManager::Sound member, for each hand's shoot loop
(shootIce, shootFire, ...) and for bg_normal. Everything is synthesised here from seeded random
numbers, so a rerun writes the same bytes. 16-bit mono at 22050 Hz; effects peak near -6 dB and
the music near -9 dB, since the mixer clips when voices pile up.

    python3 tools/make_sounds.py            # writes every clip
    python3 tools/make_sounds.py --check    # reads them back: format, length, peak, loop seams
"""

import math
import os
import random
import struct
import sys
import wave

RATE = 22050
TAU = 2.0 * math.pi
EFFECT_PEAK_DB = -6.0
LOOP_PEAK_DB = -7.0
MUSIC_PEAK_DB = -9.0


# ---------------------------------------------------------------------------------------------
# Building blocks. Signals are plain lists of floats at RATE.

def n_of(seconds):
    return int(round(seconds * RATE))


def silence(seconds):
    return [0.0] * n_of(seconds)


def mix_into(dst, src, at=0, gain=1.0, wrap=False):
    """Adds src to dst from sample `at`; with wrap, what runs past the end comes in at the start
    (how a loop hears the tail of a note that began just before its end)."""
    size = len(dst)
    for i, v in enumerate(src):
        j = at + i
        if j >= size:
            if not wrap:
                break
            j %= size
        dst[j] += v * gain


def scale(signal, gain):
    return [v * gain for v in signal]


def env_ad(n, attack, decay_rate):
    """Linear attack over `attack` seconds, then exponential decay (rate per second)."""
    a = max(1, n_of(attack))
    out = []
    for i in range(n):
        if i < a:
            out.append(i / a)
        else:
            out.append(math.exp(-decay_rate * (i - a) / RATE))
    return out


def fade_edges(signal, fade_in=0.003, fade_out=0.02):
    """A short ramp at each end, so a clip never starts or stops on a step."""
    n = len(signal)
    fi = max(1, n_of(fade_in))
    fo = max(1, n_of(fade_out))
    out = list(signal)
    for i in range(min(fi, n)):
        out[i] *= i / fi
    for i in range(min(fo, n)):
        out[n - 1 - i] *= i / fo
    return out


def multiply(a, b):
    return [x * y for x, y in zip(a, b)]


def sine(n, hz, phase=0.0):
    w = TAU * hz / RATE
    return [math.sin(phase + w * i) for i in range(n)]


def glide(n, hz_of, shape="sine", phase=0.0):
    """An oscillator whose frequency follows hz_of(t)."""
    out = []
    p = phase
    for i in range(n):
        p += TAU * hz_of(i / RATE) / RATE
        if shape == "sine":
            out.append(math.sin(p))
        elif shape == "saw":
            out.append(2.0 * ((p / TAU) % 1.0) - 1.0)
        elif shape == "square":
            out.append(1.0 if (p / TAU) % 1.0 < 0.5 else -1.0)
        else:  # triangle
            x = (p / TAU) % 1.0
            out.append(4.0 * x - 1.0 if x < 0.5 else 3.0 - 4.0 * x)
    return out


def noise(n, rng):
    return [rng.uniform(-1.0, 1.0) for _ in range(n)]


def lowpass(signal, hz):
    k = 1.0 - math.exp(-TAU * hz / RATE)
    y = 0.0
    out = []
    for v in signal:
        y += k * (v - y)
        out.append(y)
    return out


def highpass(signal, hz):
    low = lowpass(signal, hz)
    return [v - l for v, l in zip(signal, low)]


class Biquad:
    """A band-pass whose centre may move (formants, sweeps); 0 dB at the centre."""

    def __init__(self):
        self.x1 = self.x2 = self.y1 = self.y2 = 0.0
        self.set(1000.0, 1.0)

    def set(self, hz, q):
        hz = min(max(hz, 20.0), RATE * 0.45)
        w0 = TAU * hz / RATE
        alpha = math.sin(w0) / (2.0 * q)
        a0 = 1.0 + alpha
        self.b0 = alpha / a0
        self.b2 = -alpha / a0
        self.a1 = -2.0 * math.cos(w0) / a0
        self.a2 = (1.0 - alpha) / a0

    def step(self, x):
        y = self.b0 * x + self.b2 * self.x2 - self.a1 * self.y1 - self.a2 * self.y2
        self.x2, self.x1 = self.x1, x
        self.y2, self.y1 = self.y1, y
        return y


def bandpass(signal, hz_of, q, block=32):
    f = Biquad()
    out = []
    for i, v in enumerate(signal):
        if i % block == 0:
            f.set(hz_of(i / RATE), q)
        out.append(f.step(v))
    return out


def soft_clip(signal, drive):
    norm = math.tanh(drive)
    return [math.tanh(v * drive) / norm for v in signal]


def bell(seconds, hz, index=2.0, ratio=3.5, decay=6.0, index_decay=14.0):
    """A struck, bright-then-pure tone (two-operator FM): chimes, sparkles, mallets."""
    n = n_of(seconds)
    wc = TAU * hz / RATE
    wm = wc * ratio
    out = []
    for i in range(n):
        t = i / RATE
        idx = index * math.exp(-index_decay * t)
        out.append(math.sin(wc * i + idx * math.sin(wm * i)) * math.exp(-decay * t))
    return fade_edges(out, 0.001, 0.01)


def midi_hz(note):
    return 440.0 * 2.0 ** ((note - 69) / 12.0)


def periodic(hz, loop_seconds):
    """The nearest frequency that fits a whole number of cycles into the loop."""
    return max(1, round(hz * loop_seconds)) / loop_seconds


def seamless(render, seconds, overlap=0.25):
    """Renders seconds + overlap and folds the overlap over the start with a crossfade: the
    last sample leads straight into the first, so the loop has no seam. The fade keeps the
    level steady whether the two ends are alike (tones that fit the loop) or not (noise)."""
    n = n_of(seconds)
    x = n_of(overlap)
    s = render(n + x)
    head = s[:x]
    tail = s[n:n + x]
    energy = math.sqrt(sum(v * v for v in head) * sum(v * v for v in tail))
    rho = sum(a * b for a, b in zip(head, tail)) / energy if energy > 0 else 0.0
    out = s[:n]
    for i in range(x):
        a = math.sin(0.5 * math.pi * i / x)
        b = math.cos(0.5 * math.pi * i / x)
        out[i] = (s[i] * a + s[n + i] * b) / math.sqrt(max(1e-6, 1.0 + 2.0 * rho * a * b))
    return out


# ---------------------------------------------------------------------------------------------
# The hands' shoot textures. Each renders `n` samples of its continuous sound; `loop_seconds`
# fixes the slow movements to whole cycles of the loop. The loop and its "End" tail share it.

def tex_ice(n, rng, loop_seconds):
    hiss = bandpass(noise(n, rng), lambda t: 6500.0, 0.9)
    air = highpass(noise(n, rng), 3000.0)
    out = [0.0] * n
    shimmer = [(2637.0, 0.16, 3), (3520.0, 0.12, 5), (4186.0, 0.09, 7), (5274.0, 0.06, 4)]
    for i in range(n):
        t = i / RATE
        swell = 0.75 + 0.25 * math.sin(TAU * periodic(2.0, loop_seconds) * t)
        v = 0.55 * hiss[i] * swell + 0.25 * air[i]
        for hz, gain, wobble in shimmer:
            trem = 0.5 + 0.5 * math.sin(TAU * periodic(wobble, loop_seconds) * t + hz)
            v += gain * trem * math.sin(TAU * periodic(hz, loop_seconds) * t)
        out[i] = v
    # Crystals tinkling in the stream.
    for _ in range(int(n / RATE * 14)):
        ping = bell(0.12, rng.choice([3136.0, 3951.0, 4699.0, 5920.0]), index=1.2, ratio=2.0,
                    decay=30.0)
        mix_into(out, ping, rng.randrange(n), 0.18 * rng.uniform(0.5, 1.0), wrap=True)
    return out


def tex_fire(n, rng, loop_seconds):
    roar = lowpass(lowpass(noise(n, rng), 500.0), 900.0)
    body = bandpass(noise(n, rng), lambda t: 1200.0, 0.7)
    out = [0.0] * n
    for i in range(n):
        t = i / RATE
        surge = 0.7 + 0.3 * math.sin(TAU * periodic(1.3, loop_seconds) * t) * \
            math.sin(TAU * periodic(3.1, loop_seconds) * t + 1.0)
        out[i] = (2.4 * roar[i] + 0.35 * body[i]) * surge
    for _ in range(int(n / RATE * 40)):
        length = rng.randint(40, 260)
        crack = noise(length, rng)
        tone = rng.uniform(1500.0, 5000.0)
        crack = bandpass(crack, lambda t, tone=tone: tone, 1.5)
        crack = [v * math.exp(-i / (length * 0.25)) for i, v in enumerate(crack)]
        mix_into(out, crack, rng.randrange(n), rng.uniform(0.4, 1.4), wrap=True)
    return soft_clip(out, 1.4)


def tex_hide(n, rng, loop_seconds):
    sweep = periodic(1.5, loop_seconds)
    whoosh = bandpass(noise(n, rng),
                      lambda t: 900.0 + 600.0 * math.sin(TAU * sweep * t), 2.0)
    wobble = periodic(6.0, loop_seconds)
    base = periodic(520.0, loop_seconds)
    out = [0.0] * n
    phase = 0.0
    for i in range(n):
        t = i / RATE
        phase += TAU * base * (1.0 + 0.03 * math.sin(TAU * wobble * t)) / RATE
        breath = 0.6 + 0.4 * math.sin(TAU * sweep * t + 0.5)
        out[i] = 0.9 * whoosh[i] * breath + 0.16 * math.sin(phase) + 0.06 * math.sin(2.0 * phase)
    return out


def tex_zoomin(n, rng, loop_seconds):
    # An endlessly rising hum: octaves that each climb one octave per loop, fading in at the
    # bottom and out at the top, so the loop rises forever without a jump.
    octaves = 6
    low = 55.0
    out = [0.0] * n
    phases = [0.0] * octaves
    pulse = periodic(8.0, loop_seconds)
    for i in range(n):
        t = i / RATE
        rise = (t / loop_seconds) % 1.0
        v = 0.0
        for k in range(octaves):
            pos = (k + rise) / octaves  # 0..1 up the stack
            hz = low * 2.0 ** (k + rise)
            phases[k] += TAU * hz / RATE
            weight = math.sin(math.pi * pos) ** 2
            v += weight * (math.sin(phases[k]) + 0.3 * math.sin(2.0 * phases[k]))
        v *= 0.8 + 0.2 * math.sin(TAU * pulse * t)
        out[i] = v
    fizz = bandpass(noise(n, rng), lambda t: 3000.0, 3.0)
    return [v + 0.25 * f for v, f in zip(out, fizz)]


def tex_move(n, rng, loop_seconds):
    stretch = periodic(2.0, loop_seconds)
    base = periodic(41.0, loop_seconds) * 2.0  # its sub-octave fits the loop too
    out = [0.0] * n
    phase = 0.0
    for i in range(n):
        t = i / RATE
        bend = math.sin(TAU * stretch * t)
        phase += TAU * base * (1.0 + 0.12 * bend) / RATE
        saw = 2.0 * ((phase / TAU) % 1.0) - 1.0
        out[i] = 0.8 * math.sin(phase) + 0.35 * saw + 0.25 * math.sin(0.5 * phase)
    # A filter that opens and closes with the stretch gives the rubbery "wow".
    f = Biquad()
    shaped = []
    for i, v in enumerate(out):
        if i % 32 == 0:
            t = i / RATE
            f.set(300.0 + 220.0 * (0.5 + 0.5 * math.sin(TAU * stretch * t + 0.7)), 1.4)
        shaped.append(f.step(v) * 1.6 + 0.35 * v)
    rumble = lowpass(noise(n, rng), 150.0)
    return [v + 0.8 * r for v, r in zip(shaped, rumble)]


def tex_draw(n, rng, loop_seconds):
    grit = bandpass(noise(n, rng), lambda t: 3800.0, 1.2)
    fine = highpass(noise(n, rng), 6000.0)
    out = [0.0] * n
    # Pen strokes: a loose rhythm of scratches with small gaps between them.
    strokes = []
    t = 0.0
    while t < n / RATE:
        length = rng.uniform(0.12, 0.28)
        strokes.append((t, length, rng.uniform(0.6, 1.0)))
        t += length + rng.uniform(0.02, 0.06)
    level = [0.15] * n
    for start, length, gain in strokes:
        a = n_of(start)
        m = n_of(length)
        for i in range(m):
            if a + i < n:
                x = i / m
                level[a + i] = max(level[a + i], gain * math.sin(math.pi * x) ** 0.6)
    level = lowpass(level, 40.0)
    for i in range(n):
        jitter = 0.6 + 0.4 * rng.random()
        out[i] = (grit[i] * 1.1 + fine[i] * 0.5) * level[i] * jitter
    return out


TEXTURES = {
    "Ice": (tex_ice, 1.5),
    "Fire": (tex_fire, 1.5),
    "Hide": (tex_hide, 1.6),
    "Zoomin": (tex_zoomin, 2.0),
    "Move": (tex_move, 1.5),
    "Draw": (tex_draw, 1.4),
}


def shoot_loop(kind, seed):
    texture, seconds = TEXTURES[kind]
    rng = random.Random(seed)
    return seamless(lambda n: texture(n, rng, seconds), seconds)


def shoot_end(kind, seed, seconds=0.45):
    """The beam letting go: the loop's own sound, falling away quickly."""
    texture, loop_seconds = TEXTURES[kind]
    rng = random.Random(seed + 100)
    n = n_of(seconds)
    body = texture(n, rng, loop_seconds)
    shape = env_ad(n, 0.004, 9.0)
    sig = multiply(body, shape)
    # A little tonal drop says "off".
    drop = glide(n, lambda t: 700.0 * math.exp(-4.0 * t))
    mix_into(sig, multiply(drop, env_ad(n, 0.002, 14.0)), 0, 0.25)
    return fade_edges(sig, 0.002, 0.05)


# ---------------------------------------------------------------------------------------------
# Effects.

def fx_button():
    rng = random.Random(1)
    n = n_of(0.07)
    body = glide(n, lambda t: 1900.0 * math.exp(-18.0 * t) + 700.0)
    body = multiply(body, env_ad(n, 0.0015, 60.0))
    tick = highpass(noise(n_of(0.006), rng), 2500.0)
    mix_into(body, multiply(tick, env_ad(len(tick), 0.0005, 500.0)), 0, 0.6)
    under = multiply(sine(n, 440.0), env_ad(n, 0.002, 45.0))
    mix_into(body, under, 0, 0.35)
    return fade_edges(body, 0.0005, 0.01)


def fx_source_click():
    out = silence(0.42)
    mix_into(out, bell(0.3, midi_hz(88), index=1.5, ratio=2.0, decay=12.0), 0, 0.8)
    mix_into(out, bell(0.32, midi_hz(93), index=1.5, ratio=2.0, decay=10.0), n_of(0.085), 0.9)
    return fade_edges(out)


def fx_source_compose():
    rng = random.Random(3)
    out = silence(1.0)
    for k, note in enumerate([84, 88, 91, 96, 100]):
        mix_into(out, bell(0.5, midi_hz(note), index=1.8, ratio=3.0, decay=7.0), n_of(0.055 * k),
                 0.55)
    for _ in range(22):
        hz = rng.uniform(3500.0, 8000.0)
        mix_into(out, bell(0.09, hz, index=0.8, ratio=1.5, decay=40.0),
                 n_of(rng.uniform(0.05, 0.75)), rng.uniform(0.08, 0.2))
    dust = highpass(noise(len(out), rng), 5000.0)
    mix_into(out, multiply(dust, env_ad(len(out), 0.1, 5.0)), 0, 0.12)
    return fade_edges(out, 0.001, 0.1)


def fx_tnt():
    rng = random.Random(4)
    n = n_of(1.4)
    boom = glide(n, lambda t: 35.0 + 85.0 * math.exp(-9.0 * t))
    boom = multiply(boom, env_ad(n, 0.002, 3.5))
    rumble = lowpass(lowpass(noise(n, rng), 180.0), 120.0)
    rumble = scale(multiply(rumble, env_ad(n, 0.01, 2.2)), 6.0)
    burst = lowpass(noise(n, rng), 5000.0)
    burst = multiply(burst, env_ad(n, 0.001, 14.0))
    debris = bandpass(noise(n, rng), lambda t: 2200.0 - 1200.0 * min(1.0, t), 1.0)
    debris = multiply(debris, env_ad(n, 0.03, 5.0))
    out = [1.0 * a + 0.8 * b + 0.9 * c + 0.35 * d for a, b, c, d in
           zip(boom, rumble, burst, debris)]
    return fade_edges(soft_clip(out, 2.2), 0.0005, 0.2)


# Vowel formants (Hz) of an adult man; a woman's sit about 17% higher.
VOWELS = {
    "a": (730.0, 1090.0, 2440.0),
    "o": (570.0, 840.0, 2410.0),
    "u": (440.0, 1020.0, 2240.0),
    "e": (530.0, 1840.0, 2480.0),
    "ae": (660.0, 1720.0, 2410.0),
    "uh": (640.0, 1190.0, 2390.0),
}

# (length s, vowels from and to, pitch contour as (time fraction, multiple of the base pitch),
#  roughness): six different cries, none a word.
CRIES = [
    (0.55, "a", "o", [(0.0, 1.15), (0.12, 1.45), (0.6, 1.1), (1.0, 0.75)], 0.25),
    (0.32, "uh", "uh", [(0.0, 1.3), (0.2, 1.5), (1.0, 0.9)], 0.35),
    (0.75, "ae", "a", [(0.0, 1.0), (0.25, 1.6), (0.55, 1.35), (1.0, 0.8)], 0.15),
    (0.45, "o", "u", [(0.0, 1.4), (0.3, 1.25), (1.0, 0.7)], 0.3),
    (0.6, "e", "a", [(0.0, 1.2), (0.15, 1.7), (0.4, 1.45), (1.0, 0.85)], 0.2),
    (0.4, "a", "uh", [(0.0, 1.5), (0.1, 1.6), (0.5, 1.2), (1.0, 0.8)], 0.4),
]


def contour(points, x):
    for (x0, y0), (x1, y1) in zip(points, points[1:]):
        if x <= x1:
            f = 0.0 if x1 == x0 else (x - x0) / (x1 - x0)
            f = f * f * (3.0 - 2.0 * f)
            return y0 + (y1 - y0) * f
    return points[-1][1]


def fx_cry(index, female):
    length, v_from, v_to, pitch, rough = CRIES[index]
    rng = random.Random(200 + index + (50 if female else 0))
    base = (215.0 if female else 118.0) * (1.0 + 0.04 * (index - 2.5) / 2.5)
    shift = 1.17 if female else 1.0
    n = n_of(length)
    vib_rate = rng.uniform(5.0, 6.5)
    # The voice: a buzzing glottal wave with vibrato, a wobble of pitch and a little breath.
    src = []
    phase = 0.0
    drift = 0.0
    for i in range(n):
        t = i / RATE
        x = t / length
        drift += rng.uniform(-1.0, 1.0) * 0.002 - drift * 0.01
        hz = base * contour(pitch, x) * (1.0 + 0.025 * math.sin(TAU * vib_rate * t) + drift)
        phase += hz / RATE
        p = phase % 1.0
        pulse = (1.0 - math.cos(TAU * p / 0.6)) * 0.5 if p < 0.6 else 0.0
        grit = 1.0 + rough * math.sin(TAU * hz * 0.5 * t)
        src.append((pulse - 0.3) * grit + rng.uniform(-1.0, 1.0) * 0.08)
    fa = [f * shift for f in VOWELS[v_from]]
    fb = [f * shift for f in VOWELS[v_to]]
    voice = [0.0] * n
    for k, (gain, q) in enumerate([(1.0, 7.0), (0.6, 10.0), (0.3, 14.0)]):
        band = bandpass(src, lambda t, k=k: fa[k] + (fb[k] - fa[k]) * min(1.0, t / length), q)
        for i in range(n):
            voice[i] += gain * band[i]
    shape = []
    for i in range(n):
        x = i / n
        a = min(1.0, x / 0.06)
        r = 1.0 if x < 0.7 else max(0.0, (1.0 - x) / 0.3) ** 1.5
        shape.append(a * r)
    return fade_edges(multiply(voice, shape), 0.004, 0.03)


def fx_enemy2_defense():
    rng = random.Random(5)
    n = n_of(0.7)
    out = [0.0] * n
    base = 620.0
    for ratio, gain, decay in [(1.0, 1.0, 7.0), (2.76, 0.7, 10.0), (5.40, 0.45, 14.0),
                               (8.93, 0.3, 20.0), (1.5, 0.35, 9.0), (3.9, 0.3, 16.0)]:
        partial = multiply(sine(n, base * ratio, rng.uniform(0, TAU)), env_ad(n, 0.0008, decay))
        mix_into(out, partial, 0, gain)
    hit = bandpass(noise(n_of(0.03), rng), lambda t: 3000.0, 0.8)
    mix_into(out, multiply(hit, env_ad(len(hit), 0.0003, 150.0)), 0, 0.7)
    thud = multiply(glide(n, lambda t: 180.0 * math.exp(-10.0 * t) + 60.0), env_ad(n, 0.001, 25.0))
    mix_into(out, thud, 0, 0.6)
    return fade_edges(out, 0.0005, 0.08)


def fx_hide_attack():
    rng = random.Random(6)
    n = n_of(0.38)
    sweep = glide(n, lambda t: 2400.0 * math.exp(-9.0 * t) + 150.0, "saw")
    buzz = glide(n, lambda t: 60.0, "square")
    zap = [s * (0.6 + 0.4 * b) for s, b in zip(sweep, buzz)]
    zap = lowpass(zap, 6000.0)
    sizzle = multiply(highpass(noise(n, rng), 4000.0), env_ad(n, 0.001, 10.0))
    out = [z + 0.5 * s for z, s in zip(zap, sizzle)]
    return fade_edges(multiply(out, env_ad(n, 0.002, 7.0)), 0.0005, 0.05)


def fx_hand_change():
    rng = random.Random(7)
    n = n_of(0.16)
    whoosh = bandpass(noise(n, rng), lambda t: 800.0 + 30000.0 * t, 1.5)
    whoosh = multiply(whoosh, [math.sin(math.pi * i / n) for i in range(n)])
    blip_n = n_of(0.06)
    blip = multiply(glide(blip_n, lambda t: 900.0 + 9000.0 * t, "triangle"),
                    env_ad(blip_n, 0.001, 40.0))
    out = scale(whoosh, 1.2)
    mix_into(out, blip, n_of(0.07), 0.6)
    snap = highpass(noise(n_of(0.004), rng), 3000.0)
    mix_into(out, snap, n_of(0.07), 0.8)
    return fade_edges(out, 0.002, 0.02)


def fx_source_vibrate():
    n = n_of(0.35)
    motor = glide(n, lambda t: 155.0, "square")
    motor = lowpass(lowpass(motor, 900.0), 1500.0)
    rattle = [0.65 + 0.35 * math.sin(TAU * 31.0 * i / RATE) for i in range(n)]
    out = multiply(motor, rattle)
    shape = [min(1.0, i / n_of(0.02), (n - i) / n_of(0.06)) for i in range(n)]
    return fade_edges(multiply(out, shape))


# ---------------------------------------------------------------------------------------------
# The background music: 16 bars of 4/4 at 120 beats a minute (32 s) in C major, I-V-vi-IV,
# written into a circular buffer so tails carry over the loop point.

BPM = 120.0
BEAT = 60.0 / BPM
BARS = 16
CHORDS = [  # bass root, voicing (MIDI)
    (36, [60, 64, 67]),
    (43, [59, 62, 67]),
    (45, [60, 64, 69]),
    (41, [60, 65, 69]),
]
PHRASE_A = [
    [(0, 1, 67), (1, .5, 72), (1.5, .5, 76), (2, 1, 79), (3, 1, 76)],
    [(0, 1, 74), (1, .5, 71), (1.5, .5, 74), (2, 1.5, 79), (3.5, .5, 77)],
    [(0, 1, 76), (1, .5, 72), (1.5, .5, 76), (2, 1, 81), (3, 1, 79)],
    [(0, 1.5, 77), (1.5, .5, 76), (2, 1, 74), (3, 1, 72)],
]
PHRASE_B = [
    [(0, .5, 76), (.5, .5, 77), (1, 1, 79), (2, .5, 84), (2.5, .5, 83), (3, 1, 79)],
    [(0, .5, 74), (.5, .5, 76), (1, 1, 77), (2, 1, 79), (3, 1, 74)],
    [(0, .5, 72), (.5, .5, 74), (1, 1, 76), (2, .5, 81), (2.5, .5, 79), (3, 1, 76)],
    [(0, 1, 77), (1, 1, 74), (2, 1.5, 72), (3.5, .5, 74)],
]


def pluck_lead(seconds, hz):
    n = n_of(seconds + 0.25)
    out = []
    p = 0.0
    for i in range(n):
        t = i / RATE
        p += TAU * hz * (1.0 + 0.004 * math.sin(TAU * 5.0 * t) * min(1.0, t * 4.0)) / RATE
        x = (p / TAU) % 1.0
        tri = 4.0 * x - 1.0 if x < 0.5 else 3.0 - 4.0 * x
        sq = 1.0 if x < 0.5 else -1.0
        out.append(0.75 * tri + 0.12 * sq + 0.3 * math.sin(2.0 * p))
    out = lowpass(out, 4000.0)
    hold = n_of(seconds)
    shape = []
    for i in range(n):
        t = i / RATE
        v = min(1.0, t / 0.008) * (0.55 + 0.45 * math.exp(-6.0 * t))
        if i > hold:
            v *= math.exp(-18.0 * (i - hold) / RATE)
        shape.append(v)
    return fade_edges(multiply(out, shape), 0.001, 0.01)


def epiano(seconds, hz):
    n = n_of(seconds)
    out = []
    for i in range(n):
        t = i / RATE
        idx = 1.2 * math.exp(-8.0 * t)
        out.append(math.sin(TAU * hz * t + idx * math.sin(TAU * hz * t)) * math.exp(-5.0 * t))
    return fade_edges(out, 0.003, 0.04)


def bass_note(seconds, hz):
    n = n_of(seconds)
    out = []
    for i in range(n):
        t = i / RATE
        v = math.sin(TAU * hz * t) + 0.25 * math.sin(TAU * 2.0 * hz * t) + \
            0.1 * math.sin(TAU * 3.0 * hz * t)
        out.append(v * min(1.0, t / 0.005) * (0.45 + 0.55 * math.exp(-7.0 * t)))
    return fade_edges(out, 0.002, 0.03)


def kick(rng):
    n = n_of(0.28)
    body = glide(n, lambda t: 48.0 + 110.0 * math.exp(-35.0 * t))
    click = highpass(noise(n_of(0.004), rng), 1500.0)
    out = multiply(body, env_ad(n, 0.001, 14.0))
    mix_into(out, click, 0, 0.3)
    return fade_edges(out, 0.0005, 0.02)


def snare(rng):
    n = n_of(0.2)
    rattle = bandpass(noise(n, rng), lambda t: 2500.0, 0.7)
    tone = sine(n, 190.0)
    out = [0.9 * r * math.exp(-22.0 * i / RATE) + 0.45 * s * math.exp(-35.0 * i / RATE)
           for i, (r, s) in enumerate(zip(rattle, tone))]
    return fade_edges(out, 0.0005, 0.02)


def hat(rng, open_=False):
    n = n_of(0.12 if open_ else 0.04)
    out = highpass(highpass(noise(n, rng), 7000.0), 7000.0)
    return fade_edges(multiply(out, env_ad(n, 0.0005, 18.0 if open_ else 70.0)), 0.0003, 0.005)


def echo(signal, delay, feedback, taps):
    """Repeats of a bus, circular like the loop itself."""
    size = len(signal)
    d = n_of(delay)
    out = list(signal)
    gain = feedback
    for k in range(1, taps + 1):
        shift = (d * k) % size
        for i in range(size):
            out[i] += signal[i - shift] * gain
        gain *= feedback
    return out


def music():
    rng = random.Random(99)
    bar = 4 * BEAT
    size = n_of(bar * BARS)
    lead = [0.0] * size
    keys = [0.0] * size
    low = [0.0] * size
    drums = [0.0] * size

    def at(b, beat):
        return n_of((b * 4 + beat) * BEAT)

    for b in range(BARS):
        root, chord = CHORDS[b % 4]
        # Bass: root on 1 and 3, the octave leaping in on the off-beats of 2 and 4.
        for beat, note, length in [(0, root, 0.9), (1.5, root + 12, 0.4), (2, root, 0.9),
                                   (3.5, root + 7, 0.4)]:
            mix_into(low, bass_note(length * BEAT * 2, midi_hz(note)), at(b, beat), 0.9,
                     wrap=True)
        # Chords: bright stabs off the beat.
        for beat in (0.5, 1.5, 2.5, 3.5):
            for note in chord:
                mix_into(keys, epiano(0.45, midi_hz(note)), at(b, beat), 0.22, wrap=True)
        # Melody: phrase A then B, and again; the second time an octave lower voice joins.
        phrase = PHRASE_A if (b // 4) % 2 == 0 else PHRASE_B
        for beat, length, note in phrase[b % 4]:
            mix_into(lead, pluck_lead(length * BEAT * 0.9, midi_hz(note)), at(b, beat), 0.5,
                     wrap=True)
            if b >= 8:
                mix_into(lead, bell(length * BEAT + 0.3, midi_hz(note + 12), index=1.0,
                                    ratio=2.0, decay=6.0), at(b, beat), 0.12, wrap=True)
        # Drums: kick on 1 and 3 (with a push before 3 every other bar), snare on 2 and 4,
        # eighth hats with an open one at the end of each phrase.
        for beat in (0, 2):
            mix_into(drums, kick(rng), at(b, beat), 0.9, wrap=True)
        if b % 2 == 1:
            mix_into(drums, kick(rng), at(b, 1.75), 0.5, wrap=True)
        for beat in (1, 3):
            mix_into(drums, snare(rng), at(b, beat), 0.45, wrap=True)
        for step in range(8):
            open_ = b % 4 == 3 and step == 7
            gain = 0.16 if step % 2 == 1 else 0.1
            mix_into(drums, hat(rng, open_), at(b, step * 0.5), gain, wrap=True)
    lead = echo(lead, BEAT * 0.75, 0.3, 3)
    keys = echo(keys, BEAT * 0.5, 0.2, 2)
    return [a + k + l + d for a, k, l, d in zip(lead, keys, low, drums)]


# ---------------------------------------------------------------------------------------------

RECIPES = {
    "button": (fx_button, EFFECT_PEAK_DB),
    "hideAttack": (fx_hide_attack, EFFECT_PEAK_DB),
    "sourceClick": (fx_source_click, EFFECT_PEAK_DB),
    "sourceCompose": (fx_source_compose, EFFECT_PEAK_DB),
    "handChange": (fx_hand_change, EFFECT_PEAK_DB),
    # A steady buzz is loud for its peak; it sits lower to match the rest.
    "sourceVibrate": (fx_source_vibrate, EFFECT_PEAK_DB - 6.0),
    "enemy2Defense": (fx_enemy2_defense, EFFECT_PEAK_DB),
    "tnt": (fx_tnt, EFFECT_PEAK_DB),
    "bg_normal": (music, MUSIC_PEAK_DB),
}
for _n in range(6):
    RECIPES["dieMan%d" % _n] = (lambda n=_n: fx_cry(n, False), EFFECT_PEAK_DB)
    RECIPES["dieWoman%d" % _n] = (lambda n=_n: fx_cry(n, True), EFFECT_PEAK_DB)
for _k, _kind in enumerate(TEXTURES):
    RECIPES["shoot" + _kind] = (lambda kind=_kind, s=_k: shoot_loop(kind, 300 + s), LOOP_PEAK_DB)
    RECIPES["shoot" + _kind + "End"] = (lambda kind=_kind, s=_k: shoot_end(kind, 300 + s),
                                        EFFECT_PEAK_DB)

LOOPS = ["bg_normal"] + ["shoot" + kind for kind in TEXTURES]


def to_pcm(samples, peak_db):
    loudest = max(1e-9, max(abs(s) for s in samples))
    gain = 10.0 ** (peak_db / 20.0) / loudest * 32767.0
    return b"".join(struct.pack("<h", max(-32768, min(32767, int(round(s * gain)))))
                    for s in samples)


def write(path, samples, peak_db):
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(to_pcm(samples, peak_db))


def check(folder):
    """Reads every clip back. A loop's seam, last sample to first, must be a step like the ones
    inside it: a click is a jump bigger than any the sound makes by itself."""
    problems = 0
    total = 0
    for name in sorted(RECIPES):
        path = os.path.join(folder, name + ".wav")
        total += os.path.getsize(path)
        try:
            with wave.open(path, "rb") as w:
                fmt = (w.getnchannels(), w.getsampwidth(), w.getframerate())
                frames = w.readframes(w.getnframes())
        except (OSError, wave.Error) as e:
            print("%-16s BAD: %s" % (name, e))
            problems += 1
            continue
        data = struct.unpack("<%dh" % (len(frames) // 2), frames)
        peak = max(abs(v) for v in data) / 32768.0
        rms = math.sqrt(sum(v * v for v in data) / max(1, len(data))) / 32768.0
        line = "%-16s %5.2f s  peak %6.1f dB  rms %6.1f dB" % (
            name, len(data) / RATE, 20.0 * math.log10(max(peak, 1e-9)),
            20.0 * math.log10(max(rms, 1e-9)))
        if fmt != (1, 2, RATE):
            line += "  WRONG FORMAT %s" % (fmt,)
            problems += 1
        if name in LOOPS:
            largest = max(abs(a - b) for a, b in zip(data, data[1:]))
            seam = abs(data[0] - data[-1])
            line += "  seam step %d (largest inside %d)" % (seam, largest)
            if seam > largest:
                line += "  CLICK"
                problems += 1
        print(line)
    print("%d clips, %.2f MB, %d problems" % (len(RECIPES), total / 1e6, problems))
    return 1 if problems else 0


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    folder = os.path.normpath(os.path.join(here, "..", "content", "Audio"))
    if "--check" in argv:
        return check(folder)
    os.makedirs(folder, exist_ok=True)
    names = [a for a in argv if not a.startswith("-")] or sorted(RECIPES)
    for name in names:
        recipe, peak_db = RECIPES[name]
        write(os.path.join(folder, name + ".wav"), recipe(), peak_db)
    print("wrote %d clips to %s" % (len(names), folder))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
