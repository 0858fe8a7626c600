"""Debug views of the backdrop, written only to a preview folder.

- backdrop-overlay.png: the layout's rectangles drawn over the backdrop.
- editor-mock-WxH.png: a rough composite of what the editor paints at rest (titles
  painted over, knobs, reels, valves, sun, lamps, meter, card), to judge the pictures
  together at the editor's smallest and largest sizes.
"""

import os

import numpy as np
from PIL import Image, ImageDraw, ImageFont

import layout as L
from common import font_path

COLOURS = {
    "panel": (80, 200, 255), "title": (255, 80, 80), "scene": (80, 255, 120), "knob": (255, 230, 60),
    "limiter": (255, 140, 0), "misc": (230, 90, 255),
}


def _px(rect, sx, sy):
    x, y, w, h = rect
    return (x * sx, y * sy, (x + w) * sx, (y + h) * sy)


def write(backdrop_path, folder):
    base = Image.open(backdrop_path).convert("RGB")
    sx, sy = base.width / L.DESIGN_W, base.height / L.DESIGN_H
    img = base.copy()
    d = ImageDraw.Draw(img)
    for k in range(5):
        d.rectangle(_px((L.PANEL_X[k], L.PANEL_Y, L.PANEL_W[k], L.PANEL_H), sx, sy), outline=COLOURS["panel"])
        d.rectangle(_px(L.SCENE_RECTS[k], sx, sy), outline=COLOURS["scene"])
    for r in L.BAKED_PATCHES:
        d.rectangle(_px(r, sx, sy), outline=COLOURS["title"])
    for r in L.KNOB_RECTS:
        d.ellipse(_px(r, sx, sy), outline=COLOURS["knob"])
    for r in (L.LIMITER_PANEL, L.LIMITER_SWITCH, L.THRESHOLD_FADER, L.RELEASE_FADER, L.METER) + L.LIMITER_TITLES:
        d.rectangle(_px(r, sx, sy), outline=COLOURS["limiter"])
    for r in (L.CARD, L.CARD_WINDOW, L.BRAND_PLATE, L.CLIP_LAMP, L.INPUT_DIAL, L.OUTPUT_DIAL) + L.TAPE_LAMPS:
        d.rectangle(_px(r, sx, sy), outline=COLOURS["misc"])
    img.save(os.path.join(folder, "backdrop-overlay.png"))
    res = os.path.dirname(backdrop_path)
    needed = ("NorrowfenSprites.png", "OrvixLed.png", "OrvixKnob.png", "OrvixSolarFootage.png", "OrvixPokerCard.png")
    if not all(os.path.isfile(os.path.join(res, n)) for n in needed):
        print("preview: editor composites skipped (the other pictures are not beside the backdrop)")
        return
    for size in ((820, 273), (1200, 400), (1920, 640)):
        mock(res, size).save(os.path.join(folder, f"editor-mock-{size[0]}x{size[1]}.png"))


def remove_baked_titles(img):
    a = np.asarray(img, np.float32).copy()
    for r in L.BAKED_PATCHES:
        x0, x1, y0, y1 = L.patch_px(r)
        n = x1 - x0
        for yy in range(y0, y1):
            left, right = a[yy, x0 - 1].copy(), a[yy, x1].copy()
            for j in range(n):
                fill = left + (right - left) * (j / n)
                dd = min(j, n - 1 - j, yy - y0, y1 - 1 - yy)
                t = min(dd / 5, 1)
                a[yy, x0 + j] = a[yy, x0 + j] + (fill - a[yy, x0 + j]) * t
    return Image.fromarray(np.clip(a + 0.5, 0, 255).astype(np.uint8))


def mock(res, size):
    W, H = size
    sx, sy = W / L.DESIGN_W, H / L.DESIGN_H

    def at(r):
        x, y, w, h = r
        return (round(x * sx), round(y * sy), round(w * sx), round(h * sy))

    def paste(canvas, pic, rect, opacity=1.0):
        x, y, w, h = rect
        if w <= 0 or h <= 0:
            return
        p = pic.convert("RGBA").resize((w, h), Image.LANCZOS)
        if opacity < 1:
            alpha = p.getchannel("A").point(lambda v: int(v * opacity))
            p.putalpha(alpha)
        canvas.alpha_composite(p, (x, y))

    backdrop = remove_baked_titles(Image.open(os.path.join(res, "NorrowfenBackdrop.png")).convert("RGB"))
    canvas = backdrop.resize((W, H), Image.LANCZOS).convert("RGBA")
    sprites = Image.open(os.path.join(res, "NorrowfenSprites.png"))
    led = Image.open(os.path.join(res, "OrvixLed.png"))
    knob = Image.open(os.path.join(res, "OrvixKnob.png"))
    sun = Image.open(os.path.join(res, "OrvixSolarFootage.png"))
    card = Image.open(os.path.join(res, "OrvixPokerCard.png"))

    def crop(r):
        return sprites.crop(tuple(int(v) for v in _box(L.crop_px(r))))

    d = ImageDraw.Draw(canvas)
    bold = font_path("sans")
    # card, trimmed at alpha 171
    a = np.asarray(card)[..., 3]
    ys, xs = np.nonzero(a >= 171)
    face = card.crop((xs.min(), ys.min(), xs.max() + 1, ys.max() + 1))
    paste(canvas, face, at(L.CARD))
    # scenes: Body at amount 0.6, reels, lamps, sun at 0.7
    x, y, w, h = at(L.SCENE_RECTS[0])
    v = 0.6
    iw, ih = int(w * (0.64 + 0.36 * v)), int(h * (0.84 + 0.16 * v))
    paste(canvas, crop(L.BODY_PICTURE), (x + (w - iw) // 2, y + (h - ih) // 2, iw, ih), 0.22 + 0.78 * v)
    paste(canvas, crop(L.REEL_LEFT), at(L.REEL_DRAW[0]))
    paste(canvas, crop(L.REEL_RIGHT), at(L.REEL_DRAW[1]))
    for r in L.TAPE_LAMPS:
        paste(canvas, led.crop((0, 0, 192, 192)), at(r))
        paste(canvas, led.crop((192, 0, 384, 192)), at(r), 0.7)
    x, y, w, h = at(L.SCENE_RECTS[2])
    D = int((0.22 + 0.66 * 0.78) * h)
    paste(canvas, sun.crop((192 * 4, 0, 192 * 5, 192)), (x + (w - D) // 2, y + (h - D) // 2, D, D))
    # knobs: the picture fills the knob area grown by 0.049 of its width
    for r in L.KNOB_RECTS:
        x, y, w, h = at(r)
        q = round(0.049 * w)
        paste(canvas, knob, (x - q, y - q, w + 2 * q, h + 2 * q))
    # clip lamp lit, meter with 7 steps lit, fader caps
    paste(canvas, led.crop((192, 0, 384, 192)), at(L.CLIP_LAMP))
    mx, my, mw, mh = at(L.METER)
    d.rounded_rectangle((mx, my, mx + mw, my + mh), 7, fill=(0x38, 0x25, 0x19))
    iw, ih = mw - 2 * 0.21 * mw, mh - 2 * 0.07 * mh
    step = ih / 14
    sw, sh = round(1.2 * iw), max(1, round(1.9 * ih / 14))
    for j in range(14):
        cy = my + 0.07 * mh + ih - (j + 0.5) * step
        pos = (round(mx + mw / 2 - sw / 2), round(cy - sh / 2), sw, sh)
        paste(canvas, led.crop((0, 192, 192, 384)), pos)
        if j < 7:
            paste(canvas, led.crop((192, 192, 384, 384)), pos)
    for fr, value in ((L.THRESHOLD_FADER, 0.3), (L.RELEASE_FADER, 0.7)):
        x, y, w, h = at(fr)
        track_h = h - 17
        cx = x + 0.46 * w
        d.rounded_rectangle((cx - 0.1 * w, y + 3, cx + 0.1 * w, y + track_h - 3), 3, fill=(0x20, 0x16, 0x0f))
        cyp = y + 3 + (1 - value) * (track_h - 6)
        cw, ch = round(0.5 * w), round(0.39 * w)
        paste(canvas, crop(L.FADER_CAP), (round(cx - cw / 2), round(cyp - ch / 2), cw, ch))
    # titles as the editor letters them
    f = ImageFont.truetype(bold, max(1, round(0.045 * H * 0.8)))
    for k in range(5):
        x, y, w, h = at((L.TITLE_X[k], L.TITLE_Y, L.TITLE_W[k], L.TITLE_H))
        d.text((x + w / 2, y + h / 2), L.SECTION_NAMES[k], font=f, fill=(0xf9, 0xe6, 0xc6), anchor="mm")
    f2 = ImageFont.truetype(bold, max(1, round(0.025 * H * 0.8)))
    for r, s in zip(L.LIMITER_TITLES, ("THRESHOLD", "RELEASE")):
        x, y, w, h = at(r)
        d.text((x + w / 2, y + h / 2), s, font=f2, fill=(0x30, 0x20, 0x11), anchor="mm")
    # branding plate
    x, y, w, h = at(L.BRAND_PLATE)
    d.rounded_rectangle((x, y, x + w, y + h), 0.43 * h, fill=(0x12, 0x13, 0x15), outline=(0xad, 0x89, 0x5b))
    f3 = ImageFont.truetype(bold, max(1, round(0.62 * h * 0.8)))
    d.text((x + w / 2, y + h / 2), "Brontak", font=f3, fill=(0xf0, 0xdd, 0xab), anchor="mm")
    # value texts
    f4 = ImageFont.truetype(bold, max(1, round(0.037 * H * 0.8)))
    for k in range(5):
        cxk = L.KNOB_RECTS[k + 2][0] + L.KNOB_RECTS[k + 2][2] / 2
        d.text((cxk * sx, 553 * sy - 10), "50 %", font=f4, fill=(0xf9, 0xe6, 0xc6), anchor="mm")
    for r in (L.INPUT_DIAL, L.OUTPUT_DIAL):
        d.text(((r[0] + r[2] / 2) * sx, r[1] * sy + 9), "0.0 dB", font=f4, fill=(0x33, 0x27, 0x1b), anchor="mm")
    return canvas.convert("RGB")


def _box(r):
    x, y, w, h = r
    return (x, y, x + w, y + h)
