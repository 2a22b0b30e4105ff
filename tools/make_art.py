#!/usr/bin/python3
"""Draws the game's interface sheets into Assets/Art/.

Digits.png: ten 64 x 64 frames, the digits 0 to 9 (a sprite's Text "12" shows frames 1 and 2).
Hearts.png: six 64 x 64 frames; frame 0 is empty and frames 1 to 5 hold a heart, so the health
display's icons for health n are frames 1 to n.
WinEffect.png: 25 frames of 128 x 128 in a 5 x 5 grid, one firework burst from launch to fade-out
(the win celebration loops frames 0 to 24).
BlackScreen.png: one opaque black frame, the picture the fade between scenes shows.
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


def fireworks() -> Image.Image:
    import math
    import random

    size, grid = 128, 5
    sheet = Image.new("RGBA", (size * grid, size * grid), (0, 0, 0, 0))
    draw = ImageDraw.Draw(sheet)
    rng = random.Random(7)  # the same sheet on every run
    colours = [(255, 214, 92), (255, 110, 150), (120, 220, 255), (170, 255, 140)]
    sparks = [(rng.uniform(0, 2 * math.pi), rng.uniform(0.55, 1.0), colours[i % len(colours)]) for i in range(36)]
    for frame in range(grid * grid):
        ox, oy = (frame % grid) * size, (frame // grid) * size
        cx, cy = ox + size // 2, oy + size // 2
        if frame < 5:
            # The rocket climbing to the burst point, with a short trail.
            y = oy + size - 8 - frame * 12
            draw.line((cx, y, cx, y + 14), fill=(255, 230, 180, 255), width=3)
            continue
        t = (frame - 5) / 19.0  # 0 at the burst, 1 when the last sparks have faded
        radius = 8 + 50 * (1 - (1 - t) ** 2)
        fade = int(255 * (1 - t) ** 0.7)
        for angle, reach, colour in sparks:
            r = radius * reach
            x, y = cx + r * math.cos(angle), cy + r * math.sin(angle) + 12 * t * t
            dot = 3 if t < 0.6 else 2
            draw.ellipse((x - dot, y - dot, x + dot, y + dot), fill=colour + (fade,))
            tail = r * 0.8
            tx, ty = cx + tail * math.cos(angle), cy + tail * math.sin(angle) + 12 * t * t
            draw.line((tx, ty, x, y), fill=colour + (fade // 2,), width=1)
    return sheet


def black_screen() -> Image.Image:
    return Image.new("RGBA", (8, 8), (0, 0, 0, 255))


def main() -> None:
    ART.mkdir(parents=True, exist_ok=True)
    digits().save(ART / "Digits.png")
    hearts().save(ART / "Hearts.png")
    fireworks().save(ART / "WinEffect.png")
    black_screen().save(ART / "BlackScreen.png")


if __name__ == "__main__":
    main()
