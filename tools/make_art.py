#!/usr/bin/python3
"""Draws the game's interface sheets into Assets/Art/.

Digits.png: ten 64 x 64 frames, the digits 0 to 9 (a sprite's Text "12" shows frames 1 and 2).
Hearts.png: six 64 x 64 frames; frame 0 is an empty heart (its outline round a dim hollow) and
frames 1 to 5 hold a heart, so the health display's icons for health n are frames 1 to n, followed
by frame 0 once for each point lost.
WinEffect.png: 25 frames of 288 x 288 in a 5 x 5 grid, three rockets bursting one after another
(the win celebration loops frames 0 to 24). Each frame is drawn at 384 x 384 and stored at three
quarters of that: the effect is shown about 1000 pixels wide and magnified anyway, and the smaller
sheet is 8 MB instead of 14.7 MB in memory for the whole run.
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
    """Drawn four times larger and shrunk, so the edges are smooth; a rim of shade at the bottom
    and a gloss spot at the top left."""
    k = 4
    big = Image.new("RGBA", (FRAME * 6 * k, FRAME * k), OUTLINE[:3] + (0,))
    draw = ImageDraw.Draw(big)
    shade = (168, 30, 56, 255)
    gloss = (246, 170, 160, 255)
    hollow = (92, 62, 96, 150)
    for frame in range(0, 6):
        x = frame * FRAME

        def heart(colour, grow, dy=0.0):
            g, o = grow, x
            draw.ellipse([v * k for v in (o + 8 - g, 12 - g + dy, o + 34 + g, 38 + g + dy)], fill=colour)
            draw.ellipse([v * k for v in (o + 30 - g, 12 - g + dy, o + 56 + g, 38 + g + dy)], fill=colour)
            draw.polygon([(v[0] * k, v[1] * k) for v in ((o + 9 - g, 30 + dy), (o + 55 + g, 30 + dy),
                                                         (o + 32, 56 + g * 1.4 + dy))], fill=colour)

        heart(OUTLINE, 3.5)
        if frame == 0:
            heart(hollow, -1.0)
            continue
        heart(shade, 0)
        heart(HEART, 0, -2.5)
        draw.ellipse([v * k for v in (x + 14, 15, x + 23, 22)], fill=gloss)
    small = big.convert("RGBa").resize((FRAME * 6, FRAME), Image.LANCZOS).convert("RGBA")
    return small


def fireworks() -> Image.Image:
    """Three rockets, one after another, each bursting into a ring of glowing sparks."""
    import math
    import random
    import sys

    sys.path.insert(0, str(Path(__file__).resolve().parent))
    import palette as P
    from art_kit import Canvas, circle, line, with_alpha

    size, grid = 384, 5
    stored = size * 3 // 4  # the frame's side in the sheet
    sheet = Image.new("RGBA", (stored * grid, stored * grid), (0, 0, 0, 0))
    rng = random.Random(7)  # the same sheet on every run
    bursts = [  # launch frame, burst point, colours, sparks, reach
        (0, (150, 190), (P.GOLD, P.PEACH), 30, 108),
        (6, (258, 164), (P.CORAL, P.GOLD), 26, 96),
        (12, (196, 226), (P.MINT, P.LILAC), 30, 112),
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
                y = 290 - (290 - by) * t  # from about where the cat stood
                x = bx + (size / 2 - bx) * (1 - t) * 0.3
                line(layer, [(x, y), (x + (size / 2 - bx) * 0.02, y + 46)], with_alpha(P.CREAM, 150), 3.0)
                circle(layer, x, y, 5.0, with_alpha(P.GOLD, 120))
                circle(layer, x, y, 2.6, P.CREAM)
            elif 4 <= age < 13:
                t = (age - 4) / 8  # 0 at the burst, 1 when the sparks are gone
                if age == 4:
                    for k in range(6):
                        circle(layer, bx, by, 46 - k * 7, with_alpha(colours[1], 24 + k * 22))
                fade = 1.0 if t < 0.7 else max(0.0, 1 - (t - 0.7) / 0.3)
                radius = reach * (1 - (1 - min(1.0, t * 1.4)) ** 2)
                heads = []
                for i, (angle, speed) in enumerate(sparks):
                    r = radius * speed
                    heads.append((bx + r * math.cos(angle), by + r * math.sin(angle) + 26 * t * t, r, angle, colours[i % 2]))
                # glows first, then glitter trails, then the bright cores, so nothing covers a core
                for x, y, r, angle, colour in heads:
                    circle(layer, x, y, 10.0 * (1 - 0.3 * t), with_alpha(colour, 120 * fade))
                for x, y, r, angle, colour in heads:
                    for k in range(1, 5):
                        back = r * (1 - 0.09 * k)
                        tx, ty = bx + back * math.cos(angle), by + back * math.sin(angle) + 26 * t * t * (1 - 0.09 * k)
                        circle(layer, tx, ty, 2.6 - 0.4 * k, with_alpha(colour, (230 - 45 * k) * fade))
                for x, y, r, angle, colour in heads:
                    circle(layer, x, y, 4.8 * (1 - 0.35 * t), with_alpha(colour, 255 * fade))
                    circle(layer, x, y, 2.2 * (1 - 0.3 * t), with_alpha(P.CREAM, 255 * fade))
        canvas.paste(layer)
        # Shrunk frame by frame (nothing bleeds into a neighbour) with premultiplied alpha (no
        # dark rims around the glows).
        picture = canvas.finish().convert("RGBa").resize((stored, stored), Image.LANCZOS).convert("RGBA")
        sheet.paste(picture, ((frame % grid) * stored, (frame // grid) * stored))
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
