"""Shared measures of the menu content: the screen, the world units, the font sheets.

The camera of the menus sits at (0, 0) with zoom 5: the screen shows world x from -1406.25 to
1406.25 and world y from -843.75 to 843.75. At the design size of 1920 x 1080 one screen pixel is
therefore 1.46484375 world units wide and 1.5625 world units high. Pictures are drawn at the pixel
size they cover on that screen, so they appear one texel per pixel.

A sprite in text mode shows the frame (character code - 48) for every character and moves right by
half its x scale after each one. The font sheets therefore hold the characters "0" (48) to DEL
(127) as 80 square cells, 16 to a row, each glyph centred in the left-to-right middle of its cell.
Characters below "0" (the space among them) land on sheet coordinates far outside the sheet that
the sampler folds onto the sheet's top edge, so the sheets keep a clear border there and such
characters show as blanks.
"""
from pathlib import Path

from PIL import ImageFont

from palette import CREAM, FONT_BOLD, GOLD, PLUM_DARK

ROOT = Path(__file__).resolve().parent.parent
SCREEN_W, SCREEN_H = 1920, 1080
UNIT_X = 2812.5 / SCREEN_W  # world units per screen pixel, across
UNIT_Y = 1687.5 / SCREEN_H  # world units per screen pixel, up

FONT_MONO_BOLD = str(Path(FONT_BOLD).with_name("DejaVuSansMono-Bold.ttf"))
FIRST_CHAR = 48
SHEET_COLS, SHEET_ROWS = 16, 6
# The sheet's first five rows hold "0" to "~" (frame = code - 48, the text mode's own numbering);
# the sixth row is the character map, frame by frame from 80: the punctuation below "0", an empty
# cell for a space, then a colon and a question mark of the row's own. The text mode draws these
# from the sixth row; the first five keep their ":" and "?" for frames shown by number.
PUNCTUATION = ".,'-! :?"
PUNCTUATION_FIRST_FRAME = 80

# Pictures whose size the art and the scene files share, in screen pixels.
HUD_BADGE = (64, 44)  # the pill on the HUD's basket with the run's toy count
TOY_CARD = (700, 340)  # the win screen's card with the toys found in each level


class FontSheet:
    """One font sheet: its sprite-source name, cell size in pixels and colours."""

    def __init__(self, name, cell, fill, outline, shadow=False):
        self.name = name
        self.cell = cell
        self.fill = fill
        self.outline = outline
        self.shadow = shadow
        self.size = round(cell * 0.70)
        self.stroke = max(2, cell // 16)
        self.font = ImageFont.truetype(FONT_MONO_BOLD, self.size)
        ascent, descent = self.font.getmetrics()
        # Baseline placed so that the span from cap top to descender bottom sits in the middle.
        cap_top = self.font.getbbox("H", anchor="ls")[1]
        low = self.font.getbbox("g", anchor="ls")[3]
        self.baseline = round(cell / 2 - (cap_top + low) / 2)
        # Where the middle of a capital letter lies, in pixels below the cell centre (negative: above).
        self.cap_middle = self.baseline + cap_top / 2 - cell / 2

    @property
    def path(self):
        return f"./Assets/Art/Menus/{self.name}.png"

    def frame_of(self, ch):
        return frame_of(ch)


def frame_of(ch):
    """The sheet frame the game draws for a character (see Sprite::TextFrame)."""
    if ch in PUNCTUATION:
        return PUNCTUATION_FIRST_FRAME + PUNCTUATION.index(ch)
    return ord(ch) - FIRST_CHAR


FONTS = {
    "FontSmall": FontSheet("FontSmall", 48, CREAM, PLUM_DARK),
    "FontMedium": FontSheet("FontMedium", 64, CREAM, PLUM_DARK),
    "FontMediumGold": FontSheet("FontMediumGold", 64, GOLD, PLUM_DARK),
    "FontLarge": FontSheet("FontLarge", 128, GOLD, PLUM_DARK, shadow=True),
}


def world(px, py):
    """World position of the screen pixel (px, py), measured from the top-left corner."""
    return [round((px - SCREEN_W / 2) * UNIT_X, 3), round((SCREEN_H / 2 - py) * UNIT_Y, 3)]


def world_size(w, h):
    """World scale of a picture w x h screen pixels big."""
    return [round(w * UNIT_X, 4), round(h * UNIT_Y, 4)]
