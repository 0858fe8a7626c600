"""The playing card's face: an ace of spades on ivory stock, on a transparent surround.

The opaque card is a 5 : 7 rounded rectangle well inside the 1060 x 1484 picture, so the
editor's trim (alpha 171 and up) finds exactly the card and its 500 x 700 rescale keeps
the proportions. The spade carries the maker's mark; the frame matches the card back's
burgundy and gold.
"""

import numpy as np

from common import (bezier, coverage, fbm, grid, maker_mark_polygons, mix, place, polygon_mask, rgb,
                    sd_circle, sd_rrect, straight_rgba, text_mask)

W, H = 1060, 1484
CARD = (30, 42, 1000, 1400)
CORNER = 62

INK = rgb("#1c1210")
BURGUNDY = rgb("#55191a")
GOLD = rgb("#b98a4e")


def _spade(cx, cy, width):
    """Polygon of a spade of the given width centred on its body."""
    s = width / 32.0
    t = np.linspace(0, 2 * np.pi, 400, endpoint=False)
    x = 16 * np.sin(t) ** 3
    y = 13 * np.cos(t) - 5 * np.cos(2 * t) - 2 * np.cos(3 * t) - np.cos(4 * t)
    body = [(cx + s * xi, cy + s * yi) for xi, yi in zip(x, y)]
    # stem: concave flanks flaring to a wide foot
    top = cy + 4 * s
    foot = cy + 22 * s
    left = bezier((cx - 1.4 * s, top), (cx - 1.8 * s, foot - 5 * s), (cx - 4 * s, foot - 1 * s), (cx - 8.5 * s, foot))
    right = bezier((cx + 8.5 * s, foot), (cx + 4 * s, foot - 1 * s), (cx + 1.8 * s, foot - 5 * s), (cx + 1.4 * s, top))
    stem = [tuple(p) for p in left] + [tuple(p) for p in right]
    return [body, stem]


def draw():
    X, Y = grid(H, W)
    x, y, w, h = CARD
    d_card = sd_rrect(X, Y, x, y, w, h, CORNER)
    alpha = coverage(d_card)

    # ivory stock with a faint cloud and a slightly warmer edge
    cloud = fbm(H, W, 220, 220, 7001, octaves=3)
    paper = mix(rgb("#fbf6ea"), rgb("#f1e6cf"), np.clip(0.35 + 0.5 * cloud, 0, 1) * 0.5)
    paper = mix(paper, rgb("#e9d8b8"), np.clip((d_card + 40) / 40, 0, 1) * 0.55)
    img = paper.copy()

    # frame: burgundy band and a gold hairline inside it
    band = sd_rrect(X, Y, x + 34, y + 34, w - 68, h - 68, CORNER - 26)
    band_in = sd_rrect(X, Y, x + 46, y + 46, w - 92, h - 92, CORNER - 34)
    img = mix(img, BURGUNDY, coverage(band) * (1 - coverage(band_in)))
    hair = np.abs(sd_rrect(X, Y, x + 58, y + 58, w - 116, h - 116, CORNER - 42)) - 2.0
    img = mix(img, GOLD, coverage(hair))

    # medallion behind the spade: a gold ring with a crown of rays
    cx, cy = W / 2, H / 2 + 10
    r = np.hypot(X - cx, Y - cy)
    ang = np.arctan2(Y - cy, X - cx)
    rays = (np.cos(ang * 48) > 0.55) & (r > 372) & (r < 430)
    img = mix(img, GOLD, rays.astype(np.float32) * 0.55 * coverage(r - 430) * (1 - coverage(r - 372)))
    ring = np.abs(r - 358) - 4
    img = mix(img, GOLD, coverage(ring))
    ring2 = np.abs(r - 343) - 1.5
    img = mix(img, BURGUNDY, coverage(ring2))
    for k in range(12):
        a = k * np.pi / 6
        img = mix(img, BURGUNDY, coverage(sd_circle(X, Y, cx + 358 * np.cos(a), cy + 358 * np.sin(a), 11)))

    # the spade, with a gold inline and the maker's mark in its heart
    spade = polygon_mask(H, W, _spade(cx, cy - 40, 470))
    img = mix(img, INK, spade)
    inner = polygon_mask(H, W, _spade(cx, cy - 40, 430)[:1])
    edge = np.clip(inner - polygon_mask(H, W, _spade(cx, cy - 40, 418)[:1]), 0, 1)
    img = mix(img, GOLD, edge * 0.9)
    mark = polygon_mask(H, W, maker_mark_polygons(cx - 0.46 * 150, cy - 150, 150))
    img = mix(img, rgb("#e8cf9c"), mark)

    # corner indices: "A" over a small spade, and the same turned for the far corner
    letter, _ = text_mask("A", "serif", 150)
    pip = polygon_mask(130, 110, _spade(55, 52, 86))
    corner = np.zeros((330, 170), np.float32)
    lh, lw = letter.shape
    corner[0:lh, (170 - lw) // 2:(170 - lw) // 2 + lw] = letter
    corner[lh + 22:lh + 22 + 130, 30:140] = np.maximum(corner[lh + 22:lh + 22 + 130, 30:140], pip)
    top_left = place(H, W, corner, x + 70 + 85, y + 80 + 165)
    bottom_right = place(H, W, corner[::-1, ::-1], x + w - 70 - 85, y + h - 80 - 165)
    img = mix(img, INK, np.maximum(top_left, bottom_right))

    return straight_rgba(img * alpha[..., None], alpha)
