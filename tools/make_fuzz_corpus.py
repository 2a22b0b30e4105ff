#!/usr/bin/python3
"""Writes the committed seed corpora of the fuzz targets under fuzz/corpus/<target>/.

Seeds ("seed-...") are copies of the shipped files each reader meets; reproducers ("repro-...")
rebuild the faults found by fuzzing and fault injection, so that every regression run meets them
again. Run from the repository root after the shipped data changes; every run writes the same
bytes, and files this script does not make are left alone.
"""
import glob
import os
import shutil
import struct
import zlib

CORPUS = "fuzz/corpus"
SEED_LIMIT = 64 * 1024  # larger shipped files slow every run; the music is the one exception


def put(target, name, data):
    folder = os.path.join(CORPUS, target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as out:
        out.write(data)


PAD_SEED = (
    b"tovelune-input-recording 3\nwindow 1920 1080\n"
    b"1 - - 960 540\n"
    b"pad 2 - 0 0 0 0 -1 -1\n"
    b"5 SPACE - 960 540\npad 5 A+B+X+Y+LEFT_BUMPER+RIGHT_BUMPER+BACK+START 0.1 -1 1 -0.9999695 0.5 -1\n"
    b"check 6 0123456789abcdef\n"
    b"pad 7 GUIDE+LEFT_THUMB+RIGHT_THUMB+DPAD_UP+DPAD_RIGHT+DPAD_DOWN+DPAD_LEFT 0 0 0 0 1 1\n"
    b"9 - - 960 540\n"
    b"pad 11 none\n"
    b"end 12\n")


def seeds(target, pattern, limit=SEED_LIMIT):
    for path in sorted(glob.glob(pattern)):
        if os.path.getsize(path) <= limit:
            with open(path, "rb") as source:
                put(target, "seed-" + os.path.basename(path), source.read())


def png(width, height, rows):
    """A grey PNG of that size whose rows are all `rows` (one filter byte plus the pixels)."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    packer = zlib.compressobj(9)
    idat = b"".join(packer.compress(rows) for _ in range(height)) + packer.flush()
    header = struct.pack(">IIBBBBB", width, height, 8, 0, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", idat) + chunk(b"IEND", b"")


def wav_float(samples, bits):
    data = b"".join(struct.pack("<f" if bits == 32 else "<d", s) for s in samples)
    fmt = struct.pack("<HHIIHH", 3, 1, 8000, 8000 * bits // 8, bits // 8, bits)
    body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"data" + struct.pack("<I", len(data)) + data
    return b"RIFF" + struct.pack("<I", len(body)) + body


def main():
    seeds("scene", "Data/*.json")
    seeds("scene", "Data/Templates/*.json")
    seeds("archetype", "Data/Archetypes/*.json")
    seeds("shared_resources", "Data/Resources/SharedResources.json")
    seeds("message_file", "Data/ErrorMessages.txt")
    seeds("bank", "Assets/Audio/Audio/*.bank")
    seeds("wav", "Assets/Audio/Audio/Sounds/*.wav")
    seeds("ogg", "Assets/Audio/Audio/Music/*.ogg", limit=1 << 20)
    seeds("png", "Assets/Art/*.png")
    seeds("input_recording", "tests/replay/journeys/*.rec")
    # Every kind of word a step line can hold: named and unnamed keys, buttons, a cursor that is no
    # short decimal and one far outside the window, each event, a window size change.
    put("input_recording", "seed-every-kind.rec",
        b"tovelune-input-recording 1\nwindow 1920 1080\n"
        b"1 - - 960 540\n"
        b"3 SPACE+KEY58+A+D+ESCAPE+F8+KP_ADD LEFT+MIDDLE 0.1 -3.5 PRESS-ESCAPE CLOSE-BUTTON\n"
        b"5 W+D BUTTON8 -9999999 9999999 MINIMIZE RESTORE window=1x65536\n"
        b"7 - - 0 0 window=1280x720 # a comment\n"
        b"end 12\n")
    # Checkpoints with every detail line: scene, HUD (present and gone), objects with each part,
    # names written with %XX, a checkpoint that changes nothing.
    put("input_recording", "seed-checkpoints.rec",
        b"tovelune-input-recording 2\nwindow 1920 1080\n"
        b"1 - - 960 540\n"
        b"check 10 0123456789abcdef\n"
        b"scene Level_1 Level_1 00001 3\nhud 1 8 3\n"
        b"object 0 Player transform 0.1 -40 0 0 100 100 0 state 2 health 3 5\n"
        b"object 1 two%20words%23 state -1\nobject 2 %2D\n"
        b"check 20 fedcba9876543210\n"
        b"25 D - 960 540\n"
        b"check 30 0000000000000000\nscene Win_Scene - 10000 1\nhud -\n"
        b"end 40\n")
    # Pad lines of every kind: a pad alone in its step and one under its step's line, every button,
    # axes that are no short decimal and at both ends, a pull-out, a checkpoint between.
    put("input_recording", "seed-pad.rec", PAD_SEED)
    # A cursor far outside a two-pixel-wide window: the letterbox made it overflow the mouse's
    # integer position.
    put("input_recording", "repro-cursor-far-outside-a-narrow-window.rec",
        b"tovelune-input-recording 1\nwindow 2 65536\n1 - - -9999999 9999999\nend 3\n")

    # A scene that names itself in "OldScene": read once, the loop reported once.
    entities = ",".join('{"Name":"E%d"}' % i for i in range(20))
    put("scene", "repro-names-itself-in-oldscene.json",
        ('{"OldScene":["Data/Fuzz.json"],"Scene":{"SceneName":"Loop","Entities":[%s]}}' % entities).encode())
    put("scene", "repro-nested-100000-deep.json", b'{"Scene":' + b"[" * 100000)
    # An archetype with sounds: saved and read back, its objects must not gain a copy of them.
    put("archetype", "repro-sounds-of-an-archetype.json",
        b'{"GameObject":{"Archetype":"Fuzzed","Name":"Fuzzed","Transform":{},'
        b'"SoundEffect":{"Jump":["event:/Boing"],"Collect":"event:/ToyJingle1"}}}')
    head = b'{"Format": "Tovelune audio bank", "Version": 1, '
    put("bank", "repro-sound-file-is-a-folder.bank",
        head + b'"Events": [{"Path": "event:/A", "File": "Sounds"}]}')
    put("bank", "repro-nested-100000-deep.bank", head + b'"Comment": ' + b"[" * 100000)
    # Sound files outside the bank's folder, each a real file: an absolute "File" used to replace
    # the folder, and ".." climbed out of it.
    for name, sound in (("repro-absolute-sound-file.bank", b"/etc/passwd"),
                        ("repro-sound-file-above-the-bank.bank", b"../Assets/Audio/Audio/Sounds/Boing.wav"),
                        ("repro-sound-file-out-and-back.bank", b"Sounds/../../Bank/Sounds/Boing.wav")):
        put("bank", name, head + b'"Events": [{"Path": "event:/A", "File": "' + sound + b'"}]}')
    put("wav", "repro-float-beyond-range-nan-infinity.wav",
        wav_float([2.0, -3.0, float("nan"), float("inf"), float("-inf"), 0.5], 32))
    put("wav", "repro-double-beyond-float-range.wav", wav_float([1e300, -1e300, float("nan"), 0.25], 64))
    with open("Assets/Audio/Audio/Music/MenuTheme.ogg", "rb") as music:
        ogg = music.read()
    # Cut and changed in their setup headers: the first made the old decoder free a pointer it never
    # allocated after a failed allocation, the second made it leak.
    for name, cut, at, value in (("repro-bad-free-after-failed-allocation.ogg", 210, 162, 74),
                                 ("repro-leak-in-damaged-setup.ogg", 838, 492, 48)):
        damaged = bytearray(ogg[:cut])
        damaged[at] = value
        put("ogg", name, bytes(damaged))
    # 380 KB on disk, 20000 x 20000 pixels: 3.2 GB if decoded before its size is checked.
    put("png", "repro-20000x20000.png", png(20000, 20000, b"\0" * 20001))
    with open("Assets/Art/Hearts.png", "rb") as picture:
        hearts = picture.read()
    put("png", "repro-cut-short.png", hearts[: len(hearts) // 2])


if __name__ == "__main__":
    main()
