#!/usr/bin/python3
"""Synthesises the level sounds into Assets/Audio/Audio/Sounds/ (16-bit mono WAV, 22050 Hz).

    /usr/bin/python3 tools/make_level_audio.py

The cat's voice is a small formant synthesiser: a pitch contour drives a stack of harmonics whose
loudness follows two moving vowel formants, so a meow glides from "ee" through "ah" to "oo".
Every event path the player's sound lists name gets a file (see Master.bank):

    Boing             jump                      Land                 landing thump
    ToyJingle1, 2     collecting a toy          Playful              the happy-cat trill
    EmotionalDamage, HELP2, Frustrated, EnoughAlready, WHYYYYY, Yowl, AHHHH   hurt and dying
    Inquisitive, CatCanedBehindCurtain, JumpStruggle   idle and reaction voices
    LaserPlatform     a breaking platform       Fireworks1           the win fireworks

Everything is made from sine waves and seeded noise, so every run writes the same bytes.
"""
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from make_audio import SFX_RATE, TAU, Track, bell, note, write_wav  # noqa: E402

OUT = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "Assets", "Audio", "Audio", "Sounds")
RATE = SFX_RATE

VOWELS = {"i": (320.0, 2300.0), "e": (500.0, 1900.0), "a": (760.0, 1250.0), "o": (560.0, 900.0), "u": (360.0, 800.0)}


def lerp(a, b, t):
    return a + (b - a) * t


def curve(points, t):
    """Piecewise-linear value at t from [(t0, v0), (t1, v1), ...]."""
    if t <= points[0][0]:
        return points[0][1]
    for (t0, v0), (t1, v1) in zip(points, points[1:]):
        if t <= t1:
            return lerp(v0, v1, (t - t0) / max(1e-9, t1 - t0))
    return points[-1][1]


def voice(seconds, pitch, vowels, loud, rng, breath=0.08, vibrato=(6.0, 0.015), growl=0.0):
    """A voiced sound: pitch and loudness are curves over 0..1, vowels a list of (t, vowel letter)."""
    n = int(seconds * RATE)
    out = []
    phase = 0.0
    low = 0.0
    for i in range(n):
        t = i / n
        f0 = curve(pitch, t) * (1.0 + vibrato[1] * math.sin(TAU * vibrato[0] * i / RATE))
        if growl:
            f0 *= 1.0 + growl * math.sin(TAU * 31.0 * i / RATE)
        phase += TAU * f0 / RATE
        # vowel formants move between the listed vowels
        for (t0, v0), (t1, v1) in zip(vowels, vowels[1:]):
            if t <= t1:
                k = (t - t0) / max(1e-9, t1 - t0)
                f1 = lerp(VOWELS[v0][0], VOWELS[v1][0], k)
                f2 = lerp(VOWELS[v0][1], VOWELS[v1][1], k)
                break
        else:
            f1, f2 = VOWELS[vowels[-1][1]]
        sample = 0.0
        for h in range(1, 18):
            fh = h * f0
            if fh > RATE / 2.2:
                break
            amp = math.exp(-((fh - f1) / 260.0) ** 2) + 0.6 * math.exp(-((fh - f2) / 380.0) ** 2) + 0.3 / h
            sample += amp * math.sin(h * phase)
        white = rng.uniform(-1.0, 1.0)
        low += 0.2 * (white - low)
        env = curve(loud, t)
        out.append(env * (sample * 0.35 + breath * low * 3.0))
    return out


def meow(rng, seconds=0.5, base=620.0, rise=1.35, fall=0.7, vowels="iao", breath=0.08, growl=0.0):
    pitch = [(0.0, base), (0.3, base * rise), (1.0, base * fall)]
    shape = [(k / (len(vowels) - 1), v) for k, v in enumerate(vowels)]
    loud = [(0.0, 0.0), (0.08, 1.0), (0.7, 0.85), (1.0, 0.0)]
    return voice(seconds, pitch, shape, loud, rng, breath=breath, growl=growl)


def mixdown(parts, seconds, peak=0.8):
    track = Track(seconds, RATE, wrap=False)
    for start, samples, gain in parts:
        track.add(start, [gain * v for v in samples])
    return track.normalised(peak)


def noise_burst(rng, seconds, decay, colour=0.3):
    out, low = [], 0.0
    for i in range(int(seconds * RATE)):
        white = rng.uniform(-1.0, 1.0)
        low += colour * (white - low)
        out.append(math.exp(-i / (decay * RATE)) * low)
    return out


def sweep(f_start, f_end, seconds, decay, shape=1.0):
    out, phase = [], 0.0
    for i in range(int(seconds * RATE)):
        t = i / (seconds * RATE)
        f = f_start * (f_end / f_start) ** (t ** shape)
        phase += TAU * f / RATE
        out.append(min(1.0, i / (0.004 * RATE)) * math.exp(-i / (decay * RATE)) * math.sin(phase))
    return out


# ---------------------------------------------------------------------------------------------
def boing():
    out, phase = [], 0.0
    seconds = 0.32
    for i in range(int(seconds * RATE)):
        t = i / RATE
        f = 180.0 + 520.0 * (1 - math.exp(-t / 0.06))
        f *= 1.0 + 0.06 * math.sin(TAU * 28.0 * t) * math.exp(-t / 0.12)
        phase += TAU * f / RATE
        env = min(1.0, t / 0.004) * math.exp(-t / 0.11)
        out.append(env * (math.sin(phase) + 0.3 * math.sin(2 * phase)))
    return mixdown([(0.0, out, 1.0)], seconds, 0.6)


def land():
    rng = random.Random(2)
    thump = sweep(140.0, 55.0, 0.16, 0.045)
    puff = noise_burst(rng, 0.12, 0.025, colour=0.12)
    return mixdown([(0.0, thump, 1.0), (0.0, puff, 0.5)], 0.18, 0.55)


def jingle(notes, step=0.075):
    parts = [(k * step, bell(note(n), 0.5, RATE, 0.14, brightness=0.5), 0.9 if k < len(notes) - 1 else 1.1)
             for k, n in enumerate(notes)]
    return mixdown(parts, step * len(notes) + 0.5, 0.7)


def playful():
    rng = random.Random(31)
    pitch = [(0.0, 520.0), (0.45, 780.0), (1.0, 900.0)]
    loud = [(0.0, 0.0), (0.1, 1.0), (0.8, 0.8), (1.0, 0.0)]
    trill = voice(0.36, pitch, [(0.0, "u"), (0.5, "e"), (1.0, "i")], loud, rng, breath=0.05)
    # the rolled "rrr" of a happy chirp
    trill = [v * (0.65 + 0.35 * math.sin(TAU * 26.0 * i / RATE)) for i, v in enumerate(trill)]
    return mixdown([(0.0, trill, 1.0)], 0.4, 0.65)


def death_sounds():
    rng = random.Random(40)
    return {
        "EmotionalDamage": mixdown([(0.0, meow(rng, 0.7, 560, 1.15, 0.55, "iaou"), 1.0)], 0.75),
        "HELP2": mixdown([(0.0, meow(rng, 0.26, 720, 1.3, 0.9, "ia"), 1.0),
                          (0.3, meow(rng, 0.34, 760, 1.35, 0.8, "iao"), 1.0)], 0.7),
        "Frustrated": mixdown([(0.0, meow(rng, 0.55, 360, 1.2, 0.8, "eao", breath=0.16, growl=0.08), 1.0)], 0.6),
        "EnoughAlready": mixdown([(0.0, meow(rng, 0.85, 600, 1.25, 0.95, "iaeo"), 1.0)], 0.9),
        "WHYYYYY": mixdown([(0.0, meow(rng, 1.0, 820, 1.2, 0.45, "iaau"), 1.0)], 1.05),
        "Yowl": mixdown([(0.0, meow(rng, 0.6, 900, 1.3, 0.7, "eao", growl=0.03), 1.0)], 0.65),
        "AHHHH": mixdown([(0.0, noise_burst(rng, 0.25, 0.12, colour=0.9), 0.5),
                          (0.12, meow(rng, 0.6, 700, 1.4, 0.75, "aao"), 1.0)], 0.75),
    }


def idle_voices():
    rng = random.Random(50)
    inquisitive = mixdown([(0.0, meow(rng, 0.3, 520, 1.1, 1.5, "uai"), 1.0)], 0.34, 0.6)
    thud = sweep(110.0, 50.0, 0.2, 0.06)
    curtain = mixdown([(0.0, thud, 0.9), (0.16, meow(rng, 0.4, 640, 1.2, 0.8, "eao", breath=0.12), 0.8)], 0.6, 0.65)
    hup = voice(0.16, [(0.0, 300.0), (1.0, 420.0)], [(0.0, "a"), (1.0, "u")],
                [(0.0, 0.0), (0.15, 1.0), (1.0, 0.0)], rng, breath=0.25)
    return {"Inquisitive": inquisitive, "CatCanedBehindCurtain": curtain,
            "JumpStruggle": mixdown([(0.0, hup, 1.0)], 0.2, 0.5)}


def laser_platform():
    rng = random.Random(60)
    parts = []
    for k in range(6):
        parts.append((k * 0.07 + rng.uniform(0, 0.02), noise_burst(rng, 0.06, 0.012, colour=0.5), 0.6 + 0.08 * k))
    parts.append((0.0, sweep(900.0, 180.0, 0.55, 0.25, shape=0.7), 0.35))
    return mixdown(parts, 0.6, 0.6)


def fireworks():
    rng = random.Random(70)
    parts = []
    for k, (start, pitch) in enumerate(((0.0, 1.0), (0.55, 1.2), (1.1, 0.9))):
        whistle = sweep(600.0 * pitch, 1800.0 * pitch, 0.45, 0.6)
        parts.append((start, whistle, 0.18))
        boom = noise_burst(rng, 0.7, 0.18, colour=0.08)
        parts.append((start + 0.45, boom, 1.0))
        parts.append((start + 0.45, sweep(90.0, 40.0, 0.5, 0.15), 0.9))
        for j in range(14):
            parts.append((start + 0.55 + rng.uniform(0, 0.7), noise_burst(rng, 0.03, 0.006, colour=0.7), 0.35))
    return mixdown(parts, 2.6, 0.75)


def sounds():
    out = {"Boing": boing(), "Land": land(), "ToyJingle1": jingle(["C6", "E6", "G6"]),
           "ToyJingle2": jingle(["E6", "G6", "C7"]), "Playful": playful(), "LaserPlatform": laser_platform(),
           "Fireworks1": fireworks()}
    out.update(death_sounds())
    out.update(idle_voices())
    return out


def main():
    for name, samples in sounds().items():
        write_wav(os.path.join(OUT, name + ".wav"), samples, RATE)


if __name__ == "__main__":
    main()
