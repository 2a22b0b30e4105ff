#!/usr/bin/python3
"""Composes and synthesises the game's three music themes into Assets/Audio/Audio/Music/.

    /usr/bin/python3 tools/make_music.py

    MenuTheme.ogg    splash screens, menus, win and lose screens, credits: a lullaby waltz in F
                     major, 3/4 at 96 bpm, 16 bars (30 s); an ocarina over music-box chords
    Level1Theme.ogg  Level_1: a bouncy walk in C major, 4/4 at 120 bpm, 16 bars (32 s); a marimba
                     tune over plucked bass, off-beat chords and soft drums
    Level2Theme.ogg  Level_2: lantern-lit woods in A minor, 4/4 at 100 bpm, 16 bars (38.4 s); a
                     flute over a slow pad and a rippling harp

Each theme is a seamless loop: a whole number of bars, with the notes that ring past the end
mixed into its start, so playing it again from the start continues the last bar. The tunes are
written out below, note by note (an A section, a variation and a B section that leads back).
Everything is made of sine waves with soft attacks, no sound louder than a gentle limiter lets
through: each theme is set to the same loudness (THEME_RMS) with its peaks held under THEME_PEAK,
so the banks play them at full volume and the effects are set beside them (see the note in
Master.bank). Encoded with oggenc (vorbis-tools) at a fixed serial number: every run writes the
same bytes. The banks (Music.bank) name the files.
"""
import functools
import math
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from make_audio import MUSIC_RATE, TAU, Track, note, write_wav  # noqa: E402

OUT = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "Assets", "Audio", "Audio", "Music")
RATE = MUSIC_RATE
THEME_RMS = 10 ** (-17.0 / 20)   # -17 dBFS over the whole loop (mono: centred in stereo it mixes 4.5 dB lower)
THEME_PEAK = 10 ** (-5.5 / 20)   # no sample above -5.5 dBFS
LIMIT_KNEE = 0.6                 # of THEME_PEAK: the limiter leaves everything below untouched


# Instruments: each returns a list of samples for one note, its loudness about 1 at the peak ------
@functools.lru_cache(maxsize=None)
def wind(freq, seconds, attack, release, vibrato, harmonics):
    """A wind tone: a swell of `attack` seconds, a vibrato (rate Hz, depth, seconds until it is
    full) and the loudness of the second and third harmonics."""
    rate, depth, arrive = vibrato
    out = []
    phase = 0.0
    for i in range(int((seconds + release) * RATE)):
        t = i / RATE
        env = min(1.0, t / attack) if t < seconds else max(0.0, 1.0 - (t - seconds) / release)
        vib = 1.0 + depth * min(1.0, t / arrive) * math.sin(TAU * rate * t)
        phase += TAU * freq * vib / RATE
        out.append(env * (math.sin(phase) + harmonics[0] * math.sin(2 * phase) + harmonics[1] * math.sin(3 * phase)))
    return out


@functools.lru_cache(maxsize=None)
def ocarina(freq, seconds):
    """Round and breathy: a quick swell that settles, a gentle vibrato."""
    tone = wind(freq, seconds, 0.07, 0.18, (5.0, 0.004, 0.55), (0.12, 0.04))
    return tuple(v * (0.85 + 0.15 * math.exp(-i / (0.25 * RATE))) for i, v in enumerate(tone))


def struck(freq, seconds, attack, decay, overtone):
    """A struck tone: a sine dying away over `decay` seconds, with an overtone (multiple of the
    frequency, loudness, its own decay) that dies faster."""
    multiple, level, fade = overtone
    out = []
    for i in range(int(seconds * RATE)):
        t = i / RATE
        env = min(1.0, t / attack) * math.exp(-t / decay)
        out.append(env * (math.sin(TAU * freq * t) + level * math.exp(-t / fade) * math.sin(TAU * multiple * freq * t)))
    return tuple(out)


@functools.lru_cache(maxsize=None)
def music_box(freq):
    """A small bell: a sine and a quickly fading octave."""
    return struck(freq, 1.4, 0.003, 0.45, (2, 0.25, 0.08))


@functools.lru_cache(maxsize=None)
def marimba(freq, seconds):
    """A wooden bar: a sine with a short knock of its fourth harmonic."""
    return struck(freq, max(0.35, seconds + 0.2), 0.002, 0.22, (4, 0.3, 0.018))


@functools.lru_cache(maxsize=None)
def harp(freq):
    """A plucked string: three harmonics dying away at different speeds."""
    out = []
    for i in range(int(1.6 * RATE)):
        t = i / RATE
        env = min(1.0, t / 0.004)
        out.append(env * (math.exp(-t / 0.6) * math.sin(TAU * freq * t) +
                          0.3 * math.exp(-t / 0.25) * math.sin(TAU * 2 * freq * t) +
                          0.1 * math.exp(-t / 0.1) * math.sin(TAU * 3 * freq * t)))
    return tuple(out)


@functools.lru_cache(maxsize=None)
def flute(freq, seconds):
    """Soft and nearly pure: a slow swell and a slow vibrato."""
    tone = wind(freq, seconds, 0.12, 0.25, (4.6, 0.005, 0.4), (0.08, 0.0))
    swell = int(0.12 * RATE)
    return tuple(v * min(1.0, i / swell) if i < swell else v for i, v in enumerate(tone))


@functools.lru_cache(maxsize=None)
def pad(freq, seconds):
    """Two slightly detuned sines: a warm chord tone that fades in and out."""
    attack, release = min(0.5, seconds / 3), 0.8
    out = []
    for i in range(int((seconds + release) * RATE)):
        t = i / RATE
        if t < attack:
            env = t / attack
        elif t < seconds:
            env = 1.0
        else:
            env = max(0.0, 1.0 - (t - seconds) / release)
        out.append(env * env * (math.sin(TAU * freq * t) + math.sin(TAU * freq * 1.003 * t)) / 2)
    return tuple(out)


@functools.lru_cache(maxsize=None)
def bass(freq, seconds):
    """A round plucked bass."""
    ring = seconds + 0.08
    out = []
    for i in range(int(ring * RATE)):
        t = i / RATE
        env = min(1.0, t / 0.006) * math.exp(-t / 0.4) * (1.0 if t < seconds else max(0.0, 1 - (t - seconds) / 0.08))
        out.append(env * (math.sin(TAU * freq * t) + 0.25 * math.sin(TAU * 2 * freq * t)))
    return tuple(out)


@functools.lru_cache(maxsize=None)
def kick():
    out, phase = [], 0.0
    for i in range(int(0.22 * RATE)):
        t = i / RATE
        phase += TAU * (50.0 + 70.0 * math.exp(-t / 0.025)) / RATE
        out.append(math.exp(-t / 0.08) * math.sin(phase))
    return tuple(out)


@functools.lru_cache(maxsize=None)
def shaker(seed):
    """A soft "tss": noise from a small seeded generator, high-passed, with a quick decay."""
    state = seed
    out, low = [], 0.0
    for i in range(int(0.05 * RATE)):
        state = (1103515245 * state + 12345) % 2 ** 31
        white = state / 2 ** 30 - 1.0
        low += 0.3 * (white - low)
        out.append(math.exp(-i / (0.012 * RATE)) * (white - low))
    return tuple(out)


# Chords, by name: the notes the pads, arpeggios and bass take ---------------------------------
CHORDS = {
    "C": ("C3", ["C4", "E4", "G4"]), "Dm": ("D3", ["D4", "F4", "A4"]), "Em": ("E3", ["E4", "G4", "B4"]),
    "F": ("F2", ["F3", "A3", "C4"]), "G": ("G2", ["G3", "B3", "D4"]), "Am": ("A2", ["A3", "C4", "E4"]),
    "Bb": ("Bb2", ["Bb3", "D4", "F4"]), "Gm": ("G2", ["G3", "Bb3", "D4"]), "E": ("E2", ["E3", "G#3", "B3"]),
}


def up(name, octaves=1):
    return name[:-1] + str(int(name[-1]) + octaves)


class Theme:
    def __init__(self, bpm, beats_per_bar, bars):
        self.beat = 60.0 / bpm
        self.bar = beats_per_bar * self.beat
        self.track = Track(bars * self.bar, RATE, wrap=True)

    def play(self, bar, beat, samples, level):
        self.track.add(bar * self.bar + beat * self.beat, [level * v for v in samples])

    def melody(self, tune, voice, level):
        """tune: one list per bar of (beat, note, beats held)."""
        for bar, notes in enumerate(tune):
            for beat, name, held in notes:
                accent = 1.0 if beat == 0 else 0.85
                self.play(bar, beat, voice(note(name), held * self.beat), level * accent)

    def finished(self):
        """The loop at THEME_RMS with its peaks under THEME_PEAK."""
        samples = self.track.samples
        mean = sum(samples) / len(samples)
        samples = [v - mean for v in samples]
        rms = math.sqrt(sum(v * v for v in samples) / len(samples))
        samples = [v * THEME_RMS / rms for v in samples]
        knee = LIMIT_KNEE * THEME_PEAK
        room = THEME_PEAK - knee

        def limit(v):
            a = abs(v)
            if a <= knee:
                return v
            return math.copysign(knee + room * math.tanh((a - knee) / room), v)

        samples = [limit(v) for v in samples]
        # The limiter took a little loudness off the peaks; give it back below the knee's reach.
        rms = math.sqrt(sum(v * v for v in samples) / len(samples))
        gain = min(THEME_RMS / rms, THEME_PEAK / max(abs(v) for v in samples))
        return [v * gain for v in samples]


# The menu theme: a lullaby waltz ----------------------------------------------------------------
MENU_CHORDS = ["F", "Dm", "Bb", "C", "F", "Am", "Bb", "C", "Dm", "Bb", "F", "C", "Bb", "F", "Gm", "C"]
MENU_TUNE = [
    [(0, "A5", 2), (2, "G5", 1)], [(0, "F5", 2), (2, "A5", 1)], [(0, "D6", 1.5), (1.5, "C6", 0.5), (2, "Bb5", 1)],
    [(0, "C6", 2.5)],
    [(0, "A5", 2), (2, "C6", 1)], [(0, "E6", 1.5), (1.5, "D6", 0.5), (2, "C6", 1)],
    [(0, "D6", 1), (1, "C6", 1), (2, "Bb5", 1)], [(0, "G5", 2.5)],
    [(0, "F5", 1), (1, "A5", 1), (2, "D6", 1)], [(0, "D6", 2), (2, "C6", 1)], [(0, "C6", 1), (1, "A5", 1), (2, "F5", 1)],
    [(0, "G5", 2), (2, "E5", 1)],
    [(0, "F5", 1), (1, "G5", 1), (2, "A5", 1)], [(0, "C6", 2), (2, "A5", 1)], [(0, "Bb5", 1), (1, "A5", 1), (2, "G5", 1)],
    [(0, "E5", 1.5), (1.5, "F5", 0.5), (2, "G5", 1)],
]


def menu_theme():
    theme = Theme(96, 3, len(MENU_CHORDS))
    for bar, name in enumerate(MENU_CHORDS):
        root, chord = CHORDS[name]
        theme.play(bar, 0, bass(note(root), theme.beat * 2.5), 0.30)
        for tone in chord:
            theme.play(bar, 0, pad(note(tone), theme.bar), 0.07)
        # The music box answers the bass on beats two and three.
        for beat, pick in ((1, (1, 2)), (2, (0, 2))):
            for k in pick:
                theme.play(bar, beat, music_box(note(up(chord[k]))), 0.10 if beat == 1 else 0.08)
    theme.melody(MENU_TUNE, ocarina, 0.30)
    return theme.finished()


# Level_1: a walk in the meadow ------------------------------------------------------------------
LEVEL1_CHORDS = ["C", "G", "Am", "F", "C", "G", "F", "G", "F", "G", "Em", "Am", "F", "G", "C", "G"]
LEVEL1_TUNE = [
    [(0, "E5", 1), (1, "G5", 0.5), (1.5, "E5", 0.5), (2, "C5", 1), (3, "D5", 1)],
    [(0, "D5", 1), (1, "B4", 0.5), (1.5, "D5", 0.5), (2, "G5", 2)],
    [(0, "C5", 1), (1, "E5", 0.5), (1.5, "A5", 0.5), (2, "G5", 1), (3, "E5", 1)],
    [(0, "F5", 1.5), (1.5, "E5", 0.5), (2, "D5", 2)],
    [(0, "E5", 1), (1, "G5", 0.5), (1.5, "E5", 0.5), (2, "C6", 1), (3, "B5", 1)],
    [(0, "A5", 0.5), (0.5, "G5", 0.5), (1, "D5", 1), (2, "G5", 2)],
    [(0, "A5", 1), (1, "G5", 0.5), (1.5, "F5", 0.5), (2, "E5", 1), (3, "D5", 1)],
    [(0, "D5", 1), (1, "E5", 0.5), (1.5, "F5", 0.5), (2, "G5", 2)],
    [(0, "A5", 1.5), (1.5, "G5", 0.5), (2, "F5", 1), (3, "A5", 1)],
    [(0, "G5", 1.5), (1.5, "F5", 0.5), (2, "D5", 2)],
    [(0, "E5", 1), (1, "G5", 1), (2, "B5", 1), (3, "G5", 1)],
    [(0, "A5", 2), (2, "E5", 1), (3, "C5", 1)],
    [(0, "F5", 1), (1, "A5", 1), (2, "C6", 1), (3, "A5", 1)],
    [(0, "B5", 1), (1, "G5", 1), (2, "D5", 1), (3, "B4", 1)],
    [(0, "C5", 0.5), (0.5, "E5", 0.5), (1, "G5", 0.5), (1.5, "C6", 0.5), (2, "G5", 1), (3, "E5", 1)],
    [(0, "D5", 1), (1, "G4", 0.5), (1.5, "B4", 0.5), (2, "D5", 2)],
]


def level1_theme():
    theme = Theme(120, 4, len(LEVEL1_CHORDS))
    for bar, name in enumerate(LEVEL1_CHORDS):
        root, chord = CHORDS[name]
        r = note(root)
        # A bouncing bass: root, fifth on the "and" of two, root, octave.
        for beat, freq, held in ((0, r, 1.0), (1.5, r * 1.5, 0.5), (2, r, 1.0), (3, r * 2, 0.8)):
            theme.play(bar, beat, bass(freq, held * theme.beat), 0.32)
        for beat in (1, 3):
            for tone in chord:
                theme.play(bar, beat, marimba(note(tone), 0.2), 0.06)
        for beat in (0, 2):
            theme.play(bar, beat, kick(), 0.30)
        for beat in range(4):
            theme.play(bar, beat + 0.5, shaker(bar * 4 + beat + 1), 0.05)
        for tone in chord:
            theme.play(bar, 0, pad(note(tone), theme.bar), 0.035)
    theme.melody(LEVEL1_TUNE, marimba, 0.30)
    return theme.finished()


# Level_2: lantern-lit woods ---------------------------------------------------------------------
LEVEL2_CHORDS = ["Am", "F", "C", "G", "Am", "F", "G", "E", "Dm", "Am", "F", "E", "Dm", "F", "G", "E"]
LEVEL2_TUNE = [
    [(0, "E5", 2), (2, "A5", 1), (3, "G5", 1)], [(0, "F5", 3), (3, "E5", 1)],
    [(0, "E5", 1), (1, "G5", 1), (2, "C6", 2)], [(0, "B5", 2), (2, "A5", 1), (3, "G5", 1)],
    [(0, "A5", 2), (2, "C6", 1), (3, "B5", 1)], [(0, "A5", 3), (3, "F5", 1)],
    [(0, "G5", 1), (1, "A5", 1), (2, "B5", 2)], [(0, "G#5", 3), (3, "E5", 1)],
    [(0, "F5", 2), (2, "A5", 1), (3, "D6", 1)], [(0, "C6", 2), (2, "B5", 1), (3, "A5", 1)],
    [(0, "A5", 1.5), (1.5, "G5", 0.5), (2, "F5", 1), (3, "A5", 1)], [(0, "G#5", 2), (2, "B5", 2)],
    [(0, "D6", 2), (2, "C6", 1), (3, "A5", 1)], [(0, "C6", 2), (2, "A5", 1), (3, "F5", 1)],
    [(0, "G5", 1), (1, "B5", 1), (2, "D6", 1), (3, "B5", 1)], [(0, "G#5", 2), (2, "E5", 1), (3, "B4", 1)],
]
# The harp's eighth notes: indexes into the chord an octave up (3 is the root two octaves up).
RIPPLE = [0, 1, 2, 3, 2, 1, 2, 1]


def level2_theme():
    theme = Theme(100, 4, len(LEVEL2_CHORDS))
    for bar, name in enumerate(LEVEL2_CHORDS):
        root, chord = CHORDS[name]
        theme.play(bar, 0, bass(note(root), theme.beat * 3.5), 0.28)
        for tone in chord:
            theme.play(bar, 0, pad(note(tone), theme.bar), 0.07)
        tones = [up(t) for t in chord] + [up(chord[0], 2)]
        for eighth, k in enumerate(RIPPLE):
            theme.play(bar, eighth / 2, harp(note(tones[k])), 0.07 if eighth % 2 == 0 else 0.05)
        theme.play(bar, 0, kick(), 0.22)
        for beat in (1, 3):
            theme.play(bar, beat, shaker(bar * 2 + beat), 0.04)
    theme.melody(LEVEL2_TUNE, flute, 0.28)
    return theme.finished()


THEMES = {"MenuTheme": menu_theme, "Level1Theme": level1_theme, "Level2Theme": level2_theme}


def main():
    os.makedirs(OUT, exist_ok=True)
    names = sys.argv[1:] or list(THEMES)
    for name in names:
        samples = THEMES[name]()
        with tempfile.TemporaryDirectory() as folder:
            raw = os.path.join(folder, name + ".wav")
            write_wav(raw, samples, RATE)
            # A fixed serial number keeps the file the same from run to run.
            subprocess.run(["oggenc", "--quiet", "-q", "3", "--serial", "1", "-o", os.path.join(OUT, name + ".ogg"),
                            raw], check=True)
        print("wrote", os.path.join(OUT, name + ".ogg"), file=sys.stderr)


if __name__ == "__main__":
    main()
