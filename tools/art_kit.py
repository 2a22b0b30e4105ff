"""Drawing helpers shared by the level-art generators (the cat, tiles, props, effects, skies).

Pictures are drawn on a canvas SUPER times larger than the final frame and scaled down with a
Lanczos filter on premultiplied alpha, which anti-aliases every edge. Before saving, the colour of
the transparent pixels next to a shape is filled in from the shape ("colour bleeding"), so that the
renderer's linear filtering never mixes a dark fringe into an outline.

Every helper takes coordinates in final-picture pixels (floats); the canvas multiplies them.
Nothing here is random: generators that want variety use random.Random with a fixed seed.
"""
import math

from PIL import Image, ImageChops, ImageDraw, ImageFilter

SUPER = 4  # supersampling factor of new canvases; big pictures lower it with set_super()


def set_super(factor):
    global SUPER
    SUPER = factor

# Pictures are made at 0.64 pixels per world unit (1 pixel = 1.5625 units). The locked camera
# shows 0.683 screen pixels per unit at 1920 x 1080, so the game magnifies them slightly and its
# linear filter keeps them smooth.
PX_PER_UNIT = 0.64

# The game keeps no picture larger than this many pixels a side and scales a larger one down when
# it loads it, which briefly holds both: a generator stores its pictures no larger.
MAX_STORED_SIDE = 3000


def units(px):
    """World units covered by a length in picture pixels."""
    return px / PX_PER_UNIT


def mix(a, b, t):
    """Colour between a (t = 0) and b (t = 1), alpha included."""
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(4))


def with_alpha(colour, alpha):
    return colour[:3] + (int(round(alpha)),)


class Canvas:
    """A supersampled RGBA picture; draw in final pixels, then finish() to get the real picture."""

    def __init__(self, width, height):
        self.width, self.height = width, height
        self.factor = SUPER
        self.image = Image.new("RGBA", (width * SUPER, height * SUPER), (0, 0, 0, 0))

    # -- low-level -----------------------------------------------------------------------------
    def layer(self):
        return Image.new("RGBA", self.image.size, (0, 0, 0, 0))

    def mask(self):
        return Image.new("L", self.image.size, 0)

    def paste(self, layer, clip=None, opacity=1.0):
        """Composite a layer onto the canvas, optionally only inside a mask and faded."""
        if clip is not None or opacity < 1.0:
            alpha = layer.getchannel("A")
            if clip is not None:
                alpha = ImageChops.multiply(alpha, clip)
            if opacity < 1.0:
                alpha = alpha.point(lambda v: int(v * opacity))
            layer = layer.copy()
            layer.putalpha(alpha)
        self.image.alpha_composite(layer)

    def finish(self, bleed=True, size=None):
        """The real picture: width x height, or `size` (w, h) for a picture stored smaller than it
        was drawn, made straight from the supersampled one so it is resampled once."""
        size = size or (self.width, self.height)
        small = self.image.convert("RGBa").resize(size, Image.LANCZOS).convert("RGBA")
        return bleed_colours(small) if bleed else small


def scaled(points):
    return [(x * SUPER, y * SUPER) for x, y in points]


def ellipse_points(cx, cy, rx, ry, angle=0.0, grow=0.0, steps=64):
    """Outline of an ellipse rotated by angle degrees (clockwise on screen), grown by grow px."""
    a = math.radians(angle)
    ca, sa = math.cos(a), math.sin(a)
    rx, ry = max(0.1, rx + grow), max(0.1, ry + grow)
    pts = []
    for i in range(steps):
        t = 2 * math.pi * i / steps
        x, y = rx * math.cos(t), ry * math.sin(t)
        pts.append((cx + x * ca - y * sa, cy + x * sa + y * ca))
    return pts


def capsule_points(p0, p1, r0, r1, grow=0.0, steps=16):
    """A limb: two round ends of radii r0 and r1 joined by tangent sides."""
    (x0, y0), (x1, y1) = p0, p1
    r0, r1 = r0 + grow, r1 + grow
    dx, dy = x1 - x0, y1 - y0
    base = math.atan2(dy, dx)
    pts = []
    for i in range(steps + 1):
        t = base + math.pi / 2 + math.pi * i / steps
        pts.append((x0 + r0 * math.cos(t), y0 + r0 * math.sin(t)))
    for i in range(steps + 1):
        t = base - math.pi / 2 + math.pi * i / steps
        pts.append((x1 + r1 * math.cos(t), y1 + r1 * math.sin(t)))
    return pts


def grow_polygon(points, grow):
    """Pushes every vertex of a polygon away from its centroid by grow px (small polygons only)."""
    if grow == 0:
        return list(points)
    cx = sum(p[0] for p in points) / len(points)
    cy = sum(p[1] for p in points) / len(points)
    out = []
    for x, y in points:
        dx, dy = x - cx, y - cy
        d = math.hypot(dx, dy) or 1.0
        out.append((x + dx / d * grow, y + dy / d * grow))
    return out


def polygon(target, points, fill):
    """Fills a polygon on an Image (RGBA layer or L mask)."""
    ImageDraw.Draw(target).polygon(scaled(points), fill=fill)


def line(target, points, fill, width):
    draw = ImageDraw.Draw(target)
    pts = scaled(points)
    draw.line(pts, fill=fill, width=max(1, int(round(width * SUPER))), joint="curve")
    r = width * SUPER / 2
    for x, y in (pts[0], pts[-1]):
        draw.ellipse((x - r, y - r, x + r, y + r), fill=fill)


def circle(target, cx, cy, r, fill):
    ImageDraw.Draw(target).ellipse(((cx - r) * SUPER, (cy - r) * SUPER, (cx + r) * SUPER, (cy + r) * SUPER), fill=fill)


def star_points(cx, cy, outer, inner, tips=4, angle=0.0):
    pts = []
    for i in range(tips * 2):
        r = outer if i % 2 == 0 else inner
        t = math.radians(angle) + math.pi * i / tips - math.pi / 2
        pts.append((cx + r * math.cos(t), cy + r * math.sin(t)))
    return pts


def bleed_colours(image):
    """Gives fully transparent pixels the colour of the nearest drawn pixels (alpha stays 0)."""
    result = image.copy()
    alpha = image.getchannel("A")
    filled = alpha.point(lambda v: 255 if v > 0 else 0)
    for radius in (1, 3, 8, 24):
        spread = image.convert("RGBa").filter(ImageFilter.BoxBlur(radius)).convert("RGBA")
        reach = spread.getchannel("A").point(lambda v: 255 if v > 0 else 0)
        new = ImageChops.subtract(reach, filled)
        spread.putalpha(0)
        result = Image.composite(spread, result, new)
        filled = ImageChops.lighter(filled, reach)
    result.putalpha(alpha)
    return result


def vertical_gradient(width, height, stops):
    """A picture filled top to bottom through colour stops [(position 0..1, colour), ...]."""
    image = Image.new("RGBA", (width, height))
    draw = ImageDraw.Draw(image)
    for y in range(height):
        t = y / max(1, height - 1)
        for (p0, c0), (p1, c1) in zip(stops, stops[1:]):
            if p0 <= t <= p1:
                colour = mix(c0, c1, (t - p0) / max(1e-6, p1 - p0))
                break
        else:
            colour = stops[-1][1]
        draw.line(((0, y), (width, y)), fill=colour)
    return image
