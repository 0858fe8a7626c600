"""The LED sheet: 2 x 2 cells of 192 x 192 pixels.

(0, 0) unlit lamp, (192, 0) lit lamp, (0, 192) unlit meter step, (192, 192) lit meter step.
The lit cells are warm yellow-amber with a high green channel where the light is, because
the editor makes its red lamps by keeping red and taking green and blue from green cubed.
A lit cell is drawn over its unlit cell, so it carries only light: lens and halo.
"""

import numpy as np

from common import coverage, grid, mix, rgb, sd_rrect, smoothstep, straight_rgba

CELL = 192
SS = 2


def _grid():
    return grid(CELL * SS, CELL * SS, scale=1.0 / SS)


def _down(premul, alpha):
    n = CELL
    premul = premul.reshape(n, SS, n, SS, 3).mean(axis=(1, 3))
    alpha = alpha.reshape(n, SS, n, SS).mean(axis=(1, 3))
    return straight_rgba(premul, alpha)


LENS_R = 0.27 * CELL
BEZEL_R = 0.35 * CELL


def unlit_lamp():
    X, Y = _grid()
    c = CELL / 2
    dx, dy = X - c, Y - c
    r = np.hypot(dx, dy)
    theta = np.arctan2(dy, dx)
    facing = np.cos(theta - np.arctan2(-0.78, -0.62))
    # brass bezel with a rolled edge
    t = np.clip((r - LENS_R) / (BEZEL_R - LENS_R), 0, 1)
    roll = np.sin(t * np.pi)
    bezel = mix(rgb("#3b2a16"), rgb("#e2c085"), np.clip(0.45 + 0.45 * facing * (1.2 - t) + 0.25 * roll, 0, 1))
    bezel = mix(bezel, rgb("#1a1108"), smoothstep(0.75, 1.0, t) * 0.6)
    # domed amber glass, unlit: deep honey with a filament shadow and a window reflection
    u = r / LENS_R
    glass = mix(rgb("#6b3a10"), rgb("#26120a"), np.clip(u, 0, 1) ** 1.5)
    glass = mix(glass, rgb("#a5621e"), 0.35 * np.exp(-((dx + 6) ** 2 + (dy + 4) ** 2) / (2 * (0.12 * CELL) ** 2)))
    specular = np.exp(-((dx + 0.1 * CELL) ** 2 / (2 * (0.06 * CELL) ** 2) + (dy + 0.12 * CELL) ** 2 / (2 * (0.035 * CELL) ** 2)))
    glass = mix(glass, rgb("#fff4de"), 0.75 * specular)
    rim_shadow = smoothstep(0.8, 1.0, u)
    glass = mix(glass, rgb("#120905"), 0.6 * rim_shadow)
    colour = np.where((r < LENS_R)[..., None], glass, bezel)
    alpha = coverage((r - BEZEL_R) * SS)
    return _down(colour * alpha[..., None], alpha)


def lit_lamp():
    X, Y = _grid()
    c = CELL / 2
    dx, dy = X - c, Y - c
    r = np.hypot(dx, dy)
    u = r / LENS_R
    # lens: white-yellow hot centre falling off to amber at the rim
    hot = np.exp(-(u / 0.55) ** 2)
    lens = mix(rgb("#ff9a1e"), rgb("#ffd257"), np.clip(1 - u, 0, 1) ** 0.7)
    lens = mix(lens, rgb("#fff8d6"), hot)
    specular = np.exp(-((dx + 0.1 * CELL) ** 2 / (2 * (0.05 * CELL) ** 2) + (dy + 0.12 * CELL) ** 2 / (2 * (0.03 * CELL) ** 2)))
    lens = mix(lens, rgb("#ffffff"), 0.6 * specular)
    lens_a = coverage((r - LENS_R) * SS)
    # halo over the bezel and beyond, gone before the cell's edge
    halo_a = 0.62 * np.exp(-((r - LENS_R * 0.8) / (0.13 * CELL)) ** 2) * smoothstep(0.5 * CELL, 0.36 * CELL, r)
    halo_a = np.where(r < LENS_R * 0.8, 0.62, halo_a)
    halo = mix(rgb("#ffb23a"), rgb("#ff8a1c"), smoothstep(LENS_R, 0.48 * CELL, r))
    alpha = lens_a + halo_a * (1 - lens_a)
    premul = lens * lens_a[..., None] + halo * (halo_a * (1 - lens_a))[..., None]
    return _down(premul, alpha)


SEG = (10, 57, 172, 78)  # the meter segment: wide and low, x y w h in cell pixels


def _segment_sd(X, Y):
    x, y, w, h = SEG
    return sd_rrect(X, Y, x, y, w, h, 12)


def unlit_step():
    X, Y = _grid()
    d = _segment_sd(X, Y)
    x, y, w, h = SEG
    v = np.clip((Y - y) / h, 0, 1)
    glass = mix(rgb("#5a2f10"), rgb("#1d0e06"), v ** 0.8)
    glass = mix(glass, rgb("#c48a4a"), 0.45 * np.exp(-((Y - (y + 9)) / 4.0) ** 2) * smoothstep(0, 20, -d))
    glass = mix(glass, rgb("#0c0603"), 0.6 * smoothstep(-7, 0, d))
    alpha = coverage(d * SS)
    return _down(glass * alpha[..., None], alpha)


def lit_step():
    X, Y = _grid()
    d = _segment_sd(X, Y)
    x, y, w, h = SEG
    cy = y + h / 2
    core = np.exp(-((Y - cy) / (0.42 * h)) ** 2)
    seg = mix(rgb("#ff9c22"), rgb("#ffdc6a"), core)
    seg = mix(seg, rgb("#fff6cf"), core ** 4 * smoothstep(0, 30, -d))
    seg_a = coverage(d * SS)
    halo_a = 0.55 * np.exp(-(np.maximum(d, 0) / 16.0) ** 2) * smoothstep(0, 6, np.minimum(
        np.minimum(X, CELL - X), np.minimum(Y, CELL - Y)))
    halo = rgb("#ffa531")
    alpha = seg_a + halo_a * (1 - seg_a)
    premul = seg * seg_a[..., None] + halo * (halo_a * (1 - seg_a))[..., None]
    return _down(premul, alpha)


def draw():
    sheet = np.zeros((2 * CELL, 2 * CELL, 4), np.uint8)
    sheet[:CELL, :CELL] = unlit_lamp()
    sheet[:CELL, CELL:] = lit_lamp()
    sheet[CELL:, :CELL] = unlit_step()
    sheet[CELL:, CELL:] = lit_step()
    return sheet
