"""Anti-aliased painting helpers for the menu pictures (PIL only).

Every shape is drawn four times larger into a grey-level mask that covers only the shape's box,
shrunk back with a box filter and laid over the picture through `alpha_composite`, so edges are
smooth and see-through pixels keep the colour of what was painted last instead of black.
"""
import math

from PIL import Image, ImageChops, ImageDraw, ImageFilter

SUPER = 4


def mix(a, b, t):
    """Colour between a (t = 0) and b (t = 1), alpha included."""
    return tuple(round(a[i] + (b[i] - a[i]) * t) for i in range(4))


def with_alpha(colour, alpha):
    return colour[:3] + (round(colour[3] * alpha),)


def gradient(w, h, stops, horizontal=False):
    """A w x h picture shaded through the (position 0..1, colour) stops, top to bottom."""
    img = Image.new("RGBA", (w, h))
    draw = ImageDraw.Draw(img)
    n = w if horizontal else h
    for i in range(n):
        t = i / max(1, n - 1)
        for (t0, c0), (t1, c1) in zip(stops, stops[1:]):
            if t0 <= t <= t1:
                colour = mix(c0, c1, (t - t0) / (t1 - t0) if t1 > t0 else 0)
                break
        else:
            colour = stops[-1][1] if t > stops[-1][0] else stops[0][1]
        if horizontal:
            draw.line((i, 0, i, h), fill=colour)
        else:
            draw.line((0, i, w, i), fill=colour)
    return img


class Canvas:
    def __init__(self, w, h, fill=(0, 0, 0, 0)):
        self.w, self.h = w, h
        self.img = Image.new("RGBA", (w, h), fill)

    # Masks -----------------------------------------------------------------------------------
    def _region(self, box, grow):
        x0 = max(0, math.floor(box[0]) - grow)
        y0 = max(0, math.floor(box[1]) - grow)
        x1 = min(self.w, math.ceil(box[2]) + grow)
        y1 = min(self.h, math.ceil(box[3]) + grow)
        return x0, y0, x1, y1

    def mask(self, box, draw_fn, blur=0):
        """A shape mask over the part of the picture near box; draw_fn(draw, pt, k) paints it white."""
        x0, y0, x1, y1 = self._region(box, 3 + int(blur * 3))
        if x1 <= x0 or y1 <= y0:
            return None, (0, 0)
        big = Image.new("L", ((x1 - x0) * SUPER, (y1 - y0) * SUPER), 0)

        def pt(x, y):
            return ((x - x0) * SUPER, (y - y0) * SUPER)

        draw_fn(ImageDraw.Draw(big), pt, SUPER)
        small = big.resize((x1 - x0, y1 - y0), Image.BOX)
        if blur:
            small = small.filter(ImageFilter.GaussianBlur(blur))
        return small, (x0, y0)

    def paint_mask(self, colour, mask, at, alpha=1.0):
        if mask is None:
            return
        a = colour[3] * alpha / 255.0
        if a < 1.0:
            mask = mask.point(lambda v: round(v * a))
        layer = Image.new("RGBA", mask.size, colour[:3] + (0,))
        layer.putalpha(mask)
        self.img.alpha_composite(layer, at)

    def paint_image(self, picture, mask, at):
        """Lay a picture (the size of mask) over the canvas through mask."""
        if mask is None:
            return
        layer = picture.copy()
        alpha = Image.new("L", mask.size, 0)
        alpha.paste(layer.getchannel("A"), (0, 0))
        layer.putalpha(ImageChops.multiply(alpha, mask))
        self.img.alpha_composite(layer, at)

    # Shapes ----------------------------------------------------------------------------------
    def ellipse(self, box, colour, alpha=1.0, blur=0):
        m, at = self.mask(box, lambda d, p, k: d.ellipse(p(box[0], box[1]) + p(box[2], box[3]), fill=255), blur)
        self.paint_mask(colour, m, at, alpha)

    def circle(self, cx, cy, r, colour, alpha=1.0, blur=0):
        self.ellipse((cx - r, cy - r, cx + r, cy + r), colour, alpha, blur)

    def rrect(self, box, radius, colour, alpha=1.0, blur=0):
        def fn(d, p, k):
            d.rounded_rectangle(p(box[0], box[1]) + p(box[2], box[3]), radius=radius * k, fill=255)

        m, at = self.mask(box, fn, blur)
        self.paint_mask(colour, m, at, alpha)

    def ring(self, box, radius, width, colour, alpha=1.0):
        """The band between a rounded rectangle and the same one shrunk by width."""
        def fn(d, p, k):
            d.rounded_rectangle(p(box[0], box[1]) + p(box[2], box[3]), radius=radius * k, fill=255)
            d.rounded_rectangle(p(box[0] + width, box[1] + width) + p(box[2] - width, box[3] - width),
                                radius=max(0, radius - width) * k, fill=0)

        m, at = self.mask(box, fn)
        self.paint_mask(colour, m, at, alpha)

    def rrect_gradient(self, box, radius, stops):
        def fn(d, p, k):
            d.rounded_rectangle(p(box[0], box[1]) + p(box[2], box[3]), radius=radius * k, fill=255)

        self.shape_gradient(box, fn, stops)

    def ellipse_gradient(self, box, stops):
        self.shape_gradient(box, lambda d, p, k: d.ellipse(p(box[0], box[1]) + p(box[2], box[3]), fill=255), stops)

    def shape_gradient(self, box, fn, stops):
        """Fill the shape fn draws with a top-to-bottom gradient spanning box."""
        m, at = self.mask(box, fn)
        if m is None:
            return
        shade = Image.new("RGBA", m.size, stops[0][1][:3] + (0,))
        inner = gradient(max(1, round(box[2] - box[0])), max(1, round(box[3] - box[1])), stops)
        shade.paste(inner, (round(box[0]) - at[0], round(box[1]) - at[1]))
        self.paint_image(shade, m, at)

    def polygon(self, points, colour, alpha=1.0, blur=0):
        xs, ys = [p[0] for p in points], [p[1] for p in points]
        box = (min(xs), min(ys), max(xs), max(ys))
        m, at = self.mask(box, lambda d, p, k: d.polygon([p(x, y) for x, y in points], fill=255), blur)
        self.paint_mask(colour, m, at, alpha)

    def line(self, points, width, colour, alpha=1.0, blur=0, round_caps=True):
        xs, ys = [p[0] for p in points], [p[1] for p in points]
        box = (min(xs) - width, min(ys) - width, max(xs) + width, max(ys) + width)

        def fn(d, p, k):
            d.line([p(x, y) for x, y in points], fill=255, width=max(1, round(width * k)), joint="curve")
            if round_caps:
                r = width * k / 2
                for x, y in (points[0], points[-1]):
                    cx, cy = p(x, y)
                    d.ellipse((cx - r, cy - r, cx + r, cy + r), fill=255)

        m, at = self.mask(box, fn, blur)
        self.paint_mask(colour, m, at, alpha)

    def arc_points(self, cx, cy, rx, ry, a0, a1, steps=48):
        """Points along an ellipse from angle a0 to a1 (degrees, 0 = right, counter-clockwise up)."""
        return [
            (cx + rx * math.cos(math.radians(a0 + (a1 - a0) * i / steps)),
             cy - ry * math.sin(math.radians(a0 + (a1 - a0) * i / steps)))
            for i in range(steps + 1)
        ]

    def paste_masked(self, picture, box, fn):
        """Lay picture (the size of the canvas) over it, only inside the shape fn draws over box."""
        m, at = self.mask(box, fn)
        if m is None:
            return
        self.paint_image(picture.crop((at[0], at[1], at[0] + m.width, at[1] + m.height)), m, at)

    def paste(self, picture, at):
        self.img.alpha_composite(picture, (round(at[0]), round(at[1])))


def bezier(p0, p1, p2, p3=None, steps=40):
    """Points along a quadratic (three points) or cubic (four points) curve."""
    out = []
    for i in range(steps + 1):
        t = i / steps
        if p3 is None:
            x = (1 - t) ** 2 * p0[0] + 2 * (1 - t) * t * p1[0] + t * t * p2[0]
            y = (1 - t) ** 2 * p0[1] + 2 * (1 - t) * t * p1[1] + t * t * p2[1]
        else:
            x = (1 - t) ** 3 * p0[0] + 3 * (1 - t) ** 2 * t * p1[0] + 3 * (1 - t) * t * t * p2[0] + t ** 3 * p3[0]
            y = (1 - t) ** 3 * p0[1] + 3 * (1 - t) ** 2 * t * p1[1] + 3 * (1 - t) * t * t * p2[1] + t ** 3 * p3[1]
        out.append((x, y))
    return out
