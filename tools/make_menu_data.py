#!/usr/bin/python3
"""Writes the game's frame as data: the scene files of the start, splash, menu, credits and end
screens, the overlays (HUD, pause menu, options, how-to-play, quit confirmation, fade picture),
the archetypes they are built from, and this content's block of sprite sources in
Data/Resources/SharedResources.json (other entries of that file are kept as they are).

Run from anywhere: /usr/bin/python3 tools/make_menu_data.py

Layout is worked out in screen pixels of the 1920 x 1080 design size, measured from the top-left
corner, and converted to world units (menu_layout.py). Every object carries its place both as
"Translation" (scenes are drawn where they stand) and as "UI_Offsets" (overlays and the credits are
pinned to the camera by their offsets, and buttons of "UI" archetypes find their hit box there);
the menus' camera sits at (0, 0), so the two agree.
"""
import json
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from menu_layout import FONTS, ROOT, SCREEN_H, SCREEN_W, UNIT_X, UNIT_Y, world, world_size  # noqa: E402

DATA = ROOT / "Data"
ART = "./Assets/Art/Menus/"

# Button faces: the picture size and the part of it the face covers (the hit box).
BUTTON_PICTURE = (440, 104)
BUTTON_FACE = (424, 94)
SMALL_BUTTON_PICTURE = (300, 104)
SMALL_BUTTON_FACE = (284, 94)
BUTTON_LABEL_DY = -5  # the face stands on a lip, so its middle is above the picture's middle


# Sprite sources of this content, in the order they are listed -----------------------------------
def sources():
    table = {}

    def add(name, cols=1, rows=1, file=None):
        table[name] = {"SourceName": name, "Cols": cols, "Rows": rows, "Texture": ART + (file or name) + ".png"}

    for fs in FONTS.values():
        add(fs.name, 16, 5)
    for face in ("Button", "ButtonSmall", "WindowToggle", "MuteToggle"):
        for state in ("Idle", "Hover", "Pressed"):
            add(face + state)
    for name in ("PanelPage", "PanelPause", "PanelQuit", "PanelBanner", "ScreenDim", "KeyCap", "KeyCapMid",
                 "KeyCapWide", "MainMenuBackground"):
        add(name)
    return table


# Entities ----------------------------------------------------------------------------------------
def place(px, py, w, h):
    return {"Translation": world(px, py), "UI_Offsets": world(px, py), "Scale": world_size(w, h), "Rotation": 0.0}


def picture(name, source, px, py, w, h, weight, alpha=None):
    sprite = {"SpriteSource": source}
    if alpha is not None:
        sprite["Alpha"] = alpha
    return {"Archetype": "UI_Object", "Name": name, "Transform": place(px, py, w, h), "Sprite": sprite,
            "Weight": float(weight)}


def full_screen(name, source, weight, alpha=None):
    # A hair larger than the screen, so no edge shows at any rounding.
    return picture(name, source, SCREEN_W / 2, SCREEN_H / 2, SCREEN_W + 4, SCREEN_H + 4, weight, alpha)


def text(name, font, words, px, py, weight, scale=1.0, align="centre"):
    """A text line from a font sheet; (px, py) is the middle of its capitals (align "centre") or the
    left end of the line at that height (align "left")."""
    fs = FONTS[font]
    advance = fs.cell / 2 * scale
    first = px - (len(words) - 1) * advance / 2 if align == "centre" else px + advance / 2
    cell_y = py - fs.cap_middle * scale
    return {"Archetype": "UI_Object", "Name": name, "Transform": place(first, cell_y, fs.cell * scale, fs.cell * scale),
            "Sprite": {"SpriteSource": font, "Text": words}, "Weight": float(weight)}


def button(name, action, label, px, py, weight, face="Button", label_dx=0):
    """A button face with its hit box and the label drawn over it."""
    small = face == "ButtonSmall"
    pw, ph = SMALL_BUTTON_PICTURE if small else BUTTON_PICTURE
    fw, fh = SMALL_BUTTON_FACE if small else BUTTON_FACE
    entity = {
        "Archetype": "UI_Button",
        "Name": name,
        "Transform": place(px, py, pw, ph),
        "RectCollider": {"Dimensions": [round(fw / 2 * UNIT_X, 3), round(fh / 2 * UNIT_Y, 3)],
                         "TranslationOffset": [0.0, 0.0]},
        "Sprite": {"SpriteSource": face + "Idle"},
        "Button": {"Action": action, "IdelSprite": face + "Idle", "HoverSprite": face + "Hover",
                   "ClickedSprite": face + "Pressed"},
        "Weight": float(weight),
    }
    return [entity, text(name + "Label", "FontMedium", label, px + label_dx, py + BUTTON_LABEL_DY, weight + 0.5)]


def scene(name, entities, **extra):
    body = {"SceneName": name}
    body.update(extra)
    body["Entities"] = entities
    return {"Scene": body}


# Scenes ------------------------------------------------------------------------------------------
MENU_X = 385  # middle of the main menu's title and button column
PAGE_X = 1240  # middle of the pages opened from the menu, clear of the menu's buttons


def main_menu():
    e = [full_screen("MenuBackground", "MainMenuBackground", 0)]
    e.append(text("Title", "FontLarge", "Tovelune", MENU_X, 190, 1, scale=1.15))
    e.append(text("Tagline", "FontSmall", "A cat and the moon", MENU_X, 292, 1))
    rows = [("PlayButton", "SetToLevel1", "Play"), ("OptionsButton", "OpenOptions", "Options"),
            ("HowToPlayButton", "OpenHowToPlay", "How To Play"), ("CreditsButton", "OpenCredits", "Credits"),
            ("QuitButton", "TryToQuit", "Quit")]
    for i, (name, action, label) in enumerate(rows):
        e += button(name, action, label, MENU_X, 420 + i * 122, 2)
    return scene("MainMenu", e)


def main():
    outputs = {
        "MainMenu.json": main_menu(),
    }
    for file, content in outputs.items():
        write_json(DATA / file, content)
    for name, content in archetypes().items():
        write_json(DATA / "Archetypes" / f"{name}.json", content)
    update_shared_resources(sources())


def archetypes():
    return {
        "UI_Object": {"GameObject": {"Archetype": "UI_Object", "Name": "UI_Object",
                                     "Transform": {"Translation": [0.0, 0.0], "UI_Offsets": [0.0, 0.0],
                                                   "Scale": [100.0, 100.0], "Rotation": 0.0},
                                     "Sprite": {"SpriteSource": "", "Alpha": 1.0}}},
        "UI_Button": {"GameObject": {"Archetype": "UI_Button", "Name": "UI_Button",
                                     "Transform": {"Translation": [0.0, 0.0], "UI_Offsets": [0.0, 0.0],
                                                   "Scale": world_size(*BUTTON_PICTURE), "Rotation": 0.0},
                                     "RectCollider": {"CollisionType": 0,
                                                      "Dimensions": [round(BUTTON_FACE[0] / 2 * UNIT_X, 3),
                                                                     round(BUTTON_FACE[1] / 2 * UNIT_Y, 3)],
                                                      "TranslationOffset": [0.0, 0.0], "IsTrigger": True},
                                     "Sprite": {"SpriteSource": "ButtonIdle", "Alpha": 1.0},
                                     "Button": {"Action": "", "IdelSprite": "ButtonIdle",
                                                "HoverSprite": "ButtonHover", "ClickedSprite": "ButtonPressed"}}},
    }


def to_json(value, depth=0):
    """JSON with tab indents, as the game's own files look; arrays of plain values stay on one line."""
    pad = "\t" * (depth + 1)
    if isinstance(value, dict):
        if not value:
            return "{}"
        items = [f"{pad}{json.dumps(k)}: {to_json(v, depth + 1)}" for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + "\t" * depth + "}"
    if isinstance(value, list):
        if all(not isinstance(v, (dict, list)) for v in value):
            return "[" + ", ".join(json.dumps(v) for v in value) + "]"
        items = [pad + to_json(v, depth + 1) for v in value]
        return "[\n" + ",\n".join(items) + "\n" + "\t" * depth + "]"
    return json.dumps(value, ensure_ascii=True)


def write_json(path, content):
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(to_json(content) + "\n", encoding="utf-8")


def update_shared_resources(mine):
    """Put this content's sprite sources into the shared table, keeping every other entry and the
    order of the entries that were there before; ours follow as one block."""
    path = DATA / "Resources" / "SharedResources.json"
    root = json.loads(path.read_text(encoding="utf-8")) if path.exists() else {"SharedResources": {}}
    key = next(iter(root)) if root else "SharedResources"
    table = {name: value for name, value in root.get(key, {}).items() if name not in mine}
    table.update(mine)
    write_json(path, {key: table})


if __name__ == "__main__":
    main()
