"""Surface materials of the backdrop, each an H x W x 3 float array."""

import numpy as np

from common import blur, fbm, mix, rgb, value_noise, white_noise


def walnut(h, w, seed):
    """Walnut with long horizontal grain, figure and open pores, oiled."""
    warp = fbm(h, w, 90, 420, seed, octaves=3)
    figure = np.sin(np.arange(h, dtype=np.float32)[:, None] * 0.21 + warp * 9.0 +
                    fbm(h, w, 30, 160, seed + 1, octaves=2) * 2.0)
    streak = fbm(h, w, 2.5, 260, seed + 2, octaves=4)
    t = np.clip(0.5 + 0.28 * figure + 0.45 * streak, 0, 1)
    wood = mix(rgb("#2a170c"), rgb("#6a4024"), t)
    wood = mix(wood, rgb("#8a5a33"), np.clip(figure, 0, 1) ** 6 * 0.35)
    pores = blur(white_noise(h, w, seed + 3), 0.6)
    pores = np.clip((pores - 0.35) * 3, 0, 1) * (value_noise(h, w, 1.0, 24, seed + 4) > 0.2)
    wood = mix(wood, rgb("#1a0d06"), pores * 0.45)
    sheen = 1.0 + 0.1 * np.exp(-((np.arange(h, dtype=np.float32)[:, None] / h - 0.3) / 0.25) ** 2)
    return wood * sheen[..., None]


def brushed_brass(h, w, seed):
    """Satin champagne brass with fine horizontal brushing and a broad soft light."""
    brush = value_noise(h, w, 0.8, 220, seed) * 0.6 + value_noise(h, w, 0.5, 90, seed + 1) * 0.4
    cloud = fbm(h, w, 160, 320, seed + 2, octaves=3)
    Y, X = np.mgrid[0:h, 0:w].astype(np.float32)
    light = 1.06 - 0.14 * (Y / h) - 0.05 * (X / w) + 0.05 * np.exp(-((X / w - 0.25) ** 2 + (Y / h - 0.2) ** 2) / 0.08)
    base = mix(rgb("#9c7d4e"), rgb("#c8a873"), np.clip(0.55 + 0.35 * cloud, 0, 1))
    return base * (light * (1 + 0.035 * brush))[..., None]


def leather(h, w, seed, tone=("#2e1a12", "#48291b")):
    """Pebbled leather lit from the upper left."""
    bump = value_noise(h, w, 2.4, 2.4, seed) + 0.5 * value_noise(h, w, 1.2, 1.2, seed + 1)
    gy, gx = np.gradient(bump)
    lit = -(gx * -0.62 + gy * -0.78)
    mottle = fbm(h, w, 60, 60, seed + 2, octaves=3)
    base = mix(rgb(tone[0]), rgb(tone[1]), np.clip(0.5 + 0.6 * mottle, 0, 1))
    return base * (1 + 0.22 * lit + 0.05 * bump)[..., None]
