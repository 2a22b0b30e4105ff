#!/usr/bin/python3
"""Draws the level pictures into Assets/Art/Levels/: ground, ledges, platforms, hazards, toys, the win
block, the effects and the parallax skies of both levels.

Two moods share the one palette: Level_1 is a bright meadow by day ("Meadow"), Level_2 a garden at
dusk overgrown with thorny vines ("Garden"). Sizes and the surfaces the cat stands on come from
level_shapes.py, which the level generator also reads.

    Meadow_Ground_<w>.png, Garden_Ground_<w>.png   ground blocks w units wide, 1000 units tall
    Meadow_Ledge_<w>.png, Garden_Ledge_<w>.png     floating ledges
    MovingPlatform.png                             a floating stone tablet (1 frame)
    BreakPlatform.png                              8 frames: intact 0-3, breaking 4-6, broken 7 (snapped halves)
    Poison.png                                     the poison pool, 4 frames of bubbling
    LV2Spikes.png                                  Level_2's thorny brambles, 4 frames of swaying
    Toy_Yarn.png, Toy_Mouse.png, Toy_Fish.png, Toy_Bell.png   collectibles, 8 frames of bobbing
    WinBlock.png                                   the cat bed under a gold star, 4 frames
    Sparkle.png, PoisonSplash.png, Vines.png       effects, 20 frames each
    Meadow_Sky/Hills/Trees.png, Garden_Sky/Hedges/Arches.png   background layers, seamless in x

Run from the repository root: /usr/bin/python3 tools/make_level_art.py
"""
import math
import random
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from PIL import Image, ImageChops, ImageFilter  # noqa: E402

import art_kit as K  # noqa: E402
import level_shapes as S  # noqa: E402
import palette as P  # noqa: E402
from art_kit import Canvas, capsule_points, circle, ellipse_points, line, mix, polygon, star_points  # noqa: E402

OUT = Path(__file__).resolve().parent.parent / "Assets" / "Art" / "Levels"
INK = P.PLUM_DARK


def rounded_rect(x0, y0, x1, y1, r, steps=8, corners=(True, True, True, True)):
    """Polygon of a rectangle with rounded corners (top-left, top-right, bottom-right, bottom-left)."""
    pts = []
    centres = [(x0 + r, y0 + r, 180), (x1 - r, y0 + r, 270), (x1 - r, y1 - r, 0), (x0 + r, y1 - r, 90)]
    plain = [(x0, y0), (x1, y0), (x1, y1), (x0, y1)]
    for (cx, cy, start), use, corner in zip(centres, corners, plain):
        if not use:
            pts.append(corner)
            continue
        for i in range(steps + 1):
            a = math.radians(start + 90 * i / steps)
            pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def shape_mask(canvas, pts):
    m = canvas.mask()
    polygon(m, pts, 255)
    return m


def gradient_layer(canvas, top_colour, bottom_colour, y0, y1):
    w, h = canvas.image.size
    grad = K.vertical_gradient(1, 256, [(0.0, top_colour), (1.0, bottom_colour)]).resize(
        (w, max(1, int((y1 - y0) * canvas.factor))))
    layer = canvas.layer()
    layer.paste(grad, (0, int(y0 * canvas.factor)))
    return layer


# ---------------------------------------------------------------------------------------------
# Ground and ledges
# ---------------------------------------------------------------------------------------------
STYLES = {
    "Meadow": {"grass": P.LEAF, "grass_dark": P.MOSS, "grass_light": mix(P.LEAF, P.GOLD, 0.35), "body": P.SOIL,
               "body_dark": P.SOIL_DARK, "speck": mix(P.SOIL, P.PEACH, 0.35), "flower": (P.CREAM, P.GOLD, P.CORAL)},
    "Garden": {"grass": mix(P.MOSS, P.LEAF, 0.35), "grass_dark": mix(P.MOSS, P.PLUM_DARK, 0.45),
               "grass_light": mix(P.LEAF, P.MINT, 0.3), "body": mix(P.PLUM, P.STONE, 0.35),
               "body_dark": mix(P.PLUM_DARK, P.PLUM, 0.4), "speck": mix(P.STONE, P.LAVENDER, 0.4),
               "flower": (P.LILAC, P.CREAM, P.MINT)},
}


def grass_top(canvas, rng, style, x0, x1, top, depth, width):
    """The grass band from the surface line down, with a dripping lower edge and blades above."""
    s = STYLES[style]
    edge = []
    steps = max(8, int((x1 - x0) / 6))
    for i in range(steps + 1):
        x = x0 + (x1 - x0) * i / steps
        drip = depth + 3 * math.sin(x * 0.21) + 2 * math.sin(x * 0.07 + 1) + (rng.random() * 3 if i % 3 == 0 else 0)
        edge.append((x, top + drip))
    band = [(x0, top)] + [(x1, top)] + list(reversed(edge))
    layer = canvas.layer()
    polygon(layer, [(x, y + 4) for x, y in band], s["grass_dark"])
    polygon(layer, band, s["grass"])
    # a light rim along the surface
    polygon(layer, [(x0 + 3, top + 1), (x1 - 3, top + 1), (x1 - 3, top + 4), (x0 + 3, top + 4)], s["grass_light"])
    canvas.paste(layer)
    # blades and flowers above the line, kept off the rounded ends
    layer = canvas.layer()
    x = x0 + 8
    while x < x1 - 8:
        tall = rng.uniform(5, top - 3) if top > 8 else rng.uniform(3, top)
        lean = rng.uniform(-3, 3)
        colour = s["grass_dark"] if rng.random() < 0.45 else s["grass"]
        polygon(layer, [(x - 2.2, top + 2), (x + lean, top - tall), (x + 2.2, top + 2)], colour)
        if rng.random() < 0.05 and top > 8:
            fx, fy = x + lean, top - tall
            flower = rng.choice(s["flower"])
            circle(layer, fx, fy, 2.6, INK)
            circle(layer, fx, fy, 1.9, flower)
        x += rng.uniform(2.5, 7.0)
    canvas.paste(layer)


def body_texture(canvas, rng, style, clip, x0, x1, y0, y1):
    s = STYLES[style]
    layer = canvas.layer()
    if style == "Meadow":
        # soil strata, pebbles and roots
        for k in range(int((y1 - y0) / 40)):
            y = y0 + 30 + k * 40 + rng.uniform(-6, 6)
            pts = [(x, y + 3 * math.sin(x * 0.05 + k)) for x in range(int(x0) - 4, int(x1) + 8, 8)]
            line(layer, pts, mix(s["body"], s["body_dark"], 0.5), 2.0)
        for _ in range(int((x1 - x0) * (y1 - y0) / 1400)):
            x, y = rng.uniform(x0, x1), rng.uniform(y0 + 20, y1)
            r = rng.uniform(2.0, 5.5)
            polygon(layer, ellipse_points(x, y, r + 1.2, r * 0.75 + 1.2, rng.uniform(0, 180)), s["body_dark"])
            polygon(layer, ellipse_points(x, y, r, r * 0.75, rng.uniform(0, 180)), s["speck"])
        for _ in range(int((x1 - x0) / 90)):
            x = rng.uniform(x0 + 10, x1 - 10)
            pts = [(x, y0 + 10)]
            for j in range(5):
                px, py = pts[-1]
                pts.append((px + rng.uniform(-6, 6), py + rng.uniform(6, 11)))
            line(layer, pts, mix(s["body_dark"], s["body"], 0.3), 1.6)
    else:
        # garden wall: courses of stones with dark mortar, moss in the joints
        course = 34
        y = y0 + 4
        row = 0
        while y < y1:
            x = x0 - (row % 2) * 26 - rng.uniform(0, 20)
            while x < x1:
                w = rng.uniform(38, 62)
                tone = mix(s["body"], s["speck"], rng.uniform(0.0, 0.6))
                stone = rounded_rect(x + 2, y + 2, x + w - 2, y + course - 2, 5)
                polygon(layer, stone, tone)
                polygon(layer, rounded_rect(x + 4, y + 4, x + w - 6, y + 9, 2), mix(tone, P.LILAC, 0.3))
                if rng.random() < 0.18:
                    polygon(layer, ellipse_points(x + w * 0.5, y + course - 3, w * 0.35, 3.5), P.MOSS)
                x += w
            y += course
            row += 1
    canvas.paste(layer, clip)
    canvas.paste(gradient_layer(canvas, K.with_alpha(s["body_dark"], 0), K.with_alpha(s["body_dark"], 235), y0 + 60, y1),
                 clip)


def ground(style, width_units):
    w, h = S.ground_px(width_units)
    K.set_super(2)
    canvas = Canvas(w, h)
    rng = random.Random(width_units * 31 + (1 if style == "Garden" else 0))
    top = S.GROUND_TOP_PX
    body = rounded_rect(0, top, w, h + 20, 14, corners=(True, True, False, False))
    # outline of the whole block
    layer = canvas.layer()
    polygon(layer, rounded_rect(0, top - 2.5, w, h + 20, 15, corners=(True, True, False, False)), INK)
    canvas.paste(layer)
    inner = rounded_rect(2.5, top, w - 2.5, h + 20, 12, corners=(True, True, False, False))
    layer = canvas.layer()
    polygon(layer, inner, STYLES[style]["body"])
    canvas.paste(layer)
    body_texture(canvas, rng, style, shape_mask(canvas, inner), 2.5, w - 2.5, top, h)
    grass_top(canvas, rng, style, 2.5, w - 2.5, top, 26, w)
    del body
    image = canvas.finish()
    K.set_super(4)
    return image


def ledge(style, width_units):
    w, h = S.slab_px(width_units)
    canvas = Canvas(w, h)
    rng = random.Random(width_units * 17 + (5 if style == "Garden" else 2))
    s = STYLES[style]
    top, bottom = S.SLAB_TOP_PX, S.SLAB_BOTTOM_PX
    # hanging roots or moss under the slab
    layer = canvas.layer()
    for _ in range(int(w / 14)):
        x = rng.uniform(14, w - 14)
        length = rng.uniform(6, h - bottom - 4)
        pts = [(x, bottom - 2), (x + rng.uniform(-3, 3), bottom + length * 0.5), (x + rng.uniform(-4, 4), bottom + length)]
        line(layer, pts, INK, 3.2)
        line(layer, pts, s["grass_dark"] if style == "Garden" else s["body_dark"], 1.6)
    canvas.paste(layer)
    slab = rounded_rect(2, top, w - 2, bottom, 10)
    layer = canvas.layer()
    polygon(layer, rounded_rect(0, top - 2.5, w, bottom + 2.5, 12), INK)
    polygon(layer, slab, s["body"])
    canvas.paste(layer)
    body_texture(canvas, rng, style, shape_mask(canvas, slab), 2, w - 2, top, bottom + 8)
    grass_top(canvas, rng, style, 4, w - 4, top, 12, w)
    return canvas.finish()


def moving_platform():
    w, h = S.slab_px(S.PLATFORM_WIDTH)
    canvas = Canvas(w, h)
    top, bottom = S.SLAB_TOP_PX, S.SLAB_BOTTOM_PX
    # the glow that keeps it afloat
    layer = canvas.layer()
    for i in range(6):
        a = 110 - i * 18
        polygon(layer, ellipse_points(w / 2, bottom + 10, w * 0.36 - i * 8, 9 - i, 0), K.with_alpha(P.MINT, a * 0.6))
    canvas.paste(layer)
    layer = canvas.layer()
    polygon(layer, rounded_rect(0, top - 2.5, w, bottom + 2.5, 12), INK)
    slab = rounded_rect(2.5, top, w - 2.5, bottom, 10)
    polygon(layer, slab, P.STONE)
    canvas.paste(layer)
    layer = canvas.layer()
    polygon(layer, rounded_rect(6, top + 2, w - 6, top + 9, 4), mix(P.STONE, P.CREAM, 0.5))
    polygon(layer, rounded_rect(6, bottom - 9, w - 6, bottom - 2, 4), mix(P.STONE, P.PLUM, 0.45))
    # gold trim and runes
    for x in (26, w - 26):
        circle(layer, x, (top + bottom) / 2, 6.5, INK)
        circle(layer, x, (top + bottom) / 2, 5.0, P.GOLD)
    for i in range(5):
        cx = w / 2 + (i - 2) * 30
        cy = (top + bottom) / 2 + 1
        polygon(layer, [(cx - 7, cy - 5), (cx, cy), (cx - 7, cy + 5), (cx - 3, cy)], P.MINT)
    canvas.paste(layer, shape_mask(canvas, slab))
    return canvas.finish()


def plank(canvas, dx, dy, cracks, alpha, rng):
    w, h = canvas.width, canvas.height
    top, bottom = S.SLAB_TOP_PX, S.SLAB_BOTTOM_PX
    wood, dark = mix(P.RUST, P.ORANGE, 0.25), P.SOIL_DARK
    layer = canvas.layer()
    polygon(layer, rounded_rect(dx, top - 2.5 + dy, w + dx, bottom + 2.5 + dy, 8), INK)
    slab = rounded_rect(2.5 + dx, top + dy, w - 2.5 + dx, bottom + dy, 6)
    polygon(layer, slab, wood)
    canvas.paste(layer, opacity=alpha)
    layer = canvas.layer()
    for k in range(1, 3):
        y = top + dy + (bottom - top) * k / 3
        line(layer, [(4 + dx, y), (w - 4 + dx, y)], dark, 1.6)
    for x in (40, w / 2, w - 40):
        for k in range(3):
            y = top + dy + (bottom - top) * (k + 0.5) / 3
            circle(layer, x + dx, y, 2.0, P.STONE)
    polygon(layer, rounded_rect(6 + dx, top + 2 + dy, w - 6 + dx, top + 6 + dy, 2), mix(wood, P.PEACH, 0.5))
    for crack in cracks:
        line(layer, [(x + dx, y + dy) for x, y in crack], INK, 1.8)
    canvas.paste(layer, shape_mask(canvas, slab), opacity=alpha)


def broken_plank(canvas, rng):
    """The broken state: the plank snapped in the middle along a splintered line, both halves
    sagging from their outer ends with a gap between them, and splinters falling below."""
    w = canvas.width
    top, bottom = S.SLAB_TOP_PX, S.SLAB_BOTTOM_PX
    whole = Canvas(w, canvas.height)
    plank(whole, 0, 0, [], 1.0, rng)
    # the splintered break line, top to bottom, with sharp teeth either side of the middle
    teeth = [(w / 2 + (7 if i % 2 else -7) + rng.uniform(-2, 2), top - 3 + (bottom - top + 6) * i / 6)
             for i in range(7)]
    sup = whole.factor
    halves = []
    for side in (-1, 1):
        # each half stops a few px short of the break line so a gap shows between them
        edge = [(x + side * 4, y) for x, y in teeth]
        outer = 0 if side < 0 else w
        region = [(outer, 0)] + edge + [(outer, canvas.height)] if side < 0 else \
            [(outer, 0), (outer, canvas.height)] + edge[::-1]
        m = whole.mask()
        polygon(m, region, 255)
        half = Image.new("RGBA", whole.image.size, (0, 0, 0, 0))
        half.paste(whole.image, (0, 0), ImageChops.multiply(whole.image.getchannel("A"), m))
        # hinge at the outer top corner; the inner end drops
        pivot = ((4 if side < 0 else w - 4) * sup, (top + 2) * sup)
        halves.append(half.rotate(side * 9.0, resample=Image.BICUBIC, center=pivot, translate=(0, 3 * sup)))
    for half in halves:
        canvas.image.alpha_composite(half)
    # splinters falling out of the gap
    layer = canvas.layer()
    for k in range(7):
        x = w / 2 + rng.uniform(-26, 26)
        y = bottom + 2 + k * 4 + rng.uniform(-2, 2)
        a = rng.uniform(0, math.pi)
        dx, dy = 6 * math.cos(a), 3 * math.sin(a)
        sliver = [(x - dx, y - dy), (x + dy * 0.4, y - dx * 0.4 + 1), (x + dx, y + dy),
                  (x - dy * 0.3, y + dx * 0.3 + 1)]
        polygon(layer, [(px + (px - x) * 0.35, py + (py - y) * 0.35) for px, py in sliver], INK)
        polygon(layer, sliver, mix(P.RUST, P.ORANGE, 0.25))
    canvas.paste(layer)


def break_platform():
    w, h = S.slab_px(S.PLATFORM_WIDTH)
    frames = []
    rng = random.Random(99)
    crack_paths = []
    for cx in (70, 150, 205):
        pts = [(cx, S.SLAB_TOP_PX)]
        for _ in range(5):
            x, y = pts[-1]
            pts.append((x + rng.uniform(-9, 9), y + (S.SLAB_BOTTOM_PX - S.SLAB_TOP_PX) / 5))
        crack_paths.append(pts)
    for f in range(8):
        canvas = Canvas(w, h)
        if f < 4:
            plank(canvas, 0, 0, [], 1.0, rng)
            # a glint sliding along the top
            layer = canvas.layer()
            gx = 30 + f * 60
            polygon(layer, [(gx, S.SLAB_TOP_PX + 2), (gx + 14, S.SLAB_TOP_PX + 2), (gx + 6, S.SLAB_BOTTOM_PX - 2),
                            (gx - 8, S.SLAB_BOTTOM_PX - 2)], K.with_alpha(P.CREAM, 70))
            canvas.paste(layer, shape_mask(canvas, rounded_rect(2.5, S.SLAB_TOP_PX, w - 2.5, S.SLAB_BOTTOM_PX, 6)))
        elif f < 7:
            stage = f - 4
            shake = (-2, 2, -1)[stage]
            cracks = [p[:3 + stage] for p in crack_paths[:1 + stage]]
            plank(canvas, shake, stage * 0.5, cracks, 1.0, rng)
            layer = canvas.layer()
            for k in range(3 + stage * 2):
                x = rng.uniform(20, w - 20)
                y = S.SLAB_BOTTOM_PX + 4 + rng.uniform(0, 22)
                polygon(layer, [(x, y), (x + 5, y + 2), (x + 2, y + 6)], INK)
                polygon(layer, [(x + 0.8, y + 0.8), (x + 4, y + 2.2), (x + 2, y + 4.8)], P.RUST)
            canvas.paste(layer)
        else:
            broken_plank(canvas, rng)
        frames.append(canvas.finish())
    return strip(frames, 4)


def strip(frames, cols):
    w, h = frames[0].size
    rows = (len(frames) + cols - 1) // cols
    sheet = Image.new("RGBA", (w * cols, h * rows), (0, 0, 0, 0))
    for i, frame in enumerate(frames):
        sheet.paste(frame, ((i % cols) * w, (i // cols) * h))
    return sheet


# ---------------------------------------------------------------------------------------------
# Hazards
# ---------------------------------------------------------------------------------------------
def poison():
    w, h = S.HAZARD_PX
    surface = S.HAZARD_SURFACE_PX
    frames = []
    rng = random.Random(5)
    bubbles = [(rng.uniform(20, w - 20), rng.uniform(0, 1), rng.uniform(3, 7)) for _ in range(9)]
    for f in range(4):
        canvas = Canvas(w, h)
        phase = f / 4 * 2 * math.pi
        top = [(x, surface + 2.5 * math.sin(x * 0.06 + phase) + 1.5 * math.sin(x * 0.15 - phase)) for x in range(0, w + 4, 4)]
        liquid = top + [(w, h), (0, h)]
        layer = canvas.layer()
        polygon(layer, [(x, y - 2.5) for x, y in top] + [(w, h), (0, h)], INK)
        polygon(layer, liquid, P.POISON)
        canvas.paste(layer)
        clip = shape_mask(canvas, liquid)
        canvas.paste(gradient_layer(canvas, K.with_alpha(P.MOSS, 0), K.with_alpha(mix(P.MOSS, P.PLUM_DARK, 0.4), 255),
                                    surface + 10, h), clip)
        layer = canvas.layer()
        line(layer, [(x, y + 3) for x, y in top], mix(P.POISON, P.CREAM, 0.5), 2.0)
        for x, y in ((40, 90), (150, 110), (210, 80), (95, 130)):
            polygon(layer, ellipse_points(x + 6 * math.sin(phase + x), y, 10, 3), K.with_alpha(mix(P.POISON, P.MINT, 0.5), 120))
        canvas.paste(layer, clip)
        # bubbles rising out of the surface
        layer = canvas.layer()
        for bx, start, r in bubbles:
            t = (start + f / 4) % 1.0
            y = surface + 8 - t * 34
            rr = r * (1.0 - 0.4 * t)
            circle(layer, bx, y, rr + 1.3, INK)
            circle(layer, bx, y, rr, mix(P.POISON, P.MINT, 0.3))
            circle(layer, bx - rr * 0.35, y - rr * 0.35, rr * 0.3, P.CREAM)
        canvas.paste(layer)
        frames.append(canvas.finish())
    return strip(frames, 4)


THORN = mix(P.CORAL, P.PEACH, 0.3)


def brambles():
    w, h = S.HAZARD_PX
    surface = S.HAZARD_SURFACE_PX
    frames = []
    for f in range(4):
        rng = random.Random(12)
        canvas = Canvas(w, h)
        phase = f / 4 * 2 * math.pi
        stems = []
        for k in range(7):
            x = 10 + k * (w - 20) / 6 + rng.uniform(-8, 8)
            pts = []
            for j in range(9):
                t = j / 8
                sway = 5 * math.sin(phase + k + t * 3) * t
                pts.append((x + 28 * math.sin(t * 4 + k) + sway, h - t * (h - surface + 4)))
            stems.append(pts)
        layer = canvas.layer()
        # Bright stems in a pale rim and an ink line: the thorns read against Level_2's dark hedges.
        stem = mix(P.MOSS, P.LEAF, 0.3)
        for pts in stems:
            line(layer, pts, mix(P.PEACH, P.CREAM, 0.4), 9.5)
        for pts in stems:
            line(layer, pts, INK, 7.0)
        for pts in stems:
            line(layer, pts, stem, 4.2)
            line(layer, [(x - 0.8, y) for x, y in pts], mix(P.LEAF, P.CREAM, 0.35), 1.4)
        # thorns along every stem
        for pts in stems:
            for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
                dx, dy = x1 - x0, y1 - y0
                d = math.hypot(dx, dy) or 1
                nx, ny = -dy / d, dx / d
                for side in (1, -1):
                    bx, by = (x0 + x1) / 2, (y0 + y1) / 2
                    tip = (bx + nx * side * 8 + dx / d * 3, by + ny * side * 8 + dy / d * 3)
                    polygon(layer, [(bx - dx / d * 3, by - dy / d * 3), tip, (bx + dx / d * 3, by + dy / d * 3)], INK)
                    polygon(layer, [(bx - dx / d * 1.8, by - dy / d * 1.8), ((bx + tip[0]) / 2 + (tip[0] - bx) * 0.3,
                                     (by + tip[1]) / 2 + (tip[1] - by) * 0.3), (bx + dx / d * 1.8, by + dy / d * 1.8)], THORN)
        # a few dark leaves
        for pts in stems[::2]:
            x, y = pts[4]
            polygon(layer, ellipse_points(x + 7, y, 7, 3.5, 30), INK)
            polygon(layer, ellipse_points(x + 7, y, 5.6, 2.4, 30), P.MOSS)
        canvas.paste(layer)
        frames.append(canvas.finish())
    return strip(frames, 4)


# ---------------------------------------------------------------------------------------------
# Toys and the win block
# ---------------------------------------------------------------------------------------------
def toy_frames(draw_toy):
    frames = []
    size = S.TOY_PX
    for f in range(8):
        canvas = Canvas(size, size)
        bob = 4.0 * math.sin(f / 8 * 2 * math.pi)
        layer = canvas.layer()
        # soft gold halo so toys read as things to take
        for i in range(5):
            circle(layer, size / 2, size / 2 + bob, 40 - i * 6, K.with_alpha(P.GOLD, 18 + i * 6))
        canvas.paste(layer)
        layer = canvas.layer()
        draw_toy(layer, size / 2, size / 2 + bob, f)
        canvas.paste(layer)
        if f in (1, 2, 5):
            layer = canvas.layer()
            gx, gy = (66, 28) if f != 5 else (28, 38)
            s = 7 if f == 2 else 5
            polygon(layer, star_points(gx, gy + bob, s + 1.2, s * 0.35 + 0.8), INK)
            polygon(layer, star_points(gx, gy + bob, s, s * 0.3), P.CREAM)
            canvas.paste(layer)
        frames.append(canvas.finish())
    return strip(frames, 8)


def yarn(layer, cx, cy, f):
    circle(layer, cx, cy, 23, INK)
    circle(layer, cx, cy, 21, P.CORAL)
    for k in range(5):
        a = math.radians(k * 36 + 15)
        pts = [(cx + 19 * math.cos(a + t) * math.cos(t * 0.5), cy + 19 * math.sin(a + t * 0.8)) for t in
               [i / 10 * math.pi for i in range(11)]]
        line(layer, pts, mix(P.CORAL, P.HEART, 0.45), 1.8)
    line(layer, [(cx - 12, cy - 8), (cx + 8, cy - 16)], mix(P.CORAL, P.CREAM, 0.5), 2.0)
    tail = [(cx + 18, cy + 12), (cx + 28, cy + 18), (cx + 34, cy + 14 + 3 * math.sin(f)), (cx + 40, cy + 22)]
    line(layer, tail, INK, 3.4)
    line(layer, tail, P.CORAL, 1.8)


def mouse(layer, cx, cy, f):
    tail = [(cx - 20, cy + 8), (cx - 30, cy + 2), (cx - 36, cy + 10 + 3 * math.sin(f)), (cx - 42, cy + 4)]
    line(layer, tail, INK, 3.4)
    line(layer, tail, P.CORAL, 1.8)
    polygon(layer, ellipse_points(cx, cy + 4, 25, 15, -8, 1.8), INK)
    polygon(layer, ellipse_points(cx, cy + 4, 25, 15, -8), P.LAVENDER)
    polygon(layer, ellipse_points(cx - 2, cy + 10, 17, 6, -8), P.LILAC)
    for ex, ey in ((cx + 4, cy - 12), (cx + 16, cy - 10)):
        circle(layer, ex, ey, 8.5, INK)
        circle(layer, ex, ey, 7, P.LAVENDER)
        circle(layer, ex, ey, 4, mix(P.PEACH, P.CORAL, 0.5))
    circle(layer, cx + 14, cy - 1, 2.6, INK)
    circle(layer, cx + 25, cy + 2, 3.2, P.CORAL)
    line(layer, [(cx + 24, cy + 4), (cx + 36, cy + 1)], P.CREAM, 0.8)
    line(layer, [(cx + 24, cy + 5), (cx + 35, cy + 8)], P.CREAM, 0.8)


def fish(layer, cx, cy, f):
    wag = 4 * math.sin(f / 8 * 2 * math.pi * 2)
    tailfin = [(cx - 18, cy), (cx - 36, cy - 14 + wag), (cx - 34, cy + 14 + wag)]
    polygon(layer, K.grow_polygon(tailfin, 2.0), INK)
    polygon(layer, tailfin, P.TEAL)
    polygon(layer, ellipse_points(cx + 2, cy, 25, 14, 0, 1.8), INK)
    polygon(layer, ellipse_points(cx + 2, cy, 25, 14), P.MINT)
    polygon(layer, ellipse_points(cx + 2, cy + 6, 20, 5), mix(P.MINT, P.CREAM, 0.5))
    for k in range(3):
        x = cx - 8 + k * 8
        line(layer, [(x, cy - 10), (x + 3, cy), (x, cy + 10)], P.TEAL, 1.6)
    circle(layer, cx + 16, cy - 3, 3.5, INK)
    circle(layer, cx + 16.8, cy - 4, 1.2, P.CREAM)


def bell(layer, cx, cy, f):
    ribbon = [(cx - 22, cy - 20), (cx, cy - 14), (cx + 22, cy - 20)]
    line(layer, ribbon, INK, 7.0)
    line(layer, ribbon, P.HEART, 4.4)
    circle(layer, cx, cy + 4, 20, INK)
    circle(layer, cx, cy + 4, 18.2, P.GOLD)
    polygon(layer, ellipse_points(cx - 6, cy - 3, 6, 4, -30), P.CREAM)
    line(layer, [(cx - 17, cy + 6), (cx + 17, cy + 6)], INK, 2.0)
    circle(layer, cx, cy + 14, 4.2, INK)
    line(layer, [(cx, cy + 14), (cx, cy + 21)], INK, 2.0)


def win_block():
    w, h = S.WIN_PX
    frames = []
    for f in range(4):
        canvas = Canvas(w, h)
        pulse = 0.5 + 0.5 * math.sin(f / 4 * 2 * math.pi)
        layer = canvas.layer()
        for i in range(7):
            circle(layer, w / 2, 70, 64 - i * 8, K.with_alpha(P.GOLD, 14 + i * 5 + pulse * 10))
        canvas.paste(layer)
        layer = canvas.layer()
        # the post and the star on top
        line(layer, [(w / 2, 96), (w / 2, 170)], INK, 9)
        line(layer, [(w / 2, 96), (w / 2, 170)], P.RUST, 5.5)
        star = star_points(w / 2, 66, 34 + pulse * 3, 15, tips=5, angle=f * 2)
        polygon(layer, K.grow_polygon(star, 3.0), INK)
        polygon(layer, star, P.GOLD)
        polygon(layer, star_points(w / 2, 66, 16, 7, tips=5, angle=f * 2), mix(P.GOLD, P.CREAM, 0.6))
        # the basket with its cushion
        basket = rounded_rect(22, 176, w - 22, h - 10, 26, corners=(False, False, True, True))
        rim = rounded_rect(14, 160, w - 14, 190, 15)
        polygon(layer, K.grow_polygon(basket, 2.5), INK)
        polygon(layer, basket, P.RUST)
        for k in range(7):
            x = 34 + k * (w - 68) / 6
            line(layer, [(x, 190), (x - 4, h - 16)], mix(P.RUST, P.SOIL_DARK, 0.5), 2.2)
        for k in range(3):
            y = 204 + k * 14
            line(layer, [(28, y), (w - 28, y)], mix(P.RUST, P.ORANGE, 0.5), 2.0)
        polygon(layer, ellipse_points(w / 2, 166, w / 2 - 30, 18, 0, 2.5), INK)
        polygon(layer, ellipse_points(w / 2, 166, w / 2 - 30, 18), P.LILAC)
        polygon(layer, ellipse_points(w / 2 - 20, 160, 34, 8), mix(P.LILAC, P.CREAM, 0.5))
        polygon(layer, K.grow_polygon(rim, 2.5), INK)
        polygon(layer, rim, mix(P.RUST, P.ORANGE, 0.35))
        polygon(layer, rounded_rect(24, 164, w - 24, 171, 3), mix(P.ORANGE, P.PEACH, 0.5))
        # a heart badge
        hx, hy = w / 2, 222
        for grow, colour in ((2.5, INK), (0.0, P.HEART)):
            circle(layer, hx - 7, hy - 3, 8 + grow, colour)
            circle(layer, hx + 7, hy - 3, 8 + grow, colour)
            polygon(layer, [(hx - 14.5 - grow, hy), (hx + 14.5 + grow, hy), (hx, hy + 16 + grow)], colour)
        canvas.paste(layer)
        frames.append(canvas.finish())
    return strip(frames, 4)


# ---------------------------------------------------------------------------------------------
# Effects (20 frames each; the game plays 0-19 once and rests on frame 19)
# ---------------------------------------------------------------------------------------------
def sparkle():
    size = 192
    c = size / 2
    frames = []
    rng = random.Random(3)
    rays = [(k * 36 + rng.uniform(-8, 8), rng.uniform(0.65, 1.0), k % 3) for k in range(10)]
    colours = (P.GOLD, mix(P.GOLD, P.CREAM, 0.5), P.PEACH)
    for f in range(20):
        canvas = Canvas(size, size)
        t = f / 19
        layer = canvas.layer()
        # a soft flash, then a ring running out
        if f < 5:
            for k in range(5):
                circle(layer, c, c, (26 - k * 4) * (1 + f * 0.25), K.with_alpha(P.CREAM, (30 + k * 25) * (1 - f / 5)))
        if t < 0.55:
            r = 12 + 95 * t
            ring = ellipse_points(c, c, r, r)
            line(layer, ring + ring[:1], K.with_alpha(P.GOLD, 230 * (1 - t / 0.55)), 3.0)
        fade = 1.0 if t < 0.6 else max(0.0, 1 - (t - 0.6) / 0.4)
        for a, reach, tone in rays:
            d = 78 * reach * (1 - (1 - t) ** 2)
            x, y = c + d * math.cos(math.radians(a)), c + d * math.sin(math.radians(a)) + 10 * t * t
            st = 13 * (1 - 0.7 * t) + 2
            if fade > 0.02:
                polygon(layer, star_points(x, y, st + 1.4, st * 0.35 + 1.0, angle=f * 9), K.with_alpha(INK, 200 * fade))
                polygon(layer, star_points(x, y, st, st * 0.3, angle=f * 9), K.with_alpha(colours[tone], 255 * fade))
                circle(layer, x, y, st * 0.22, K.with_alpha(P.CREAM, 255 * fade))
        if f < 7:
            st = 30 - f * 4
            polygon(layer, star_points(c, c, st, st * 0.28), P.CREAM)
        canvas.paste(layer)
        frames.append(canvas.finish())
    return strip(frames, 5)


def poison_splash():
    w, h = 288, 768
    k = 1.5  # sizes relative to the first, smaller splash
    # the splash starts from the pool's surface: 212.5 units above the effect's centre (the pool
    # block's centre minus 150, and its surface 62.5 above its centre)
    base = h / 2 - (150 + S.surface_above_centre(S.HAZARD_PX[1], S.HAZARD_SURFACE_PX)) * K.PX_PER_UNIT
    rng = random.Random(8)
    gravity = 4.4  # px per frame per frame: every drop is back in the pool by frame 19
    drops = [(rng.uniform(-5.5, 5.5), rng.uniform(28.0, 39.5), rng.uniform(3.5, 7.0) * k) for _ in range(22)]
    frames = []
    for f in range(20):
        canvas = Canvas(w, h)
        layer = canvas.layer()
        # the crown thrown up where the cat went in
        if f < 9:
            grow = math.sin(math.pi * f / 9)
            crown = [(w / 2 - 34 * k, base + 2)]
            for i in range(7):
                x = w / 2 + (-30 + i * 10) * k
                crown += [(x, base - (22 + 26 * (i % 2) + 10 * (i == 3)) * k * grow), (x + 5 * k, base - 8 * k * grow)]
            crown += [(w / 2 + 34 * k, base + 2)]
            polygon(layer, K.grow_polygon(crown, 2.0), INK)
            polygon(layer, crown, mix(P.POISON, P.MINT, 0.25))
        for vx, vy, r in drops:
            x = w / 2 + vx * f
            y = base - (vy * f - 0.5 * gravity * f * f)
            if f == 0 or y > base + 2:
                continue
            rr = r * (1.0 - 0.35 * f / 19)
            # a drop stretched along its flight
            speed_y = vy - gravity * f
            stretch = min(2.2, 1.0 + abs(speed_y) / 10)
            polygon(layer, ellipse_points(x, y, rr + 1.5, rr * stretch + 1.5, math.degrees(math.atan2(vx, speed_y))), INK)
            polygon(layer, ellipse_points(x, y, rr, rr * stretch, math.degrees(math.atan2(vx, speed_y))), P.POISON)
            circle(layer, x - rr * 0.3, y - rr * 0.4, rr * 0.32, P.CREAM)
        # the ring spreading over the surface
        t = f / 19
        rr = (14 + 76 * t) * k
        ring = ellipse_points(w / 2, base, rr, rr * 0.2)
        line(layer, ring + ring[:1], K.with_alpha(mix(P.POISON, P.CREAM, 0.4), 240 * (1 - t)), 3.5)
        canvas.paste(layer)
        frames.append(canvas.finish())
    return strip(frames, 10)


def vines():
    w, h = 384, 512
    # Drawn at 384 x 512 a frame but stored at 300 x 400: the game keeps no picture larger than
    # 3000 pixels a side, and a sheet stored at that size is never decoded larger and scaled.
    stored = (300, 400)
    # the brambles' surface lies 212.5 units above the effect's centre; the vines climb out of
    # the pit (its floor near the brambles' bottom) and curl over the thorns
    surface = h / 2 - (150 + S.surface_above_centre(S.HAZARD_PX[1], S.HAZARD_SURFACE_PX)) * K.PX_PER_UNIT
    floor = surface + S.HAZARD_PX[1] - S.HAZARD_SURFACE_PX
    rng = random.Random(21)
    plants = []
    for k in range(6):
        x = w / 2 + (k - 2.5) * 44 + rng.uniform(-10, 10)
        height = rng.uniform(0.75, 1.0) * (floor - 20)
        lean = rng.uniform(-40, 40)
        curl = rng.choice((-1, 1))
        plants.append((x, height, lean, curl, rng.random()))
    frames = []
    for f in range(20):
        canvas = Canvas(w, h)
        grow = min(1.0, f / 15.0)
        grow = 1 - (1 - grow) ** 2
        layer = canvas.layer()
        for x, height, lean, curl, seed in plants:
            n = 24
            pts = []
            for j in range(int(n * grow) + 1):
                t = j / n
                px = x + lean * t + 14 * math.sin(t * 7 + seed * 6)
                py = floor - height * t
                pts.append((px, py))
            if len(pts) > 1:
                # the tip curls into a spiral
                ex, ey = pts[-1]
                for j in range(1, 9):
                    a = j * 0.7
                    rad = 12 * (1 - j / 10)
                    pts.append((ex + curl * rad * math.sin(a), ey - rad * (1 - math.cos(a)) * 0.8))
                line(layer, pts, INK, 6.0)
                line(layer, pts, P.MOSS, 3.6)
                line(layer, [(px - 0.8, py) for px, py in pts], P.LEAF, 1.2)
                for j in range(3, len(pts) - 8, 3):
                    lx, ly = pts[j]
                    side = 1 if j % 2 else -1
                    leaf = ellipse_points(lx + side * 8, ly - 2, 8, 4, side * 35)
                    polygon(layer, K.grow_polygon(leaf, 1.5), INK)
                    polygon(layer, leaf, P.LEAF if j % 4 else mix(P.LEAF, P.MINT, 0.3))
                if grow >= 1.0 and seed > 0.45:
                    fx, fy = pts[len(pts) // 2]
                    for k in range(5):
                        a = k * 72 + f * 3
                        circle(layer, fx + 5 * math.cos(math.radians(a)), fy + 5 * math.sin(math.radians(a)), 4.2, INK)
                    for k in range(5):
                        a = k * 72 + f * 3
                        circle(layer, fx + 5 * math.cos(math.radians(a)), fy + 5 * math.sin(math.radians(a)), 3.0, P.LILAC)
                    circle(layer, fx, fy, 2.6, P.GOLD)
        canvas.paste(layer)
        frames.append(canvas.finish(size=stored))
    return strip(frames, 10)


# ---------------------------------------------------------------------------------------------
# Parallax layers: seamless left to right (the game scrolls them in x and wraps)
# ---------------------------------------------------------------------------------------------
def wrap_positions(x, width, reach):
    return [x + k * width for k in (-1, 0, 1) if -reach < x + k * width < width + reach]


def ridge(width, base, waves, x):
    return base + sum(a * math.sin(2 * math.pi * (n * x / width) + p) for n, a, p in waves)


def hills_layer(width, height, ridges, deco=None, blur=0, fade_to=None):
    """Layers of rolling hills, seamless in x: ridges = [(base y, waves, colour, rim colour), ...].
    With fade_to, the last ridge's body fades into that colour towards the bottom."""
    K.set_super(2)
    canvas = Canvas(width, height)
    for index, (base, waves, colour, rim) in enumerate(ridges):
        pts = [(x, ridge(width, base, waves, x)) for x in range(0, width + 8, 8)]
        layer = canvas.layer()
        polygon(layer, pts + [(width + 8, height), (0, height)], colour)
        if fade_to and index == len(ridges) - 1:
            clip = shape_mask(canvas, pts + [(width + 8, height), (0, height)])
            canvas.paste(layer)
            layer = gradient_layer(canvas, K.with_alpha(fade_to, 0), fade_to, base + 40, height)
            canvas.paste(layer, clip)
            layer = canvas.layer()
        if rim:
            line(layer, pts, rim, 3.0)
        canvas.paste(layer)
        if deco:
            deco(canvas, pts, base, colour)
    image = canvas.finish(bleed=False)
    K.set_super(4)
    if blur:
        image = image.filter(ImageFilter.GaussianBlur(blur))
    return image


def sky(width, height, stops, extras=None):
    image = K.vertical_gradient(width, height, stops)
    if extras:
        K.set_super(2)
        canvas = Canvas(width, height)
        extras(canvas)
        layer = canvas.finish(bleed=False)
        K.set_super(4)
        image.alpha_composite(layer)
    return image


def meadow_backgrounds():
    def clouds(canvas):
        rng = random.Random(1)
        layer = canvas.layer()
        for _ in range(7):
            cx, cy = rng.uniform(0, 512), rng.uniform(40, 200)
            for x in wrap_positions(cx, 512, 120):
                for k in range(5):
                    circle(layer, x + (k - 2) * 18, cy + (abs(k - 2) * 5), 22 - abs(k - 2) * 4, K.with_alpha(P.CREAM, 200))
        canvas.paste(layer)
        # blur with premultiplied alpha, so the clouds' edges fade to their own colour
        canvas.image = canvas.image.convert("RGBa").filter(ImageFilter.GaussianBlur(3)).convert("RGBA")

    sky_img = sky(512, 512, [(0.0, mix(P.SKY, P.TEAL, 0.35)), (0.45, P.SKY), (0.75, mix(P.SKY, P.CREAM, 0.6)),
                             (1.0, mix(P.SKY, P.CREAM, 0.7))], clouds)

    far_colour = mix(P.SKY, P.TEAL, 0.45)
    mid_colour = mix(P.LEAF, P.SKY, 0.55)
    hills = hills_layer(1024, 1024, [
        (430, [(2, 40, 0.3), (5, 18, 1.4), (9, 7, 2.0)], far_colour, None),
        (500, [(3, 34, 2.1), (7, 14, 0.2)], mid_colour, mix(mid_colour, P.CREAM, 0.3)),
    ], blur=1)

    def trees(canvas, pts, base, colour):
        rng = random.Random(4)
        layer = canvas.layer()
        width = canvas.width
        for k in range(14):
            x0 = (k + rng.uniform(0, 0.6)) * width / 14
            for x in wrap_positions(x0, width, 120):
                y = ridge(width, base, RIDGE_TREES, x) + 6
                r = rng.uniform(36, 60) if x == x0 else r
                trunk = mix(P.SOIL, P.MOSS, 0.3)
                line(layer, [(x, y), (x, y - r * 1.2)], INK, 14)
                line(layer, [(x, y), (x, y - r * 1.2)], trunk, 9)
                for dx, dy, rr in ((0, -r * 1.5, r), (-r * 0.6, -r * 1.1, r * 0.7), (r * 0.6, -r * 1.15, r * 0.72)):
                    circle(layer, x + dx, y + dy, rr + 3, INK)
                for dx, dy, rr in ((0, -r * 1.5, r), (-r * 0.6, -r * 1.1, r * 0.7), (r * 0.6, -r * 1.15, r * 0.72)):
                    circle(layer, x + dx, y + dy, rr, P.LEAF)
                    circle(layer, x + dx - rr * 0.25, y + dy - rr * 0.3, rr * 0.5, mix(P.LEAF, P.GOLD, 0.3))
            # flowers in the grass
        for _ in range(140):
            x, yoff = rng.uniform(0, width), rng.uniform(20, 200)
            for xx in wrap_positions(x, width, 10):
                y = ridge(width, base, RIDGE_TREES, xx) + yoff
                circle(layer, xx, y, 3.5, rng.choice((P.CREAM, P.GOLD, P.CORAL, P.LILAC)))
        canvas.paste(layer)

    near = hills_layer(1536, 1536, [(840, RIDGE_TREES, mix(P.LEAF, P.MOSS, 0.25), mix(P.LEAF, P.GOLD, 0.4))], deco=trees)
    return {"Meadow_Sky": sky_img, "Meadow_Hills": hills, "Meadow_Trees": near}


RIDGE_TREES = [(2, 26, 0.7), (5, 12, 2.2)]
RIDGE_ARCHES = [(3, 18, 1.1), (7, 8, 0.4)]


def garden_backgrounds():
    def stars(canvas):
        rng = random.Random(9)
        layer = canvas.layer()
        for _ in range(120):
            x, y = rng.uniform(0, 512), rng.uniform(0, 300) ** 1.0
            r = rng.uniform(0.6, 1.8)
            alpha = 255 * (1 - y / 330)
            for xx in wrap_positions(x, 512, 4):
                circle(layer, xx, y, r, K.with_alpha(P.CREAM, alpha))
        canvas.paste(layer)

    sky_img = sky(512, 512, [(0.0, P.PLUM_DARK), (0.35, P.PLUM), (0.62, mix(P.PLUM, P.CORAL, 0.55)),
                             (0.8, mix(P.CORAL, P.PEACH, 0.5)), (1.0, P.PEACH)], stars)

    hedge = mix(P.PLUM_DARK, P.TEAL_DARK, 0.35)

    def lanterns(canvas, pts, base, colour):
        rng = random.Random(6)
        layer = canvas.layer()
        width = canvas.width
        for k in range(9):
            x0 = (k + 0.5) * width / 9
            for x in wrap_positions(x0, width, 40):
                y = ridge(width, base, [(4, 22, 0.9), (9, 9, 1.7)], x) - 30
                line(layer, [(x, y), (x, y + 60)], mix(hedge, P.PLUM_DARK, 0.5), 4)
                for i in range(5):
                    circle(layer, x, y - 6, 24 - i * 4, K.with_alpha(P.GOLD, 20 + i * 18))
                circle(layer, x, y - 6, 6, mix(P.GOLD, P.CREAM, 0.5))
        canvas.paste(layer)
        del rng

    hedges = hills_layer(1024, 1024, [
        (470, [(3, 26, 0.5), (6, 16, 2.0), (13, 6, 0.1)], mix(P.PLUM, P.CORAL, 0.25), None),
        (540, [(4, 22, 0.9), (9, 9, 1.7)], hedge, mix(hedge, P.LAVENDER, 0.3)),
    ], deco=lanterns)

    def arches(canvas, pts, base, colour):
        rng = random.Random(11)
        layer = canvas.layer()
        width = canvas.width
        dark = mix(P.PLUM_DARK, P.MOSS, 0.25)
        for k in range(6):
            x0 = (k + 0.2) * width / 6
            for x in wrap_positions(x0, width, 220):
                y = ridge(width, base, RIDGE_ARCHES, x) + 10
                span, tall = 150, 330
                for side in (-1, 1):
                    line(layer, [(x + side * span / 2, y), (x + side * span / 2, y - tall)], dark, 14)
                arc = [(x + span / 2 * math.cos(math.radians(a)), y - tall - span / 2 * math.sin(math.radians(a)))
                       for a in range(0, 181, 10)]
                line(layer, arc, dark, 14)
                for j in range(0, len(arc), 2):
                    vx, vy = arc[j]
                    length = rng.uniform(30, 120)
                    vine = [(vx, vy), (vx + 6 * math.sin(j), vy + length * 0.5), (vx - 4, vy + length)]
                    line(layer, vine, mix(P.MOSS, P.PLUM_DARK, 0.3), 4)
                    circle(layer, vx - 4, vy + length, 6, mix(P.MOSS, P.LEAF, 0.2))
        # hedges along the foot of the arches, and flowers in the grass below them
        bush = mix(P.PLUM_DARK, P.MOSS, 0.45)
        for k in range(40):
            x0 = (k + rng.uniform(0, 0.8)) * width / 40
            r = rng.uniform(26, 52)
            for x in wrap_positions(x0, width, 60):
                y = ridge(width, base, RIDGE_ARCHES, x) + 14
                circle(layer, x, y, r + 3, mix(bush, P.PLUM_DARK, 0.5))
                circle(layer, x, y, r, bush)
                circle(layer, x - r * 0.3, y - r * 0.35, r * 0.45, mix(bush, P.LEAF, 0.25))
        for _ in range(220):
            x, depth = rng.uniform(0, width), rng.uniform(60, 600)
            for xx in wrap_positions(x, width, 8):
                y = ridge(width, base, RIDGE_ARCHES, xx) + depth
                circle(layer, xx, y, 3.2, K.with_alpha(rng.choice((P.LILAC, P.LAVENDER, P.MINT, P.PEACH)), 200))
        # fireflies
        for _ in range(60):
            x, y = rng.uniform(0, width), rng.uniform(300, 1000)
            for xx in wrap_positions(x, width, 16):
                for i in range(4):
                    circle(layer, xx, y, 10 - i * 2.4, K.with_alpha(P.MINT if i < 3 else P.CREAM, 30 + i * 50))
        canvas.paste(layer)

    near = hills_layer(1536, 1536, [(900, RIDGE_ARCHES, mix(P.PLUM_DARK, P.MOSS, 0.3), mix(P.MOSS, P.LAVENDER, 0.3))],
                       deco=arches, fade_to=mix(P.PLUM, P.TEAL_DARK, 0.45))
    # The dusk's haze lies over the hedges and arches: the level's ledges, inked in the same dark
    # greens and plums, and its thorns stand out in front of them instead of sinking in.
    return {"Garden_Sky": sky_img, "Garden_Hedges": hedges, "Garden_Arches": hazed(near, GARDEN_HAZE, 0.38)}


GARDEN_HAZE = mix(P.LAVENDER, P.CORAL, 0.35)


def hazed(image, colour, amount):
    """The picture seen through haze: every colour moved `amount` of the way to `colour`, alpha kept."""
    rgb = image.convert("RGB")
    veil = Image.new("RGB", image.size, colour[:3])
    out = Image.blend(rgb, veil, amount).convert("RGBA")
    out.putalpha(image.getchannel("A"))
    return out


def pictures():
    """Every picture this generator writes: file name (without .png) -> image."""
    out = {}
    for style in ("Meadow", "Garden"):
        for width in S.GROUND_WIDTHS:
            out["%s_Ground_%d" % (style, width)] = ground(style, width)
        for width in S.LEDGE_WIDTHS:
            out["%s_Ledge_%d" % (style, width)] = ledge(style, width)
    out["MovingPlatform"] = moving_platform()
    out["BreakPlatform"] = break_platform()
    out["Poison"] = poison()
    out["LV2Spikes"] = brambles()
    out["Toy_Yarn"] = toy_frames(yarn)
    out["Toy_Mouse"] = toy_frames(mouse)
    out["Toy_Fish"] = toy_frames(fish)
    out["Toy_Bell"] = toy_frames(bell)
    out["WinBlock"] = win_block()
    out["Sparkle"] = sparkle()
    out["PoisonSplash"] = poison_splash()
    out["Vines"] = vines()
    out.update(meadow_backgrounds())
    out.update(garden_backgrounds())
    return out


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    only = set(sys.argv[1:])
    for name, image in pictures().items():
        if max(image.size) > K.MAX_STORED_SIDE:
            sys.exit("make_level_art: %s is %d x %d pixels, larger than the %d a side the game keeps" %
                     ((name,) + image.size + (K.MAX_STORED_SIDE,)))
        if not only or name in only:
            image.save(OUT / (name + ".png"))


if __name__ == "__main__":
    main()
