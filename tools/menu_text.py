"""Font sheets for the sprite's text mode, and text set from those sheets into other pictures."""
from PIL import Image, ImageDraw, ImageFilter

from menu_layout import FIRST_CHAR, PUNCTUATION, PUNCTUATION_FIRST_FRAME, SHEET_COLS, SHEET_ROWS, frame_of
from menu_paint import gradient, mix
from palette import ORANGE, PLUM_DARK


def _glyph_masks(fs, ch):
    cell = fs.cell
    outer = Image.new("L", (cell, cell), 0)
    inner = Image.new("L", (cell, cell), 0)
    ImageDraw.Draw(outer).text((cell / 2, fs.baseline), ch, font=fs.font, anchor="ms", fill=255,
                               stroke_width=fs.stroke, stroke_fill=255)
    ImageDraw.Draw(inner).text((cell / 2, fs.baseline), ch, font=fs.font, anchor="ms", fill=255)
    return outer, inner


def _layer(colour_or_picture, mask):
    if isinstance(colour_or_picture, Image.Image):
        layer = colour_or_picture.copy()
    else:
        layer = Image.new("RGBA", mask.size, colour_or_picture[:3] + (0,))
    layer.putalpha(mask)
    return layer


def glyph(fs, ch):
    """One cell: the character with its outline (and, for the large sheet, a soft drop shadow)."""
    cell = fs.cell
    out = Image.new("RGBA", (cell, cell), fs.outline[:3] + (0,))
    if not ch.isprintable() or ch == " ":
        return out
    outer, inner = _glyph_masks(fs, ch)
    if fs.shadow:
        drop = Image.new("L", (cell, cell), 0)
        drop.paste(outer, (fs.stroke // 2, fs.stroke))
        drop = drop.filter(ImageFilter.GaussianBlur(fs.stroke / 2)).point(lambda v: v * 110 // 255)
        out.alpha_composite(_layer(PLUM_DARK, drop))
    out.alpha_composite(_layer(fs.outline, outer))
    if fs.shadow:
        # A warm fall from the fill colour at the top to orange at the baseline.
        shade = gradient(cell, cell, [(0.0, mix(fs.fill, (255, 255, 255, 255), 0.35)), (0.45, fs.fill),
                                      (0.75, mix(fs.fill, ORANGE, 0.8)), (1.0, ORANGE)])
        out.alpha_composite(_layer(shade, inner))
    else:
        out.alpha_composite(_layer(fs.fill, inner))
    # Keep the outermost rows clear: characters below "0" sample the sheet's edge.
    clear = Image.new("RGBA", (cell, 2), fs.outline[:3] + (0,))
    out.paste(clear, (0, 0))
    out.paste(clear, (0, cell - 2))
    return out


def font_sheet(fs):
    cell = fs.cell
    sheet = Image.new("RGBA", (cell * SHEET_COLS, cell * SHEET_ROWS), fs.outline[:3] + (0,))
    for frame in range(SHEET_COLS * SHEET_ROWS):
        if frame < PUNCTUATION_FIRST_FRAME:
            ch = chr(FIRST_CHAR + frame)
        else:
            index = frame - PUNCTUATION_FIRST_FRAME
            ch = PUNCTUATION[index] if index < len(PUNCTUATION) else " "
        sheet.paste(glyph(fs, ch), ((frame % SHEET_COLS) * cell, (frame // SHEET_COLS) * cell))
    return sheet


def text_width(fs, text, scale=1.0):
    """Pixel width of the inked advance of a text line (advance half a cell per character)."""
    return len(text) * fs.cell / 2 * scale


def set_text(picture, sheet, fs, text, centre, scale=1.0):
    """Draw text from a font sheet into picture, centred on centre (pixels), as the game draws it."""
    cell = fs.cell
    size = round(cell * scale)
    advance = cell / 2 * scale
    x = centre[0] - (len(text) - 1) * advance / 2
    for ch in text:
        code = frame_of(ch)
        if 0 <= code < SHEET_COLS * SHEET_ROWS:
            frame = sheet.crop(((code % SHEET_COLS) * cell, (code // SHEET_COLS) * cell,
                                (code % SHEET_COLS + 1) * cell, (code // SHEET_COLS + 1) * cell))
            if size != cell:
                frame = frame.convert("RGBa").resize((size, size), Image.LANCZOS).convert("RGBA")
            picture.alpha_composite(frame, (round(x - size / 2), round(centre[1] - size / 2)))
        x += advance
