"""The game's one palette: every generator draws with these colours (RGBA tuples).

A dusk-and-meadow palette: plum outlines and shadows, cream text, warm oranges for the cat and the
highlights, greens for the ground, teal and lavender for skies and menu panels.
"""

PLUM_DARK = (40, 28, 60, 255)  # outlines, text strokes, deepest shadow
PLUM = (78, 52, 102, 255)  # panel backgrounds, far hills
LAVENDER = (148, 120, 196, 255)  # button faces (idle), distant sky
LILAC = (196, 170, 230, 255)  # button faces (hover), light haze
TEAL_DARK = (28, 96, 104, 255)  # deep sky, water
TEAL = (46, 139, 140, 255)  # sky, menu background
MINT = (128, 208, 180, 255)  # highlights on teal, glints
SKY = (150, 206, 236, 255)  # bright day sky (Level_1)
CREAM = (255, 244, 214, 255)  # text, light fur, highlights
PEACH = (246, 176, 128, 255)  # warm light, cat's light fur
ORANGE = (240, 150, 60, 255)  # the cat, toys
RUST = (178, 92, 48, 255)  # cat's stripes, dark wood
CORAL = (232, 104, 92, 255)  # hazards' accents, pressed buttons
HEART = (222, 52, 74, 255)  # health, danger
GOLD = (255, 204, 84, 255)  # collectibles, win block, sparkles
LEAF = (110, 170, 80, 255)  # grass tops
MOSS = (62, 112, 66, 255)  # grass shadows, vines
SOIL = (124, 82, 60, 255)  # ground body
SOIL_DARK = (84, 54, 44, 255)  # ground shadow, cracks
STONE = (150, 146, 160, 255)  # moving platforms
POISON = (150, 220, 70, 255)  # the poison hazard
CLEAR = (0, 0, 0, 0)

# Fonts for text drawn into pictures (Debian's fonts-dejavu-core).
FONT_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
