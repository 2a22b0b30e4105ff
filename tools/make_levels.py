#!/usr/bin/python3
"""Writes the level data: Data/Level_1.json, Data/Level_2.json, the archetypes the levels and the
editor use (Data/Archetypes/), and the level pictures' entries in Data/Resources/SharedResources.json.

Levels are laid out here by the surfaces the cat walks on: a ground block is given by its left
edge and its top, and its picture, quad and collider follow from level_shapes.py, so the cat
stands exactly on the line the pictures show. check_level() then proves each level can be
finished: it simulates the player's physics jump by jump (tools/level_check.py).

Other entries of SharedResources.json (the menus' sheets) are kept as they are; this script owns
only the entries it lists in SPRITES.

Run from the repository root: /usr/bin/python3 tools/make_levels.py
(The levels are regenerated from this file: edit the layouts below rather than the JSON.)
"""
import json
import sys
from collections import OrderedDict
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

import level_shapes as S  # noqa: E402
from art_kit import units  # noqa: E402
from make_cat import CAT_COLS, CAT_ROWS, cat_collider  # noqa: E402

ROOT = Path(__file__).resolve().parent.parent
DATA = ROOT / "Data"
ART = "./Assets/Art/"

# ---------------------------------------------------------------------------------------------
# Sprite sources: name -> (picture, columns, rows)
# ---------------------------------------------------------------------------------------------
SPRITES = OrderedDict()
SPRITES["Cat"] = ("Cat.png", CAT_COLS, CAT_ROWS)
for _style in ("Meadow", "Garden"):
    for _w in S.GROUND_WIDTHS:
        SPRITES["%s_Ground_%d" % (_style, _w)] = ("Levels/%s_Ground_%d.png" % (_style, _w), 1, 1)
    for _w in S.LEDGE_WIDTHS:
        SPRITES["%s_Ledge_%d" % (_style, _w)] = ("Levels/%s_Ledge_%d.png" % (_style, _w), 1, 1)
for _name, _cols, _rows in (("MovingPlatform", 1, 1), ("BreakPlatform", 4, 2), ("Poison", 4, 1), ("LV2Spikes", 4, 1),
                            ("Toy_Yarn", 8, 1), ("Toy_Mouse", 8, 1), ("Toy_Fish", 8, 1), ("Toy_Bell", 8, 1),
                            ("WinBlock", 4, 1), ("Sparkle", 5, 4), ("PoisonSplash", 10, 2), ("Vines", 10, 2),
                            ("Meadow_Sky", 1, 1), ("Meadow_Hills", 1, 1), ("Meadow_Trees", 1, 1),
                            ("Garden_Sky", 1, 1), ("Garden_Hedges", 1, 1), ("Garden_Arches", 1, 1)):
    SPRITES[_name] = ("Levels/%s.png" % _name, _cols, _rows)

# Layer weights: scenes are drawn in ascending weight.
W_SKY, W_FAR, W_NEAR = 0.1, 0.2, 0.3
W_PIT = 0.9  # pit floors sit behind the ground around them
W_GROUND = 1.0
W_HAZARD = 1.2
W_TOY = 2.0
W_WIN = 2.0
W_PLAYER = 5.0
W_FIREWORKS = 9.0

# Background tiles: seamless pictures repeated side by side; their textures scroll with the
# camera (a sprite with parallax strength p shifts its picture by camera x * p / 10000 of the
# picture's width), so a strength of (f - 1) / (TILE / 10000) makes a layer appear to move at the
# fraction f of the foreground's speed.
TILE = 3200.0


def parallax_strength(fraction):
    return round((fraction - 1.0) / (TILE / 10000.0), 6)


# ---------------------------------------------------------------------------------------------
# JSON output in the house layout (tabs, short arrays on one line)
# ---------------------------------------------------------------------------------------------
def dump(value, indent=0):
    pad = "\t" * indent
    if isinstance(value, dict):
        if not value:
            return "{}"
        items = ['%s\t"%s": %s' % (pad, k, dump(v, indent + 1)) for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + pad + "}"
    if isinstance(value, list):
        if all(not isinstance(v, (dict, list)) for v in value) or all(
                isinstance(v, list) and all(not isinstance(x, (dict, list)) for x in v) for v in value):
            return "[" + ", ".join(dump(v, indent) for v in value) + "]"
        items = ["%s\t%s" % (pad, dump(v, indent + 1)) for v in value]
        return "[\n" + ",\n".join(items) + "\n" + pad + "]"
    if isinstance(value, bool):
        return "true" if value else "false"
    if isinstance(value, float):
        text = repr(round(value, 4))
        return text
    return json.dumps(value)


def write_json(path, value):
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(dump(value) + "\n")


# ---------------------------------------------------------------------------------------------
# Archetypes
# ---------------------------------------------------------------------------------------------
CAT_BOX, CAT_OFFSET = cat_collider()
CAT_SCALE = S.quad(S.CAT_FRAME_PX, S.CAT_FRAME_PX)

# The cat's movement. Per 10 ms step it walks MoveSpeed x 5/3 = 12 units; a jump starts at 18
# and gravity takes 3.9 / 6 = 0.65 off it every step: held to the top, it rises about 400 units
# and covers about 660 units before it is back at the height it left. The forgiving settings, in
# steps: a jump still starts 8 steps (80 ms) after running off an edge and 10 steps (100 ms) after
# a press that came too early; letting go while rising keeps half the upward speed (a short tap
# is a hop of 120 to 160 units); only a new press jumps.
PLAYER_CONTROLLER = OrderedDict([("MoveSpeed", 7.2), ("JumpForce", 18.0), ("GravityForce", 3.9), ("MaxVelocity", 26.0),
                                 ("CoyoteSteps", 8), ("JumpBufferSteps", 10), ("JumpCutScale", 0.5),
                                 ("JumpOnPress", True)])
PLAYER_HEALTH = 5

SOUNDS = OrderedDict([
    ("Jump", ["event:/Boing"]),
    ("Land", ["event:/Land"]),
    ("Collect", ["event:/ToyJingle1", "event:/ToyJingle2"]),
    ("Death", ["event:/EmotionalDamage", "event:/HELP2", "event:/Frustrated", "event:/EnoughAlready", "event:/WHYYYYY",
               "event:/Yowl", "event:/AHHHH"]),
    ("Idle", ["event:/Inquisitive", "event:/CatCanedBehindCurtain"]),
    ("JumpReact", ["event:/JumpStruggle"]),
    ("LandReact", [""]),
    ("CollectReact", ["event:/Playful"]),
])


def looping(frames, duration):
    return OrderedDict([("FrameIndex", 0), ("FrameCount", frames), ("FrameDelay", duration), ("FrameDuration", duration),
                        ("IsRunning", True), ("IsLooping", True)])


def idle_anim():
    """Stopped animation: the behaviour or the effects system starts it."""
    return OrderedDict([("FrameIndex", 0), ("FrameCount", 1), ("FrameDelay", 0.2), ("FrameDuration", 0.2),
                        ("IsRunning", False), ("IsLooping", False)])


def collider(dims, offset):
    return OrderedDict([("CollisionType", 0), ("Dimensions", list(dims)), ("TranslationOffset", list(offset)),
                        ("IsTrigger", False)])


def transform(scale, translation=(0.0, 0.0)):
    return OrderedDict([("Translation", list(translation)), ("Scale", list(scale)), ("Rotation", 0.0)])


def archetype(name, **components):
    body = OrderedDict([("Archetype", name), ("Name", name)])
    body.update(components)
    return OrderedDict([("GameObject", body)])


def archetypes():
    slab_dims, slab_off = S.slab_box(S.PLATFORM_WIDTH)
    slab_scale = S.quad(*S.slab_px(S.PLATFORM_WIDTH))
    hazard_dims, hazard_off = S.hazard_box()
    hazard_scale = S.quad(*S.HAZARD_PX)
    toy_scale = S.quad(S.TOY_PX, S.TOY_PX)
    win_scale = S.quad(*S.WIN_PX)
    out = OrderedDict()
    out["Player"] = archetype(
        "Player",
        Transform=transform(CAT_SCALE),
        Physics=OrderedDict(),
        RectCollider=collider(CAT_BOX, CAT_OFFSET),
        Health=OrderedDict([("MaxHealth", PLAYER_HEALTH), ("CurrentHealth", PLAYER_HEALTH)]),
        Sprite=OrderedDict([("SpriteSource", "Cat")]),
        Animation=looping(9, 0.2),
        PlayerController=PLAYER_CONTROLLER)
    out["Platform"] = archetype(
        "Platform", Transform=transform(S.quad(*S.slab_px(400))), RectCollider=collider(*S.slab_box(400)),
        Sprite=OrderedDict([("SpriteSource", "Meadow_Ledge_400")]), Platform=OrderedDict())
    out["MovingPlatform"] = archetype(
        "MovingPlatform", Transform=transform(slab_scale), Physics=OrderedDict(), RectCollider=collider(slab_dims, slab_off),
        Sprite=OrderedDict([("SpriteSource", "MovingPlatform")]),
        MovingPlatform=OrderedDict([("MoveSpeed", 2.4), ("Points", []), ("DirectRestart", False)]))
    out["BreakPlatform"] = archetype(
        "BreakPlatform", Transform=transform(slab_scale), RectCollider=collider(slab_dims, slab_off),
        Sprite=OrderedDict([("SpriteSource", "BreakPlatform")]), Animation=looping(4, 0.2),
        BreakPlatform=OrderedDict([("TimeBeforeBreak", 2.0), ("TimeBeforeRespawn", 4.0)]))
    out["LoseBlock"] = archetype(
        "LoseBlock", Transform=transform(hazard_scale), RectCollider=collider(hazard_dims, hazard_off),
        Sprite=OrderedDict([("SpriteSource", "Poison")]), Animation=looping(4, 0.25), LoseBlock=OrderedDict())
    out["Collectible"] = archetype(
        "Collectible", Transform=transform(toy_scale), RectCollider=collider([52.0, 52.0], [0.0, 0.0]),
        Sprite=OrderedDict([("SpriteSource", "Toy_Yarn")]), Animation=looping(8, 0.12), Collectible=OrderedDict())
    out["WinBlock"] = archetype(
        "WinBlock", Transform=transform(win_scale), RectCollider=collider(*S.box_from_picture(S.WIN_PX[0], S.WIN_PX[1], 40, 246, 24)),
        Sprite=OrderedDict([("SpriteSource", "WinBlock")]), Animation=looping(4, 0.2),
        WinBlock=OrderedDict([("NextScene", "Win_Scene")]))
    out["Background"] = archetype(
        "Background", Transform=transform([TILE, TILE]), Sprite=OrderedDict([("SpriteSource", "Meadow_Sky")]))
    # effects: the visual-effects system builds these and plays frames 0-19 once
    out["Collectible_Sparkle"] = archetype(
        "Collectible_Sparkle", Transform=transform(S.quad(192, 192)), Timer=OrderedDict([("duration", 0.75)]),
        Sprite=OrderedDict([("SpriteSource", "Sparkle")]), Animation=idle_anim())
    out["Poison_Splash"] = archetype(
        "Poison_Splash", Transform=transform(S.effect_quad(S.SPLASH_FRAME_PX, S.SPLASH_STORED_PX, S.SPLASH_MARGIN_PX)),
        Sprite=OrderedDict([("SpriteSource", "PoisonSplash")]),
        Animation=idle_anim())
    out["Vine_effect"] = archetype(
        "Vine_effect", Transform=transform(S.effect_quad(S.VINES_FRAME_PX, S.VINES_STORED_PX, S.VINES_MARGIN_PX)),
        Sprite=OrderedDict([("SpriteSource", "Vines")]),
        Animation=idle_anim())
    return out


# ---------------------------------------------------------------------------------------------
# Level building blocks (positions by surface)
# ---------------------------------------------------------------------------------------------
from level_check import Surface  # noqa: E402


class Level:
    def __init__(self, name, style, music=None):
        self.name, self.style = name, style
        self.music = music  # the studio event of the level's theme; None: the scene sets no audio
        self.entities = []
        self.surfaces = []  # (kind, left, right, top) of everything the cat can stand on
        self.hazards = []  # (left, right, top)
        self.toys = []
        self.start = None
        self.win = None
        self.lifts = []
        self.sky_top = 0.0
        self.hops = []  # (from surface, to surface, why): jumps the level needs or offers to get out of a pit

    def hop(self, a, b, why):
        self.hops.append((a, b, why))

    def add(self, entity):
        self.entities.append(entity)
        return entity

    def ground(self, left, top, width, weight=W_GROUND):
        assert width in S.GROUND_WIDTHS, width
        w, h = S.ground_px(width)
        centre_y = top - S.surface_above_centre(h, S.GROUND_TOP_PX)
        dims, off = S.ground_box(width)
        surface = Surface("ground", left, left + width, top, top - 2 * dims[1])
        self.surfaces.append(surface)
        self.add(OrderedDict([
            ("Archetype", "Platform"), ("Name", "Ground"),
            ("Transform", OrderedDict([("Translation", [left + width / 2.0, round(centre_y, 4)]), ("Scale", S.quad(w, h))])),
            ("RectCollider", OrderedDict([("Dimensions", dims), ("TranslationOffset", off)])),
            ("Sprite", OrderedDict([("SpriteSource", "%s_Ground_%d" % (self.style, width))])),
            ("Weight", weight)]))
        return surface

    def ledge(self, left, top, width=400):
        w, h = S.slab_px(width)
        centre_y = top - S.surface_above_centre(h, S.SLAB_TOP_PX)
        dims, off = S.slab_box(width)
        surface = Surface("ledge", left + units(S.SLAB_INSET_PX), left + width - units(S.SLAB_INSET_PX), top, top - 2 * dims[1])
        self.surfaces.append(surface)
        self.add(OrderedDict([
            ("Archetype", "Platform"), ("Name", "Ledge"),
            ("Transform", OrderedDict([("Translation", [left + width / 2.0, round(centre_y, 4)]), ("Scale", S.quad(w, h))])),
            ("RectCollider", OrderedDict([("Dimensions", dims), ("TranslationOffset", off)])),
            ("Sprite", OrderedDict([("SpriteSource", "%s_Ledge_%d" % (self.style, width))])),
            ("Weight", W_GROUND)]))
        return surface

    def moving(self, tops, speed, loop, name="MovingPlatform"):
        """A moving platform through the given (centre x, top) points, starting at the first."""
        h = S.SLAB_HEIGHT_PX
        rise = S.surface_above_centre(h, S.SLAB_TOP_PX)
        points = [[float(x), round(top - rise, 4)] for x, top in tops]
        dims, _ = S.slab_box(S.PLATFORM_WIDTH)
        lift = (name, points, speed, loop, rise, dims[0], 2 * dims[1])
        self.lifts.append(lift)
        self.add(OrderedDict([
            ("Archetype", "MovingPlatform"), ("Name", name),
            ("Transform", OrderedDict([("Translation", list(points[0]))])),
            ("MovingPlatform", OrderedDict([("MoveSpeed", speed), ("Points", points), ("DirectRestart", loop)])),
            ("Weight", W_GROUND)]))
        return [Surface("moving", x - dims[0], x + dims[0], top, top - 2 * dims[1], lift) for x, top in tops]

    def breaking(self, left, top, before=None, respawn=None):
        w, h = S.slab_px(S.PLATFORM_WIDTH)
        centre_y = top - S.surface_above_centre(h, S.SLAB_TOP_PX)
        dims, _ = S.slab_box(S.PLATFORM_WIDTH)
        surface = Surface("break", left + units(S.SLAB_INSET_PX), left + S.PLATFORM_WIDTH - units(S.SLAB_INSET_PX), top,
                          top - 2 * dims[1])
        self.surfaces.append(surface)
        entity = OrderedDict([
            ("Archetype", "BreakPlatform"), ("Name", "BreakPlatform"),
            ("Transform", OrderedDict([("Translation", [left + S.PLATFORM_WIDTH / 2.0, round(centre_y, 4)])])),
            ("Weight", W_GROUND)])
        if before is not None:
            entity["BreakPlatform"] = OrderedDict([("TimeBeforeBreak", before), ("TimeBeforeRespawn", respawn)])
        self.add(entity)
        return surface

    def hazard(self, left, surface, sprite):
        """A pool of poison or a bramble patch 400 wide whose drawn surface lies at 'surface'."""
        w, h = S.HAZARD_PX
        centre_y = surface - S.surface_above_centre(h, S.HAZARD_SURFACE_PX)
        dims, off = S.hazard_box()
        top = centre_y + off[1] + dims[1]
        self.hazards.append((left + units(w / 2) - dims[0], left + units(w / 2) + dims[0], top))
        entity = OrderedDict([("Archetype", "LoseBlock"), ("Name", "Brambles" if sprite == "LV2Spikes" else "Poison"),
                              ("Transform", OrderedDict([("Translation", [left + units(w) / 2.0, round(centre_y, 4)])]))])
        if sprite != "Poison":
            entity["Sprite"] = OrderedDict([("SpriteSource", sprite)])
        entity["Weight"] = W_HAZARD
        return self.add(entity)

    def toy(self, x, y, sprite):
        self.toys.append((x, y))
        entity = OrderedDict([("Archetype", "Collectible"),
                              ("Transform", OrderedDict([("Translation", [float(x), float(y)])]))])
        if sprite != "Toy_Yarn":
            entity["Sprite"] = OrderedDict([("SpriteSource", sprite)])
        entity["Weight"] = W_TOY
        return self.add(entity)

    def player(self, x, top):
        y = top - (CAT_OFFSET[1] - CAT_BOX[1])
        self.start = (x, y)
        # The sound lists live in the level, not in the archetype: reading appends to a list, so
        # lists in both would double on every save and load.
        return self.add(OrderedDict([("Archetype", "Player"),
                                     ("Transform", OrderedDict([("Translation", [float(x), round(y, 4)])])),
                                     ("SoundEffect", SOUNDS),
                                     ("Weight", W_PLAYER)]))

    def win_block(self, x, top, next_scene):
        w, h = S.WIN_PX
        # the basket's bottom stands on the ground: 10 px of the picture lie below its base line
        centre_y = top + units(h / 2) - units(10)
        self.win = (x, centre_y)
        return self.add(OrderedDict([
            ("Archetype", "WinBlock"), ("Name", "WinBlock"),
            ("Transform", OrderedDict([("Translation", [float(x), round(centre_y, 4)])])),
            ("WinBlock", OrderedDict([("NextScene", next_scene)])),
            ("Weight", W_WIN)]))

    def backgrounds(self, layers, first_x, count, centre_y, sky_extra=0.0):
        """Rows of seamless background tiles. The first layer, the sky, can reach sky_extra higher
        than the others, so that no view above a level's highest ground shows past it."""
        self.sky_top = centre_y + TILE / 2 + sky_extra
        for index, (sprite, fraction, weight) in enumerate(layers):
            for i in range(count):
                transform = OrderedDict([("Translation", [first_x + i * TILE, float(centre_y)])])
                if index == 0 and sky_extra:
                    transform["Translation"][1] = float(centre_y) + sky_extra / 2
                    transform["Scale"] = [TILE, TILE + sky_extra]
                self.add(OrderedDict([
                    ("Archetype", "Background"), ("Name", "Background"), ("Transform", transform),
                    ("Sprite", OrderedDict([("SpriteSource", sprite)])),
                    ("Weight", weight), ("Parallax Strength", parallax_strength(fraction))]))

    def fireworks(self):
        """The object the win sequence turns into the fireworks (no picture until then)."""
        return self.add(OrderedDict([
            ("Archetype", "vfx"), ("Name", "WinEffect"),
            ("Transform", OrderedDict([("Translation", [0.0, -8000.0]), ("Scale", [1500.0, 1500.0]),
                                       ("Rotation", 0.0)])),
            ("Sprite", OrderedDict([("SpriteSource", ""), ("Alpha", 1.0)])),
            ("Animation", idle_anim()),
            ("Weight", W_FIREWORKS)]))

    def scene(self):
        scene = OrderedDict([("SceneName", self.name)])
        if self.music:
            # The level's theme (Music.bank): it starts when the level has faded in and plays on
            # through the fade out (the next scene's theme takes over when that one is in).
            scene["AudioStart"] = [self.music, self.name + "_theme"]
            scene["AudioEnd"] = [self.music, self.name + "_theme"]
        scene["MaxCollectibles"] = len(self.toys)
        scene["Camera"] = self.camera()
        scene["Entities"] = self.entities
        return OrderedDict([("Scene", scene)])

    def camera(self):
        """The camera looks ahead of the cat and holds its height through hops; it stops below the
        top of the sky."""
        return OrderedDict([("LookAhead", LOOK_AHEAD), ("HoldHeight", True), ("DeadZone", list(DEAD_ZONE)),
                            ("Ceiling", self.sky_top - VIEW_HALF_HEIGHT - 100.0)])


# ---------------------------------------------------------------------------------------------
# Level_1: the meadow. One idea at a time, left to right; no moving platform is needed to finish
# it, and every pit has a way out.
# ---------------------------------------------------------------------------------------------
HIGH = 440  # the high meadow: two jumps above the start
# How far the sky reaches above the other background layers; the camera's "Ceiling" keeps the
# view below its top, so that flying up with F8 never shows past it.
SKY_EXTRA = 3000.0
# The locked camera: it aims LOOK_AHEAD units ahead of the cat, and holds its height while the cat
# is less than DEAD_ZONE (below, above) away from where it last stood: a hop (about 400 up) does not
# move it. The view reaches VIEW_HALF_HEIGHT above its centre.
LOOK_AHEAD = 300.0
DEAD_ZONE = (150.0, 480.0)
VIEW_HALF_HEIGHT = 844.0

def level_1():
    L = Level("Level_1", "Meadow", "event:/Level1Music")
    L.backgrounds([("Meadow_Sky", 0.05, W_SKY), ("Meadow_Hills", 0.25, W_FAR), ("Meadow_Trees", 0.5, W_NEAR)],
                  -3200.0, 4, 400.0, sky_extra=SKY_EXTRA)
    # The locked camera stops at x = 4700 in this level, so everything ends before x = 5400: the
    # win block and its fireworks stay in view.
    # 1. walking: a wide start field, a wall behind the cat, a toy on the way
    L.ground(-3900, 1000, 400)  # the wall at the left end
    g1 = L.ground(-3900, 0, 2400)
    L.player(-3150, 0)
    L.toy(-2650, 110, "Toy_Yarn")
    # 2. jumping: a ledge with a toy on it
    ledge = L.ledge(-2300, 230)
    L.toy(-2100, 390, "Toy_Mouse")
    L.hop(g1, ledge, "onto the first ledge")
    # 3. a gap, with a shallow ditch under it to climb out of, and a toy above it
    ditch = L.ground(-1500, -260, 400, W_PIT)
    L.toy(-1300, 300, "Toy_Fish")
    g2 = L.ground(-1100, 0, 800)
    L.hop(g1, g2, "over the first gap")
    L.hop(ditch, g2, "out of the first ditch")
    L.hop(ditch, g1, "back out of the first ditch")
    # 4. a platform that runs back and forth over a ditch one jump deep: ride it, or walk across
    # under it and jump out. A standing cat fits under the ferry, and the ferry turns back well
    # before the far wall, so a cat jumping out there never meets its side or underside (where a
    # jump would cling to it and be carried along); the rider hops off onto the far meadow.
    floor = L.ground(-300, -230, 1200, W_PIT)
    ferry = L.moving([(-100, 0), (400, 0)], 2.4, False, "Ferry")
    L.toy(150, 230, "Toy_Bell")
    g3 = L.ground(900, 0, 800)
    L.hop(floor, g3, "out of the ferry's ditch, forwards")
    L.hop(floor, g2, "out of the ferry's ditch")
    L.hop(g2, ferry[0], "onto the ferry")
    L.hop(ferry[1], g3, "off the ferry")
    # 5. a step up to the high meadow, and beside it a lift that goes up and comes back down the
    # same way, out of the pit below
    L.toy(1300, 110, "Toy_Yarn")
    stair = L.ledge(1650, HIGH - 220)
    pit = L.ground(1650, -248, 800, W_PIT)
    lift = L.moving([(2250, -20), (2250, HIGH)], 1.8, False, "Lift")  # slow: the first lift
    g4 = L.ground(2450, HIGH, 800)
    L.toy(2850, HIGH + 112, "Toy_Mouse")
    L.hop(g3, stair, "up onto the stair")
    L.hop(stair, g4, "from the stair to the high meadow")
    L.hop(pit, g3, "out of the pit under the lift")
    L.hop(pit, lift[0], "onto the lift")
    L.hop(lift[1], g4, "off the lift")
    # 6. a breaking platform across a gap too wide to jump; it comes back after a while
    hollow = L.ground(3250, HIGH - 248, 800, W_PIT)
    plank = L.breaking(3450, HIGH)
    L.toy(3650, HIGH + 252, "Toy_Fish")
    g5 = L.ground(4050, HIGH, 400)
    L.hop(g4, plank, "onto the breaking plank")
    L.hop(plank, g5, "off the breaking plank")
    L.hop(hollow, g4, "out of the hollow under the plank")
    L.hop(hollow, g5, "out of the hollow, forwards")
    # 7. the one hazard: a poison pool to jump over
    L.ground(4450, HIGH - 288, 400, W_PIT)
    L.hazard(4450, HIGH - 120, "Poison")
    L.toy(4650, HIGH + 252, "Toy_Bell")
    # 8. the win block, and a wall past it
    g6 = L.ground(4850, HIGH, 800)
    L.hop(g5, g6, "over the poison")
    L.ground(5450, HIGH + 1000, 800)  # wide enough to fill the view to its right edge
    L.win_block(5200, HIGH, "Level_2")
    L.fireworks()
    return L


# ---------------------------------------------------------------------------------------------
# Level_2: the garden at dusk. Brambles in the pits, faster platforms, quicker breaking planks,
# higher climbs. Hazards lie only between static ground, never under moving or breaking
# platforms: a hurt cat comes back next to the ground it last stood on.
# ---------------------------------------------------------------------------------------------
def level_2():
    L = Level("Level_2", "Garden", "event:/Level2Music")
    L.backgrounds([("Garden_Sky", 0.05, W_SKY), ("Garden_Hedges", 0.25, W_FAR), ("Garden_Arches", 0.5, W_NEAR)],
                  -3200.0, 6, 450.0, sky_extra=SKY_EXTRA)
    L.ground(-3900, 1000, 400)
    h1 = L.ground(-3900, 0, 2000)
    L.player(-3150, 0)
    L.toy(-2500, 110, "Toy_Yarn")
    # a first bramble pit
    L.ground(-1900, -300, 400, W_PIT)
    L.hazard(-1900, -120, "LV2Spikes")
    h2 = L.ground(-1500, 0, 400)
    L.hop(h1, h2, "over the first brambles")
    # a bramble field crossed on two ledges
    L.ground(-1100, -300, 2000, W_PIT)
    for left in (-1100, -700, -300, 100, 500):
        L.hazard(left, -120, "LV2Spikes")
    a = L.ledge(-800, 250)
    L.toy(-200, 650, "Toy_Mouse")
    b = L.ledge(-100, 450)
    h3 = L.ground(900, 300, 1200)
    L.hop(h2, a, "onto the first bramble-field ledge")
    L.hop(a, b, "onto the second bramble-field ledge")
    L.hop(b, h3, "off the bramble field")
    L.toy(1500, 410, "Toy_Fish")
    # a fast ferry over the pond (a step leads back out of it)
    pond = L.ground(2100, -200, 1600, W_PIT)
    step = L.ledge(2120, 50)
    ferry = L.moving([(2300, 300), (3500, 300)], 3.6, False, "Ferry")
    L.toy(2900, 560, "Toy_Bell")
    h4 = L.ground(3700, 300, 400)
    L.hop(pond, step, "onto the step in the pond")
    L.hop(step, h3, "out of the pond")
    L.hop(h3, ferry[0], "onto the ferry")
    L.hop(ferry[1], h4, "off the ferry")
    # brambles again, then up
    L.ground(4100, 0, 400, W_PIT)
    L.hazard(4100, 180, "LV2Spikes")
    h5 = L.ground(4500, 500, 400)
    L.hop(h4, h5, "up over the brambles")
    # two quick-breaking planks over a safe hollow (a step leads back out of it)
    hollow = L.ground(4900, 100, 1600, W_PIT)
    step2 = L.ledge(4920, 300)
    p1 = L.breaking(5100, 550, 1.0, 3.0)
    p2 = L.breaking(5700, 600, 1.0, 3.0)
    L.toy(5900, 850, "Toy_Yarn")
    h6 = L.ground(6500, 600, 800)
    L.hop(h5, p1, "onto the first quick plank")
    L.hop(p1, p2, "onto the second quick plank")
    L.hop(p2, h6, "off the quick planks")
    L.hop(hollow, step2, "onto the step in the hollow")
    L.hop(step2, h5, "out of the hollow")
    L.toy(6900, 710, "Toy_Mouse")
    # a wide bramble pit
    L.ground(7300, 300, 800, W_PIT)
    L.hazard(7300, 480, "LV2Spikes")
    L.hazard(7500, 480, "LV2Spikes")
    h7 = L.ground(7900, 600, 400)
    L.hop(h6, h7, "over the wide brambles")
    # the lift to the summit, over a safe hollow: up, across, and back the same way
    hollow2 = L.ground(8300, 330, 800, W_PIT)
    lift = L.moving([(8500, 600), (8500, 1200), (8900, 1200)], 3.0, False, "Lift")
    L.toy(8700, 1420, "Toy_Fish")
    summit = L.ground(9100, 1200, 1200)
    L.hop(hollow2, h7, "out of the hollow under the lift")
    L.hop(h7, lift[0], "onto the lift")
    L.hop(lift[2], summit, "off the lift")
    L.toy(9500, 1310, "Toy_Bell")
    L.ground(10100, 2200, 1600)  # the end wall fills the view to its right edge
    L.win_block(9900, 1200, "Win_Scene")
    L.fireworks()
    return L


# ---------------------------------------------------------------------------------------------
# The editor's "New Level" template: the least a level needs to be played and won (a meadow sky,
# a wall, ground, the cat, the win block with its fireworks), for the designer to build on. Its
# "SceneName" is replaced by the new level's name.
# ---------------------------------------------------------------------------------------------
def new_level_template():
    L = Level("NewLevel", "Meadow")
    L.backgrounds([("Meadow_Sky", 0.05, W_SKY), ("Meadow_Hills", 0.25, W_FAR), ("Meadow_Trees", 0.5, W_NEAR)],
                  -3200.0, 3, 400.0, sky_extra=SKY_EXTRA)
    L.ground(-3900, 1000, 400)  # a wall at the left end
    L.ground(-3500, 0, 2400)
    L.player(-3150, 0)
    L.win_block(-1600, 0, "Win_Scene")
    L.ground(-1100, 1000, 400)  # a wall past the win block
    L.fireworks()
    return L


# ---------------------------------------------------------------------------------------------
def update_shared_resources():
    path = DATA / "Resources" / "SharedResources.json"
    table = json.loads(path.read_text(), object_pairs_hook=OrderedDict) if path.exists() else OrderedDict()
    root_key = next(iter(table), "SharedResources")
    sources = table.get(root_key, OrderedDict())
    kept = OrderedDict((k, v) for k, v in sources.items() if k not in SPRITES)
    for name, (picture, cols, rows) in SPRITES.items():
        kept[name] = OrderedDict([("SourceName", name), ("Cols", cols), ("Rows", rows), ("Texture", ART + picture)])
    table[root_key] = kept
    write_json(path, table)


def main():
    for name, body in archetypes().items():
        write_json(DATA / "Archetypes" / (name + ".json"), body)
    from level_check import check_level
    for make in (level_1, level_2):
        level = make()
        problems = check_level(level, PLAYER_CONTROLLER, CAT_BOX, CAT_OFFSET)
        for problem in problems:
            print("%s: %s" % (level.name, problem), file=sys.stderr)
        if problems:
            sys.exit(1)
        write_json(DATA / (level.name + ".json"), level.scene())
    template = new_level_template()
    problems = check_level(template, PLAYER_CONTROLLER, CAT_BOX, CAT_OFFSET)
    for problem in problems:
        print("%s: %s" % (template.name, problem), file=sys.stderr)
    if problems:
        sys.exit(1)
    write_json(DATA / "Templates" / "NewLevel.json", template.scene())
    update_shared_resources()


if __name__ == "__main__":
    main()
