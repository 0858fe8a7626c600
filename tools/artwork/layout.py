"""The editor's design space (2048 x 683 units) and the places the pictures must serve.

These mirror the editor's layout tables; the backdrop and the sprite sheet are drawn
in pixels of 2172 x 724 with the same scale the editor uses to cut them.
"""

import numpy as np

DESIGN_W, DESIGN_H = 2048, 683
SHEET_W, SHEET_H = 2172, 724
SX = SHEET_W / DESIGN_W
SY = SHEET_H / DESIGN_H

TITLE_X = (385, 631, 913, 1155, 1410)
TITLE_W = (188, 224, 191, 205, 205)
PANEL_X = (365, 605, 893, 1135, 1390)
PANEL_W = (229, 276, 231, 245, 245)
SECTION_NAMES = ("BODY", "TAPE", "SHEEN", "ATTACK", "DENSITY")

PANEL_Y, PANEL_H = 195, 364
TITLE_Y, TITLE_H = 198, 39

KNOB_RECTS = (
    (104, 481, 68, 68),   # Input
    (240, 481, 68, 68),   # Output
    (434, 402, 94, 94),   # Body
    (702, 419, 86, 86),   # Tape
    (963, 405, 92, 92),   # Sheen
    (1210, 403, 94, 94),  # Attack
    (1468, 403, 94, 94),  # Density
)

SCENE_RECTS = (
    (377, 233, 211, 170),
    (614, 246, 263, 165),
    (900, 233, 222, 167),
    (1144, 234, 228, 163),
    (1399, 233, 231, 165),
)

INPUT_DIAL = (94, 446, 88, 105)
OUTPUT_DIAL = (230, 446, 88, 105)

LIMITER_PANEL = (1662, 196, 302, 362)
LIMITER_SWITCH = (1891, 203, 60, 30)
THRESHOLD_FADER = (1674, 285, 89, 253)
RELEASE_FADER = (1785, 285, 88, 253)
METER = (1893, 253, 61, 281)
LIMITER_TITLES = ((1666, 250, 109, 31), (1787, 250, 92, 31))
THRESHOLD_TITLE_PATCH = (1665, 246, 111, 38)

CARD = (146, 190, 125, 175)
CARD_PATCH = (132, 185, 154, 186)
CARD_WINDOW = (115, 163, 185, 216)
BRAND_PLATE = (1447, 580, 136, 30)
CLIP_LAMP = (187, 543, 39, 38)

# Tape scene extras that the editor draws over the backdrop.
TAPE_LAMPS = ((634, 377, 36, 36), (823, 377, 36, 36))
REEL_DRAW = ((617, 249, 125, 125), (748, 249, 125, 125))

# Sprite crops (design space).
FADER_CAP = (1696, 346, 45, 44)
BODY_PICTURE = SCENE_RECTS[0]
REEL_LEFT = (617, 249, 126, 125)
REEL_RIGHT = (748, 249, 125, 125)

# Every rectangle that the editor paints over with a blend of its left and right neighbours.
BAKED_PATCHES = tuple((TITLE_X[k], TITLE_Y, TITLE_W[k], TITLE_H) for k in range(5)) + (
    THRESHOLD_TITLE_PATCH, CARD_PATCH)


def px(rect):
    """Design rectangle to a float pixel rectangle of the 2172 x 724 sheets."""
    x, y, w, h = rect
    return (x * SX, y * SY, w * SX, h * SY)


def crop_px(rect):
    """Design rectangle to the integer pixel crop the editor takes (products rounded, ties to even)."""
    sx, sy = _scales()
    x, y, w, h = rect
    return tuple(round(float(_f32(v) * s)) for v, s in ((x, sx), (y, sy), (w, sx), (h, sy)))


def patch_px(rect):
    """Pixel column and row ranges [x0, x1) x [y0, y1) that the editor repaints for a patch."""
    sx, sy = _scales()
    x, y, w, h = rect
    return (round(float(_f32(x) * sx)), round(float(_f32(x + w) * sx)),
            round(float(_f32(y) * sy)), round(float(_f32(y + h) * sy)))


def _f32(v):
    return np.float32(v)


def _scales():
    """The editor's single-precision scale factors."""
    return _f32(SHEET_W) / _f32(DESIGN_W), _f32(SHEET_H) / _f32(DESIGN_H)
