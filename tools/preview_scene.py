#!/usr/bin/python3
"""Composes a 1920 x 1080 preview of scene and overlay files the way the game lays them out.

    /usr/bin/python3 tools/preview_scene.py OUT.png Data/MainMenu.json [Data/Options.json ...]

The first file is drawn as a scene (objects sorted by "Weight"), the others as overlays on top of it
(in file order). Objects are built from their archetype plus their own keys, pictures come from
Data/Resources/SharedResources.json; text and health icons are drawn as the sprite draws them.
Options: --scroll=N adds N world units to every object's UI_Offsets y of the scene (the credits
roll), --health=N shows N health icons. A design aid; the game never runs it.
"""
import copy
import json
import sys
from pathlib import Path

from PIL import Image

sys.path.insert(0, str(Path(__file__).resolve().parent))
from menu_layout import frame_of  # noqa: E402

ROOT = Path(__file__).resolve().parent.parent
UNIT_X, UNIT_Y = 2812.5 / 1920, 1687.5 / 1080
CLEAR = (0, 128, 128, 255)  # the renderer's clear colour

_archetypes = {}
_sources = json.loads((ROOT / "Data/Resources/SharedResources.json").read_text())
_sources = next(iter(_sources.values()))
_pictures = {}


def merge(base, extra):
    out = copy.deepcopy(base)
    for key, value in extra.items():
        if isinstance(value, dict) and isinstance(out.get(key), dict):
            out[key].update(value)
        else:
            out[key] = value
    return out


def build(entity):
    name = entity.get("Archetype")
    if name and name != "vfx":
        if name not in _archetypes:
            path = ROOT / "Data/Archetypes" / f"{name}.json"
            _archetypes[name] = json.loads(path.read_text())["GameObject"] if path.exists() else {}
        return merge(_archetypes[name], entity)
    return entity


def source(name):
    if name not in _pictures:
        entry = _sources.get(name)
        if not entry or "Texture" not in entry:
            _pictures[name] = None
        else:
            _pictures[name] = (Image.open(ROOT / entry["Texture"]).convert("RGBA"), entry.get("Cols", 1),
                               entry.get("Rows", 1))
    return _pictures[name]


def frame(src, index):
    img, cols, rows = src
    fw, fh = img.width / cols, img.height / rows
    col, row = index % cols, (index // cols) % rows
    return img.crop((round(col * fw), round(row * fh), round((col + 1) * fw), round((row + 1) * fh)))


def blit(canvas, picture, centre, scale, alpha):
    w, h = abs(scale[0]) / UNIT_X, abs(scale[1]) / UNIT_Y
    if w < 1 or h < 1:
        return
    px, py = 960 + centre[0] / UNIT_X, 540 - centre[1] / UNIT_Y
    pic = picture.convert("RGBa").resize((round(w), round(h)), Image.BILINEAR).convert("RGBA")
    if scale[0] < 0:
        pic = pic.transpose(Image.FLIP_LEFT_RIGHT)
    if alpha < 1:
        pic.putalpha(pic.getchannel("A").point(lambda v: round(v * max(0.0, alpha))))
    canvas.alpha_composite(pic, (round(px - w / 2), round(py - h / 2)))


def draw(canvas, obj, pinned, scroll, health):
    transform = obj.get("Transform", {})
    sprite = obj.get("Sprite", {})
    src = source(sprite.get("SpriteSource", ""))
    if not src:
        return
    pos = list(transform.get("UI_Offsets" if pinned else "Translation", [0, 0]))
    pos[1] += scroll
    scale = transform.get("Scale", [1, 1])
    alpha = sprite.get("Alpha", 1.0)
    text = sprite.get("Text", "")
    if text:
        for ch in text:
            code = frame_of(ch)
            if code >= 0:
                blit(canvas, frame(src, code), pos, scale, alpha)
            pos[0] += 0.5 * scale[0]
        return
    if obj.get("Name") == "HealthDisplay":
        for i in range(1, health + 1):
            blit(canvas, frame(src, i), pos, scale, alpha)
            pos[0] += scale[0]
        return
    blit(canvas, frame(src, sprite.get("FrameIndex", 0)), pos, scale, alpha)


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    opts = dict(a[2:].split("=", 1) for a in sys.argv[1:] if a.startswith("--"))
    out, files = args[0], args[1:]
    canvas = Image.new("RGBA", (1920, 1080), CLEAR)
    for i, file in enumerate(files):
        scene = json.loads(Path(file).read_text())["Scene"]
        objects = [build(e) | {"Weight": e.get("Weight", 1.0)} for e in scene.get("Entities", [])]
        if i == 0:
            objects.sort(key=lambda o: o["Weight"])
        pinned = i > 0 or scene["SceneName"] == "Credits"
        scroll = float(opts.get("scroll", 0)) if i == 0 else 0.0
        for obj in objects:
            draw(canvas, obj, pinned, scroll, int(opts.get("health", 3)))
    canvas.convert("RGB").save(out)


if __name__ == "__main__":
    main()
