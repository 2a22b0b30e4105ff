"""The game's icon: the cat's first idle frame on a rounded dusk-teal tile with a gold rim.

Writes Assets/Icons/tovelune-<size>.png for each size in SIZES: the window's icon (the game hands
all of them to the window system, which picks the one it shows) and the desktop's, installed
under share/icons/hicolor. Run after make_cat.py, from the repository root.
"""

import os

from PIL import Image, ImageDraw

from palette import GOLD, PLUM_DARK, TEAL, TEAL_DARK

SIZES = (16, 24, 32, 48, 64, 128, 256)
MASTER = 1024  # drawn at this size, then scaled down to each
CAT_SHEET = "Assets/Art/Cat.png"
CAT_FRAME = 128  # pixels of one frame of the cat's sheet; frame 0 is the first idle frame
OUT_DIR = "Assets/Icons"


def master_icon():
    icon = Image.new("RGBA", (MASTER, MASTER), (0, 0, 0, 0))
    draw = ImageDraw.Draw(icon)
    rim = MASTER // 32
    radius = MASTER // 5
    draw.rounded_rectangle((0, 0, MASTER - 1, MASTER - 1), radius, fill=PLUM_DARK)
    draw.rounded_rectangle((rim, rim, MASTER - 1 - rim, MASTER - 1 - rim), radius - rim, fill=GOLD)
    inner = 2 * rim
    draw.rounded_rectangle((inner, inner, MASTER - 1 - inner, MASTER - 1 - inner), radius - inner, fill=TEAL)
    # A darker lower half: the ground the cat sits on.
    ground = Image.new("RGBA", (MASTER, MASTER), (0, 0, 0, 0))
    ImageDraw.Draw(ground).rounded_rectangle(
        (inner, MASTER * 2 // 3, MASTER - 1 - inner, MASTER - 1 - inner), radius - inner, fill=TEAL_DARK)
    ImageDraw.Draw(ground).rectangle((inner, MASTER * 2 // 3, MASTER - 1 - inner, MASTER * 3 // 4), fill=TEAL_DARK)
    icon.alpha_composite(ground)
    cat = Image.open(CAT_SHEET).convert("RGBA").crop((0, 0, CAT_FRAME, CAT_FRAME))
    cat = cat.resize((MASTER * 7 // 8, MASTER * 7 // 8), Image.LANCZOS)
    icon.alpha_composite(cat, ((MASTER - cat.width) // 2, (MASTER - cat.height) // 2))
    return icon


def main():
    os.makedirs(OUT_DIR, exist_ok=True)
    icon = master_icon()
    for size in SIZES:
        icon.resize((size, size), Image.LANCZOS).save(os.path.join(OUT_DIR, "tovelune-%d.png" % size), optimize=True)


if __name__ == "__main__":
    main()
