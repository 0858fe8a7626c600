"""The dial knob: a spun-brass cap on a knurled dark-bronze skirt, seen from above.

The editor draws the tick ring just outside 0.36 of the picture's width and the pointer
on the cap, and turns neither the picture nor its light, so the lighting is fixed
(from the upper left) and the metal is rotationally even.
"""

import numpy as np

from common import coverage, fbm, grid, mix, rgb, smoothstep, straight_rgba

SIZE = 384
SS = 2  # supersampling


def draw():
    n = SIZE * SS
    X, Y = grid(n, n, scale=1.0 / SS)
    c = SIZE / 2
    dx, dy = X - c, Y - c
    r = np.hypot(dx, dy)
    theta = np.arctan2(dy, dx)
    light = np.arctan2(-0.78, -0.62)  # direction towards the light (upper left)

    r_face = 0.36 * SIZE          # outer edge of the skirt
    r_chamfer = 0.322 * SIZE      # cap edge (chamfer starts)
    r_cap = 0.300 * SIZE          # flat cap

    # skirt: knurled dark bronze with a rounded shoulder
    knurl = np.cos(theta * 90.0)
    facing = np.cos(theta - light)
    skirt_t = np.clip((r - r_chamfer) / (r_face - r_chamfer), 0, 1)
    shoulder = np.sin(skirt_t * np.pi)  # 0 at both rims, 1 in the middle
    skirt = mix(rgb("#1d140c"), rgb("#4a3520"), 0.5 + 0.5 * facing * shoulder)
    ridge = 0.5 + 0.5 * knurl
    skirt = mix(skirt, rgb("#b08a58"), (ridge ** 3) * (0.18 + 0.30 * np.clip(facing, 0, 1)) * shoulder)
    skirt = mix(skirt, rgb("#0b0705"), (1 - ridge) ** 2 * 0.45)
    skirt *= (0.55 + 0.45 * smoothstep(r_face, r_face - 6, r))[..., None]

    # chamfer ring: bright polished brass, light on the upper left rim
    ch_t = np.clip((r - r_cap) / (r_chamfer - r_cap), 0, 1)
    chamfer = mix(rgb("#5a4325"), rgb("#ffe6b0"), np.clip(0.5 + 0.5 * facing, 0, 1) ** 1.6)
    chamfer = mix(chamfer, rgb("#8e6d40"), 0.35 * np.sin(ch_t * np.pi))

    # cap: spun brass with concentric grooves and the two-lobed spun highlight
    rings = fbm(1, 4096, 1, 3.0, 71, octaves=3)[0]
    ring_idx = np.clip((r * 8).astype(np.int64), 0, 4095)
    grooves = rings[ring_idx]
    fine = np.sin(r * 2.6) * 0.5
    spun = np.cos(2 * (theta - light)) * 0.5 + 0.5
    spun2 = np.cos(2 * (theta - light - 0.35)) * 0.5 + 0.5
    base = mix(rgb("#5e4627"), rgb("#d9b67c"), 0.3 + 0.5 * spun + 0.2 * spun2)
    dome = 1 - 0.16 * (r / r_cap) ** 2
    cap = base * dome[..., None] * (1 + 0.07 * grooves + 0.025 * fine)[..., None]
    hot = np.exp(-((dx + 0.12 * SIZE) ** 2 + (dy + 0.14 * SIZE) ** 2) / (2 * (0.09 * SIZE) ** 2))
    cap = mix(cap, rgb("#fff1cf"), 0.35 * hot * spun)
    # a small engraved centre dimple
    dimple = np.exp(-(r / (0.022 * SIZE)) ** 2)
    cap = mix(cap, rgb("#4a3720"), 0.5 * dimple)

    colour = np.where((r < r_cap)[..., None], cap, np.where((r < r_chamfer)[..., None], chamfer, skirt))
    # soften the boundaries between the zones
    edge_line = np.exp(-((r - r_cap) / 0.8) ** 2) + 0.8 * np.exp(-((r - r_chamfer) / 0.9) ** 2)
    colour = mix(colour, rgb("#1a120a"), 0.45 * edge_line)

    alpha = coverage(r * SS - r_face * SS)
    premul = colour * alpha[..., None]
    premul = premul.reshape(SIZE, SS, SIZE, SS, 3).mean(axis=(1, 3))
    alpha = alpha.reshape(SIZE, SS, SIZE, SS).mean(axis=(1, 3))
    return straight_rgba(premul, alpha)
