"""The backdrop: 2172 x 724 RGB, the whole window in the 2048 x 683 design space.

A walnut cabinet holds a brushed-brass faceplate. Across the top runs a leather
nameboard with the product's wordmark; below it sit the card tray, the Input and Output
dials and the clip lamp on the left, five leather section panels with their title bands,
scene windows and knob seats, and the cream limiter panel on the right.

Titles baked in under the editor's title rectangles sit on surfaces whose colour
depends only on the row there, so the editor's left-to-right repaint leaves a clean band.
"""

import numpy as np

import layout as L
import materials
from common import (blur, coverage, edge_light, grid, mix, over, place, rgb, sd_circle,
                    sd_rrect, shade, smoothstep, text_mask)

W, H = L.SHEET_W, L.SHEET_H
S = (L.SX + L.SY) / 2  # design units to pixels for lengths and radii

X, Y = grid(H, W)


def px_rect(x, y, w, h):
    return (x * L.SX, y * L.SY, w * L.SX, h * L.SY)


def sd_box(rect, radius, grow=0.0):
    x, y, w, h = px_rect(*rect)
    g = grow * S
    return sd_rrect(X, Y, x - g, y - g, w + 2 * g, h + 2 * g, radius * S + g)


def sd_disc(cx, cy, r):
    return sd_circle(X, Y, cx * L.SX, cy * L.SY, r * S)


def drop_shadow(img, d, offset=(1.5, 2.5), sigma=3.0, strength=0.45):
    """Darkens img around a shape (given by its distance field) as if it stood off the surface."""
    mask = coverage(d)
    m = blur(np.roll(np.roll(mask, int(round(offset[1] * S)), axis=0), int(round(offset[0] * S)), axis=1), sigma * S)
    shade(img, 1 - strength * m, 1 - mask)


def bevel(img, d, width, strength=0.5, inward=True):
    """Lights the rim of a shape: bright towards the light, dark away from it."""
    band = smoothstep(-width * S, 0, d) * coverage(d) if inward else smoothstep(width * S, 0, d) * (1 - coverage(d))
    lit = edge_light(d) * (1 if inward else -1)
    over(img, rgb("#fff3da"), np.clip(lit, 0, 1) * band * strength)
    over(img, rgb("#0d0805"), np.clip(-lit, 0, 1) * band * strength)


def inner_shadow(img, d, width, strength=0.6):
    """Shadow just inside a recess, heaviest under its upper-left edge."""
    inside = coverage(d)
    depth = smoothstep(-width * S, 0, d) * inside
    lit = edge_light(d)
    shade(img, 1 - strength * depth * (0.45 + 0.55 * np.clip(lit, 0, 1)), 1)


def text(img, s, font, size, cx, cy, colour, style="engraved", tracking=0.0, strength=1.0):
    """Puts a line of text centred at a design point; size in design units."""
    mask, _ = text_mask(s, font, size * S, tracking=tracking)
    m = place(H, W, mask, cx * L.SX, cy * L.SY)
    if style == "engraved":   # cut into the surface: dark inside, light lower edge
        hi = place(H, W, mask, cx * L.SX + 1, cy * L.SY + 1)
        over(img, rgb("#fff1d2"), hi * (1 - m) * 0.45 * strength)
        over(img, colour, m * strength)
    elif style == "raised":   # raised metal letters: shadow below, lit top edge
        sh = blur(place(H, W, mask, cx * L.SX + 1.5, cy * L.SY + 2.5), 1.6)
        shade(img, 1 - 0.7 * sh, 1)
        over(img, colour, m)
        top = place(H, W, mask, cx * L.SX, cy * L.SY + 1.2)
        over(img, rgb("#fff2cf"), np.clip(m - top, 0, 1) * 0.8)
        bottom = place(H, W, mask, cx * L.SX, cy * L.SY - 1.2)
        over(img, rgb("#3b2810"), np.clip(m - bottom, 0, 1) * 0.6)
    else:                     # flat print
        over(img, colour, m * strength)
    return m


def screw(img, cx, cy, r, slot_angle):
    d = sd_disc(cx, cy, r)
    drop_shadow(img, d, offset=(0.8, 1.2), sigma=1.2, strength=0.5)
    u = (X - cx * L.SX) / (r * S)
    v = (Y - cy * L.SY) / (r * S)
    head = mix(rgb("#e9cf98"), rgb("#5e4423"), np.clip(0.5 + 0.45 * (u + v), 0, 1))
    over(img, head, coverage(d))
    ca, sa = np.cos(slot_angle), np.sin(slot_angle)
    along = (u * ca + v * sa) * r * S
    across = (-u * sa + v * ca) * r * S
    slot = np.maximum(np.abs(across) - 0.16 * r * S, np.abs(along) - 0.78 * r * S)
    over(img, rgb("#24180c"), coverage(slot) * coverage(d))
    bevel(img, d, 0.18 * r, 0.35)


# ---------------------------------------------------------------- parts

def cabinet(img):
    img[:] = materials.walnut(H, W, 101)
    face = (22, 20, 2004, 643)
    d = sd_box(face, 16)
    drop_shadow(img, d, offset=(0, 3), sigma=6, strength=0.6)
    brass = materials.brushed_brass(H, W, 102)
    over(img, brass, coverage(d))
    bevel(img, d, 2.2, 0.55)
    for cx, cy in ((36, 92), (2012, 92), (36, 630), (2012, 630)):
        screw(img, cx, cy, 7.5, 0.6 + 0.3 * cx / 2048)


def nameboard(img):
    board = (54, 36, 1940, 114)
    d = sd_box(board, 10)
    drop_shadow(img, d, offset=(0, 0), sigma=2.5, strength=0.55)
    skin = materials.leather(H, W, 201)
    over(img, skin, coverage(d))
    inner_shadow(img, d, 4, 0.55)
    bevel(img, d + 0.5, 1.6, 0.35, inward=False)
    # saddle stitching along the edge
    stitch_d = np.abs(sd_box(board, 10, grow=-7))
    along = np.where(np.abs(Y - (36 + 57) * L.SY) > 44 * L.SY, X, Y * 1.0)
    dash = (np.mod(along / S, 9.0) < 5.5).astype(np.float32)
    over(img, rgb("#c9a46a"), coverage(stitch_d - 0.9) * dash * 0.85)

    # wordmark: raised brass letters, a rule, and the maker line
    text(img, "ORVIX", "serif", 76, 252, 95, rgb("#caa264"), style="raised", tracking=0.12)
    rule = np.maximum(np.abs(X - 452 * L.SX) - 0.9, np.abs(Y - 93 * L.SY) - 28 * L.SY)
    over(img, rgb("#b48a50"), coverage(rule) * 0.8)
    text(img, "ULBRIC  VANTOREL", "label", 22, 626, 94, rgb("#d9b77d"), style="flat", tracking=0.32)

    # a brass ventilation grille on the right of the board
    grille = (1180, 58, 700, 70)
    gd = sd_box(grille, 8)
    over(img, materials.brushed_brass(H, W, 202) * 0.92, coverage(gd))
    bevel(img, gd, 1.5, 0.5)
    for row in range(3):
        cy = 70 + row * 23
        for k in range(34):
            cx = 1196 + k * 20.2
            sd = sd_rrect(X, Y, (cx - 6.5) * L.SX, (cy - 4) * L.SY, 13 * L.SX, 8 * L.SY, 4 * S)
            slot_cov = coverage(sd)
            if slot_cov.max() > 0:
                over(img, rgb("#120b07"), slot_cov)
                inner_shadow(img, sd, 2.2, 0.5)
    # a pilot jewel: amber, softly lit
    jd = sd_disc(1936, 93, 17)
    drop_shadow(img, jd, offset=(0.5, 1.5), sigma=2, strength=0.6)
    over(img, rgb("#caa468"), coverage(jd))
    bevel(img, jd, 4, 0.6)
    lens = sd_disc(1936, 93, 11.5)
    r = np.hypot(X - 1936 * L.SX, Y - 93 * L.SY) / (11.5 * S)
    glass = mix(rgb("#ffe29a"), rgb("#c85a12"), np.clip(r, 0, 1) ** 1.4)
    over(img, glass, coverage(lens))
    facet = (np.cos(np.arctan2(Y - 93 * L.SY, X - 1936 * L.SX) * 8) > 0).astype(np.float32)
    shade(img, 1 - 0.12 * facet, coverage(lens))
    halo = np.exp(-np.maximum(r - 1, 0) ** 2 / 0.5) * (1 - coverage(lens))
    over(img, rgb("#ffb347"), halo * 0.25 * coverage(jd))
    specular = np.exp(-(((X - (1932 * L.SX)) / (3 * S)) ** 2 + ((Y - 89 * L.SY) / (2 * S)) ** 2))
    over(img, rgb("#ffffff"), specular * 0.8)


def knob_seat(img, rect, on_leather):
    x, y, w, h = rect
    cx, cy = x + w / 2, y + h / 2
    r_in, r_ring, r_lip = 0.415 * w, 0.505 * w, 0.535 * w
    lip = sd_disc(cx, cy, r_lip)
    drop_shadow(img, lip, offset=(0.8, 2.0), sigma=2.5, strength=0.55 if on_leather else 0.45)
    rr = np.hypot(X - cx * L.SX, Y - cy * L.SY) / S
    ang = np.arctan2(Y - cy * L.SY, X - cx * L.SX)
    lipc = mix(rgb("#5b4122"), rgb("#f0d49b"), np.clip(0.5 - 0.5 * np.cos(ang + 2.24), 0, 1))
    over(img, lipc, coverage(lip))
    ring = sd_disc(cx, cy, r_ring)
    enamel = mix(rgb("#efe2c4"), rgb("#cdb994"), np.clip(0.5 + 0.5 * np.sin(ang - 0.9), 0, 1))
    enamel = enamel * (1 - 0.05 * np.cos(rr * 1.9))[..., None]
    over(img, enamel, coverage(ring))
    inner_shadow(img, ring, 1.5, 0.35)
    well = sd_disc(cx, cy, r_in)
    over(img, mix(rgb("#1d140c"), rgb("#070403"), np.clip(rr / r_in, 0, 1)), coverage(well))
    bevel(img, well, 2.0, 0.45)
    inner_shadow(img, well, 5, 0.5)


def scene_window(img, rect, k):
    x, y, w, h = rect
    glass_rect = (x - 2, y - 2, w + 4, h + 4)
    d = sd_box(glass_rect, 7)
    bez = sd_box(glass_rect, 7, grow=3.5)
    over(img, mix(rgb("#8a6a3e"), rgb("#d8b77c"), np.clip(0.5 - 0.5 * edge_light(bez), 0, 1)) * 0.9, coverage(bez))
    bevel(img, bez, 1.8, 0.5)
    gy = (Y - glass_rect[1] * L.SY) / (glass_rect[3] * L.SY)
    glass = mix(rgb("#0b0806"), rgb("#17100b"), np.clip(gy, 0, 1) ** 1.5)
    over(img, glass, coverage(d))
    inner_shadow(img, d, 3.5, 0.6)
    sx, sy = x * L.SX, y * L.SY
    inside = coverage(d + 3 * S)
    lower = (Y > (y + 8) * L.SY).astype(np.float32)  # keep art off the rows shared with the title band
    if k == 1:  # tape deck: tape path under the reels, two guides and a head
        deck_tape(img, inside)
    elif k == 2:  # a few faint stars behind the sun
        r = np.random.default_rng(3301)
        for _ in range(26):
            stx = x + 10 + r.uniform(0, w - 20)
            sty = y + 14 + r.uniform(0, h - 24)
            b = r.uniform(0.15, 0.5)
            star = np.exp(-(((X - stx * L.SX) ** 2 + (Y - sty * L.SY) ** 2) / (0.7 * S) ** 2))
            over(img, rgb("#ffe9c4"), star * b * inside * lower)
    elif k == 3:  # oscilloscope graticule
        gx = np.mod((X - sx) / (w * L.SX / 10), 1.0)
        gyy = np.mod((Y - sy - h * L.SY * 0.17) / (h * L.SY * 0.66 / 6), 1.0)
        lines = np.maximum(np.exp(-(np.minimum(gx, 1 - gx) * w * L.SX / 10 / 0.6) ** 2),
                           np.exp(-(np.minimum(gyy, 1 - gyy) * h * L.SY * 0.66 / 6 / 0.6) ** 2))
        over(img, rgb("#6b4b2a"), lines * 0.22 * inside * lower)
    elif k == 4:  # a faint orbit ring around where the sphere turns
        rr = np.hypot((X - (x + w / 2) * L.SX) / 1.2, Y - (y + h / 2) * L.SY) / S
        ring = np.exp(-((rr - 0.47 * h) / 0.8) ** 2)
        over(img, rgb("#6b4b2a"), ring * 0.3 * inside * lower)


def deck_tape(img, inside):
    (lx, ly, lw, lh), (rx, ry, rw, rh) = L.REEL_DRAW
    lcx, lcy = lx + lw / 2, ly + lh / 2
    rcx, rcy = rx + rw / 2, ry + rh / 2
    guide_l = (712.0, 395.0)
    guide_r = (778.0, 395.0)
    head = (745.0, 399.0)
    tape = np.full((H, W), 1e9, np.float32)

    def segment(p, q):
        px, py = p[0] * L.SX, p[1] * L.SY
        qx, qy = q[0] * L.SX, q[1] * L.SY
        vx, vy = qx - px, qy - py
        t = np.clip(((X - px) * vx + (Y - py) * vy) / (vx * vx + vy * vy), 0, 1)
        return np.hypot(X - px - t * vx, Y - py - t * vy)

    # from the left pack (radius 0.8 of the reel) down to the guide, past the head, up to the right pack
    lp = (lcx - 0.1 * lw, lcy + 0.8 * lw / 2 * 0.99)
    rp = (rcx + 0.1 * rw, rcy + 0.48 * rw / 2 * 0.98)
    for a, b in ((lp, guide_l), (guide_l, head), (head, guide_r), (guide_r, rp)):
        tape = np.minimum(tape, segment(a, b))
    over(img, rgb("#5a381c"), coverage(tape - 1.1) * inside)
    for gx, gy in (guide_l, guide_r):
        g = sd_disc(gx, gy + 3.5, 4.2)
        over(img, rgb("#b99a6a"), coverage(g) * inside)
        bevel(img, g, 1.2, 0.5)
    hd = sd_box((head[0] - 11, head[1] + 1, 22, 11), 3)
    over(img, mix(rgb("#d9c29a"), rgb("#6a5236"), np.clip((Y - (head[1] + 1) * L.SY) / (11 * L.SY), 0, 1)), coverage(hd) * inside)
    bevel(img, hd, 1.2, 0.5)


def section_panel(img, k):
    rect = (L.PANEL_X[k], L.PANEL_Y, L.PANEL_W[k], L.PANEL_H)
    d = sd_box(rect, 4.5)
    # a brass frame around the panel and a shadow on the faceplate
    frame = sd_box(rect, 4.5, grow=3.0)
    drop_shadow(img, frame, offset=(1.0, 2.5), sigma=3.5, strength=0.5)
    bevel(img, frame + 0.5, 2.5, 0.55, inward=False)
    over(img, materials.leather(H, W, 300 + k), coverage(d))
    inner_shadow(img, d, 4, 0.55)
    # saddle stitching along the sides and the bottom
    stitch = np.abs(sd_box(rect, 4.5, grow=-6.5)) - 0.9
    x, y, w, h = px_rect(*rect)
    along = np.where((X > x + 8 * S) & (X < x + w - 8 * S), X, Y)
    dash = (np.mod(along / S, 9.0) < 5.5).astype(np.float32)
    over(img, rgb("#b48d59"), coverage(stitch) * dash * 0.7 * (Y > (L.PANEL_Y + 50) * L.SY))

    title_band(img, k)
    scene_window(img, L.SCENE_RECTS[k], k)
    knob_seat(img, L.KNOB_RECTS[k + 2], on_leather=True)


def title_band(img, k):
    """Smooth enamel strip at the panel's top; its colour depends only on the row."""
    x0 = L.PANEL_X[k] * L.SX
    x1 = (L.PANEL_X[k] + L.PANEL_W[k]) * L.SX
    top, bottom = 196.0 * L.SY, 241.0 * L.SY
    rows = (Y - top) / (bottom - top)
    band = mix(rgb("#2a1c13"), rgb("#0f0a07"), np.clip(rows, 0, 1) ** 0.7)
    inside_x = coverage(np.maximum(x0 + 1.5 - X, X - x1 + 1.5))
    inside_y = coverage(np.maximum(top - Y, Y - bottom))
    over(img, band, inside_x * inside_y)
    for yy in (top + 1.2, bottom - 1.0):
        line = coverage(np.abs(Y - yy) - 0.55) * inside_x
        over(img, rgb("#c59d60"), line * 0.9)
    # the section's name, as the editor would letter it (it paints this over with its own)
    tx, tw = L.TITLE_X[k], L.TITLE_W[k]
    text(img, L.SECTION_NAMES[k], "label", 25, tx + tw / 2, L.TITLE_Y + L.TITLE_H / 2, rgb("#f4dfb8"),
         style="flat", tracking=0.14)


def left_controls(img):
    # card tray: an oxblood velvet recess the card lies in
    tray = L.CARD_WINDOW
    d = sd_box(tray, 9)
    frame = sd_box(tray, 9, grow=3.5)
    drop_shadow(img, frame, offset=(0.5, 1.5), sigma=2.5, strength=0.35)
    over(img, rgb("#6e5232"), coverage(frame))
    bevel(img, frame, 2.0, 0.6)
    rows = np.clip((Y - tray[1] * L.SY) / (tray[3] * L.SY), 0, 1)
    velvet = mix(rgb("#4a1612"), rgb("#2b0b09"), rows)
    over(img, velvet, coverage(d))
    inner_shadow(img, d, 6.5, 0.7)

    for rect, label in ((L.KNOB_RECTS[0], "INPUT"), (L.KNOB_RECTS[1], "OUTPUT")):
        knob_seat(img, rect, on_leather=False)
        x, y, w, h = rect
        text(img, label, "narrow", 22, x + w / 2, y + h + 19, rgb("#3a2a18"), tracking=0.12)

    # clip lamp seat and label
    x, y, w, h = L.CLIP_LAMP
    cx, cy = x + w / 2, y + h / 2
    seat = sd_disc(cx, cy, 16.5)
    drop_shadow(img, seat, offset=(0.5, 1.5), sigma=1.5, strength=0.4)
    over(img, rgb("#1a120b"), coverage(seat))
    bevel(img, seat, 1.8, 0.5)
    text(img, "CLIP", "label", 19, cx, y - 12, rgb("#3a2a18"), tracking=0.12)


def limiter_panel(img):
    rect = L.LIMITER_PANEL
    corner = 0.059 * rect[2]
    d = sd_box(rect, corner)
    frame = sd_box(rect, corner, grow=4)
    drop_shadow(img, frame, offset=(1.0, 2.5), sigma=3.5, strength=0.5)
    over(img, mix(rgb("#7a5a30"), rgb("#e0c185"), np.clip(0.5 - 0.5 * edge_light(frame), 0, 1)), coverage(frame))
    bevel(img, frame, 2.0, 0.55)
    # ivory enamel; the face shades only from top to bottom
    rows = np.clip((Y - rect[1] * L.SY) / (rect[3] * L.SY), 0, 1)
    enamel = mix(rgb("#efe3c8"), rgb("#d9c8a6"), rows)
    over(img, enamel, coverage(d))
    edge = coverage(d) * smoothstep(-1.2 * S, 0, d)
    over(img, rgb("#fff8e8"), edge * 0.6)

    text(img, "LIMITER", "label", 24, 1757, 218, rgb("#3a2816"), tracking=0.22)
    # switch seat
    sw = sd_box(L.LIMITER_SWITCH, 7, grow=3)
    over(img, rgb("#2a1c10"), coverage(sw))
    bevel(img, sw, 1.5, 0.5)
    inner_shadow(img, sw, 2.5, 0.5)

    # the first limiter title, which the editor letters over
    tx, ty, tw, th = L.THRESHOLD_TITLE_PATCH
    text(img, "THRESHOLD", "narrow", 19, tx + tw / 2, ty + th / 2, rgb("#302011"), style="flat", tracking=0.04)

    # fader beds: a slightly deeper field with an engraved line
    for fr in (L.THRESHOLD_FADER, L.RELEASE_FADER):
        bed = sd_box(fr, 6)
        over(img, rgb("#d2bf99"), coverage(bed) * 0.55)
        line = np.abs(bed) - 0.7
        over(img, rgb("#8a6c48"), coverage(line) * 0.8)
        inner_shadow(img, bed, 2.5, 0.18)
    # meter housing bezel
    mb = sd_box(L.METER, 8, grow=4)
    over(img, mix(rgb("#6e5230"), rgb("#e9cd94"), np.clip(0.5 - 0.5 * edge_light(mb), 0, 1)), coverage(mb))
    bevel(img, mb, 1.8, 0.5)
    md = sd_box(L.METER, 7)
    over(img, rgb("#2a1b11"), coverage(md))
    inner_shadow(img, md, 3, 0.5)
    mx, my, mw, mh = L.METER
    text(img, "GR", "label", 16, mx + mw / 2, my + mh + 12, rgb("#3a2816"), tracking=0.2)


def bottom_plate(img):
    # a calm seat for the branding plate
    seat = sd_box(L.BRAND_PLATE, 13, grow=3)
    over(img, rgb("#7c5f36"), coverage(seat) * 0.45)
    bevel(img, seat, 1.5, 0.45)


def check_patches(pixels):
    """The editor repaints each baked rectangle row by row from the pixels just left and
    right of it; they must match so that the repainted band is clean."""
    for rect in L.BAKED_PATCHES:
        x0, x1, y0, y1 = L.patch_px(rect)
        left = pixels[y0:y1, x0 - 1].astype(np.int32)
        right = pixels[y0:y1, x1].astype(np.int32)
        worst = int(np.abs(left - right).max())
        if worst > 2:
            raise AssertionError(f"backdrop: the band around {rect} is uneven (difference {worst})")


def draw():
    img = np.zeros((H, W, 3), np.float32)
    cabinet(img)
    nameboard(img)
    left_controls(img)
    for k in range(5):
        section_panel(img, k)
    limiter_panel(img)
    bottom_plate(img)
    pixels = (np.clip(img, 0, 1) * 255 + 0.5).astype(np.uint8)
    check_patches(pixels)
    return pixels
