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

from menu_layout import FONTS, HUD_BADGE, ROOT, SCREEN_H, SCREEN_W, SHEET_COLS, SHEET_ROWS, TOY_CARD, UNIT_X, UNIT_Y, world, world_size  # noqa: E402

DATA = ROOT / "Data"
ART = "./Assets/Art/Menus/"

# Button faces: the picture size and the part of it the face covers (the hit box).
BUTTON_PICTURE = (440, 104)
BUTTON_FACE = (424, 94)
SMALL_BUTTON_PICTURE = (300, 104)
SMALL_BUTTON_FACE = (284, 94)
TOGGLE_PICTURE = (540, 104)
TOGGLE_FACE = (524, 94)
STEP_PICTURE = (104, 104)  # the volume steps' "-" and "+"
STEP_FACE = (88, 94)
METER_PICTURE = (380, 64)  # the volume meter, one frame per step (make_menu_art.volume_meter)
VOLUME_STEPS = 10
BUTTON_LABEL_DY = -5  # the face stands on a lip, so its middle is above the picture's middle


# Sprite sources of this content, in the order they are listed -----------------------------------
def sources():
    table = {}

    def add(name, cols=1, rows=1, file=None):
        table[name] = {"SourceName": name, "Cols": cols, "Rows": rows, "Texture": ART + (file or name) + ".png"}

    for fs in FONTS.values():
        add(fs.name, SHEET_COLS, SHEET_ROWS)
    for face in ("Button", "ButtonSmall", "WindowToggle", "MuteToggle", "MuteToggleMuted", "StepDown", "StepUp"):
        for state in ("Idle", "Hover", "Pressed"):
            add(face + state)
    add("VolumeMeter", 1, VOLUME_STEPS + 1)
    for name in ("PanelPage", "PanelOptions", "PanelPause", "PanelQuit", "PanelBanner", "ScreenDim", "KeyCap", "KeyCapMid",
                 "KeyCapWide", "KeyCapLeft", "KeyCapRight", "KeyCapUp", "PadStick", "PadDpad", "PadButton", "PadPill",
                 "HowToPlayCat", "MainMenuBackground", "SplashBackground", "VarholtEmblem", "SoundEmblem",
                 "NimbEmblem", "Level1Loading", "Level2Loading", "WinBackground", "LoseBackground",
                 "CreditsSkyTop", "CreditsSkyBottom", "HudPanel", "HudPanelSmall", "HudBadge", "PanelToys"):
        add(name)
    add("CollectIcon", 4, 1)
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
    (pw, ph), (fw, fh) = {"ButtonSmall": (SMALL_BUTTON_PICTURE, SMALL_BUTTON_FACE),
                          "WindowToggle": (TOGGLE_PICTURE, TOGGLE_FACE),
                          "MuteToggle": (TOGGLE_PICTURE, TOGGLE_FACE),
                          "StepDown": (STEP_PICTURE, STEP_FACE),
                          "StepUp": (STEP_PICTURE, STEP_FACE)}.get(face, (BUTTON_PICTURE, BUTTON_FACE))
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
# The menu theme (Music.bank), started when the menu and the end screens fade in; it plays on
# through their fades (the next scene's theme takes over when that scene has faded in).
MENU_MUSIC = {"AudioStart": ["event:/MusicController", "menu_theme"],
              "AudioEnd": ["event:/MusicController", "menu_theme"]}
MENU_X = 360  # middle of the main menu's title and button column
PAGE_X = 1270  # middle of the pages opened from the menu, clear of the menu's buttons


def main_menu():
    e = [full_screen("MenuBackground", "MainMenuBackground", 0)]
    e.append(text("Title", "FontLarge", "Tovelune", MENU_X, 190, 1))
    e.append(text("Tagline", "FontSmall", "A cat and the moon", MENU_X, 292, 1))
    rows = [("PlayButton", "SetToLevel1", "Play"), ("OptionsButton", "OpenOptions", "Options"),
            ("HowToPlayButton", "OpenHowToPlay", "How To Play"), ("CreditsButton", "OpenCredits", "Credits"),
            ("QuitButton", "TryToQuit", "Quit")]
    for i, (name, action, label) in enumerate(rows):
        e += button(name, action, label, MENU_X, 420 + i * 122, 2)
    return scene("MainMenu", e, **MENU_MUSIC)


def start_to_black():
    # Read at start-up: a plain object (no archetype), like the fade picture.
    black = full_screen("Black", "BlackScreen", 0)
    black.pop("Archetype")
    return scene("StartToBlack", [black])


def splash(name, pieces):
    return scene(name, [full_screen("SplashBackground", "SplashBackground", 0)] + pieces)


def varholt_logo():
    return splash("VarholtLogo", [
        picture("VarholtEmblem", "VarholtEmblem", 960, 400, 440, 440, 1),
        text("StudioName", "FontLarge", "Varholt", 960, 712, 2),
        text("StudioLine", "FontSmall", "a small games studio", 960, 810, 2),
    ])


def sound_logo():
    # The sound layer's credit card: our own picture, naming the library it is built on.
    return splash("FmodLogo", [
        picture("SoundEmblem", "SoundEmblem", 960, 380, 400, 400, 1),
        text("SoundLine", "FontMedium", "Sound by our own audio layer", 960, 700, 2),
        text("SoundLibrary", "FontMediumGold", "built on OpenAL Soft", 960, 790, 2),
    ])


def engine_logo():
    return splash("NimbLogo", [
        text("EngineLead", "FontSmall", "made with the", 960, 190, 2),
        picture("NimbEmblem", "NimbEmblem", 960, 430, 520, 360, 1),
        text("EngineName", "FontLarge", "Nimb", 960, 712, 2),
        text("EngineWord", "FontMedium", "engine", 960, 812, 2),
    ])


def end_screen(name, background, heading, line, buttons_):
    e = [full_screen("EndBackground", background, 0),
         picture("Banner", "PanelBanner", 960, 170, 1100, 150, 1),
         text("Heading", "FontLarge", heading, 960, 166, 2),
         text("Line", "FontMedium", line, 960, 300, 2)]
    for i, (bname, action, label) in enumerate(buttons_):
        e += button(bname, action, label, 720 + i * 480, 430, 3)
    return scene(name, e, **MENU_MUSIC)


def toy_tally(entity, shows, entry=None, complete=None):
    """A text whose words a ToyTally writes, centred on where the one-character placeholder stands."""
    tally = {"Shows": shows, "Centred": True, "Middle": entity["Transform"]["UI_Offsets"][0]}
    if entry is not None:
        tally["Entry"] = entry
    if complete:
        tally["CompleteSprite"] = complete
    return dict(entity, ToyTally=tally)


TOY_CARD_X, TOY_CARD_Y = 400, 785  # the win screen's toy card, beside the cat


def win_scene():
    body = end_screen("Win_Scene", "WinBackground", "You Win", "What a clever cat",
                      [("NextButton", "OpenCredits", "Next"), ("MainMenuButton", "GoToMainMenu", "Main Menu")])
    x, y = TOY_CARD_X, TOY_CARD_Y
    # The toys found in each level of the run, gold where every toy of it was found.
    card = [picture("ToyCard", "PanelToys", x, y, *TOY_CARD, 4),
            text("ToyCardHeading", "FontMediumGold", "Toys found", x, y - 108, 5)]
    for entry in range(2):
        card.append(toy_tally(text(f"ToyLevel{entry}", "FontMedium", " ", x, y - 36 + entry * 68, 5), "Level",
                              entry, complete="FontMediumGold"))
    card.append(toy_tally(text("ToyTotal", "FontMedium", " ", x, y + 104, 5), "Total", complete="FontMediumGold"))
    body["Scene"]["Entities"] += card
    return body


def lose_scene():
    return end_screen("Lose_Scene", "LoseBackground", "Oh No", "The cat needs a little nap",
                      [("RestartButton", "Restart", "Restart"), ("MainMenuButton", "GoToMainMenu", "Main Menu")])


# The credits roll up until the sixth object in weight order (position 5) has risen 1500 world
# units: that object is placed 1500 units (960 pixels) above the last line, so the roll stops
# with "Thanks for playing" in the middle of the screen.
CREDITS_LINES = [
    # (font, text, screen y at the start), top to bottom
    ("FontLarge", "Tovelune", 520),
    ("FontSmall", "A cat and the moon", 630),
    ("FontMediumGold", "Made by", 880),
    ("FontLarge", "Varholt", 985),
    ("FontSmall", "Design, code, art and sound", 1085),
    ("FontMediumGold", "Engine", 1300),
    ("FontLarge", "Nimb", 1400),
    ("FontMediumGold", "Built on open source", 1640),
    ("FontMedium", "GLFW", 1750),
    ("FontMedium", "Dear ImGui", 1840),
    ("FontMedium", "RapidJSON", 1930),
    ("FontMedium", "OpenAL Soft", 2020),
    ("FontMedium", "stb", 2110),
    ("FontMedium", "libepoxy", 2200),
    ("FontMedium", "Mesa", 2290),
    ("FontSmall", "Letters drawn from the DejaVu fonts", 2400),
    ("FontLarge", "Thanks for playing", 2710),
]
CREDITS_END_RISE = 1500  # world units the sixth object rises before the credits end
CREDITS_SKY_H = 3280


def credits():
    final_y = CREDITS_LINES[-1][2]
    marker_y = final_y - CREDITS_END_RISE / UNIT_Y
    half = CREDITS_SKY_H // 2
    objects = [picture("CreditsSkyTop", "CreditsSkyTop", 960, half / 2, 1920, half, 0),
               picture("CreditsSkyBottom", "CreditsSkyBottom", 960, half + half / 2, 1920, half, 0)]
    marker = min(range(len(CREDITS_LINES)), key=lambda i: abs(CREDITS_LINES[i][2] - marker_y))
    assert abs(CREDITS_LINES[marker][2] - marker_y) < 0.5, "the end marker line must sit 960 px above the last"
    lines = [text(f"Credit{i}", font, words, 960, y, 0) for i, (font, words, y) in enumerate(CREDITS_LINES)]
    # Weights: the two sky pieces, then three lines above the marker, then the marker, then the rest.
    order = [i for i in range(len(lines)) if i != marker]
    ranked = objects + [lines[i] for i in order[:3]] + [lines[marker]] + [lines[i] for i in order[3:]]
    for weight, entity in enumerate(ranked):
        entity["Weight"] = float(weight)
    assert ranked[5] is lines[marker]
    return scene("Credits", objects + lines)


# Overlays ----------------------------------------------------------------------------------------
def overlay(name, entities):
    # Overlays are drawn in file order; the weights only restate it.
    for i, entity in enumerate(entities):
        entity["Weight"] = float(10 + i)
    return scene(name, entities)


def level_toy_total():
    """The number of toys every level holds ("MaxCollectibles" of the level files), or None when
    the levels are missing or differ."""
    totals = set()
    for path in sorted(DATA.glob("Level_*.json")):
        try:
            totals.add(json.loads(path.read_text(encoding="utf-8"))["Scene"]["MaxCollectibles"])
        except (ValueError, KeyError, TypeError):
            return None
    return totals.pop() if len(totals) == 1 else None


BADGE_X, BADGE_Y = 1606, 112  # the pill on the basket, clear of the level's big count beside it
TOTAL_PREFIX = "of "  # the total follows these words, in the same letters


def hud():
    toys = [
        picture("ToyPanel", "HudPanel", 1705, 80, 370, 112, 0),
        # The basket steps through its four pictures with an animation its archetype carries, so
        # the animation is kept when the HUD is saved from the editor.
        dict(picture("ToyIcon", "CollectIcon", 1600, 76, 96, 96, 0), Archetype="UI_Icon", CollectibleIconOverlay={}),
        dict(text("ToyCount", "FontMediumGold", "0", 1660, 80, 0, scale=1.25, align="left"), CollectibleOverlay={}),
        text("ToyOf", "FontMedium", TOTAL_PREFIX.strip(), 1724, 84, 0, align="left"),
        # The basket's pill counts the toys of the whole run so far, this level's included.
        picture("ToyBadge", "HudBadge", BADGE_X, BADGE_Y, *HUD_BADGE, 0),
        toy_tally(text("ToyRunTotal", "FontSmall", "0", BADGE_X, BADGE_Y, 0), "Basket", complete="FontMediumGold"),
        # The sprite of the object named "CollectibleTotal" draws the current level's
        # "MaxCollectibles" as a text; it stands where the total's first letter follows "of ".
        text("CollectibleTotal", "FontMedium", "", 1724 + len(TOTAL_PREFIX) * FONTS["FontMedium"].cell / 2, 84, 0,
             align="left"),
    ]
    body = overlay("UI_Overlay", [
        picture("HealthPanel", "HudPanel", 215, 80, 370, 112, 0),
        # Health icons: the sprite draws frames 1 to health, one icon width apart.
        picture("HealthDisplay", "Health", 92, 77, 64, 64, 0),
    ] + toys)
    total = level_toy_total()
    if total is not None:
        # The total the HUD starts with, before the first level gives its own (the HUD follows
        # each level's total from then on); the levels' common total keeps the start-up state the
        # same as a level's.
        body["Scene"] = {"SceneName": "UI_Overlay", "MaxCollectibles": total, "Entities": body["Scene"]["Entities"]}
    return body


def pause_menu():
    e = [full_screen("PauseDim", "ScreenDim", 0),
         picture("PausePanel", "PanelPause", 960, 540, 600, 780, 0),
         text("PauseHeading", "FontLarge", "Paused", 960, 262, 0)]
    rows = [("ResumeButton", "ResumeGame", "Resume"), ("PauseOptionsButton", "OpenOptions", "Options"),
            ("PauseHowToPlayButton", "OpenHowToPlay", "How To Play"), ("PauseMainMenuButton", "GoToMainMenu", "Main Menu")]
    for i, (name, action, label) in enumerate(rows):
        e += button(name, action, label, 960, 410 + i * 118, 0)
    e.append(text("PauseHint", "FontSmall", "Esc to resume", 960, 860, 0))
    return overlay("PauseMenu_Overlay", e)


def volume_row(name, label, px, py):
    """A volume setting: its name, "-", a meter of the steps, "+" and the step as a number. The
    game sets the meter's frame and the number from the player's settings (VolumeSteps)."""
    e = [text(name + "VolumeName", "FontMedium", label, px - 530, py, 0, align="left")]
    e.append(button(name + "DownButton", name + "Down", "", px - 192, py, 0, face="StepDown")[0])
    meter = picture(name + "VolumeMeter", "VolumeMeter", px + 60, py, *METER_PICTURE, 0)
    meter["Sprite"]["FrameIndex"] = VOLUME_STEPS
    e.append(meter)
    e.append(button(name + "UpButton", name + "Up", "", px + 312, py, 0, face="StepUp")[0])
    e.append(text(name + "VolumeValue", "FontMedium", str(VOLUME_STEPS), px + 400, py, 0, align="left"))
    return e


def options():
    # "Back" stays where it has always been: the recorded journeys press it there.
    e = [picture("OptionsPanel", "PanelOptions", PAGE_X, 505, 1200, 860, 0),
         text("OptionsHeading", "FontLarge", "Options", PAGE_X, 160, 0)]
    e += volume_row("Music", "Music", PAGE_X, 275)
    e += volume_row("Effects", "Effects", PAGE_X, 372)
    e.append(text("VolumeHint", "FontSmall", "How loud the music and the effects play", PAGE_X, 440, 0))
    e += button("WindowToggleButton", "ToggleWindow", "Full Screen", PAGE_X, 530, 0, face="WindowToggle", label_dx=46)
    e.append(text("WindowHint", "FontSmall", "Switch between full screen and a window", PAGE_X, 600, 0))
    e += button("MuteToggleButton", "ToggleMute", "Sound is On", PAGE_X, 682, 0, face="MuteToggle", label_dx=46)
    e.append(text("MuteHint", "FontSmall", "Turn all sound off, or back on", PAGE_X, 752, 0))
    e += button("OptionsBackButton", "CloseOptions", "Back", PAGE_X, 830, 0)
    return overlay("Options_Overlay", e)


def how_to_play():
    e = [picture("HowToPlayPanel", "PanelPage", PAGE_X, 540, 1200, 800, 0),
         text("HowToPlayHeading", "FontLarge", "How To Play", PAGE_X, 235, 0)]
    cap_size = 80  # the caps' pictures are 96 high, drawn smaller to fit four rows

    def cap(name, picture_name, x, y, width=96, label=None):
        w, h = width * cap_size / 96, cap_size
        out = [picture(name, picture_name, x, y, w, h, 0)]
        if label:
            font = "FontMedium" if len(label) == 1 else "FontSmall"
            out.append(text(name + "Label", font, label, x, y - 4 * cap_size / 96, 0))
        return out

    def row(names_and_widths, centre):
        """The x of each of a row's pictures, placed side by side around centre; a None width is
        a wider gap between groups."""
        gap, wide_gap = 10, 34
        total = sum(w * cap_size / 96 if w else wide_gap - gap for w in names_and_widths)
        total += gap * (sum(1 for w in names_and_widths if w) - 1)
        x, places = centre - total / 2, []
        for w in names_and_widths:
            if w is None:
                x += wide_gap - gap
                continue
            places.append(x + w * cap_size / 96 / 2)
            x += w * cap_size / 96 + gap
        return places

    # What each row does on the left, the keys in the middle, the gamepad on the right.
    words_x, keys_x, pad_x = PAGE_X - 545, PAGE_X - 110, PAGE_X + 360
    e.append(picture("HowToPlayCat", "HowToPlayCat", PAGE_X - 470, 252, 150, 150, 0))
    e.append(text("KeysHeading", "FontMediumGold", "Keyboard", keys_x, 318, 0, scale=0.75))
    e.append(text("PadHeading", "FontMediumGold", "Gamepad", pad_x, 318, 0, scale=0.75))
    move, jump, pause, back = 392, 478, 564, 650
    # The keys of Move and Jump stand in shared columns: the letters from one left edge, the arrows
    # from another, past the wider of the two rows' letters.
    letters = {"move": [96, 96], "jump": [96, 176]}
    arrows = {"move": [96, 96], "jump": [96]}

    def group_width(widths):
        return sum(w * cap_size / 96 for w in widths) + 10 * (len(widths) - 1)

    letters_w = max(group_width(ws) for ws in letters.values())
    arrows_w = max(group_width(ws) for ws in arrows.values())
    letters_x = keys_x - (letters_w + 34 + arrows_w) / 2
    arrows_x = letters_x + letters_w + 34

    def columns(row_name):
        return row(letters[row_name], letters_x + group_width(letters[row_name]) / 2) + \
            row(arrows[row_name], arrows_x + group_width(arrows[row_name]) / 2)

    e.append(text("MoveWords", "FontMedium", "Move", words_x, move - 4, 0, align="left"))
    a, d, left, right = columns("move")
    e += cap("KeyA", "KeyCap", a, move, label="A") + cap("KeyD", "KeyCap", d, move, label="D")
    e += cap("KeyLeft", "KeyCapLeft", left, move) + cap("KeyRight", "KeyCapRight", right, move)
    stick, dpad = row([96, 96], pad_x)
    e += cap("PadStick", "PadStick", stick, move) + cap("PadDpad", "PadDpad", dpad, move)

    e.append(text("JumpWords", "FontMedium", "Jump", words_x, jump - 4, 0, align="left"))
    w, space, up = columns("jump")
    e += cap("KeyW", "KeyCap", w, jump, label="W") + cap("KeySpace", "KeyCapWide", space, jump, 176, "Space")
    e += cap("KeyUp", "KeyCapUp", up, jump)
    e += cap("PadA", "PadButton", pad_x, jump, label="A")

    e.append(text("PauseWords", "FontMedium", "Pause", words_x, pause - 4, 0, align="left"))
    e += cap("KeyEsc", "KeyCapMid", keys_x, pause, 112, "Esc")
    e += cap("PadStart", "PadPill", pad_x, pause, 160, "Start")

    e.append(text("BackWords", "FontMedium", "Go back", words_x, back - 4, 0, align="left"))
    e.append(text("BackKeys", "FontSmall", "Esc on a menu", keys_x, back - 4, 0))
    e += cap("PadB", "PadButton", pad_x, back, label="B")

    e.append(text("GoalLine1", "FontSmall", "Collect toys and find the way to the goal.", PAGE_X, 728, 0))
    e.append(text("GoalLine2", "FontSmall", "Keep clear of hazards - they cost a heart!", PAGE_X, 770, 0))
    e += button("HowToPlayBackButton", "CloseHowToPlay", "Back", PAGE_X, 850, 0)
    return overlay("HowToPlay_Overlay", e)


def quitting():
    # Centred, as it also opens over a paused level, yet narrow enough to stay clear of the main
    # menu's button column; the dim says the rest of the screen waits for the answer.
    e = [full_screen("QuitDim", "ScreenDim", 0),
         picture("QuitPanel", "PanelQuit", 960, 540, 780, 460, 0),
         text("QuitHeading", "FontLarge", "Quit?", 960, 410, 0),
         text("QuitLine", "FontMedium", "Leave Tovelune now?", 960, 510, 0)]
    e += button("YesButton", "CloseGame", "Yes", 960 - 165, 640, 0, face="ButtonSmall")
    e += button("NoButton", "DoNotQuit", "No", 960 + 165, 640, 0, face="ButtonSmall")
    return overlay("Quitting_Overlay", e)


def transition():
    # The first object is the one whose picture follows the destination (black or a loading picture).
    fade = full_screen("FadePicture", "BlackScreen", 0, alpha=0.0)
    fade.pop("Archetype")
    fade["Weight"] = 10.0
    return scene("Transition_Overlay", [fade])


def main():
    outputs = {
        "StartToBlack.json": start_to_black(),
        "VarholtLogo.json": varholt_logo(),
        "FmodLogo.json": sound_logo(),
        "NimbLogo.json": engine_logo(),
        "MainMenu.json": main_menu(),
        "Credits.json": credits(),
        "Win_Scene.json": win_scene(),
        "Lose_Scene.json": lose_scene(),
        "Transition.json": transition(),
        "UI.json": hud(),
        "PauseMenu.json": pause_menu(),
        "Options.json": options(),
        "HowToPlay.json": how_to_play(),
        "Quitting.json": quitting(),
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
        "UI_Icon": {"GameObject": {"Archetype": "UI_Icon", "Name": "UI_Icon",
                                   "Transform": {"Translation": [0.0, 0.0], "UI_Offsets": [0.0, 0.0],
                                                 "Scale": [100.0, 100.0], "Rotation": 0.0},
                                   "Sprite": {"SpriteSource": "", "Alpha": 1.0},
                                   "Animation": {"FrameIndex": 0, "FrameCount": 1, "FrameDelay": 0.0,
                                                 "FrameDuration": 0.15, "IsRunning": False, "IsLooping": False}}},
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
    """Put this content's sprite sources into the shared table as one block, keeping every other
    entry where it is. The block stays where it already stands (so the order of the generators
    in make-content does not reorder the file); a first run appends it."""
    path = DATA / "Resources" / "SharedResources.json"
    root = json.loads(path.read_text(encoding="utf-8")) if path.exists() else {"SharedResources": {}}
    key = next(iter(root)) if root else "SharedResources"
    table, placed = {}, False
    for name, value in root.get(key, {}).items():
        if name in mine:
            if not placed:
                table.update(mine)
                placed = True
        else:
            table[name] = value
    if not placed:
        table.update(mine)
    write_json(path, {key: table})


if __name__ == "__main__":
    main()
