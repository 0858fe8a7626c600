"""The sprite sheet: 2172 x 724 RGBA in the backdrop's design space.

Only four crops are used: the fader cap, the Body scene's picture (three glowing valves
on a chassis) and the two tape reels. Everything else stays transparent. Each part is
drawn supersampled into exactly the pixel rectangle the editor cuts.
"""

import numpy as np

from common import (coverage, fbm, grid, mix, rgb, sd_circle, sd_rrect, smoothstep,
                    straight_rgba)
import layout

SS = 4


def _down(premul, alpha, w, h):
    premul = premul.reshape(h, SS, w, SS, 3).mean(axis=(1, 3))
    alpha = alpha.reshape(h, SS, w, SS).mean(axis=(1, 3))
    return straight_rgba(premul, alpha)


class Layers:
    """Premultiplied painter's stack on a supersampled raster (units: output pixels)."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.X, self.Y = grid(h * SS, w * SS, scale=1.0 / SS)
        self.rgb = np.zeros((h * SS, w * SS, 3), np.float32)
        self.a = np.zeros((h * SS, w * SS), np.float32)

    def paint(self, colour, alpha):
        alpha = np.clip(alpha, 0, 1)
        colour = np.asarray(colour, np.float32)
        self.rgb = self.rgb * (1 - alpha[..., None]) + colour * alpha[..., None]
        self.a = self.a * (1 - alpha) + alpha

    def add_light(self, colour, amount):
        """Additive light (emission); also raises opacity so it shows on dark glass."""
        amount = np.clip(amount, 0, 1)
        self.rgb = self.rgb + np.asarray(colour, np.float32) * amount[..., None]
        self.a = np.clip(self.a + amount * (1 - self.a), 0, 1)

    def result(self):
        return _down(np.clip(self.rgb, 0, None).clip(max=self.a[..., None]), self.a, self.w, self.h)


def cov(d):
    return coverage(d * SS)


# ---------------------------------------------------------------- fader cap

def fader_cap(w, h):
    L = Layers(w, h)
    X, Y = L.X, L.Y
    d = sd_rrect(X, Y, 1, 1, w - 2, h - 2, 6)
    v = (Y - 1) / (h - 2)
    body = mix(rgb("#4a3424"), rgb("#120b07"), np.clip(v, 0, 1) ** 0.9)
    # grip ridges above and below the index line
    ridges = 0.5 + 0.5 * np.cos((Y - h / 2) * 2 * np.pi / 4.0)
    body = mix(body, rgb("#6b4e36"), 0.35 * ridges * smoothstep(4, 8, np.abs(Y - h / 2)) * smoothstep(-2, -6, d))
    # polished bevel: light along the top, dark along the bottom
    edge = smoothstep(-5, 0, d)
    body = mix(body, rgb("#a27b52"), edge * np.clip(1 - v * 2, 0, 1) * 0.8)
    body = mix(body, rgb("#050302"), edge * np.clip(v * 2 - 1, 0, 1) * 0.8)
    L.paint(body, cov(d))
    # the index line, cream with a warm glow
    line = sd_rrect(X, Y, 5, h / 2 - 1.6, w - 10, 3.2, 1.6)
    L.paint(rgb("#f6dfae"), cov(line))
    L.paint(rgb("#ffc978"), 0.25 * np.exp(-(np.maximum(line, 0) / 1.5) ** 2) * cov(d))
    return L.result()


# ---------------------------------------------------------------- valves

def _valve(L, cx, bottom, width, height, seed):
    X, Y = L.X, L.Y
    rw = width / 2
    base_h = 0.2 * height
    glass_top = bottom - height
    glass_bottom = bottom - base_h + 2
    # glass envelope: a tube with a round top
    d_glass = np.minimum(sd_rrect(X, Y, cx - rw, glass_top + rw, width, glass_bottom - glass_top - rw, 2),
                         sd_circle(X, Y, cx, glass_top + rw, rw))
    inside = cov(d_glass)
    u = np.clip((X - cx) / rw, -1, 1)

    # internals, seen through the glass
    plate_w, plate_top = 0.72 * width, glass_top + 0.34 * height
    plate_bottom = glass_bottom - 0.1 * height
    d_plate = sd_rrect(X, Y, cx - plate_w / 2, plate_top, plate_w, plate_bottom - plate_top, 2)
    pu = (X - cx) / (plate_w / 2)
    plate = mix(rgb("#3b3836"), rgb("#141211"), np.clip(np.abs(pu), 0, 1) ** 1.3)
    ribs = 0.5 + 0.5 * np.cos(pu * np.pi * 3.0)
    plate = mix(plate, rgb("#5c5753"), 0.35 * ribs)
    L.paint(plate, cov(d_plate) * inside)
    # slot in the plate through which the cathode glows
    slot = sd_rrect(X, Y, cx - 0.07 * width, plate_top + 4, 0.14 * width, plate_bottom - plate_top - 8, 2)
    L.paint(rgb("#2a0f04"), cov(slot) * inside)
    # mica spacers and support rods
    for yy in (plate_top - 4, plate_bottom + 2):
        d_mica = sd_rrect(X, Y, cx - 0.45 * width, yy, 0.9 * width, 3.2, 1)
        L.paint(rgb("#cfc3a6"), 0.75 * cov(d_mica) * inside)
    for k in (-0.42, 0.42):
        rod = np.abs(X - (cx + k * width)) - 0.9
        L.paint(rgb("#7a716a"), cov(np.maximum(rod, np.maximum(plate_top - 6 - Y, Y - glass_bottom))) * inside * 0.9)
    # getter flash: a dark silver mirror in the dome
    getter = np.exp(-((Y - (glass_top + 0.55 * rw)) / (0.45 * rw)) ** 2) * smoothstep(1.0, 0.3, np.abs(u))
    L.paint(rgb("#2e2b2a"), 0.55 * getter * inside)
    L.paint(rgb("#8d8680"), 0.25 * getter * np.exp(-((X - cx + 0.3 * rw) / (0.18 * rw)) ** 2) * inside)

    # glass itself: clear, tinted at the edges, with two upright highlights
    fres = np.abs(u) ** 5
    L.paint(rgb("#d9c9ad"), (0.05 + 0.42 * fres) * inside)
    streak = np.exp(-((u + 0.58) / 0.09) ** 2) * smoothstep(glass_top + 0.3 * rw, glass_top + 0.9 * rw, Y)
    L.paint(rgb("#fff9ee"), 0.7 * streak * inside)
    streak2 = np.exp(-((u - 0.74) / 0.05) ** 2)
    L.paint(rgb("#fff2dc"), 0.35 * streak2 * inside)
    dome_hi = np.exp(-(((X - cx + 0.35 * rw) / (0.2 * rw)) ** 2 + ((Y - glass_top - 0.45 * rw) / (0.22 * rw)) ** 2))
    L.paint(rgb("#ffffff"), 0.6 * dome_hi * inside)

    # glowing cathode and its haze
    gy = (plate_top + plate_bottom) / 2
    core = np.exp(-(((X - cx) / (0.06 * width)) ** 2 + ((Y - gy) / (0.36 * (plate_bottom - plate_top))) ** 2))
    L.add_light(rgb("#ff7a1a"), 0.9 * core * cov(slot))
    L.add_light(rgb("#ffd27a"), 0.8 * core ** 3 * cov(slot))
    haze = np.exp(-(((X - cx) / (0.55 * width)) ** 2 + ((Y - gy) / (0.55 * height)) ** 2))
    L.add_light(rgb("#ff8a2a"), 0.3 * haze * inside)

    # bakelite base with a brass collar
    base_top = bottom - base_h
    d_collar = sd_rrect(X, Y, cx - rw - 1, base_top - 1, width + 2, 0.05 * height + 2, 2)
    collar_v = np.clip((Y - base_top) / (0.05 * height), 0, 1)
    L.paint(mix(rgb("#f2d59a"), rgb("#6b4a22"), collar_v), cov(d_collar))
    d_base = sd_rrect(X, Y, cx - rw * 0.92, base_top + 0.05 * height, width * 0.92, base_h - 0.05 * height, 4)
    bu = (X - cx) / (rw * 0.92)
    base = mix(rgb("#3a2d24"), rgb("#0c0806"), np.clip(np.abs(bu + 0.3), 0, 1))
    L.paint(base, cov(d_base))


def body_picture(w, h):
    L = Layers(w, h)
    X, Y = L.X, L.Y
    chassis_top = h - 26
    # three valves: a tall one in the middle
    _valve(L, 0.22 * w, chassis_top + 4, 0.2 * w, 0.68 * h, 1)
    _valve(L, 0.78 * w, chassis_top + 4, 0.2 * w, 0.68 * h, 2)
    _valve(L, 0.5 * w, chassis_top + 4, 0.25 * w, 0.84 * h, 3)
    # chassis: a brass-edged dark steel plate the valves stand in
    d = sd_rrect(X, Y, 4, chassis_top, w - 8, h - chassis_top - 4, 4)
    v = np.clip((Y - chassis_top) / (h - chassis_top - 4), 0, 1)
    steel = mix(rgb("#5b4634"), rgb("#1b130d"), v ** 0.6)
    brush = fbm(h * SS, w * SS, 2, 90, 501, octaves=2)
    steel = steel * (1 + 0.06 * brush)[..., None]
    steel = mix(steel, rgb("#e7c48a"), 0.8 * np.exp(-((Y - chassis_top - 1.2) / 1.1) ** 2))
    L.paint(steel, cov(d))
    # warm light from the valves falls on the chassis top
    for cx in (0.22 * w, 0.5 * w, 0.78 * w):
        pool = np.exp(-(((X - cx) / (0.12 * w)) ** 2 + ((Y - chassis_top - 3) / 5.0) ** 2))
        L.add_light(rgb("#ff9b3d"), 0.35 * pool * cov(d))
    return L.result()


# ---------------------------------------------------------------- reels

def reel(w, h, pack):
    """A tape reel centred in its crop; pack is the wound tape's radius as a fraction."""
    L = Layers(w, h)
    X, Y = L.X, L.Y
    cx, cy = w / 2, h / 2
    R = min(w, h) / 2 - 1.5
    dx, dy = X - cx, Y - cy
    r = np.hypot(dx, dy)
    th = np.arctan2(dy, dx)
    rn = r / R

    # tape pack behind the flange: brown oxide with fine wound rings
    rings = fbm(1, 2048, 1, 4.0, 611, octaves=3)[0][np.clip((r * 12).astype(np.int64), 0, 2047)]
    tape = mix(rgb("#3a2414"), rgb("#5e3b20"), 0.5 + 0.5 * rings)
    tape = mix(tape, rgb("#8a6040"), 0.35 * np.exp(-((rn - pack + 0.03) / 0.03) ** 2))
    L.paint(tape, cov(r - pack * R) * cov(0.17 * R - r + 0.0))

    # flange: champagne aluminium with three windows
    windows = np.zeros_like(r)
    for k in range(3):
        centre = k * 2 * np.pi / 3 - np.pi / 2
        da = np.angle(np.exp(1j * (th - centre)))
        # window: an annular sector with rounded ends, as a distance in pixels
        half = 0.62
        ang = (np.abs(da) - half) * r
        rad = np.maximum(0.36 * R - r, r - 0.8 * R)
        dwin = np.hypot(np.maximum(ang, 0), np.maximum(rad, 0)) + np.minimum(np.maximum(ang, rad), 0) - 0.08 * R
        windows = np.maximum(windows, cov(dwin))
    spun = 0.5 + 0.5 * fbm(1, 2048, 1, 3.0, 612, octaves=3)[0][np.clip((r * 10).astype(np.int64), 0, 2047)]
    metal = mix(rgb("#8b7658"), rgb("#d8c4a0"), 0.55 + 0.3 * (spun - 0.5) - 0.25 * rn)
    metal = mix(metal, rgb("#f6e6c4"), 0.6 * np.exp(-((rn - 0.95) / 0.025) ** 2))
    metal = mix(metal, rgb("#4c3c28"), 0.7 * smoothstep(0.985, 1.0, rn))
    flange = cov(r - R) * (1 - windows)
    L.paint(metal, flange)
    # window edges: a thin dark lip
    L.paint(rgb("#2d2214"), 0.5 * np.clip(windows * (1 - windows) * 4, 0, 1) * cov(r - R))

    # hub: dark with three cream keys and a spindle hole
    d_hub = r - 0.22 * R
    hub = mix(rgb("#3a2c1e"), rgb("#17100a"), rn / 0.22)
    L.paint(hub, cov(d_hub))
    for k in range(3):
        a = k * 2 * np.pi / 3 + np.pi / 6
        kx, ky = cx + 0.135 * R * np.cos(a), cy + 0.135 * R * np.sin(a)
        L.paint(rgb("#e9d6ae"), cov(sd_circle(X, Y, kx, ky, 0.035 * R)))
    L.paint(rgb("#050302"), cov(r - 0.06 * R))
    L.paint(rgb("#b49a6e"), 0.8 * np.exp(-((r - 0.22 * R) / 0.9) ** 2))
    return L.result()


def draw():
    sheet = np.zeros((layout.SHEET_H, layout.SHEET_W, 4), np.uint8)

    def put(rect, img):
        x, y, w, h = layout.crop_px(rect)
        assert img.shape[:2] == (h, w)
        sheet[y:y + h, x:x + w] = img

    cap = layout.crop_px(layout.FADER_CAP)
    put(layout.FADER_CAP, fader_cap(cap[2], cap[3]))
    body = layout.crop_px(layout.BODY_PICTURE)
    put(layout.BODY_PICTURE, body_picture(body[2], body[3]))
    left = layout.crop_px(layout.REEL_LEFT)
    put(layout.REEL_LEFT, reel(left[2], left[3], 0.8))
    right = layout.crop_px(layout.REEL_RIGHT)
    put(layout.REEL_RIGHT, reel(right[2], right[3], 0.48))
    return sheet
