"""The eight output files: which module draws each and how it is written."""

import os

from PIL import Image

import backdrop
import card
import knob
import led
import sprites
import sun
from common import save_png, save_progressive_jpeg


def _rgba(draw):
    return lambda path: save_png(path, draw(), "RGBA")


def _backdrop(path):
    save_png(path, backdrop.draw(), "RGB")


def _sun(pale):
    return lambda path: save_png(path, sun.draw_sheet(pale), "RGBA")


def _sunspots(path):
    save_progressive_jpeg(path, sun.draw_sunspots())


ALL = (
    ("NorrowfenBackdrop.png", _backdrop),
    ("NorrowfenSprites.png", _rgba(sprites.draw)),
    ("OrvixLed.png", _rgba(led.draw)),
    ("OrvixKnob.png", _rgba(knob.draw)),
    ("OrvixSolarFootage.png", _sun(False)),
    ("OrvixSolarPale.png", _sun(True)),
    ("OrvixSunspots.jpg", _sunspots),
    ("OrvixPokerCard.png", _rgba(card.draw)),
)


def preview(path, folder):
    """Writes a viewable copy (on a checkerboard where transparent) and, for the
    backdrop, the layout overlay."""
    os.makedirs(folder, exist_ok=True)
    img = Image.open(path)
    name = os.path.splitext(os.path.basename(path))[0]
    if img.mode == "RGBA":
        board = Image.new("RGBA", img.size, (90, 90, 90, 255))
        tile = 16
        dark = Image.new("RGBA", (tile, tile), (60, 60, 60, 255))
        for y in range(0, img.size[1], tile):
            for x in range((y // tile) % 2 * tile, img.size[0], 2 * tile):
                board.paste(dark, (x, y))
        board.alpha_composite(img)
        img = board.convert("RGB")
    else:
        img = img.convert("RGB")
    if max(img.size) > 1600:
        scale = 1600 / max(img.size)
        img = img.resize((round(img.size[0] * scale), round(img.size[1] * scale)), Image.LANCZOS)
    img.save(os.path.join(folder, name + "-preview.png"))
    if name == "NorrowfenBackdrop":
        import overlay
        overlay.write(path, folder)
