#!/usr/bin/python3
"""Draws the game's interface sheets into Assets/Art/.

Digits.png: ten 64 x 64 frames, the digits 0 to 9 (a sprite's Text "12" shows frames 1 and 2).
Hearts.png: six 64 x 64 frames; frame 0 is empty and frames 1 to 5 hold a heart, so the health
display's icons for health n are frames 1 to n.
Run from the repository root: /usr/bin/python3 tools/make_art.py
"""
from pathlib import Path

from PIL import Image, ImageDraw, ImageFont

FRAME = 64
ART = Path(__file__).resolve().parent.parent / "Assets" / "Art"
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
INK = (255, 244, 214, 255)
OUTLINE = (40, 28, 60, 255)
HEART = (222, 52, 74, 255)


def digits() -> Image.Image:
    sheet = Image.new("RGBA", (FRAME * 10, FRAME), (0, 0, 0, 0))
    draw = ImageDraw.Draw(sheet)
    font = ImageFont.truetype(FONT, 52)
    for digit in range(10):
        centre = (digit * FRAME + FRAME // 2, FRAME // 2)
        draw.text(centre, str(digit), font=font, fill=INK, anchor="mm", stroke_width=3, stroke_fill=OUTLINE)
    return sheet


def hearts() -> Image.Image:
    sheet = Image.new("RGBA", (FRAME * 6, FRAME), (0, 0, 0, 0))
    draw = ImageDraw.Draw(sheet)
    for frame in range(1, 6):
        x = frame * FRAME
        # Two circles and a triangle, outlined.
        for colour, grow in ((OUTLINE, 3), (HEART, 0)):
            draw.ellipse((x + 8 - grow, 12 - grow, x + 34 + grow, 38 + grow), fill=colour)
            draw.ellipse((x + 30 - grow, 12 - grow, x + 56 + grow, 38 + grow), fill=colour)
            draw.polygon(((x + 9 - grow, 30), (x + 55 + grow, 30), (x + 32, 56 + grow)), fill=colour)
    return sheet


def main() -> None:
    ART.mkdir(parents=True, exist_ok=True)
    digits().save(ART / "Digits.png")
    hearts().save(ART / "Hearts.png")


if __name__ == "__main__":
    main()
