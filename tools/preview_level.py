#!/usr/bin/python3
"""Composes a 1920 x 1080 preview of a level seen by the locked camera at a given point.

    /usr/bin/python3 tools/preview_level.py OUT.png Data/Level_1.json CAMERA_X CAMERA_Y [--boxes]

Objects are built as preview_scene.py builds them (archetype plus the entity's own keys), drawn in
ascending "Weight"; pictures with a parallax strength below 1 are scrolled the way the sprite
scrolls them (by camera x * strength / 10000 of their width). --boxes outlines every collider in
red, to check that the boxes sit on the pictures' surfaces. A design aid; the game never runs it.
"""
import json
import math
import sys
from pathlib import Path

from PIL import Image, ImageChops, ImageDraw

sys.path.insert(0, str(Path(__file__).resolve().parent))
import preview_scene as P  # noqa: E402


def preview(level, camera, boxes=False):
    scene = json.loads(Path(level).read_text())["Scene"]
    objects = [P.build(e) | {"Weight": e.get("Weight", 1.0), "Parallax Strength": e.get("Parallax Strength", 1.0)}
               for e in scene.get("Entities", [])]
    objects.sort(key=lambda o: o["Weight"])
    canvas = Image.new("RGBA", (1920, 1080), P.CLEAR)
    draw = ImageDraw.Draw(canvas)
    cx, cy = camera
    for obj in objects:
        transform, sprite = obj.get("Transform", {}), obj.get("Sprite", {})
        pos, scale = transform.get("Translation", [0, 0]), transform.get("Scale", [1, 1])
        src = P.source(sprite.get("SpriteSource", ""))
        if src:
            picture = P.frame(src, sprite.get("FrameIndex", 0))
            strength = obj["Parallax Strength"]
            if strength < 1.0:
                shift = math.fmod(cx * strength * 0.0001, 1.0)
                picture = ImageChops.offset(picture, -round(shift * picture.width), 0)
            P.blit(canvas, picture, (pos[0] - cx, pos[1] - cy), scale, sprite.get("Alpha", 1.0))
        if boxes and "RectCollider" in obj:
            box = obj["RectCollider"]
            half, offset = box.get("Dimensions", [0, 0]), box.get("TranslationOffset", [0, 0])
            bx, by = pos[0] + offset[0] - cx, pos[1] + offset[1] - cy
            draw.rectangle((960 + (bx - half[0]) / P.UNIT_X, 540 - (by + half[1]) / P.UNIT_Y,
                            960 + (bx + half[0]) / P.UNIT_X, 540 - (by - half[1]) / P.UNIT_Y), outline=(255, 0, 0, 255))
    return canvas


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    out, level, x, y = args[0], args[1], float(args[2]), float(args[3])
    preview(level, (x, y), boxes="--boxes" in sys.argv).convert("RGB").save(out)


if __name__ == "__main__":
    main()
