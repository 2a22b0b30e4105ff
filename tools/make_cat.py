#!/usr/bin/python3
"""Draws the cat's sprite sheet, Assets/Art/Cat.png: 50 frames of 128 x 128 in a 10 x 5 grid.

The player's animations pick these frame ranges (first frame, count):

    0-8    idle: standing, breathing, tail swaying, a blink          (0, 9, looping)
    9-17   running: three gallop strides of gather, push and flight (9, 9, looping)
    15-20  in the air: gather, push, stretch, apex, falling x 2     (15, 6, once)
    21-23  hurt: fur puffed, eyes squeezed shut                      (21, 3, once)
    24-27  landing: squash and recover                               (24, 4, once)
    28-31  dying: wobble, flop over, dizzy stars                     (28, 4, once)
    32-35  respawning: fades in among sparkles                       (32, 4, once)
    36     spare standing frame
    37-49  idle, second pose: sitting and washing a paw             (37, 13, looping)

The run's last stride (15-17) doubles as the jump's take-off, so the two ranges share it.
The cat faces right (the game mirrors it to face left) and stands with its paws' outline on
FEET_PX; the player archetype's collider is measured from that line (see cat_collider()).
Run from the repository root: /usr/bin/python3 tools/make_cat.py
"""
import math
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from PIL import Image, ImageChops  # noqa: E402

import palette as P  # noqa: E402
from art_kit import (Canvas, capsule_points, circle, ellipse_points, line, mix, polygon, star_points,  # noqa: E402
                     units)

ART = Path(__file__).resolve().parent.parent / "Assets" / "Art"
FRAME = 128
COLS, ROWS = 10, 5
CAT_COLS, CAT_ROWS = COLS, ROWS
FEET_PX = 122.5  # the paws' lowest point (before the outline)
PAW_LIFT = 3.4  # the leg ends in the paw's centre, this far above the paw's bottom
OUTLINE = 1.7  # outer outline width in pixels
INNER = 0.8  # inner separation lines

FUR = P.ORANGE
FUR_FAR = mix(P.ORANGE, P.RUST, 0.45)
FUR_LIGHT = P.PEACH
STRIPE = P.RUST
WHITE = P.CREAM
INK = P.PLUM_DARK
EAR_IN = mix(P.PEACH, P.CORAL, 0.45)
IRIS = P.LEAF
NOSE = P.CORAL

UPPER, LOWER = 13.0, 13.5  # leg segment lengths


def cat_collider():
    """Half-size and offset (world units) of the box that matches the standing cat's picture."""
    bottom = units(FRAME / 2 - (FEET_PX - PAW_LIFT + 3.6 + OUTLINE))  # negative: below the frame centre
    half_height = 70.0
    return (55.0, half_height), (0.0, round(bottom + half_height, 4))


# ---------------------------------------------------------------------------------------------
# Pose description
# ---------------------------------------------------------------------------------------------
def standing(**changes):
    pose = {
        "body": (58.0, 92.0, 28.0, 15.5, 0.0),  # cx, cy, rx, ry, angle (degrees, clockwise)
        "haunch": (44.0, 94.0, 11.5, 13.0),
        "chest": (76.0, 93.0, 10.0, 12.5),
        "head": (89.0, 70.0, 0.0),  # cx, cy, tilt
        # legs: hip/shoulder point, foot point, knee bend sign (+1 forward, -1 backward)
        "legs": {
            "back_far": ((38.0, 98.0), (40.0, FEET_PX), 1),
            "front_far": ((70.0, 99.0), (71.0, FEET_PX), -1),
            "back_near": ((44.0, 99.0), (46.0, FEET_PX), 1),
            "front_near": ((77.0, 99.0), (79.0, FEET_PX), -1),
        },
        "tail": ((32.0, 87.0), 128.0, -8.0, 5.4),  # base, start angle (maths degrees), bend per segment, segment length
        "eyes": "open",
        "mouth": "closed",
        "ears": 0.0,  # ear rotation backwards (degrees)
        "puff": 0.0,  # bristling fur (hurt)
        "alpha": 1.0,
        "tint": 0.0,  # red flash
        "fx": [],
        "look": 0.6,  # pupil shift to the right
    }
    pose.update(changes)
    return pose


def with_legs(pose, **legs):
    pose = dict(pose)
    merged = dict(pose["legs"])
    merged.update(legs)
    pose["legs"] = merged
    return pose


def shifted(pose, dx=0.0, dy=0.0):
    """The whole pose moved (legs' feet included)."""
    pose = dict(pose)
    cx, cy, rx, ry, a = pose["body"]
    pose["body"] = (cx + dx, cy + dy, rx, ry, a)
    if pose.get("haunch"):
        x, y, rx2, ry2 = pose["haunch"]
        pose["haunch"] = (x + dx, y + dy, rx2, ry2)
    if pose.get("chest"):
        x, y, rx2, ry2 = pose["chest"]
        pose["chest"] = (x + dx, y + dy, rx2, ry2)
    hx, hy, ht = pose["head"]
    pose["head"] = (hx + dx, hy + dy, ht)
    legs = {}
    for name, ((sx, sy), (fx, fy), bend) in pose["legs"].items():
        legs[name] = ((sx + dx, sy + dy), (fx + dx, fy + dy), bend)
    pose["legs"] = legs
    (tx, ty), a0, bend, seg = pose["tail"]
    pose["tail"] = ((tx + dx, ty + dy), a0, bend, seg)
    return pose


# ---------------------------------------------------------------------------------------------
# Geometry
# ---------------------------------------------------------------------------------------------
def knee(hip, foot, bend):
    """Two-segment leg: the knee point for a hip and a foot (straight when out of reach)."""
    (hx, hy), (fx, fy) = hip, foot
    dx, dy = fx - hx, fy - hy
    d = math.hypot(dx, dy)
    if d >= UPPER + LOWER - 0.01:
        t = UPPER / (UPPER + LOWER)
        return (hx + dx * t, hy + dy * t), (hx + dx / d * (UPPER + LOWER), hy + dy / d * (UPPER + LOWER))
    a = (UPPER * UPPER - LOWER * LOWER + d * d) / (2 * d)
    h = math.sqrt(max(0.0, UPPER * UPPER - a * a))
    mx, my = hx + dx * a / d, hy + dy * a / d
    # perpendicular pointing "forward" (+x) for bend +1 when the leg hangs down
    px, py = -dy / d, dx / d
    if px < 0:
        px, py = -px, -py
    return (mx + px * h * bend, my + py * h * bend), (fx, fy)


def tail_points(base, start, bend, seg, count=8):
    pts = [base]
    a = start
    x, y = base
    for _ in range(count):
        x += seg * math.cos(math.radians(a))
        y -= seg * math.sin(math.radians(a))
        pts.append((x, y))
        a += bend
    return pts


def head_frame(head):
    """Maps head-local offsets (pixels, y down) to frame points for the head's position and tilt."""
    hx, hy, tilt = head
    c, s = math.cos(math.radians(tilt)), math.sin(math.radians(tilt))

    def to(x, y):
        return (hx + x * c - y * s, hy + x * s + y * c)

    return to


def ear_shapes(pose):
    to = head_frame(pose["head"])
    back = pose["ears"]
    ears = []
    for base_a, base_b, tip in (((-14.5, -4.0), (-4.0, -12.5), (-14.0, -27.0)), ((3.0, -13.5), (14.0, -6.0), (13.5, -27.0))):
        # folding the ears back turns the tip towards the back of the head
        tx, ty = tip
        r = math.radians(-back)
        cx, cy = (base_a[0] + base_b[0]) / 2, (base_a[1] + base_b[1]) / 2
        tx, ty = cx + (tx - cx) * math.cos(r) - (ty - cy) * math.sin(r), cy + (tx - cx) * math.sin(r) + (ty - cy) * math.cos(r)
        outer = [to(*base_a), to(tx, ty), to(*base_b)]
        inner_pts = [(base_a[0] * 0.6 + tx * 0.4 + (cx - base_a[0]) * 0.25, base_a[1] * 0.6 + ty * 0.4 + 2.0),
                     (cx * 0.25 + tx * 0.75, cy * 0.25 + ty * 0.75 + 2.5),
                     (base_b[0] * 0.6 + tx * 0.4 + (cx - base_b[0]) * 0.25, base_b[1] * 0.6 + ty * 0.4 + 2.0)]
        ears.append((outer, [to(x, y) for x, y in inner_pts]))
    return ears


def grown_tri(points, grow):
    cx = sum(p[0] for p in points) / 3
    cy = sum(p[1] for p in points) / 3
    out = []
    for x, y in points:
        dx, dy = x - cx, y - cy
        d = math.hypot(dx, dy) or 1
        out.append((x + dx / d * grow * 1.7, y + dy / d * grow * 1.7))
    return out


# ---------------------------------------------------------------------------------------------
# Drawing
# ---------------------------------------------------------------------------------------------
class Cat:
    def __init__(self, pose):
        self.pose = pose
        self.canvas = Canvas(FRAME, FRAME)
        self.legs = {}
        for name, (hip, foot, bend) in pose["legs"].items():
            k, f = knee(hip, (foot[0], foot[1] - PAW_LIFT), bend)
            self.legs[name] = (hip, k, f)

    # shapes as (kind, geometry) for each part; 'grow' enlarges them for outlines
    def leg_shapes(self, name, grow):
        hip, k, f = self.legs[name]
        back = name.startswith("back")
        top = 6.2 if back else 5.0
        shapes = [capsule_points(hip, k, top, 4.2, grow), capsule_points(k, f, 4.0, 3.6, grow)]
        paw = ellipse_points(f[0] + 1.6, f[1], 5.0, 3.2, 0.0, grow)
        return shapes, paw

    def tail_shapes(self, grow):
        base, start, bend, seg = self.pose["tail"]
        pts = tail_points(base, start, bend, seg)
        shapes = []
        n = len(pts) - 1
        for i in range(n):
            r0 = 4.6 - 1.6 * i / n + self.pose["puff"] * 2.0
            r1 = 4.6 - 1.6 * (i + 1) / n + self.pose["puff"] * 2.0
            shapes.append(capsule_points(pts[i], pts[i + 1], r0, r1, grow))
        return shapes, pts

    def body_shape(self, grow):
        cx, cy, rx, ry, a = self.pose["body"]
        return ellipse_points(cx, cy, rx, ry, a, grow)

    def head_shape(self, grow):
        hx, hy, tilt = self.pose["head"]
        puff = self.pose["puff"]
        return ellipse_points(hx, hy, 17.0 + puff, 15.0 + puff * 0.6, tilt, grow)

    def cheek_shapes(self, grow):
        to = head_frame(self.pose["head"])
        shapes = []
        for x, y, r in ((-15.0, 5.0, 5.2), (16.0, 6.0, 4.8)):
            cx, cy = to(x, y)
            shapes.append(ellipse_points(cx, cy, r, r * 0.8, self.pose["head"][2], grow))
        return shapes

    def all_silhouette(self, target, grow, fill):
        for name in ("back_far", "front_far", "back_near", "front_near"):
            shapes, paw = self.leg_shapes(name, grow)
            for s in shapes:
                polygon(target, s, fill)
            polygon(target, paw, fill)
        for s in self.tail_shapes(grow)[0]:
            polygon(target, s, fill)
        polygon(target, self.body_shape(grow), fill)
        if self.pose.get("haunch"):
            x, y, rx, ry = self.pose["haunch"]
            polygon(target, ellipse_points(x, y, rx, ry, 0, grow), fill)
        if self.pose.get("chest"):
            x, y, rx, ry = self.pose["chest"]
            polygon(target, ellipse_points(x, y, rx, ry, 0, grow), fill)
        for outer, _ in ear_shapes(self.pose):
            polygon(target, grown_tri(outer, grow), fill)
        polygon(target, self.head_shape(grow), fill)
        for s in self.cheek_shapes(grow):
            polygon(target, s, fill)
        if self.pose["puff"] > 0:
            for spike in self.puff_spikes(grow):
                polygon(target, spike, fill)

    def puff_spikes(self, grow):
        cx, cy, rx, ry, a = self.pose["body"]
        spikes = []
        amount = self.pose["puff"]
        for i in range(9):
            t = math.pi * (1.05 + 0.9 * i / 8)
            bx, by = cx + (rx - 1) * math.cos(t), cy + (ry - 1) * math.sin(t)
            ox, oy = math.cos(t), math.sin(t)
            tip = (bx + ox * (5 + 3 * amount + grow), by + oy * (5 + 3 * amount + grow))
            side = (-oy * (3.5 + grow), ox * (3.5 + grow))
            spikes.append([(bx + side[0], by + side[1]), tip, (bx - side[0], by - side[1])])
        return spikes

    def part(self, shapes, fill, inner=True, deco=None):
        """Draws one part: a thin inner line, its fill, then decorations clipped to it."""
        canvas = self.canvas
        layer = canvas.layer()
        clip = canvas.mask()
        if inner:
            for s in shapes:
                polygon(layer, [(x, y) for x, y in s], INK)
        canvas.paste(layer)
        layer = canvas.layer()
        for s in shapes:
            polygon(layer, s, fill)
            polygon(clip, s, 255)
        canvas.paste(layer)
        if deco:
            layer = canvas.layer()
            deco(layer)
            canvas.paste(layer, clip)

    def draw(self):
        pose = self.pose
        canvas = self.canvas
        # 1. the outer outline: the whole silhouette, grown
        layer = canvas.layer()
        self.all_silhouette(layer, OUTLINE, INK)
        canvas.paste(layer)

        # 2. far legs, tail, body, near legs, head
        for name in ("back_far", "front_far"):
            self.draw_leg(name, far=True)
        self.draw_tail()
        self.draw_body()
        for name in ("back_near", "front_near"):
            self.draw_leg(name, far=False)
        self.draw_head()

        image = canvas.image
        if pose["tint"] > 0:
            red = Image.new("RGBA", image.size, P.HEART)
            red.putalpha(image.getchannel("A").point(lambda v: int(v * pose["tint"])))
            image.alpha_composite(red)
        if pose["alpha"] < 1.0:
            image.putalpha(image.getchannel("A").point(lambda v: int(v * pose["alpha"])))
        for fx in pose["fx"]:
            draw_fx(canvas, fx)
        return canvas.finish()

    def draw_leg(self, name, far):
        shapes, paw = self.leg_shapes(name, INNER if not far else 0.0)
        base, _ = self.leg_shapes(name, 0.0)
        colour = FUR_FAR if far else FUR
        layer = self.canvas.layer()
        for s in shapes:
            polygon(layer, s, INK)
        polygon(layer, paw, INK)
        self.canvas.paste(layer)
        layer = self.canvas.layer()
        for s in base:
            polygon(layer, s, colour)
        _, paw0 = self.leg_shapes(name, -0.0)
        polygon(layer, paw0, mix(WHITE, FUR_FAR, 0.35) if far else WHITE)
        self.canvas.paste(layer)

    def draw_tail(self):
        shapes, pts = self.tail_shapes(0.0)

        def rings(layer):
            n = len(pts)
            for i in (2, 4, 6):
                if i + 1 < n:
                    x0, y0 = pts[i]
                    x1, y1 = pts[i + 1]
                    mx, my = (x0 * 0.6 + x1 * 0.4), (y0 * 0.6 + y1 * 0.4)
                    dx, dy = x1 - x0, y1 - y0
                    d = math.hypot(dx, dy) or 1
                    nx, ny = -dy / d * 7, dx / d * 7
                    line(layer, [(mx + nx, my + ny), (mx - nx, my - ny)], STRIPE, 2.2)
            tip = pts[-1]
            circle(layer, tip[0], tip[1], 4.2, WHITE)

        self.part(shapes, FUR, inner=False, deco=rings)

    def draw_body(self):
        pose = self.pose
        cx, cy, rx, ry, a = pose["body"]
        shapes = [self.body_shape(0.0)]
        if pose.get("haunch"):
            x, y, hrx, hry = pose["haunch"]
            shapes.append(ellipse_points(x, y, hrx, hry, 0, 0.0))
        if pose.get("chest"):
            x, y, crx, cry = pose["chest"]
            shapes.append(ellipse_points(x, y, crx, cry, 0, 0.0))
        if pose["puff"] > 0:
            shapes.extend(self.puff_spikes(0.0))

        def deco(layer):
            ca, sa = math.cos(math.radians(a)), math.sin(math.radians(a))

            def to(x, y):
                return (cx + x * ca - y * sa, cy + x * sa + y * ca)

            # light belly and a soft highlight on the back
            polygon(layer, ellipse_points(*to(4.0, ry * 0.85), rx * 0.75, ry * 0.55, a), FUR_LIGHT)
            polygon(layer, ellipse_points(*to(-2.0, -ry * 0.55), rx * 0.6, ry * 0.25, a), mix(FUR, P.GOLD, 0.35))
            # stripes over the back
            for i, x in enumerate((-17.0, -8.0, 1.0, 10.0)):
                top = to(x, -ry - 2)
                bottom = to(x - 3.0, -ry * 0.15 + (i % 2) * 2)
                line(layer, [top, bottom], STRIPE, 3.0)
            if pose.get("chest"):
                x, y, crx, cry = pose["chest"]
                polygon(layer, ellipse_points(x + 2.0, y + 1.0, crx * 0.7, cry * 0.8, 0), WHITE)

        self.part(shapes, FUR, inner=False, deco=deco)

    def draw_head(self):
        pose = self.pose
        to = head_frame(pose["head"])
        tilt = pose["head"][2]
        for outer, inner in ear_shapes(pose):
            layer = self.canvas.layer()
            polygon(layer, outer, FUR)
            polygon(layer, inner, EAR_IN)
            self.canvas.paste(layer)
        shapes = [self.head_shape(0.0)] + self.cheek_shapes(0.0)

        def deco(layer):
            # forehead stripes
            for x, length in ((-5.0, 7.0), (0.5, 8.5), (6.0, 7.0)):
                line(layer, [to(x, -15.5), to(x * 0.85, -15.5 + length)], STRIPE, 2.4)
            # cheek stripes
            line(layer, [to(-17.5, 1.5), to(-12.0, 2.5)], STRIPE, 1.8)
            line(layer, [to(18.0, 2.5), to(13.0, 3.0)], STRIPE, 1.8)
            # muzzle
            polygon(layer, ellipse_points(*to(2.8, 7.0), 5.2, 3.8, tilt), WHITE)
            polygon(layer, ellipse_points(*to(9.6, 7.0), 5.2, 3.8, tilt), WHITE)
            polygon(layer, ellipse_points(*to(6.2, 10.0), 4.0, 2.6, tilt), WHITE)

        self.part(shapes, FUR, inner=False, deco=deco)
        layer = self.canvas.layer()
        self.draw_face(layer, to, tilt)
        self.canvas.paste(layer)

    def draw_face(self, layer, to, tilt):
        pose = self.pose
        eyes = pose["eyes"]
        look = pose["look"]
        for ex, ey, rx, ry in ((-3.0, -2.5, 3.7, 4.5), (10.5, -2.5, 3.5, 4.4)):
            cx, cy = to(ex, ey)
            if eyes in ("open", "wide"):
                grow = 0.6 if eyes == "wide" else 0.0
                polygon(layer, ellipse_points(cx, cy, rx + 0.9 + grow, ry + 0.9 + grow, tilt), INK)
                polygon(layer, ellipse_points(cx, cy, rx + grow, ry + grow, tilt), IRIS)
                pr = (1.9, 3.0) if eyes == "wide" else (1.3, 3.3)
                px, py = to(ex + look, ey + 0.3)
                polygon(layer, ellipse_points(px, py, pr[0], pr[1], tilt), INK)
                gx, gy = to(ex - 1.1, ey - 1.8)
                circle(layer, gx, gy, 1.2, WHITE)
            elif eyes == "half":
                polygon(layer, ellipse_points(cx, cy, rx + 0.9, ry + 0.9, tilt), INK)
                polygon(layer, ellipse_points(cx, cy, rx, ry, tilt), IRIS)
                px, py = to(ex + look, ey + 0.3)
                polygon(layer, ellipse_points(px, py, 1.3, 3.3, tilt), INK)
                lid = [to(ex - rx - 1.2, ey - ry - 1.5), to(ex + rx + 1.2, ey - ry - 1.5), to(ex + rx + 1.2, ey + 0.2),
                       to(ex - rx - 1.2, ey + 0.2)]
                polygon(layer, lid, FUR)
                line(layer, [to(ex - rx - 0.5, ey + 0.2), to(ex + rx + 0.5, ey + 0.2)], INK, 1.3)
            elif eyes == "closed":
                line(layer, [to(ex - rx, ey + 0.5), to(ex, ey + 1.8), to(ex + rx, ey + 0.5)], INK, 1.4)
            elif eyes == "happy":
                line(layer, [to(ex - rx, ey + 1.5), to(ex, ey - 1.5), to(ex + rx, ey + 1.5)], INK, 1.5)
            elif eyes == "squeeze":
                line(layer, [to(ex - rx, ey - 2.0), to(ex + rx * 0.6, ey), to(ex - rx, ey + 2.0)], INK, 1.5)
            elif eyes == "x":
                line(layer, [to(ex - 2.6, ey - 2.6), to(ex + 2.6, ey + 2.6)], INK, 1.5)
                line(layer, [to(ex - 2.6, ey + 2.6), to(ex + 2.6, ey - 2.6)], INK, 1.5)
            elif eyes == "swirl":
                pts = []
                for i in range(22):
                    t = i / 21 * 4 * math.pi
                    r = 0.5 + 3.3 * i / 21
                    pts.append(to(ex + r * math.cos(t), ey + r * math.sin(t)))
                line(layer, pts, INK, 1.0)
        # nose and mouth
        nose = [to(4.3, 3.3), to(8.3, 3.3), to(6.3, 5.6)]
        polygon(layer, nose, NOSE)
        mouth = pose["mouth"]
        if mouth in ("open", "yowl"):
            size = 1.0 if mouth == "open" else 1.5
            polygon(layer, ellipse_points(*to(6.3, 9.2 + size), 2.4 * size, 2.2 * size, tilt), INK)
            polygon(layer, ellipse_points(*to(6.3, 10.4 + size * 1.4), 1.5 * size, 1.0 * size, tilt), NOSE)
        elif mouth == "tongue":
            line(layer, [to(3.4, 7.2), to(4.8, 8.3), to(6.3, 7.0), to(7.8, 8.3), to(9.2, 7.2)], INK, 0.9)
            polygon(layer, ellipse_points(*to(6.8, 10.2), 2.0, 2.6, tilt), NOSE)
        else:
            line(layer, [to(6.3, 5.4), to(6.3, 7.0)], INK, 0.8)
            line(layer, [to(3.4, 7.2), to(4.8, 8.3), to(6.3, 7.0), to(7.8, 8.3), to(9.2, 7.2)], INK, 0.9)
        # whiskers
        for dy, reach in ((-1.0, 0.0), (1.6, 1.5), (4.0, 3.0)):
            line(layer, [to(14.0, 6.0 + dy * 0.4), to(24.0, 4.0 + dy + reach * 0.3)], WHITE, 0.55)
            line(layer, [to(-1.0, 6.0 + dy * 0.4), to(-10.0, 4.5 + dy + reach * 0.3)], WHITE, 0.55)


def draw_fx(canvas, fx):
    kind = fx[0]
    layer = canvas.layer()
    if kind == "sparkle":
        _, x, y, size = fx
        polygon(layer, star_points(x, y, size + 1.2, size * 0.35 + 0.8), INK)
        polygon(layer, star_points(x, y, size, size * 0.3), P.GOLD)
        circle(layer, x, y, size * 0.22, P.CREAM)
    elif kind == "star":
        _, x, y, size = fx
        polygon(layer, star_points(x, y, size + 1.2, size * 0.5 + 0.9, tips=5), INK)
        polygon(layer, star_points(x, y, size, size * 0.45, tips=5), P.GOLD)
    elif kind == "ouch":
        _, x, y, size = fx
        for a in (-60, -20, 20):
            r0, r1 = size * 0.4, size
            t = math.radians(a - 90)
            line(layer, [(x + r0 * math.cos(t), y + r0 * math.sin(t)), (x + r1 * math.cos(t), y + r1 * math.sin(t))],
                 P.CORAL, 2.0)
    elif kind == "puff":
        _, x, y, size, alpha = fx
        polygon(layer, ellipse_points(x, y, size, size * 0.6), P.CREAM[:3] + (int(alpha),))
    canvas.paste(layer)


# ---------------------------------------------------------------------------------------------
# The frames
# ---------------------------------------------------------------------------------------------
def idle_frames():
    frames = []
    for i in range(9):
        t = 2 * math.pi * i / 9
        breath = math.sin(t) * 0.7
        pose = standing()
        cx, cy, rx, ry, a = pose["body"]
        pose["body"] = (cx, cy - breath * 0.5, rx, ry + breath * 0.4, a)
        hx, hy, ht = pose["head"]
        pose["head"] = (hx, hy - breath * 0.6, math.sin(t) * 1.5)
        pose["tail"] = ((32.0, 87.0), 128.0 + 10 * math.sin(t), -8.0 - 4 * math.sin(t + 1.0), 5.4)
        if i == 6:
            pose["eyes"] = "half"
        if i == 7:
            pose["eyes"] = "closed"
        if i in (3, 4):
            pose["ears"] = 8.0 if i == 3 else 3.0
        frames.append(pose)
    return frames


def gather(variant):
    pose = standing(body=(60.0, 90.0, 25.0, 16.0, -4.0), haunch=(47.0, 92.0, 12.0, 13.0), chest=(74.0, 93.0, 10.0, 12.0),
                    head=(88.0, 72.0, 4.0))
    pose = with_legs(pose,
                     back_far=((43.0, 96.0), (63.0, 116.0), 1), back_near=((48.0, 97.0), (66.0, 119.0), 1),
                     front_far=((70.0, 97.0), (58.0, FEET_PX), -1), front_near=((75.0, 98.0), (62.0, FEET_PX), -1))
    pose["tail"] = ((35.0, 85.0), 128.0 + variant * 4, -7.0, 5.2)
    pose["ears"] = 10.0
    return pose


def push(variant):
    pose = standing(body=(60.0, 88.0, 30.0, 14.5, -6.0), haunch=(40.0, 92.0, 11.5, 12.5), chest=(79.0, 87.0, 10.0, 12.0),
                    head=(94.0, 67.0, -4.0))
    pose = with_legs(pose,
                     back_far=((36.0, 95.0), (22.0, FEET_PX), 1), back_near=((41.0, 96.0), (28.0, FEET_PX), 1),
                     front_far=((79.0, 93.0), (97.0, 109.0), -1), front_near=((83.0, 94.0), (103.0, 106.0), -1))
    pose["tail"] = ((30.0, 84.0), 136.0 - variant * 3, -5.0, 5.0)
    pose["ears"] = 14.0
    return pose


def flight(variant):
    pose = standing(body=(60.0, 84.0, 31.0, 14.0, -2.0), haunch=(39.0, 87.0, 11.0, 12.0), chest=(80.0, 85.0, 10.0, 11.5),
                    head=(95.0, 65.0, -2.0))
    pose = with_legs(pose,
                     back_far=((34.0, 90.0), (14.0, 108.0), 1), back_near=((39.0, 91.0), (19.0, 111.0), 1),
                     front_far=((81.0, 91.0), (101.0, 111.0), -1), front_near=((85.0, 92.0), (106.0, 110.0), -1))
    pose["tail"] = ((29.0, 81.0), 132.0 + variant * 3, -5.0, 5.0)
    pose["ears"] = 18.0
    return pose


def run_frames():
    frames = []
    for stride in range(3):
        frames += [gather(stride), push(stride), flight(stride)]
    return frames


def air_frames():
    apex = standing(body=(60.0, 84.0, 26.0, 16.0, 4.0), haunch=(46.0, 87.0, 12.0, 13.0), chest=(74.0, 88.0, 10.0, 12.0),
                    head=(88.0, 66.0, 6.0), eyes="wide")
    apex = with_legs(apex,
                     back_far=((42.0, 92.0), (52.0, 108.0), 1), back_near=((47.0, 93.0), (58.0, 110.0), 1),
                     front_far=((70.0, 93.0), (78.0, 110.0), -1), front_near=((75.0, 94.0), (84.0, 109.0), -1))
    apex["tail"] = ((34.0, 82.0), 120.0, -10.0, 5.6)
    fall = standing(body=(60.0, 86.0, 28.0, 15.0, 8.0), haunch=(45.0, 86.0, 11.5, 12.5), chest=(76.0, 92.0, 10.0, 12.0),
                    head=(89.0, 71.0, 8.0), eyes="wide", ears=-6.0)
    fall = with_legs(fall,
                     back_far=((40.0, 91.0), (36.0, 114.0), 1), back_near=((45.0, 92.0), (41.0, 116.0), 1),
                     front_far=((74.0, 98.0), (84.0, 119.0), -1), front_near=((79.0, 99.0), (89.0, 120.0), -1))
    fall["tail"] = ((33.0, 80.0), 100.0, -12.0, 5.6)
    fall2 = dict(fall)
    fall2["tail"] = ((33.0, 80.0), 95.0, -16.0, 5.6)
    fall2["ears"] = -10.0
    return [apex, fall, fall2]


def hurt_frames():
    frames = []
    for i, (puff, tint, eyes) in enumerate(((1.0, 0.38, "squeeze"), (1.2, 0.22, "x"), (0.5, 0.1, "wide"))):
        pose = standing(puff=puff, tint=tint, eyes=eyes, mouth="yowl" if i < 2 else "open", ears=-25.0 + i * 8)
        pose = shifted(pose, 0, -4 if i == 1 else 0)
        pose["tail"] = ((32.0, 86.0 - (4 if i == 1 else 0)), 100.0, -2.0, 6.0)
        pose = with_legs(pose,
                         back_far=((38.0, 98.0 - (4 if i == 1 else 0)), (30.0, FEET_PX - (6 if i == 1 else 0)), 1),
                         back_near=((44.0, 99.0 - (4 if i == 1 else 0)), (36.0, FEET_PX - (6 if i == 1 else 0)), 1),
                         front_far=((70.0, 99.0 - (4 if i == 1 else 0)), (80.0, FEET_PX - (6 if i == 1 else 0)), -1),
                         front_near=((77.0, 99.0 - (4 if i == 1 else 0)), (88.0, FEET_PX - (6 if i == 1 else 0)), -1))
        pose["fx"] = [("ouch", 92.0, 44.0 - i * 2, 12.0)] if i < 2 else []
        frames.append(pose)
    return frames


def landing_frames():
    frames = []
    for squash in (7.0, 4.0, -1.5, 0.0):
        pose = standing()
        cx, cy, rx, ry, a = pose["body"]
        pose["body"] = (cx, cy + squash, rx + squash * 0.45, ry - squash * 0.3, a)
        x, y, hrx, hry = pose["haunch"]
        pose["haunch"] = (x - squash * 0.3, y + squash, hrx, hry)
        x, y, crx, cry = pose["chest"]
        pose["chest"] = (x + squash * 0.3, y + squash, crx, cry)
        hx, hy, ht = pose["head"]
        pose["head"] = (hx + squash * 0.4, hy + squash * 1.2, ht)
        pose = with_legs(pose,
                         back_far=((38.0, 98.0 + squash), (36.0 - squash * 0.6, FEET_PX), 1),
                         back_near=((44.0, 99.0 + squash), (42.0 - squash * 0.6, FEET_PX), 1),
                         front_far=((70.0, 99.0 + squash), (73.0 + squash * 0.6, FEET_PX), -1),
                         front_near=((77.0, 99.0 + squash), (81.0 + squash * 0.6, FEET_PX), -1))
        pose["tail"] = ((32.0, 87.0 + squash), 128.0 + squash * 2, -8.0, 5.4)
        if squash > 5:
            pose["eyes"] = "closed"
            pose["fx"] = [("puff", 30.0, 119.5, 8.0, 150), ("puff", 92.0, 119.5, 8.0, 150)]
        elif squash > 3:
            pose["fx"] = [("puff", 24.0, 119.5, 6.0, 90), ("puff", 98.0, 119.5, 6.0, 90)]
        frames.append(pose)
    return frames


def lying(eyes, tint=0.0, extra=()):
    """On its back, paws in the air: a cartoon knock-out."""
    pose = standing(body=(58.0, 108.0, 29.0, 13.0, 0.0), haunch=(44.0, 106.0, 11.0, 11.0), chest=(73.0, 107.0, 10.0, 11.0),
                    head=(95.0, 104.0, 95.0), eyes=eyes, mouth="open", tint=tint)
    pose = with_legs(pose,
                     back_far=((40.0, 102.0), (30.0, 80.0), -1), back_near=((45.0, 101.0), (40.0, 78.0), 1),
                     front_far=((70.0, 102.0), (66.0, 79.0), 1), front_near=((75.0, 101.0), (80.0, 78.0), -1))
    pose["tail"] = ((30.0, 108.0), 150.0, -8.0, 5.2)
    pose["fx"] = list(extra)
    return shifted(pose, 0, -6)


def dying_frames():
    wobble = standing(eyes="swirl", mouth="open", ears=-15.0)
    cx, cy, rx, ry, a = wobble["body"]
    wobble["body"] = (cx, cy, rx, ry, 8.0)
    hx, hy, ht = wobble["head"]
    wobble["head"] = (hx, hy + 6, 22.0)
    wobble["fx"] = [("star", 80.0, 44.0, 5.0), ("star", 100.0, 50.0, 4.0)]
    tilt = standing(eyes="swirl", mouth="open", ears=-20.0, body=(60.0, 100.0, 28.0, 14.0, 24.0),
                    haunch=(46.0, 94.0, 11.0, 12.0), chest=(74.0, 106.0, 10.0, 11.0), head=(88.0, 92.0, 45.0))
    tilt = with_legs(tilt,
                     back_far=((40.0, 96.0), (36.0, FEET_PX), 1), back_near=((46.0, 98.0), (44.0, FEET_PX), 1),
                     front_far=((70.0, 110.0), (84.0, FEET_PX), 1), front_near=((76.0, 111.0), (92.0, FEET_PX), 1))
    tilt["tail"] = ((33.0, 93.0), 130.0, -6.0, 5.2)
    tilt["fx"] = [("star", 76.0, 62.0, 4.5), ("star", 98.0, 66.0, 5.0), ("star", 88.0, 56.0, 3.5)]
    knocked = lying("x", extra=[("star", 76.0, 76.0, 5.0), ("star", 104.0, 82.0, 4.0), ("star", 90.0, 70.0, 4.5)])
    limp = lying("x", extra=[("star", 70.0, 80.0, 4.0), ("star", 98.0, 74.0, 5.0), ("star", 108.0, 86.0, 3.5)])
    limp["alpha"] = 0.85
    return [wobble, tilt, knocked, limp]


def respawn_frames():
    frames = []
    spots = [(30.0, 60.0), (96.0, 46.0), (18.0, 100.0), (108.0, 90.0), (64.0, 36.0), (50.0, 112.0)]
    for i, alpha in enumerate((0.2, 0.5, 0.85, 1.0)):
        pose = standing(alpha=alpha, eyes="happy" if i == 3 else "open")
        if i == 3:
            pose["tail"] = ((32.0, 87.0), 110.0, -12.0, 5.8)
        fx = []
        for j, (x, y) in enumerate(spots):
            size = (6.0 - abs(j % 3 - i) * 1.6) if i < 3 else 2.5 + (j % 2)
            if size > 1.0:
                fx.append(("sparkle", x + i * (1 if j % 2 else -1), y - i * 2, size))
        pose["fx"] = fx
        frames.append(pose)
    return frames


def sitting(**changes):
    pose = standing(body=(56.0, 99.0, 17.0, 21.0, -12.0), haunch=(48.0, 108.0, 18.0, 15.0), chest=(66.0, 92.0, 12.0, 16.0),
                    head=(70.0, 62.0, 0.0))
    pose = with_legs(pose,
                     back_far=((44.0, 112.0), (56.0, FEET_PX), 1), back_near=((50.0, 113.0), (60.0, FEET_PX), 1),
                     front_far=((66.0, 100.0), (66.0, FEET_PX), -1), front_near=((72.0, 100.0), (73.0, FEET_PX), -1))
    pose["tail"] = ((34.0, 114.0), 190.0, -14.0, 5.0)
    pose.update(changes)
    return pose


def sit_frames():
    frames = []
    for i in range(13):
        pose = sitting()
        tail_wave = math.sin(2 * math.pi * i / 13)
        pose["tail"] = ((34.0, 114.0), 190.0 + tail_wave * 6, -14.0 + tail_wave * 3, 5.0)
        if i == 2:
            pose["eyes"] = "closed"
        if 3 <= i <= 9:
            # washing: the near front paw comes up to the mouth, the head dips to meet it
            lick = i - 3
            up = min(1.0, lick / 1.5) if lick < 6 else 0.5
            paw_y = 123.0 - 46.0 * up + (1.5 if lick % 2 else 0.0)
            pose = with_legs(pose, front_near=((72.0, 98.0), (80.0 - 4.0 * up, paw_y), -1))
            pose["head"] = (70.0 + 2.0 * up, 62.0 + 4.0 * up, 14.0 * up + (3.0 if lick % 2 else 0.0))
            pose["eyes"] = "closed" if 1 <= lick <= 5 else "open"
            pose["mouth"] = "tongue" if 1 <= lick <= 5 and lick % 2 == 1 else "closed"
        if i == 11:
            pose["ears"] = 10.0
            pose["look"] = -0.8
        if i == 12:
            pose["look"] = 0.0
        frames.append(shifted(pose, 9.0, 0.0))
    return frames


def all_poses():
    run = run_frames()
    poses = idle_frames() + run[:6] + run[6:] + air_frames()
    poses += hurt_frames() + landing_frames() + dying_frames() + respawn_frames()
    poses.append(standing())
    poses += sit_frames()
    assert len(poses) == 50, len(poses)
    return poses


def sheet():
    image = Image.new("RGBA", (FRAME * COLS, FRAME * ROWS), (0, 0, 0, 0))
    for index, pose in enumerate(all_poses()):
        frame = Cat(pose).draw()
        # the renderer filters linearly: a clear border keeps neighbouring frames from bleeding in
        border = frame.getchannel("A")
        for box in ((0, 0, FRAME, 2), (0, FRAME - 2, FRAME, FRAME), (0, 0, 2, FRAME), (FRAME - 2, 0, FRAME, FRAME)):
            assert border.crop(box).getextrema()[1] <= 16, "frame %d reaches its edge at %s" % (index, box)
            frame.paste((0, 0, 0, 0), box)
        image.paste(frame, ((index % COLS) * FRAME, (index // COLS) * FRAME))
    return image


def main():
    ART.mkdir(parents=True, exist_ok=True)
    sheet().save(ART / "Cat.png")


if __name__ == "__main__":
    main()
