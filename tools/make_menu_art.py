#!/usr/bin/python3
"""Draws the pictures of the game's frame into Assets/Art/Menus/: font sheets, button faces,
panels, the menu, splash, credits, end-screen and loading pictures, and the HUD pieces.

Run from anywhere: /usr/bin/python3 tools/make_menu_art.py
Every picture is drawn at the pixel size it covers on a 1920 x 1080 screen (see menu_layout.py),
with the colours of palette.py only. Random details come from seeded generators, so every run
writes the same bytes.
"""
import math
import random
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from PIL import Image  # noqa: E402

from menu_layout import FONTS, ROOT  # noqa: E402
from menu_paint import Canvas, bezier, gradient, mix, with_alpha  # noqa: E402
from menu_text import font_sheet, set_text  # noqa: E402
from palette import (CORAL, CREAM, GOLD, HEART, LAVENDER, LEAF, LILAC, MINT, MOSS, ORANGE,  # noqa: E402
                     PEACH, PLUM, PLUM_DARK, RUST, SKY, SOIL, SOIL_DARK, STONE, TEAL, TEAL_DARK)

OUT = ROOT / "Assets" / "Art" / "Menus"
W, H = 1920, 1080
WHITE = (255, 255, 255, 255)


def save(img, name):
    OUT.mkdir(parents=True, exist_ok=True)
    img.save(OUT / f"{name}.png", optimize=True)


# Buttons ---------------------------------------------------------------------------------------
BUTTON_W, BUTTON_H = 440, 104


def monitor_icon(c, cx, cy, colour):
    c.rrect((cx - 24, cy - 19, cx + 24, cy + 13), 5, PLUM_DARK)
    c.rrect((cx - 19, cy - 14, cx + 19, cy + 8), 3, colour)
    c.polygon([(cx - 6, cy + 12), (cx + 6, cy + 12), (cx + 10, cy + 22), (cx - 10, cy + 22)], PLUM_DARK)
    c.rrect((cx - 16, cy + 20, cx + 16, cy + 25), 2, PLUM_DARK)
    # Two arrows pointing out of the screen's corners: full screen and back.
    c.line([(cx - 12, cy - 2), (cx - 12, cy - 9), (cx - 5, cy - 9)], 3, PLUM_DARK)
    c.line([(cx + 12, cy - 4), (cx + 12, cy + 3), (cx + 5, cy + 3)], 3, PLUM_DARK)


def speaker_icon(c, cx, cy, colour):
    c.polygon([(cx - 24, cy - 8), (cx - 14, cy - 8), (cx, cy - 21), (cx, cy + 21), (cx - 14, cy + 8), (cx - 24, cy + 8)],
              PLUM_DARK)
    c.polygon([(cx - 20, cy - 4), (cx - 13, cy - 4), (cx - 4, cy - 13), (cx - 4, cy + 13), (cx - 13, cy + 4),
               (cx - 20, cy + 4)], colour)
    c.line(c.arc_points(cx + 4, cy, 10, 11, -50, 50, 16), 4, PLUM_DARK)
    c.line(c.arc_points(cx + 4, cy, 20, 21, -50, 50, 20), 4, PLUM_DARK)


def button_face(state, icon=None, width=BUTTON_W):
    """A rounded button face; state is "Idle", "Hover" or "Pressed"."""
    c = Canvas(width, BUTTON_H)
    x0, x1 = 8, width - 8
    top, lip = 6, 12
    press = 6 if state == "Pressed" else 0
    faces = {
        "Idle": (LILAC, LAVENDER, mix(LAVENDER, PLUM, 0.5)),
        "Hover": (mix(LILAC, CREAM, 0.5), LILAC, LAVENDER),
        "Pressed": (mix(CORAL, PEACH, 0.4), CORAL, mix(CORAL, RUST, 0.6)),
    }
    high, mid, low = faces[state]
    ring = GOLD if state == "Hover" else PLUM_DARK
    face_top, face_bottom = top + press, BUTTON_H - lip - 4 + press
    # Soft shadow on the ground, then the dark lip the face stands on.
    c.rrect((x0 + 6, top + 14, x1 - 6, BUTTON_H - 2), 40, PLUM_DARK, alpha=0.45, blur=4)
    c.rrect((x0, top + lip, x1, BUTTON_H - 4), 38, PLUM_DARK)
    c.rrect((x0 + 4, top + lip, x1 - 4, BUTTON_H - 8), 34, mix(low, PLUM_DARK, 0.35))
    if state == "Hover":
        c.rrect((x0 - 6, face_top - 6, x1 + 6, face_bottom + 6), 44, GOLD, alpha=0.55, blur=5)
    c.rrect((x0, face_top, x1, face_bottom), 38, ring)
    c.rrect_gradient((x0 + 5, face_top + 5, x1 - 5, face_bottom - 5), 33, [(0.0, high), (0.5, mid), (1.0, low)])
    # A gloss line along the top edge.
    c.rrect((x0 + 26, face_top + 10, x1 - 26, face_top + 18), 4, CREAM, alpha=0.45 if state != "Pressed" else 0.2)
    if icon:
        cy = (face_top + face_bottom) / 2
        c.circle(x0 + 54, cy, 32, PLUM_DARK, alpha=0.25)
        icon(c, x0 + 56, cy, CREAM if state != "Pressed" else PEACH)
    return c.img


def buttons():
    for state in ("Idle", "Hover", "Pressed"):
        save(button_face(state), f"Button{state}")
        save(button_face(state, width=300), f"ButtonSmall{state}")
        save(button_face(state, monitor_icon), f"WindowToggle{state}")
        save(button_face(state, speaker_icon), f"MuteToggle{state}")


# Panels ----------------------------------------------------------------------------------------
def panel(w, h, title_band=True):
    c = Canvas(w, h)
    m = 18
    c.rrect((m + 4, m + 12, w - m + 4, h - m + 12), 40, PLUM_DARK, alpha=0.55, blur=10)
    c.rrect((m, m, w - m, h - m), 40, PLUM_DARK)
    c.rrect_gradient((m + 7, m + 7, w - m - 7, h - m - 7), 34,
                     [(0.0, mix(PLUM, LAVENDER, 0.25)), (0.35, PLUM), (1.0, mix(PLUM, PLUM_DARK, 0.45))])
    # A fine light line inside the border.
    c.ring((m + 15, m + 15, w - m - 15, h - m - 15), 27, 3, LILAC, alpha=0.5)
    # Corner studs.
    for x, y in ((m + 34, m + 34), (w - m - 34, m + 34), (m + 34, h - m - 34), (w - m - 34, h - m - 34)):
        c.circle(x, y, 7, PLUM_DARK)
        c.circle(x, y - 1, 5, GOLD)
    return c.img


def panels():
    save(panel(1200, 800), "PanelPage")
    save(panel(600, 780), "PanelPause")
    save(panel(860, 460), "PanelQuit")
    save(panel(1100, 150), "PanelBanner")
    dim = Image.new("RGBA", (8, 8), PLUM_DARK[:3] + (150,))
    save(dim, "ScreenDim")


# Key caps for the how-to-play page -------------------------------------------------------------
def key_cap(w, h=96):
    c = Canvas(w, h)
    c.rrect((4, 10, w - 4, h - 2), 18, PLUM_DARK)
    c.rrect((4, 4, w - 4, h - 12), 18, PLUM_DARK)
    c.rrect_gradient((9, 9, w - 9, h - 17), 14, [(0.0, mix(LAVENDER, PLUM, 0.3)), (1.0, mix(PLUM, PLUM_DARK, 0.3))])
    c.rrect((18, 14, w - 18, 19), 3, LILAC, alpha=0.5)
    return c.img


def key_caps():
    save(key_cap(96), "KeyCap")
    save(key_cap(112), "KeyCapMid")
    save(key_cap(288), "KeyCapWide")


# Scenery ---------------------------------------------------------------------------------------
def stars(c, rng, count, box, colours=(CREAM, MINT, LILAC), big=3.0):
    x0, y0, x1, y1 = box
    for _ in range(count):
        x, y = rng.uniform(x0, x1), rng.uniform(y0, y1)
        r = rng.uniform(0.8, big)
        col = rng.choice(colours)
        a = rng.uniform(0.35, 1.0)
        c.circle(x, y, r, col, alpha=a)
        if r > big * 0.8:
            c.circle(x, y, r * 4, col, alpha=a * 0.25, blur=r * 1.5)
            c.line([(x - r * 4, y), (x + r * 4, y)], 1.2, col, alpha=a * 0.6)
            c.line([(x, y - r * 4), (x, y + r * 4)], 1.2, col, alpha=a * 0.6)


def hill_points(rng, x0, x1, base, height, bumps, h_total):
    pts = []
    phase = [rng.uniform(0, math.tau) for _ in range(3)]
    for i in range(0, 161):
        x = x0 + (x1 - x0) * i / 160
        t = i / 160
        y = base - height * (0.55 + 0.25 * math.sin(t * bumps * math.tau + phase[0])
                             + 0.15 * math.sin(t * bumps * 2.3 * math.tau + phase[1])
                             + 0.05 * math.sin(t * bumps * 5.1 * math.tau + phase[2]))
        pts.append((x, y))
    return pts + [(x1, h_total), (x0, h_total)]


def moon(c, cx, cy, r):
    c.circle(cx, cy, r * 2.6, CREAM, alpha=0.10, blur=r * 0.9)
    c.circle(cx, cy, r * 1.5, CREAM, alpha=0.22, blur=r * 0.35)
    c.circle(cx, cy, r, CREAM)
    # Soft grey-lilac seas on its face.
    for dx, dy, rr in ((-0.3, -0.2, 0.22), (0.25, 0.1, 0.16), (-0.05, 0.38, 0.12), (0.35, -0.35, 0.1)):
        c.circle(cx + dx * r, cy + dy * r, rr * r, mix(LILAC, CREAM, 0.4), alpha=0.3, blur=3)
    c.circle(cx - r * 0.18, cy - r * 0.18, r * 0.9, (255, 255, 255, 255), alpha=0.12, blur=r * 0.2)


def cat_from_behind(c, cx, base, s, colour, rim=None):
    """A cat sitting with its back to us, looking up; s is its height in pixels."""
    def shape(col, grow=0.0, alpha=1.0):
        g = grow
        # Haunches and body.
        c.ellipse((cx - 0.36 * s - g, base - 0.62 * s - g, cx + 0.36 * s + g, base + g), col, alpha)
        c.ellipse((cx - 0.25 * s - g, base - 0.82 * s - g, cx + 0.25 * s + g, base - 0.3 * s + g), col, alpha)
        # Head, tilted up towards the sky, and its ears.
        hx, hy = cx + 0.03 * s, base - 0.84 * s
        c.ellipse((hx - 0.23 * s - g, hy - 0.18 * s - g, hx + 0.23 * s + g, hy + 0.16 * s + g), col, alpha)
        c.polygon([(hx - 0.22 * s - g, hy - 0.0 * s), (hx - 0.19 * s - g, hy - 0.3 * s - g * 1.5),
                   (hx - 0.02 * s, hy - 0.15 * s)], col, alpha)
        c.polygon([(hx + 0.22 * s + g, hy - 0.02 * s), (hx + 0.21 * s + g, hy - 0.31 * s - g * 1.5),
                   (hx + 0.04 * s, hy - 0.16 * s)], col, alpha)
        # The tail curls along the ground to the right and up at its tip.
        tail = bezier((cx + 0.18 * s, base - 0.05 * s), (cx + 0.62 * s, base + 0.03 * s),
                      (cx + 0.7 * s, base - 0.12 * s), (cx + 0.6 * s, base - 0.32 * s))
        c.line(tail, 0.09 * s + 2 * g, col, alpha)

    if rim:
        shape(rim, grow=max(2.0, s * 0.012), alpha=0.9)
    shape(colour)


def cat_front(c, cx, base, s, mood="happy"):
    """An orange tabby sitting and facing us; mood "happy" (eyes shut in a smile) or "sleepy"."""
    out = PLUM_DARK
    g = max(2.0, s * 0.018)
    # Tail first, behind the body.
    tail = bezier((cx + 0.22 * s, base - 0.08 * s), (cx + 0.62 * s, base - 0.05 * s),
                  (cx + 0.6 * s, base - 0.5 * s), (cx + 0.44 * s, base - 0.62 * s))
    c.line(tail, 0.12 * s + 2 * g, out)
    c.line(tail, 0.12 * s, ORANGE)
    c.line(tail[-8:], 0.12 * s, RUST)
    # Body.
    body = (cx - 0.3 * s, base - 0.62 * s, cx + 0.3 * s, base)
    c.ellipse((body[0] - g, body[1] - g, body[2] + g, body[3] + g), out)
    c.ellipse(body, ORANGE)
    c.ellipse((cx - 0.15 * s, base - 0.5 * s, cx + 0.15 * s, base - 0.04 * s), CREAM)
    for i in (-1, 1):
        c.line([(cx + i * 0.27 * s, base - 0.42 * s), (cx + i * 0.2 * s, base - 0.38 * s)], 0.03 * s, RUST)
        c.line([(cx + i * 0.29 * s, base - 0.3 * s), (cx + i * 0.21 * s, base - 0.27 * s)], 0.03 * s, RUST)
    # Paws.
    for i in (-1, 1):
        paw = (cx + i * 0.1 * s - 0.08 * s, base - 0.08 * s, cx + i * 0.1 * s + 0.08 * s, base + 0.01 * s)
        c.ellipse((paw[0] - g, paw[1] - g, paw[2] + g, paw[3] + g), out)
        c.ellipse(paw, CREAM)
    # Head with ears.
    hx, hy, hr = cx, base - 0.72 * s, 0.25 * s
    for i in (-1, 1):
        ear = [(hx + i * 0.22 * s, hy - 0.02 * s), (hx + i * 0.21 * s, hy - 0.33 * s), (hx + i * 0.02 * s, hy - 0.2 * s)]
        c.polygon([(x + i * g * 0.6, y - g) for x, y in ear], out)
        c.polygon(ear, ORANGE)
        c.polygon([(hx + i * 0.19 * s, hy - 0.07 * s), (hx + i * 0.185 * s, hy - 0.25 * s),
                   (hx + i * 0.07 * s, hy - 0.17 * s)], PEACH)
    c.ellipse((hx - hr * 1.12 - g, hy - hr - g, hx + hr * 1.12 + g, hy + hr * 0.92 + g), out)
    c.ellipse((hx - hr * 1.12, hy - hr, hx + hr * 1.12, hy + hr * 0.92), ORANGE)
    c.ellipse((hx - hr * 0.62, hy + hr * 0.05, hx + hr * 0.62, hy + hr * 0.85), CREAM)
    for dx in (-0.09, 0.0, 0.09):
        c.line([(hx + dx * s, hy - hr * 0.98), (hx + dx * s * 0.8, hy - hr * 0.62)], 0.028 * s, RUST)
    # Face.
    ey = hy - hr * 0.1
    for i in (-1, 1):
        ex = hx + i * hr * 0.45
        if mood == "happy":
            c.line(c.arc_points(ex, ey + hr * 0.1, hr * 0.18, hr * 0.16, 20, 160, 16), 0.028 * s, out)
        else:
            c.line(c.arc_points(ex, ey, hr * 0.17, hr * 0.12, 200, 340, 16), 0.026 * s, out)
        c.circle(hx + i * hr * 0.62, hy + hr * 0.32, hr * 0.14, CORAL, alpha=0.45, blur=1.5)
        for k in (-1, 1):
            c.line([(hx + i * hr * 0.55, hy + hr * 0.4 + k * hr * 0.06),
                    (hx + i * hr * 1.35, hy + hr * 0.32 + k * hr * 0.2)], max(1.5, 0.008 * s), out, alpha=0.8)
    c.polygon([(hx - hr * 0.12, hy + hr * 0.22), (hx + hr * 0.12, hy + hr * 0.22), (hx, hy + hr * 0.36)], CORAL)
    if mood == "happy":
        c.line(c.arc_points(hx - hr * 0.1, hy + hr * 0.38, hr * 0.1, hr * 0.1, 200, 340, 10), 0.02 * s, out)
        c.line(c.arc_points(hx + hr * 0.1, hy + hr * 0.38, hr * 0.1, hr * 0.1, 200, 340, 10), 0.02 * s, out)
    else:
        c.line([(hx - hr * 0.1, hy + hr * 0.5), (hx + hr * 0.1, hy + hr * 0.5)], 0.02 * s, out)


def cat_curled(c, cx, base, s):
    """A tabby curled up asleep, s wide."""
    out = PLUM_DARK
    g = max(2.0, s * 0.014)
    body = (cx - 0.5 * s, base - 0.42 * s, cx + 0.45 * s, base)
    c.ellipse((body[0] - g, body[1] - g, body[2] + g, body[3] + g), out)
    c.ellipse(body, ORANGE)
    for k in range(4):
        x = cx - 0.25 * s + k * 0.16 * s
        c.line(c.arc_points(x, base - 0.2 * s, 0.05 * s, 0.2 * s, 60, 120, 10), 0.035 * s, RUST)
    tail = bezier((cx + 0.42 * s, base - 0.1 * s), (cx + 0.3 * s, base + 0.02 * s),
                  (cx - 0.2 * s, base + 0.02 * s), (cx - 0.42 * s, base - 0.06 * s))
    c.line(tail, 0.1 * s + 2 * g, out)
    c.line(tail, 0.1 * s, ORANGE)
    c.line(tail[-6:], 0.1 * s, RUST)
    hx, hy, hr = cx - 0.34 * s, base - 0.2 * s, 0.17 * s
    for i in (-1, 1):
        ear = [(hx + i * 0.15 * s, hy - 0.06 * s), (hx + i * 0.16 * s, hy - 0.26 * s), (hx + i * 0.01 * s, hy - 0.15 * s)]
        c.polygon([(x + i * g * 0.6, y - g) for x, y in ear], out)
        c.polygon(ear, ORANGE)
    c.ellipse((hx - hr * 1.15 - g, hy - hr - g, hx + hr * 1.15 + g, hy + hr * 0.9 + g), out)
    c.ellipse((hx - hr * 1.15, hy - hr, hx + hr * 1.15, hy + hr * 0.9), ORANGE)
    c.ellipse((hx - hr * 0.6, hy + hr * 0.05, hx + hr * 0.6, hy + hr * 0.8), CREAM)
    for i in (-1, 1):
        c.line(c.arc_points(hx + i * hr * 0.45, hy - hr * 0.05, hr * 0.2, hr * 0.12, 200, 340, 12), 0.02 * s, out)
    c.polygon([(hx - hr * 0.12, hy + hr * 0.25), (hx + hr * 0.12, hy + hr * 0.25), (hx, hy + hr * 0.38)], CORAL)


def night_sky(c, seed, top=TEAL_DARK, mid=PLUM, low=mix(LAVENDER, PEACH, 0.5), star_band=0.6):
    c.paste(gradient(c.w, c.h, [(0.0, mix(top, PLUM_DARK, 0.55)), (0.35, top), (0.7, mid), (1.0, low)]), (0, 0))
    stars(c, random.Random(seed), int(c.w * c.h / 9000), (0, 0, c.w, c.h * star_band))


def hills(c, seed, base, colours):
    rng = random.Random(seed)
    for i, col in enumerate(colours):
        b = base + i * 70
        c.polygon(hill_points(rng, -20, c.w + 20, b, 150 - i * 20, 1.3 + i * 0.7, c.h + 10), col)


def main_menu_background():
    c = Canvas(W, H)
    night_sky(c, 11, star_band=0.75)
    moon(c, 1450, 330, 170)
    hills(c, 3, 760, [mix(PLUM, LAVENDER, 0.35), PLUM])
    # The hill the cat sits on, with grass along its crest.
    crest = bezier((980, 1090), (1240, 800), (1660, 770), (1940, 880), steps=80)
    c.polygon(crest + [(1940, 1090)], MOSS)
    c.line(crest, 10, LEAF, alpha=0.7)
    c.polygon(hill_points(random.Random(5), -20, W + 20, 1010, 70, 1.1, H + 10), mix(MOSS, PLUM_DARK, 0.45))
    cat_from_behind(c, 1450, 826, 250, PLUM_DARK, rim=mix(CREAM, LILAC, 0.3))
    # A deeper plum veil behind the title and the button column.
    c.rrect((70, 60, 700, 1020), 48, PLUM_DARK, alpha=0.35, blur=24)
    # Fireflies over the meadow.
    rng = random.Random(21)
    for _ in range(26):
        x, y = rng.uniform(760, 1900), rng.uniform(700, 1040)
        if 1250 < x < 1650 and y < 850:
            continue  # not over the cat
        c.circle(x, y, 9, GOLD, alpha=0.25, blur=5)
        c.circle(x, y, 2.5, GOLD, alpha=0.9)
    return c.img


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    for fs in FONTS.values():
        save(font_sheet(fs), fs.name)
    buttons()
    panels()
    key_caps()
    save(main_menu_background(), "MainMenuBackground")


if __name__ == "__main__":
    main()
