"""Sizes of the level pictures and the boxes that match them, shared by the art and level generators.

Every picture is drawn at art_kit.PX_PER_UNIT (0.64 px per world unit), so a picture of w x h
pixels is shown on a quad of w / 0.64 x h / 0.64 units. The collider of each prop is measured
from the same numbers the picture is drawn with: the cat stands exactly on the line the picture
shows as the surface.
"""
from art_kit import PX_PER_UNIT, units

# Ground blocks: a grass (or mossy) top, a deep body that reaches below the bottom of the view.
GROUND_HEIGHT_PX = 1280  # 2000 units: deep enough that high ground never shows its bottom
GROUND_TOP_PX = 16  # grass blades above the walking surface: 25 units
GROUND_WIDTHS = (400, 800, 1200, 1600, 2000, 2400)  # world units

# Floating ledges, moving and breaking platforms: 80 px tall (125 units).
SLAB_HEIGHT_PX = 80
SLAB_TOP_PX = 8  # tufts above the surface
SLAB_BOTTOM_PX = 46  # the slab's solid underside; roots and moss hang below it
SLAB_INSET_PX = 6  # the rounded ends are not solid
LEDGE_WIDTHS = (400, 700)
PLATFORM_WIDTH = 400  # moving and breaking platforms

# Hazards (poison pool, the Level_2 brambles): 256 x 160 px, surface 40 px below the top.
HAZARD_PX = (256, 160)
HAZARD_SURFACE_PX = 40
HAZARD_REACH_PX = 8  # the box starts this far below the drawn surface: touching it is being in it
HAZARD_INSET_PX = 10

TOY_PX = 96
WIN_PX = (224, 256)
CAT_FRAME_PX = 128

# The hazards' effect sheets, 20 frames each: a frame is drawn at FRAME_PX (design pixels), stored
# at STORED_PX, and keeps only its middle: MARGIN_PX (stored pixels) is cut from both ends of each
# side, where no frame draws anything, so the frame's centre (the effect's position) stays put.
VINES_FRAME_PX, VINES_STORED_PX, VINES_MARGIN_PX = (384, 512), (300, 400), (40, 11)
SPLASH_FRAME_PX, SPLASH_STORED_PX, SPLASH_MARGIN_PX = (288, 768), (288, 768), (11, 64)


def effect_quad(frame_px, stored_px, margin_px):
    """Transform scale (world units) of an effect's trimmed frame."""
    return [round(units((stored_px[i] - 2 * margin_px[i]) * frame_px[i] / stored_px[i]), 4) for i in (0, 1)]


def quad(width_px, height_px):
    """Transform scale (world units) of a picture shown at its natural size."""
    return [round(units(width_px), 4), round(units(height_px), 4)]


def box_from_picture(width_px, height_px, top_px, bottom_px, inset_px=0):
    """Collider half-size and offset for the band of a picture between rows top_px and bottom_px."""
    half_w = units(width_px / 2 - inset_px)
    top = units(height_px / 2 - top_px)
    bottom = units(height_px / 2 - bottom_px)
    return [round(half_w, 4), round((top - bottom) / 2, 4)], [0.0, round((top + bottom) / 2, 4)]


def ground_px(width_units):
    return int(round(width_units * PX_PER_UNIT)), GROUND_HEIGHT_PX


def ground_box(width_units):
    w, h = ground_px(width_units)
    return box_from_picture(w, h, GROUND_TOP_PX, h)


def slab_px(width_units):
    return int(round(width_units * PX_PER_UNIT)), SLAB_HEIGHT_PX


def slab_box(width_units):
    w, h = slab_px(width_units)
    return box_from_picture(w, h, SLAB_TOP_PX, SLAB_BOTTOM_PX, SLAB_INSET_PX)


def hazard_box():
    w, h = HAZARD_PX
    return box_from_picture(w, h, HAZARD_SURFACE_PX + HAZARD_REACH_PX, h - 8, HAZARD_INSET_PX)


def surface_above_centre(height_px, top_px):
    """How far above a picture's centre its surface line lies, in world units."""
    return units(height_px / 2 - top_px)
