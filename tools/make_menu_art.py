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

from menu_layout import FONTS, HUD_BADGE, ROOT, TOY_CARD  # noqa: E402
from menu_paint import Canvas, bezier, gradient, mix, with_alpha  # noqa: E402
from menu_text import font_sheet, set_text  # noqa: E402
from palette import (CORAL, CREAM, GOLD, LAVENDER, LEAF, LILAC, MINT, MOSS, ORANGE,  # noqa: E402
                     PEACH, PLUM, PLUM_DARK, RUST, SKY, SOIL_DARK, STONE, TEAL, TEAL_DARK)

OUT = ROOT / "Assets" / "Art" / "Menus"
W, H = 1920, 1080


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


def speaker_body(c, cx, cy, colour):
    c.polygon([(cx - 24, cy - 8), (cx - 14, cy - 8), (cx, cy - 21), (cx, cy + 21), (cx - 14, cy + 8), (cx - 24, cy + 8)],
              PLUM_DARK)
    c.polygon([(cx - 20, cy - 4), (cx - 13, cy - 4), (cx - 4, cy - 13), (cx - 4, cy + 13), (cx - 13, cy + 4),
               (cx - 20, cy + 4)], colour)


def speaker_icon(c, cx, cy, colour):
    """The sound is on: a speaker sending out two waves."""
    speaker_body(c, cx, cy, colour)
    c.line(c.arc_points(cx + 4, cy, 10, 11, -50, 50, 16), 4, PLUM_DARK)
    c.line(c.arc_points(cx + 4, cy, 20, 21, -50, 50, 20), 4, PLUM_DARK)


def muted_speaker_icon(c, cx, cy, colour):
    """The sound is muted: the speaker silent, a cross where its waves were."""
    speaker_body(c, cx, cy, colour)
    x0, x1, h = cx + 7, cx + 25, 9
    for width, ink in ((9, PLUM_DARK), (4, CORAL)):  # outlined, so it reads on every face
        c.line([(x0, cy - h), (x1, cy + h)], width, ink)
        c.line([(x0, cy + h), (x1, cy - h)], width, ink)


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


STEP_W = 104  # the volume steps' square buttons


def step_face(state, sign):
    """A small round button with a minus or a plus on it (the volume steps)."""
    c = Canvas(STEP_W, BUTTON_H)
    c.img = button_face(state, width=STEP_W)
    press = 6 if state == "Pressed" else 0
    cx, cy = STEP_W / 2, (6 + press + BUTTON_H - 12 - 4 + press) / 2
    ink = PLUM_DARK if state != "Pressed" else mix(PLUM_DARK, RUST, 0.3)
    c.rrect((cx - 17, cy - 4.5, cx + 17, cy + 4.5), 4, ink)
    if sign == "+":
        c.rrect((cx - 4.5, cy - 17, cx + 4.5, cy + 17), 4, ink)
    return c.img


METER_W, METER_H, METER_STEPS = 380, 64, 10


def volume_meter():
    """The volume meter: one frame per step, 0 to 10 (a column of 11 frames). Ten rounded bars
    that grow from left to right; those up to the step are lit."""
    sheet = Canvas(METER_W, METER_H * (METER_STEPS + 1))
    gap, bar_w = 8, (METER_W - 16 - 9 * 8) / 10
    for level in range(METER_STEPS + 1):
        top = level * METER_H
        sheet.rrect((2, top + 4, METER_W - 2, top + METER_H - 4), 16, PLUM_DARK, alpha=0.55)
        for k in range(METER_STEPS):
            x0 = 8 + k * (bar_w + gap)
            h = 14 + (METER_H - 26 - 14) * k / (METER_STEPS - 1)
            box = (x0, top + METER_H - 10 - h, x0 + bar_w, top + METER_H - 10)
            if k < level:
                sheet.rrect(box, 5, mix(GOLD, PEACH, k / 12))
                sheet.rrect((box[0] + 3, box[1] + 2, box[2] - 3, box[1] + 5), 2, CREAM, alpha=0.5)
            else:
                sheet.rrect(box, 5, LAVENDER, alpha=0.35)
    return sheet.img


def buttons():
    for state in ("Idle", "Hover", "Pressed"):
        save(button_face(state), f"Button{state}")
        save(step_face(state, "-"), f"StepDown{state}")
        save(step_face(state, "+"), f"StepUp{state}")
        save(button_face(state, width=300), f"ButtonSmall{state}")
        save(button_face(state, monitor_icon, width=540), f"WindowToggle{state}")
        save(button_face(state, speaker_icon, width=540), f"MuteToggle{state}")
        save(button_face(state, muted_speaker_icon, width=540), f"MuteToggleMuted{state}")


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
    save(panel(1200, 860), "PanelOptions")
    save(panel(600, 780), "PanelPause")
    save(panel(780, 460), "PanelQuit")
    save(panel(1100, 150), "PanelBanner")
    save(panel(*TOY_CARD), "PanelToys")
    dim = Image.new("RGBA", (8, 8), PLUM_DARK[:3] + (150,))
    save(dim, "ScreenDim")


# Key caps and gamepad controls for the how-to-play page ----------------------------------------
def key_cap_canvas(w, h=96):
    c = Canvas(w, h)
    c.rrect((4, 10, w - 4, h - 2), 18, PLUM_DARK)
    c.rrect((4, 4, w - 4, h - 12), 18, PLUM_DARK)
    c.rrect_gradient((9, 9, w - 9, h - 17), 14, [(0.0, mix(LAVENDER, PLUM, 0.3)), (1.0, mix(PLUM, PLUM_DARK, 0.3))])
    c.rrect((18, 14, w - 18, 19), 3, LILAC, alpha=0.5)
    return c


def key_cap(w, h=96):
    return key_cap_canvas(w, h).img


def arrow(c, cx, cy, length, angle, colour, width):
    """An arrow through (cx, cy) pointing at angle (degrees, 0 = right, 90 = up), outlined."""
    dx, dy = math.cos(math.radians(angle)), -math.sin(math.radians(angle))

    def at(along, across):
        return (cx + dx * along - dy * across, cy + dy * along + dx * across)

    half = length / 2
    head = [at(half, 0), at(half - length * 0.45, length * 0.36), at(half - length * 0.45, -length * 0.36)]
    shaft = [at(-half, 0), at(half - length * 0.4, 0)]
    c.line(shaft, width + 6, PLUM_DARK)
    c.polygon(head, PLUM_DARK, blur=0.1)
    c.line(shaft, width + 6, PLUM_DARK)
    outline = [at(half + 3, 0), at(half - length * 0.45 - 2, length * 0.36 + 4),
               at(half - length * 0.45 - 2, -length * 0.36 - 4)]
    c.polygon(outline, PLUM_DARK)
    c.line(shaft, width, colour)
    c.polygon(head, colour)


def arrow_cap(angle):
    c = key_cap_canvas(96)
    arrow(c, 48, 44, 46, angle, CREAM, 8)
    return c.img


def pad_stick():
    """The left stick from above: its well, and the thumb cap tilted a little, with the two ways it
    moves the cat."""
    c = Canvas(96, 96)
    c.circle(48, 50, 44, PLUM_DARK)
    c.circle(48, 48, 40, mix(PLUM, LAVENDER, 0.25))
    c.circle(40, 50, 29, PLUM_DARK)
    c.ellipse_gradient((14, 24, 66, 76), [(0.0, mix(LILAC, CREAM, 0.3)), (1.0, mix(LAVENDER, PLUM, 0.3))])
    c.ring((24, 34, 56, 66), 16, 4, PLUM_DARK, alpha=0.35)
    c.circle(34, 40, 6, CREAM, alpha=0.55)
    arrow(c, 81, 48, 20, 0, CREAM, 5)
    return c.img


def pad_dpad():
    """The D-pad: a raised cross, left and right lit."""
    c = Canvas(96, 96)
    for grow, colour in ((4, PLUM_DARK), (0, None)):
        arms = [(48 - 15 - grow, 8 - grow, 48 + 15 + grow, 88 + grow), (8 - grow, 48 - 15 - grow, 88 + grow, 48 + 15 + grow)]
        for box in arms:
            if colour:
                c.rrect(box, 8, colour)
            else:
                c.rrect_gradient(box, 6, [(0.0, mix(LAVENDER, PLUM, 0.2)), (1.0, mix(PLUM, PLUM_DARK, 0.3))])
    c.circle(48, 48, 8, mix(PLUM, PLUM_DARK, 0.5))
    arrow(c, 22, 48, 18, 180, CREAM, 4)
    arrow(c, 74, 48, 18, 0, CREAM, 4)
    for angle, y in ((90, 22), (270, 74)):
        arrow(c, 48, y, 16, angle, LILAC, 3)
    return c.img


def pad_button():
    """A round face button; the page writes its letter over it from the font."""
    c = Canvas(96, 96)
    c.circle(48, 52, 42, PLUM_DARK)
    c.circle(48, 46, 42, PLUM_DARK)
    c.ellipse_gradient((10, 8, 86, 84), [(0.0, mix(LAVENDER, LILAC, 0.3)), (1.0, mix(PLUM, PLUM_DARK, 0.2))])
    c.ellipse((26, 14, 70, 30), LILAC, alpha=0.45)
    return c.img


def pad_pill(w=160, h=96):
    """A small pill-shaped button (Start); the page writes its name over it from the font."""
    c = Canvas(w, h)
    c.rrect((4, 18, w - 4, h - 10), 34, PLUM_DARK)
    c.rrect((4, 12, w - 4, h - 16), 34, PLUM_DARK)
    c.rrect_gradient((9, 17, w - 9, h - 21), 29, [(0.0, mix(LAVENDER, LILAC, 0.3)), (1.0, mix(PLUM, PLUM_DARK, 0.2))])
    return c.img


def how_to_play_art():
    c = Canvas(260, 260)
    c.ellipse((34, 226, 226, 252), PLUM_DARK, alpha=0.45, blur=6)
    cat_front(c, 124, 238, 216, "happy")
    toy_ball(c, 218, 216, 22, CORAL)
    return c.img


def key_caps():
    save(key_cap(96), "KeyCap")
    save(key_cap(112), "KeyCapMid")
    save(key_cap(176), "KeyCapWide")
    for angle, name in ((180, "KeyCapLeft"), (0, "KeyCapRight"), (90, "KeyCapUp")):
        save(arrow_cap(angle), name)
    save(pad_stick(), "PadStick")
    save(pad_dpad(), "PadDpad")
    save(pad_button(), "PadButton")
    save(pad_pill(), "PadPill")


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


def radial_background(w, h, centre, inner, outer, seed):
    c = Canvas(w, h, outer)
    cx, cy = centre
    big = math.hypot(max(cx, w - cx), max(cy, h - cy))
    steps = 90
    for i in range(steps):
        t = i / (steps - 1)
        r = big * (1 - t)
        c.img.alpha_composite(_disc(w, h, cx, cy, r, mix(outer, inner, t ** 1.4)))
    stars(c, random.Random(seed), int(w * h / 14000), (0, 0, w, h), colours=(CREAM, LILAC), big=2.2)
    return c


def _disc(w, h, cx, cy, r, colour):
    from PIL import ImageDraw
    layer = Image.new("RGBA", (w, h), colour[:3] + (0,))
    ImageDraw.Draw(layer).ellipse((cx - r, cy - r, cx + r, cy + r), fill=colour)
    return layer


def splash_background():
    c = radial_background(W, H, (W / 2, H * 0.42), mix(PLUM, LAVENDER, 0.18), PLUM_DARK, 31)
    # A faint glow where the emblem stands.
    c.circle(W / 2, 400, 330, LILAC, alpha=0.10, blur=80)
    return c.img


def pine(c, x, base, h, colour, trunk=SOIL_DARK, lit=None, outline=None):
    """A three-tier pine; with lit, its right half catches the light; with outline, it is inked."""
    tiers = []
    for k in range(3):
        w = h * (0.42 - k * 0.1)
        top = base - h * (0.45 + k * 0.25)
        bottom = base - h * (0.1 + k * 0.24)
        tiers.append((w, top - h * 0.18, bottom))
    if outline:
        g = max(2.0, h * 0.025)
        c.rrect((x - h * 0.04 - g, base - h * 0.18, x + h * 0.04 + g, base + 2 + g), 2, outline)
        for w, top, bottom in tiers:
            c.polygon([(x - w - g * 1.6, bottom + g), (x + w + g * 1.6, bottom + g), (x, top - g * 2)], outline)
    c.rrect((x - h * 0.04, base - h * 0.18, x + h * 0.04, base + 2), 2, trunk)
    for w, top, bottom in tiers:
        c.polygon([(x - w, bottom), (x + w, bottom), (x, top)], colour)
        if lit:
            c.polygon([(x, bottom), (x + w, bottom), (x, top)], lit)


def crescent(c, cx, cy, r, colour, cut=0.55):
    """A crescent opening to the right: the disc of radius r less the same disc moved right by cut * r."""
    outer = c.arc_points(cx, cy, r, r, 60, 300, 64)
    inner = [(cx + r * cut + r * math.cos(math.radians(a)), cy - r * math.sin(math.radians(a)))
             for a in [240 - 120 * i / 64 for i in range(65)]]
    c.polygon(outer + inner, colour)


def varholt_emblem():
    size = 440
    c = Canvas(size, size)
    m = size / 2
    c.circle(m, m + 8, 206, PLUM_DARK, alpha=0.5, blur=10)
    c.circle(m, m, 204, PLUM_DARK)
    c.circle(m, m, 196, GOLD)
    c.circle(m, m, 184, PLUM_DARK)
    inside = Canvas(size, size)
    inside.paste(gradient(size, size, [(0.0, mix(TEAL_DARK, PLUM_DARK, 0.4)), (0.6, TEAL_DARK), (1.0, TEAL)]), (0, 0))
    stars(inside, random.Random(4), 40, (40, 40, 400, 260), colours=(CREAM, MINT), big=2.5)
    crescent(inside, 300, 130, 42, CREAM)
    inside.circle(300, 130, 70, CREAM, alpha=0.12, blur=16)
    inside.polygon(hill_points(random.Random(9), 0, size, 330, 50, 0.7, size + 4), mix(MOSS, LEAF, 0.35))
    inside.polygon(hill_points(random.Random(2), 0, size, 380, 30, 1.0, size + 4), mix(MOSS, PLUM_DARK, 0.35))
    pine(inside, 220, 318, 190, mix(MOSS, PLUM_DARK, 0.25), lit=mix(MOSS, LEAF, 0.45), outline=PLUM_DARK)
    pine(inside, 150, 330, 130, mix(MOSS, PLUM_DARK, 0.15), lit=mix(MOSS, LEAF, 0.6), outline=PLUM_DARK)
    pine(inside, 292, 334, 120, mix(MOSS, PLUM_DARK, 0.15), lit=mix(MOSS, LEAF, 0.6), outline=PLUM_DARK)
    inside.line(bezier((120, 372), (220, 350), (330, 376)), 4, LEAF, alpha=0.6)
    c.paste_masked(inside.img, (m - 180, m - 180, m + 180, m + 180),
                   lambda d, p, k: d.ellipse(p(m - 180, m - 180) + p(m + 180, m + 180), fill=255))
    c.ring((m - 180, m - 180, m + 180, m + 180), 180, 4, CREAM, alpha=0.25)
    return c.img


def sound_emblem():
    size = 400
    c = Canvas(size, size)
    c.rrect((24, 32, size - 16, size - 8), 70, PLUM_DARK, alpha=0.5, blur=10)
    c.rrect((20, 20, size - 20, size - 20), 70, PLUM_DARK)
    c.rrect_gradient((30, 30, size - 30, size - 30), 60, [(0.0, mix(MINT, CREAM, 0.2)), (0.5, TEAL), (1.0, TEAL_DARK)])
    c.rrect((60, 44, size - 60, 54), 5, CREAM, alpha=0.35)
    cx, cy = 168, 205
    body = [(cx - 78, cy - 34), (cx - 36, cy - 34), (cx + 12, cy - 84), (cx + 12, cy + 84), (cx - 36, cy + 34),
            (cx - 78, cy + 34)]
    c.polygon([(x + 3, y + 6) for x, y in body], PLUM_DARK, alpha=0.45)
    c.line(body + [body[0]], 12, PLUM_DARK)
    c.polygon(body, CREAM)
    c.polygon([(cx - 70, cy + 8), (cx - 36, cy + 8), (cx + 4, cy + 50), (cx + 4, cy + 76), (cx - 36, cy + 26),
               (cx - 70, cy + 26)], PEACH, alpha=0.6)
    for i, r in enumerate((44, 82, 120)):
        pts = c.arc_points(cx + 28, cy, r, r, -48, 48, 24)
        c.line([(x + 3, y + 6) for x, y in pts], 16, PLUM_DARK, alpha=0.4)
        c.line(pts, 16, PLUM_DARK)
        c.line(pts, 9, CREAM if i < 2 else GOLD)
    return c.img


def cloud(c, shapes, fill, outline, g):
    for x, y, r in shapes:
        c.circle(x, y, r + g, outline)
    for x, y, r in shapes:
        c.circle(x, y, r, fill)


def spark(c, x, y, r, colour, alpha=1.0):
    c.polygon([(x, y - r), (x + r * 0.22, y - r * 0.22), (x + r, y), (x + r * 0.22, y + r * 0.22), (x, y + r),
               (x - r * 0.22, y + r * 0.22), (x - r, y), (x - r * 0.22, y - r * 0.22)], colour, alpha)


def nimb_emblem():
    w, h = 520, 360
    c = Canvas(w, h)
    lobes = [(170, 210, 82), (250, 160, 104), (345, 195, 86), (405, 240, 56), (110, 250, 52), (280, 250, 74)]
    for x, y, r in lobes:
        c.circle(x + 6, y + 14, r + 8, PLUM_DARK, alpha=0.35, blur=8)
    cloud(c, lobes, CREAM, PLUM_DARK, 9)
    # Shade the underside with a lilac band the cloud's own shape holds.
    shade = Canvas(w, h)
    shade.paste(gradient(w, h, [(0.0, with_alpha(LILAC, 0)), (0.62, with_alpha(LILAC, 0)), (0.78, with_alpha(LILAC, 0.85)),
                                (1.0, LAVENDER)]), (0, 0))

    def lobes_fn(d, p, k):
        for x, y, r in lobes:
            d.ellipse(p(x - r, y - r) + p(x + r, y + r), fill=255)

    c.paste_masked(shade.img, (40, 50, 480, 330), lobes_fn)
    c.circle(215, 140, 40, (255, 255, 255, 255), alpha=0.5, blur=14)
    # Speed lines: the engine is quick on its feet.
    for y, x0, x1 in ((150, 10, 120), (200, 0, 70), (250, 20, 52)):
        c.line([(x0, y), (x1, y)], 10, PLUM_DARK)
        c.line([(x0, y), (x1, y)], 5, MINT)
    spark(c, 430, 95, 48, PLUM_DARK)
    spark(c, 430, 95, 38, GOLD)
    spark(c, 478, 160, 18, GOLD, alpha=0.9)
    return c.img


def splashes():
    save(splash_background(), "SplashBackground")
    save(varholt_emblem(), "VarholtEmblem")
    save(sound_emblem(), "SoundEmblem")
    save(nimb_emblem(), "NimbEmblem")


# Loading pictures ------------------------------------------------------------------------------
def toy_ball(c, x, y, r, colour):
    c.circle(x, y, r + 3, PLUM_DARK)
    c.circle(x, y, r, colour)
    for a in (-30, 20, 70):
        pts = c.arc_points(x + r * 0.9 * math.cos(math.radians(a)), y, r * 0.9, r * 0.95, 100 + a, 250 + a, 14)
        c.line(pts, max(2, r * 0.12), mix(colour, PLUM_DARK, 0.35))
    c.circle(x - r * 0.35, y - r * 0.4, r * 0.25, CREAM, alpha=0.5, blur=2)


def paw_print(c, x, y, r, colour, alpha=1.0):
    c.ellipse((x - r, y - r * 0.6, x + r, y + r * 0.9), colour, alpha)
    for dx, dy in ((-1.05, -1.0), (-0.38, -1.55), (0.38, -1.55), (1.05, -1.0)):
        c.circle(x + dx * r, y + dy * r, r * 0.38, colour, alpha)


def loading_common(c, sheets, number, tip, ink_box):
    large, medium, small = sheets
    c.rrect(ink_box, 44, PLUM_DARK, alpha=0.55, blur=2)
    cx = (ink_box[0] + ink_box[2]) / 2
    set_text(c.img, large[0], large[1], f"Level {number}", (cx, ink_box[1] + 100), 1.1)
    set_text(c.img, small[0], small[1], tip, (cx, ink_box[1] + 210))
    # "Loading" at the bottom right, with a trail of paw prints.
    set_text(c.img, medium[0], medium[1], "Loading", (1560, 980))
    for i in range(4):
        paw_print(c, 1730 + i * 44, 990 - (i % 2) * 16, 11, CREAM, alpha=0.45 + 0.15 * i)


def level1_loading(sheets):
    c = Canvas(W, H)
    c.paste(gradient(W, H, [(0.0, mix(SKY, TEAL, 0.35)), (0.55, SKY), (1.0, mix(SKY, CREAM, 0.6))]), (0, 0))
    c.circle(1560, 210, 250, GOLD, alpha=0.18, blur=60)
    c.circle(1560, 210, 96, GOLD)
    c.circle(1560, 210, 80, mix(GOLD, CREAM, 0.5))
    rng = random.Random(13)
    for cx, cy, sc in ((300, 180, 1.0), (820, 110, 0.7), (1180, 260, 0.85), (1820, 420, 0.6)):
        lobes = [(cx + dx * sc, cy + dy * sc, r * sc) for dx, dy, r in
                 ((-70, 10, 45), (-20, -20, 62), (45, 0, 52), (95, 18, 36), (10, 22, 46))]
        cloud(c, lobes, CREAM, mix(SKY, PLUM, 0.25), 4)
    hills(c, 17, 700, [mix(LEAF, SKY, 0.45), mix(LEAF, SKY, 0.2)])
    c.polygon(hill_points(rng, -20, W + 20, 900, 60, 0.9, H + 10), LEAF)
    c.polygon(hill_points(rng, -20, W + 20, 985, 40, 1.4, H + 10), MOSS)
    for _ in range(90):
        x, y = rng.uniform(0, W), rng.uniform(880, 1060)
        colour = rng.choice([CREAM, GOLD, CORAL, LILAC])
        for a in range(5):
            ang = math.radians(a * 72)
            c.circle(x + 6 * math.cos(ang), y + 6 * math.sin(ang), 4, colour)
        c.circle(x, y, 3.5, GOLD if colour != GOLD else ORANGE)
    toy_ball(c, 560, 880, 34, CORAL)
    toy_ball(c, 1240, 905, 28, LILAC)
    cat_front(c, 860, 930, 300, "happy")
    loading_common(c, sheets, 1, "Tip: Collect every toy you can find", (420, 250, 1500, 510))
    return c.img


def lantern(c, x, y):
    c.line([(x, y), (x, y + 40)], 3, PLUM_DARK)
    c.circle(x, y, 22, GOLD, alpha=0.35, blur=9)
    c.circle(x, y, 7, GOLD)
    c.circle(x - 2, y - 2, 3, CREAM)


def thorny_vine(c, pts, rng):
    c.line(pts, 16, PLUM_DARK)
    c.line(pts, 9, mix(MOSS, LEAF, 0.5))
    for k in range(3, len(pts) - 2, 4):
        (x0, y0), (x1, y1) = pts[k - 1], pts[k + 1]
        dx, dy = x1 - x0, y1 - y0
        n = math.hypot(dx, dy) or 1
        nx, ny = -dy / n, dx / n
        side = 1 if k % 8 < 4 else -1
        x, y = pts[k]
        tip = (x + nx * side * 24, y + ny * side * 24)
        c.polygon([(x - dx / n * 8, y - dy / n * 8), (x + dx / n * 8, y + dy / n * 8), tip], PLUM_DARK)
        c.polygon([(x - dx / n * 4, y - dy / n * 4), (x + dx / n * 4, y + dy / n * 4),
                   (x + nx * side * 18, y + ny * side * 18)], mix(CORAL, RUST, 0.3))
        if rng.random() < 0.35:
            c.circle(x - nx * side * 10, y - ny * side * 10, 6, LILAC)


def level2_loading(sheets):
    """Dusk in the garden: the evening sky, dark hedges with lanterns, arches, thorny vines."""
    c = Canvas(W, H)
    c.paste(gradient(W, H, [(0.0, mix(PLUM_DARK, PLUM, 0.5)), (0.35, mix(PLUM, LAVENDER, 0.35)),
                            (0.65, mix(CORAL, PEACH, 0.5)), (1.0, PEACH)]), (0, 0))
    stars(c, random.Random(23), 110, (0, 0, W, 330), colours=(CREAM, LILAC), big=2.5)
    c.circle(1560, 600, 260, GOLD, alpha=0.2, blur=70)
    c.circle(1560, 600, 110, mix(GOLD, PEACH, 0.4))
    rng = random.Random(19)
    # Garden arches against the sky.
    for i in range(7):
        x = 80 + i * 300
        c.line(c.arc_points(x, 640, 95, 150, 0, 180, 40), 16, mix(TEAL_DARK, PLUM_DARK, 0.5))
        for k in range(0, 41, 5):
            px, py = c.arc_points(x, 640, 95, 150, 0, 180, 40)[k]
            c.circle(px + rng.uniform(-6, 6), py + rng.uniform(-6, 6), rng.uniform(7, 11), MOSS)
    # Hedges with lanterns along their top.
    hedge = hill_points(rng, -20, W + 20, 760, 60, 3.0, H + 10)
    c.polygon(hedge, mix(TEAL_DARK, PLUM_DARK, 0.45))
    for i in range(10):
        x = 90 + i * 195
        y = min(py for px, py in hedge if abs(px - x) < 12) - 34
        lantern(c, x, y)
    c.polygon(hill_points(rng, -20, W + 20, 930, 40, 1.6, H + 10), mix(MOSS, PLUM_DARK, 0.35))
    c.polygon(hill_points(rng, -20, W + 20, 1010, 30, 2.2, H + 10), mix(MOSS, PLUM_DARK, 0.55))
    # Thorny vines creeping in from both sides.
    thorny_vine(c, bezier((-20, 1090), (420, 1010), (160, 760), (400, 620)), rng)
    thorny_vine(c, bezier((-20, 930), (260, 900), (120, 700), (250, 560)), rng)
    # On the right they grow out of the hedge, above the "Loading" line.
    thorny_vine(c, bezier((W + 20, 860), (W - 300, 800), (W - 140, 600), (W - 330, 500)), rng)
    thorny_vine(c, bezier((W + 20, 720), (W - 220, 690), (W - 110, 540), (W - 230, 430)), rng)
    cat_front(c, 960, 950, 300, "happy")
    toy_ball(c, 760, 960, 28, CORAL)
    toy_ball(c, 1180, 975, 24, MINT)
    loading_common(c, sheets, 2, "Tip: Thorny vines hurt, jump over them", (380, 250, 1540, 510))
    return c.img


# End screens -----------------------------------------------------------------------------------
def firework(c, x, y, r, colour, rng):
    c.circle(x, y, r * 0.9, colour, alpha=0.12, blur=r * 0.3)
    for i in range(18):
        a = math.tau * i / 18 + rng.uniform(-0.05, 0.05)
        r0, r1 = r * 0.25, r * rng.uniform(0.8, 1.0)
        p0 = (x + r0 * math.cos(a), y + r0 * math.sin(a))
        p1 = (x + r1 * math.cos(a), y + r1 * math.sin(a))
        c.line([p0, p1], 4, colour, alpha=0.8)
        c.circle(p1[0], p1[1], 5, mix(colour, CREAM, 0.5))


def win_background():
    c = Canvas(W, H)
    night_sky(c, 41, star_band=0.7)
    rng = random.Random(5)
    for x, y, r, colour in ((330, 250, 130, GOLD), (1560, 200, 150, CORAL), (1260, 430, 90, MINT),
                            (640, 470, 80, LILAC), (1730, 560, 70, GOLD), (150, 560, 70, MINT)):
        firework(c, x, y, r, colour, rng)
    hills(c, 8, 820, [mix(PLUM, LAVENDER, 0.3), PLUM])
    crest = bezier((500, 1090), (760, 820), (1160, 820), (1420, 1090), steps=60)
    c.polygon(crest, MOSS)
    c.line([(x, y + 5) for x, y in crest[6:55]], 8, LEAF, alpha=0.7)
    # The cat on its hill with a ribbon of toys around it.
    cat_front(c, 960, 930, 330, "happy")
    for x, y, col in ((740, 950, CORAL), (1190, 960, LILAC), (1260, 1010, GOLD), (660, 1020, MINT)):
        toy_ball(c, x, y, 26, col)
    return c.img


def lose_background():
    c = Canvas(W, H)
    c.paste(gradient(W, H, [(0.0, mix(PLUM_DARK, STONE, 0.25)), (0.6, mix(PLUM, STONE, 0.3)),
                            (1.0, mix(LAVENDER, STONE, 0.5))]), (0, 0))
    rng = random.Random(29)
    # Soft rain.
    for _ in range(260):
        x, y = rng.uniform(-100, W), rng.uniform(-40, H)
        c.line([(x, y), (x - 12, y + 34)], 2.2, LILAC, alpha=rng.uniform(0.15, 0.4))
    for cx, cy, sc in ((380, 120, 1.3), (1000, 80, 1.6), (1600, 140, 1.3)):
        lobes = [(cx + dx * sc, cy + dy * sc, r * sc) for dx, dy, r in
                 ((-90, 10, 55), (-25, -25, 75), (55, 0, 64), (115, 20, 44), (10, 26, 58))]
        cloud(c, lobes, mix(STONE, LAVENDER, 0.3), mix(PLUM_DARK, STONE, 0.3), 5)
    hills(c, 12, 860, [mix(PLUM, STONE, 0.4), mix(PLUM, PLUM_DARK, 0.3)])
    # A cushion and the cat curled up on it for a nap.
    c.ellipse((690, 900, 1230, 1010), PLUM_DARK, alpha=0.5, blur=8)
    c.ellipse((700, 860, 1220, 990), PLUM_DARK)
    c.ellipse_gradient((708, 866, 1212, 982), [(0.0, mix(CORAL, PEACH, 0.3)), (1.0, mix(CORAL, RUST, 0.4))])
    cat_curled(c, 965, 920, 420)
    # Little z's drifting up, set from the font sheet.
    return c



# Credits ---------------------------------------------------------------------------------------
CREDITS_H = 3280  # the roll moves everything up by about 2170 pixels; the sky must last


def credits_background():
    """The sky behind the credits, from night at the top to dawn at the bottom, in two pieces
    (each below the largest picture the loader keeps at full size)."""
    c = Canvas(W, CREDITS_H)
    c.paste(gradient(W, CREDITS_H, [(0.0, mix(TEAL_DARK, PLUM_DARK, 0.6)), (0.3, TEAL_DARK),
                                    (0.62, PLUM), (0.86, mix(LAVENDER, PEACH, 0.3)), (1.0, PEACH)]), (0, 0))
    stars(c, random.Random(51), 800, (0, 0, W, CREDITS_H * 0.72))
    # Dawn at the bottom: the sun rising behind the hills, the cat watching it.
    c.circle(W / 2, CREDITS_H - 330, 420, GOLD, alpha=0.25, blur=90)
    c.circle(W / 2, CREDITS_H - 330, 150, mix(GOLD, CREAM, 0.4))
    rng = random.Random(6)
    c.polygon(hill_points(rng, -20, W + 20, CREDITS_H - 300, 120, 1.2, CREDITS_H + 10), mix(PLUM, LAVENDER, 0.4))
    c.polygon(hill_points(rng, -20, W + 20, CREDITS_H - 190, 80, 1.6, CREDITS_H + 10), mix(MOSS, PLUM, 0.4))
    cat_from_behind(c, W / 2 + 420, CREDITS_H - 235, 170, PLUM_DARK, rim=GOLD)
    half = CREDITS_H // 2
    return c.img.crop((0, 0, W, half)), c.img.crop((0, half, W, CREDITS_H))


# HUD -------------------------------------------------------------------------------------------
def hud_panel(w, h):
    c = Canvas(w, h)
    c.rrect((6, 10, w - 6, h - 2), 30, PLUM_DARK, alpha=0.4, blur=6)
    c.rrect((6, 6, w - 6, h - 8), 30, PLUM_DARK, alpha=0.8)
    c.ring((6, 6, w - 6, h - 8), 30, 3, LILAC, alpha=0.5)
    return c.img


def hud_badge(w, h):
    """The pill on the basket's corner that holds the run's toy count."""
    c = Canvas(w, h)
    r = (h - 6) / 2
    c.rrect((3, 5, w - 3, h - 1), r, PLUM_DARK, alpha=0.5, blur=3)
    c.rrect((3, 3, w - 3, h - 3), r, PLUM_DARK)
    c.ring((3, 3, w - 3, h - 3), r, 3, GOLD)
    return c.img


def basket(c, ox, level):
    """Frame `level` (0 to 3) of the toy basket: empty, one toy, two toys, full and shining."""
    cx, top = ox + 48, 46
    if level == 3:
        c.circle(cx, 50, 42, GOLD, alpha=0.45, blur=10)
    toys = [(cx - 16, 44, 14, CORAL), (cx + 14, 42, 14, LILAC), (cx, 30, 14, GOLD)][:level]
    for x, y, r, col in toys:
        toy_ball(c, x, y, r, col)
    rim = [(ox + 10, top), (ox + 86, top), (ox + 76, 86), (ox + 20, 86)]
    c.polygon([(x, y + 2) for x, y in rim], PLUM_DARK)
    c.line(rim + [rim[0]], 6, PLUM_DARK)
    c.polygon(rim, mix(ORANGE, RUST, 0.5))
    for k in range(1, 4):
        y = top + k * 10
        c.line([(ox + 12 + k * 2.5, y), (ox + 84 - k * 2.5, y)], 2.5, RUST)
    for k in range(5):
        x = ox + 24 + k * 12
        c.line([(x, top + 2), (x - (k - 2) * 1.5, 84)], 2, mix(RUST, PLUM_DARK, 0.3), alpha=0.8)
    c.rrect((ox + 6, top - 6, ox + 90, top + 4), 4, PLUM_DARK)
    c.rrect((ox + 8, top - 4, ox + 88, top + 2), 3, PEACH)
    if level == 3:
        spark(c, ox + 80, 18, 12, CREAM)
        spark(c, ox + 16, 26, 8, CREAM)


def collect_icon():
    c = Canvas(96 * 4, 96)
    for level in range(4):
        basket(c, level * 96, level)
    return c.img


def hud():
    save(hud_panel(370, 112), "HudPanel")
    save(hud_panel(250, 112), "HudPanelSmall")
    save(collect_icon(), "CollectIcon")
    save(hud_badge(*HUD_BADGE), "HudBadge")


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    sheets = {}
    for fs in FONTS.values():
        sheets[fs.name] = (font_sheet(fs), fs)
        save(sheets[fs.name][0], fs.name)
    buttons()
    save(volume_meter(), "VolumeMeter")
    panels()
    key_caps()
    save(how_to_play_art(), "HowToPlayCat")
    save(main_menu_background(), "MainMenuBackground")
    splashes()
    loading = (sheets["FontLarge"], sheets["FontMedium"], sheets["FontSmall"])
    save(level1_loading(loading), "Level1Loading")
    save(level2_loading(loading), "Level2Loading")
    save(win_background(), "WinBackground")
    lose = lose_background()
    for x, y, scale in ((1020, 720, 0.45), (1075, 640, 0.6), (1145, 540, 0.8)):
        set_text(lose.img, *sheets["FontLarge"], "z", (x, y), scale)
    save(lose.img, "LoseBackground")
    top, bottom = credits_background()
    save(top, "CreditsSkyTop")
    save(bottom, "CreditsSkyBottom")
    hud()


if __name__ == "__main__":
    main()
