#!/usr/bin/env python3
"""Writes Data/ErrorMessages.txt: fifteen records, each a decimal byte count followed at once by
exactly that many bytes of text (the leading space and the closing line feed count)."""
import pathlib

MESSAGES = [
    "A data file could not be opened.",
    "A data file is not valid JSON.",
    "A scene names an archetype that has no file.",
    "An archetype file does not start with \"GameObject\".",
    "A component key holds a value of the wrong kind.",
    "A sprite source names a picture that could not be loaded.",
    "A shader program could not be compiled.",
    "The audio system could not be started.",
    "An audio bank could not be loaded.",
    "An audio event path is not in any bank.",
    "A scene was saved to a file that could not be written.",
    "The game window could not be created.",
    "A scene has no object named \"Player\".",
    "The transition overlay has no fade picture.",
    "The credits scene holds fewer than six objects.",
]

def main():
    root = pathlib.Path(__file__).resolve().parent.parent
    out = bytearray()
    for text in MESSAGES:
        body = (" " + text + "\n").encode("utf-8")
        out += str(len(body)).encode("ascii") + body
    (root / "Data" / "ErrorMessages.txt").write_bytes(bytes(out))

if __name__ == "__main__":
    main()
