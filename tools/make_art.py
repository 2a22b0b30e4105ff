#!/usr/bin/python3
"""Draws the game's interface sheets into Assets/Art/.

Digits.png: ten 64 x 64 frames, the digits 0 to 9 (a sprite's Text "12" shows frames 1 and 2).
Hearts.png: six 64 x 64 frames; frame 0 is empty and frames 1 to 5 hold a heart, so the health
display's icons for health n are frames 1 to n.
WinEffect.png: 25 frames of 384 x 384 in a 5 x 5 grid, three rockets bursting one after another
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
    """Three rockets, one after another, each bursting into a ring of glowing sparks."""
    import math
    import random
    import sys

    sys.path.insert(0, str(Path(__file__).resolve().parent))
    import palette as P
    from art_kit import Canvas, circle, line, with_alpha

    size, grid = 384, 5
    sheet = Image.new("RGBA", (size * grid, size * grid), (0, 0, 0, 0))
    rng = random.Random(7)  # the same sheet on every run
    bursts = [  # launch frame, burst point, colours, sparks, reach
        (0, (150, 130), (P.GOLD, P.CREAM), 30, 120),
        (6, (258, 104), (P.HEART, P.PEACH), 26, 105),
        (12, (196, 176), (P.MINT, P.LILAC), 30, 125),
    ]
    shapes = [[(rng.uniform(0, 2 * math.pi), rng.uniform(0.7, 1.0)) for _ in range(n)] for _, _, _, n, _ in bursts]
    for frame in range(grid * grid):
        canvas = Canvas(size, size)
        layer = canvas.layer()
        for (launch, (bx, by), colours, _, reach), sparks in zip(bursts, shapes):
            age = frame - launch
            if 0 <= age < 4:
                # the rocket climbing from the bottom with a trail
                t = (age + 1) / 4
                y = size - 10 - (size - 10 - by) * t
                x = bx + (size / 2 - bx) * (1 - t) * 0.3
                line(layer, [(x, y), (x + (size / 2 - bx) * 0.02, y + 46)], with_alpha(P.CREAM, 150), 3.0)
                circle(layer, x, y, 5.0, with_alpha(P.GOLD, 120))
                circle(layer, x, y, 2.6, P.CREAM)
            elif 4 <= age < 13:
                t = (age - 4) / 8  # 0 at the burst, 1 when the sparks are gone
                if age == 4:
                    for k in range(6):
                        circle(layer, bx, by, 46 - k * 7, with_alpha(colours[1], 24 + k * 22))
                fade = (1 - t) ** 0.8
                radius = reach * (1 - (1 - min(1.0, t * 1.4)) ** 2)
                for i, (angle, speed) in enumerate(sparks):
                    r = radius * speed
                    x = bx + r * math.cos(angle)
                    y = by + r * math.sin(angle) + 26 * t * t
                    colour = colours[i % 2]
                    tail = r * 0.72
                    tx, ty = bx + tail * math.cos(angle), by + tail * math.sin(angle) + 20 * t * t
                    line(layer, [(tx, ty), (x, y)], with_alpha(colour, 130 * fade), 3.0)
                    circle(layer, x, y, 9.0 * (1 - 0.4 * t), with_alpha(colour, 80 * fade))
                    circle(layer, x, y, 4.6 * (1 - 0.35 * t), with_alpha(colour, 255 * fade))
                    circle(layer, x, y, 2.0, with_alpha(P.CREAM, 255 * fade))
        canvas.paste(layer)
        picture = canvas.finish()
        sheet.paste(picture, ((frame % grid) * size, (frame // grid) * size))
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
