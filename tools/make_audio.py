#!/usr/bin/env python3
"""Synthesises the game's menu sounds into Assets/Audio/Audio/Sounds, and holds the pieces the
other sound generators share (notes, the mix buffer, the bell, the WAV writer).

    python3 tools/make_audio.py

Writes Sounds/MenuOpen.wav, MenuClose.wav, ButtonHover.wav and ButtonPress.wav (16-bit mono WAV).
Everything is made from sine waves and seeded noise, so every run writes the same sounds. The
music themes are tools/make_music.py's. The banks that name these files (*.bank) are written by
hand; see docs/BankFormat.md.
"""

import math
import os
import random
import struct
import sys
import wave

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "Assets", "Audio", "Audio")

MUSIC_RATE = 32000  # the music themes' (tools/make_music.py)
SFX_RATE = 22050
TAU = 2.0 * math.pi


def note(name):
    """Frequency in Hz of a note such as "A4" or "F#3"."""
    semitones = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    letter, rest = name[0], name[1:]
    shift = 0
    if rest.startswith("#"):
        shift, rest = 1, rest[1:]
    elif rest.startswith("b"):
        shift, rest = -1, rest[1:]
    octave = int(rest)
    return 440.0 * 2.0 ** ((semitones[letter] + shift + 12 * (octave - 4)) / 12.0)


class Track:
    """A mono mix buffer; with wrap=True sounds that run past the end continue at the start."""

    def __init__(self, seconds, rate, wrap):
        self.rate = rate
        self.samples = [0.0] * int(round(seconds * rate))
        self.wrap = wrap

    def add(self, start, values):
        n = len(self.samples)
        at = int(round(start * self.rate))
        for i, v in enumerate(values):
            j = at + i
            if j >= n:
                if not self.wrap:
                    break
                j %= n
            self.samples[j] += v

    def normalised(self, peak):
        top = max(abs(v) for v in self.samples) or 1.0
        return [v * peak / top for v in self.samples]


def bell(freq, seconds, rate, decay, brightness=0.3, attack=0.004):
    out = []
    for i in range(int(seconds * rate)):
        t = i / rate
        env = min(1.0, t / attack) * math.exp(-t / decay)
        out.append(env * (math.sin(TAU * freq * t) + brightness * math.exp(-t / (decay * 0.4)) * math.sin(TAU * 2 * freq * t)))
    return out


def chime(first, second):
    """Two bell notes, the second 80 ms after the first."""
    track = Track(0.45, SFX_RATE, wrap=False)
    track.add(0.0, bell(note(first), 0.3, SFX_RATE, 0.09))
    track.add(0.08, bell(note(second), 0.37, SFX_RATE, 0.12))
    return track.normalised(0.7)


def menu_open():
    return chime("E5", "A5")


def menu_close():
    return chime("A5", "E5")


def button_hover():
    track = Track(0.07, SFX_RATE, wrap=False)
    track.add(0.0, bell(note("E6"), 0.07, SFX_RATE, 0.018, brightness=0.1, attack=0.003))
    return track.normalised(0.35)


def button_press():
    rng = random.Random(7)
    track = Track(0.14, SFX_RATE, wrap=False)
    click = [math.exp(-i / (0.0015 * SFX_RATE)) * rng.uniform(-1.0, 1.0) for i in range(int(0.006 * SFX_RATE))]
    track.add(0.0, [0.5 * v for v in click])
    pop = []
    phase = 0.0
    for i in range(int(0.13 * SFX_RATE)):
        t = i / SFX_RATE
        freq = 440.0 + 440.0 * math.exp(-t / 0.02)
        phase += TAU * freq / SFX_RATE
        pop.append(min(1.0, t / 0.002) * math.exp(-t / 0.035) * math.sin(phase))
    track.add(0.002, pop)
    return track.normalised(0.6)


def write_wav(path, samples, rate):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(rate)
        out.writeframes(b"".join(struct.pack("<h", max(-32767, min(32767, int(round(v * 32767))))) for v in samples))


def main():
    for name, make in [("MenuOpen", menu_open), ("MenuClose", menu_close), ("ButtonHover", button_hover),
                       ("ButtonPress", button_press)]:
        write_wav(os.path.join(OUT, "Sounds", name + ".wav"), make(), SFX_RATE)
    print("wrote sounds into", OUT, file=sys.stderr)


if __name__ == "__main__":
    main()
