#!/usr/bin/env python3
"""Synthesises the game's sounds into Assets/Audio/Audio.

    python3 tools/make_audio.py

Writes the music loop Music/MusicLoop.ogg (a 30 s seamless loop in C major: pad, bass, a bell
arpeggio and soft drums; encoded with oggenc from vorbis-tools) and the menu sounds
Sounds/MenuOpen.wav, MenuClose.wav, ButtonHover.wav and ButtonPress.wav (16-bit mono WAV).
Everything is made from sine waves and seeded noise, so every run writes the same sounds.
The banks that name these files (*.bank) are written by hand; see docs/BankFormat.md.
"""

import math
import os
import random
import struct
import subprocess
import sys
import tempfile
import wave

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "Assets", "Audio", "Audio")

MUSIC_RATE = 32000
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


def pad(freq, seconds, rate, attack=0.45, release=0.7):
    out = []
    total = seconds + release
    for i in range(int(total * rate)):
        t = i / rate
        if t < attack:
            env = t / attack
        elif t < seconds:
            env = 1.0
        else:
            env = max(0.0, 1.0 - (t - seconds) / release)
        # Two slightly detuned voices and a soft octave give a warm, slowly beating tone.
        v = math.sin(TAU * freq * t) + math.sin(TAU * freq * 1.004 * t) + 0.25 * math.sin(TAU * 2 * freq * t)
        out.append(env * env * v / 2.25)
    return out


def bass(freq, seconds, rate):
    out = []
    for i in range(int(seconds * rate)):
        t = i / rate
        env = min(1.0, t / 0.006) * math.exp(-t / 0.35)
        out.append(env * (math.sin(TAU * freq * t) + 0.3 * math.sin(TAU * 2 * freq * t) + 0.1 * math.sin(TAU * 3 * freq * t)))
    return out


def kick(rate):
    out = []
    phase = 0.0
    for i in range(int(0.25 * rate)):
        t = i / rate
        freq = 48.0 + 90.0 * math.exp(-t / 0.03)
        phase += TAU * freq / rate
        out.append(math.exp(-t / 0.09) * math.sin(phase))
    return out


def shaker(rate, rng):
    out = []
    low = 0.0
    for i in range(int(0.06 * rate)):
        t = i / rate
        white = rng.uniform(-1.0, 1.0)
        low += 0.35 * (white - low)
        out.append(math.exp(-t / 0.015) * (white - low))  # high-passed noise: a soft "tss"
    return out


def music():
    bpm = 96.0
    beat = 60.0 / bpm
    bar = 4 * beat
    # Twelve bars, three passes of four; the last G leads back into the first C of the loop.
    progression = [
        ("C3", ["C4", "E4", "G4"]), ("A2", ["A3", "C4", "E4"]), ("F2", ["F3", "A3", "C4"]), ("G2", ["G3", "B3", "D4"]),
        ("C3", ["C4", "E4", "G4"]), ("E2", ["E3", "G3", "B3"]), ("F2", ["F3", "A3", "C4"]), ("G2", ["G3", "B3", "D4"]),
        ("A2", ["A3", "C4", "E4"]), ("F2", ["F3", "A3", "C4"]), ("C3", ["C4", "E4", "G4"]), ("G2", ["G3", "B3", "D4"]),
    ]
    rate = MUSIC_RATE
    track = Track(len(progression) * bar, rate, wrap=True)
    rng = random.Random(20240607)
    scale = ["C5", "D5", "E5", "G5", "A5", "C6"]
    for index, (root, chord) in enumerate(progression):
        start = index * bar
        for tone in chord:
            track.add(start, [0.07 * v for v in pad(note(tone), bar, rate)])
        rootFreq = note(root)
        for b, (offset, freq) in enumerate([(0, rootFreq), (2, rootFreq), (3.5, rootFreq * 1.5)]):
            track.add(start + offset * beat, [0.2 * v for v in bass(freq, beat * 1.4, rate)])
        for b in range(4):
            if b % 2 == 0:
                track.add(start + b * beat, [0.35 * v for v in kick(rate)])
            track.add(start + (b + 0.5) * beat, [0.05 * v for v in shaker(rate, rng)])
        # Bell arpeggio in eighths: chord tones an octave up, with pentatonic passing notes and rests.
        chordUp = [t[:-1] + str(int(t[-1]) + 1) for t in chord]
        for eighth in range(8):
            if rng.random() < (0.12 if eighth % 2 == 0 else 0.3):
                continue
            tone = rng.choice(chordUp) if eighth % 2 == 0 or rng.random() < 0.6 else rng.choice(scale)
            level = 0.11 if eighth % 4 == 0 else 0.08
            track.add(start + eighth * beat / 2, [level * v for v in bell(note(tone), 1.2, rate, 0.32)])
    return track.normalised(0.8), rate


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
    samples, rate = music()
    target = os.path.join(OUT, "Music", "MusicLoop.ogg")
    os.makedirs(os.path.dirname(target), exist_ok=True)
    with tempfile.TemporaryDirectory() as folder:
        raw = os.path.join(folder, "MusicLoop.wav")
        write_wav(raw, samples, rate)
        # A fixed serial number keeps the file the same from run to run.
        subprocess.run(["oggenc", "--quiet", "-q", "3", "--serial", "1", "-o", target, raw], check=True)
    print("wrote sounds into", OUT, file=sys.stderr)


if __name__ == "__main__":
    main()
