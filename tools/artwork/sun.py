"""The sun: two 6 x 6 sheets of 192 x 192 frames and a sunspot photograph.

The frames are one loop of 36 steps (frame 35 runs on into frame 0): churning
granulation, active regions whose flares swell and fade, and limb prominences with
material flowing along their arcs. Every motion is a whole number of periods over the
loop. The footage sheet is coloured like hydrogen-alpha footage, the pale sheet is the
same animation in pale gold. Outside the disc (and its prominences) frames are clear.
"""

import numpy as np

from common import coverage, fbm, grid, rng, smoothstep, straight_rgba, to_u8, value_noise

FRAME = 192
FRAMES = 36
DISC_R = 0.44 * FRAME
SS = 2


# ---------------------------------------------------------------- looping noise

class LoopNoise:
    """Value noise over (u, v) whose lattice is periodic in time over the loop."""

    def __init__(self, seed, cells, steps=6):
        self.lat = rng(seed).uniform(-1, 1, (steps, cells + 3, cells + 3)).astype(np.float32)
        self.steps = steps
        self.cells = cells

    def __call__(self, u, v, phase):
        # u, v in 0..1, phase in 0..1 over the loop
        gx = np.clip(u, 0, 1) * self.cells + 1
        gy = np.clip(v, 0, 1) * self.cells + 1
        ix, iy = np.floor(gx).astype(np.int64), np.floor(gy).astype(np.int64)
        fx, fy = gx - ix, gy - iy
        fx, fy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
        t = phase * self.steps
        it = int(np.floor(t)) % self.steps
        ft = t - np.floor(t)
        ft = ft * ft * (3 - 2 * ft)
        out = 0
        for layer, wt in ((it, 1 - ft), ((it + 1) % self.steps, ft)):
            L = self.lat[layer]
            a = L[iy, ix] + (L[iy, ix + 1] - L[iy, ix]) * fx
            b = L[iy + 1, ix] + (L[iy + 1, ix + 1] - L[iy + 1, ix]) * fx
            out = out + wt * (a + (b - a) * fy)
        return out


def _granulation(u, v, phase, seed, cell):
    """Moving Worley cells: bright granules with dark lanes, periodic over the loop."""
    r = rng(seed)
    n = int(np.ceil(3.4 / cell)) + 4
    jitter = r.uniform(0.15, 0.85, (n, n, 2))
    orbit_phase = r.uniform(0, 2 * np.pi, (n, n))
    orbit_r = r.uniform(0.08, 0.22, (n, n))
    orbit_k = r.integers(1, 3, (n, n))
    glow_phase = r.uniform(0, 2 * np.pi, (n, n))
    glow_k = r.integers(1, 3, (n, n))
    ang = 2 * np.pi * phase * orbit_k + orbit_phase
    px = jitter[..., 0] + orbit_r * np.cos(ang)
    py = jitter[..., 1] + orbit_r * np.sin(ang)
    bright = 0.65 + 0.35 * np.sin(2 * np.pi * phase * glow_k + glow_phase)

    gu = (u + 1.7) / cell
    gv = (v + 1.7) / cell
    iu, iv = np.floor(gu).astype(np.int64), np.floor(gv).astype(np.int64)
    best1 = np.full(u.shape, 1e9, np.float32)
    best2 = np.full(u.shape, 1e9, np.float32)
    val = np.zeros(u.shape, np.float32)
    for du in (-1, 0, 1):
        for dv in (-1, 0, 1):
            cu = np.clip(iu + du, 0, n - 1)
            cv = np.clip(iv + dv, 0, n - 1)
            fx = cu + px[cv, cu] - gu
            fy = cv + py[cv, cu] - gv
            d = np.hypot(fx, fy)
            closer = d < best1
            best2 = np.where(closer, best1, np.minimum(best2, d))
            val = np.where(closer, bright[cv, cu], val)
            best1 = np.where(closer, d, best1)
    lane = smoothstep(0.0, 0.35, best2 - best1)
    dome = np.exp(-(best1 / 0.55) ** 2)
    return (0.35 + 0.65 * val * dome) * (0.45 + 0.55 * lane)


REGIONS = (  # (u, v) on the disc, size, flare phase
    (-0.32, -0.22, 0.16, 0.15),
    (0.28, 0.12, 0.13, 0.55),
    (-0.05, 0.42, 0.11, 0.82),
)

PROMINENCES = (  # angle of the foot centre (radians), half-span, height in disc radii, flow speed
    (-2.2, 0.2, 0.13, 1),
    (0.35, 0.13, 0.09, 2),
    (2.5, 0.24, 0.14, 1),
    (1.45, 0.09, 0.07, 3),
)


def _frame(index, pale):
    phase = index / FRAMES
    n = FRAME * SS
    X, Y = grid(n, n, scale=1.0 / SS)
    x = (X - FRAME / 2) / DISC_R
    y = (Y - FRAME / 2) / DISC_R
    rr = np.hypot(x, y)
    z = np.sqrt(np.clip(1 - rr * rr, 0, 1))
    lon = np.arctan2(x, np.maximum(z, 1e-3))
    lat = np.arcsin(np.clip(y, -1, 1))
    u = lon * np.cos(lat)
    v = lat

    gran = _granulation(u, v, phase, 9001, 0.085)
    swirl = LoopNoise(9002, 10)((u + 1.6) / 3.2, (v + 1.6) / 3.2, phase)
    fine = LoopNoise(9003, 40)((u + 1.6) / 3.2, (v + 1.6) / 3.2, phase)
    I = 0.6 + 0.16 * gran + 0.14 * swirl + 0.04 * fine

    # active regions: bright plage, a dark filament, and a flare that swells once per loop
    for k, (ru, rv, size, fphase) in enumerate(REGIONS):
        du, dv = (u - ru) / size, (v - rv) / size
        d2 = du * du + dv * dv
        plage_noise = LoopNoise(9100 + k, 14)((u + 1.6) / 3.2, (v + 1.6) / 3.2, phase)
        plage = np.exp(-d2 * 1.3) * smoothstep(-0.1, 0.5, plage_noise)
        I += 0.32 * plage
        env = (0.5 - 0.5 * np.cos(2 * np.pi * (phase - fphase))) ** 6
        ribbon_off = 0.25 + 0.15 * env
        ribbons = (np.exp(-((dv - ribbon_off + 0.3 * du * du) / 0.09) ** 2) +
                   np.exp(-((dv + ribbon_off + 0.3 * du * du) / 0.09) ** 2)) * np.exp(-du * du / 0.5)
        I += 0.8 * env * ribbons * smoothstep(-0.3, 0.6, plage_noise + 0.5 * fine)
        warp = 0.25 * swirl + 0.3 * np.sin(du * 1.7 + k)
        fil = np.exp(-((dv * 0.8 - warp - 0.95) / 0.05) ** 2) * np.exp(-du * du / 1.2)
        I -= 0.2 * fil * (0.6 + 0.4 * fine)

    limb = 0.34 + 0.66 * z ** 0.5
    I = I * limb
    disc = coverage((rr - 1) * DISC_R * SS)

    # chromosphere: a thin bright ragged fringe just outside the limb
    ang = np.arctan2(y, x)
    ragged = value_noise(1, 720, 1, 3.0, 9200)[0]
    ridx = ((ang + np.pi) / (2 * np.pi) * 719).astype(np.int64)
    fringe_h = 0.022 + 0.012 * ragged[ridx] * (0.6 + 0.4 * np.sin(2 * np.pi * phase + ang * 3))
    fringe = smoothstep(1 + fringe_h, 1.0, rr) * (rr >= 0.995)
    glow = fringe * 0.75

    # prominences: arcs over the limb with knots of material flowing along them
    for k, (a0, span, height, speed) in enumerate(PROMINENCES):
        da = np.angle(np.exp(1j * (ang - a0)))
        s = np.clip(da / span, -1.2, 1.2)
        h = height * (0.85 + 0.15 * np.sin(2 * np.pi * phase + k))
        arc_r = 1 + h * np.sqrt(np.clip(1 - s * s, 0, 1))
        thick = 0.024 + 0.014 * (1 - np.abs(s))
        band = np.exp(-((rr - arc_r) / thick) ** 2) * (np.abs(s) <= 1) * (rr > 0.99)
        knots = 0.55 + 0.45 * np.sin(s * 9 - 2 * np.pi * phase * speed + k)
        curtain = np.exp(-((rr - 1) / (h * 0.6 + 1e-3)) ** 2) * smoothstep(1.1, 0.6, np.abs(s)) * 0.35
        glow = glow + (1.7 * band * knots + curtain * (rr > 0.995)) * smoothstep(1.0, 1.01, rr)
    glow = np.clip(glow, 0, 1) * smoothstep(0.5 * FRAME / DISC_R, 0.47 * FRAME / DISC_R, rr)

    colour = _ramp(np.clip(I, 0, 1.4), pale)
    glow_colour = _ramp(0.52 + 0.38 * glow, pale)
    alpha = disc + (1 - disc) * glow * (0.7 if pale else 0.9)
    premul = colour * disc[..., None] + glow_colour * (alpha - disc)[..., None]
    premul = premul.reshape(FRAME, SS, FRAME, SS, 3).mean(axis=(1, 3))
    alpha = alpha.reshape(FRAME, SS, FRAME, SS).mean(axis=(1, 3))
    return straight_rgba(premul, alpha)


_FOOTAGE = ((0.0, (0.22, 0.03, 0.0)), (0.45, (0.68, 0.15, 0.02)), (0.72, (0.97, 0.38, 0.06)),
            (0.95, (1.0, 0.66, 0.25)), (1.4, (1.0, 0.96, 0.8)))
_PALE = ((0.0, (0.46, 0.33, 0.16)), (0.45, (0.78, 0.6, 0.32)), (0.72, (0.94, 0.8, 0.5)),
         (0.95, (1.0, 0.91, 0.66)), (1.4, (1.0, 0.99, 0.9)))


def _ramp(I, pale):
    stops = _PALE if pale else _FOOTAGE
    xs = np.array([s[0] for s in stops], np.float32)
    out = np.zeros(I.shape + (3,), np.float32)
    for c in range(3):
        out[..., c] = np.interp(I, xs, np.array([s[1][c] for s in stops], np.float32))
    return out


def draw_sheet(pale):
    sheet = np.zeros((6 * FRAME, 6 * FRAME, 4), np.uint8)
    for i in range(FRAMES):
        x, y = (i % 6) * FRAME, (i // 6) * FRAME
        sheet[y:y + FRAME, x:x + FRAME] = _frame(i, pale)
    return sheet


# ---------------------------------------------------------------- sunspot photograph

SPOT_REGION = (272, 442, 110, 76)
SPOTS = (  # x, y, umbra radius, penumbra radius (pixels); the first three form the used group
    (327, 481, 13, 25),
    (297, 469, 6, 12),
    (359, 494, 4.5, 8.5),
    (150, 200, 18, 34),
    (180, 230, 7, 13),
    (560, 610, 11, 22),
    (600, 160, 6, 11),
    (470, 330, 4, 8),
)


def draw_sunspots():
    n = 768
    X, Y = grid(n, n)
    gran = _granulation(X / n * 3.0 - 1.5, Y / n * 3.0 - 1.5, 0.0, 9300, 0.032)
    mott = fbm(n, n, 90, 90, 9301, octaves=3)
    I = 0.9 + 0.09 * (gran - 0.5) + 0.03 * mott
    for k, (sx, sy, ur, pr) in enumerate(SPOTS):
        dx, dy = X - sx, Y - sy
        a = np.arctan2(dy, dx)
        wob = 1 + 0.12 * np.sin(a * 3 + k) + 0.07 * np.sin(a * 5 + 2 * k)
        r = np.hypot(dx, dy) / wob
        fil = 0.5 + 0.5 * np.sin(a * (26 + 4 * k) + 0.5 * np.sin(r * 0.2))
        pen = smoothstep(pr + 1.5, pr - 1.5, r)
        umb = smoothstep(ur + 1.2, ur - 1.2, r)
        I = I * (1 - pen * (0.42 + 0.12 * fil)) * (1 - umb * 0.62)
    colour = np.dstack([np.clip(0.28 + 0.78 * I, 0, 1), 0.86 * I, 0.58 * I ** 1.2])
    limb = np.hypot(X - 384, Y - 1500) / 1100.0  # a gentle brightness slope across the field
    colour *= (1.04 - 0.08 * np.clip(limb, 0, 1))[..., None]
    return to_u8(colour)
