"""Shared drawing toolkit: noise, blur, signed-distance shapes, text masks and output.

Every picture is built from float arrays (0..1) so that shapes get exact analytic
anti-aliasing from their signed distance, and every random value comes from a
seeded generator, so a run always produces the same bytes.
"""

import os

import numpy as np
from PIL import Image, ImageDraw, ImageFont

FONT_DIRS = {
    "fonts-urw-base35": "/usr/share/fonts/opentype/urw-base35",
    "fonts-dejavu-core": "/usr/share/fonts/truetype/dejavu",
}

FONTS = {
    "label": ("fonts-urw-base35", "NimbusSans-Bold.otf"),
    "narrow": ("fonts-urw-base35", "NimbusSansNarrow-Bold.otf"),
    "serif": ("fonts-urw-base35", "P052-Bold.otf"),
    "sans": ("fonts-dejavu-core", "DejaVuSans-Bold.ttf"),
}


class MissingFont(RuntimeError):
    pass


def font_path(name):
    package, file_name = FONTS[name]
    path = os.path.join(FONT_DIRS[package], file_name)
    if not os.path.isfile(path):
        raise MissingFont(f"font {path} is missing: install the Debian package {package} "
                          f"(apt-get install {package})")
    return path


def check_fonts():
    for name in FONTS:
        font_path(name)


# ---------------------------------------------------------------- random and noise

def rng(seed):
    return np.random.default_rng(seed)


def _smooth(t):
    return t * t * t * (t * (t * 6 - 15) + 10)


def value_noise(h, w, cell_y, cell_x, seed, wrap_x=None):
    """Smooth value noise in -1..1 with lattice cells of cell_y x cell_x pixels."""
    ny = int(h / cell_y) + 3
    nx = int(w / cell_x) + 3 if wrap_x is None else wrap_x
    lattice = rng(seed).uniform(-1.0, 1.0, (ny, nx)).astype(np.float32)
    gy = (np.arange(h, dtype=np.float32) + 0.5) / cell_y
    gx = (np.arange(w, dtype=np.float32) + 0.5) / cell_x
    iy = np.floor(gy).astype(np.int64)
    ix = np.floor(gx).astype(np.int64)
    fy = _smooth(gy - iy)[:, None]
    fx = _smooth(gx - ix)[None, :]
    iy0, iy1 = iy[:, None], (iy + 1)[:, None]
    if wrap_x is None:
        ix0, ix1 = ix[None, :], (ix + 1)[None, :]
    else:
        ix0, ix1 = (ix % nx)[None, :], ((ix + 1) % nx)[None, :]
    a = lattice[iy0, ix0]
    b = lattice[iy0, ix1]
    c = lattice[iy1, ix0]
    d = lattice[iy1, ix1]
    top = a + (b - a) * fx
    bottom = c + (d - c) * fx
    return (top + (bottom - top) * fy).astype(np.float32)


def fbm(h, w, cell_y, cell_x, seed, octaves=4, gain=0.5):
    total = np.zeros((h, w), np.float32)
    amp, norm = 1.0, 0.0
    for o in range(octaves):
        total += amp * value_noise(h, w, max(cell_y / 2 ** o, 0.5), max(cell_x / 2 ** o, 0.5),
                                   seed * 131 + o)
        norm += amp
        amp *= gain
    return total / norm


def white_noise(h, w, seed):
    return rng(seed).uniform(-1.0, 1.0, (h, w)).astype(np.float32)


# ---------------------------------------------------------------- blur

def _box_axis(a, r, axis):
    if r <= 0:
        return a
    pad = [(0, 0)] * a.ndim
    pad[axis] = (r + 1, r)
    p = np.pad(a, pad, mode="edge")
    c = np.cumsum(p, axis=axis, dtype=np.float64)
    n = a.shape[axis]
    hi = np.take(c, np.arange(2 * r + 1, 2 * r + 1 + n), axis=axis)
    lo = np.take(c, np.arange(0, n), axis=axis)
    return ((hi - lo) / (2 * r + 1)).astype(np.float32)


def blur(a, sigma):
    """Gaussian-like blur: three box passes per axis (edges extended)."""
    if sigma <= 0:
        return a.astype(np.float32)
    r = max(1, int(round((np.sqrt(4 * sigma * sigma + 1) - 1) / 2)))
    out = a.astype(np.float32)
    for axis in (0, 1):
        for _ in range(3):
            out = _box_axis(out, r, axis)
    return out


# ---------------------------------------------------------------- geometry

def grid(h, w, ox=0.0, oy=0.0, scale=1.0):
    """Pixel-centre coordinates (X, Y) of an h x w raster, offset and scaled."""
    y = (np.arange(h, dtype=np.float32) + 0.5) * scale + oy
    x = (np.arange(w, dtype=np.float32) + 0.5) * scale + ox
    return np.meshgrid(x, y)


def sd_rrect(X, Y, x, y, w, h, r):
    """Signed distance to a rounded rectangle (negative inside)."""
    r = min(r, w / 2, h / 2)
    cx, cy = x + w / 2, y + h / 2
    qx = np.abs(X - cx) - (w / 2 - r)
    qy = np.abs(Y - cy) - (h / 2 - r)
    outside = np.hypot(np.maximum(qx, 0), np.maximum(qy, 0))
    inside = np.minimum(np.maximum(qx, qy), 0)
    return outside + inside - r


def sd_circle(X, Y, cx, cy, r):
    return np.hypot(X - cx, Y - cy) - r


def coverage(d, soft=1.0):
    """Area coverage of a shape from its signed distance in pixels."""
    return np.clip(0.5 - d / soft, 0.0, 1.0).astype(np.float32)


def smoothstep(e0, e1, x):
    t = np.clip((x - e0) / (e1 - e0), 0.0, 1.0)
    return t * t * (3 - 2 * t)


def normals(d):
    """Unit gradient of a distance field (points outwards)."""
    gy, gx = np.gradient(d)
    n = np.hypot(gx, gy) + 1e-6
    return gx / n, gy / n


LIGHT = (-0.62, -0.78)  # light from the upper left, in image coordinates


def edge_light(d):
    """Lambert-like term of an edge normal towards the light: +1 lit, -1 shaded."""
    nx, ny = normals(d)
    return -(nx * LIGHT[0] + ny * LIGHT[1])


# ---------------------------------------------------------------- colour and compositing

def rgb(hex_colour):
    v = int(hex_colour.lstrip("#"), 16)
    return np.array([(v >> 16) & 255, (v >> 8) & 255, v & 255], np.float32) / 255.0


def mix(a, b, t):
    t = np.asarray(t, np.float32)
    if t.ndim == 2:
        t = t[..., None]
    return a + (b - a) * t


def over(dst, colour, alpha):
    """Paints colour (RGB, or an HxWx3 array) over dst with a coverage alpha in place."""
    a = np.clip(np.asarray(alpha, np.float32), 0, 1)
    if a.ndim == 2:
        a = a[..., None]
    dst += (np.asarray(colour, np.float32) - dst) * a
    return dst


def shade(dst, factor, alpha=1.0):
    """Multiplies dst by factor where alpha is set (factor < 1 darkens)."""
    f = np.asarray(factor, np.float32)
    a = np.asarray(alpha, np.float32)
    if f.ndim == 2:
        f = f[..., None]
    if a.ndim == 2:
        a = a[..., None]
    dst *= 1 + (f - 1) * a
    return dst


def screen(dst, colour, alpha):
    """Adds light: screen blend of colour at alpha."""
    a = np.clip(np.asarray(alpha, np.float32), 0, 1)
    if a.ndim == 2:
        a = a[..., None]
    c = np.asarray(colour, np.float32)
    dst[:] = 1 - (1 - dst) * (1 - c * a)
    return dst


def to_u8(a):
    return (np.clip(a, 0.0, 1.0) * 255.0 + 0.5).astype(np.uint8)


def straight_rgba(premul_rgb, alpha):
    """Turns premultiplied colour plus alpha into straight 8-bit RGBA."""
    a = np.clip(alpha, 0, 1)
    safe = np.where(a > 1e-6, a, 1.0)[..., None]
    colour = np.where(a[..., None] > 1e-6, premul_rgb / safe, 0.0)
    out = np.dstack([to_u8(colour), to_u8(a)])
    out[a <= 0.5 / 255.0] = 0  # fully transparent pixels carry no colour
    return out


# ---------------------------------------------------------------- text

def text_mask(text, font, size, tracking=0.0, supersample=4):
    """Anti-aliased ink mask of a line of text; size is the font size in pixels.

    Returns (mask, ink_box) where the mask is tightly cropped to the ink and
    ink_box is (left, top) of the ink relative to the pen origin, in pixels.
    """
    s = supersample
    f = ImageFont.truetype(font_path(font), int(round(size * s)))
    advance = []
    x = 0.0
    for ch in text:
        advance.append(x)
        x += f.getlength(ch) + tracking * size * s
    width = int(x + size * s * 2)
    height = int(size * s * 2.2)
    img = Image.new("L", (width, height), 0)
    draw = ImageDraw.Draw(img)
    base = int(size * s * 0.5)
    for ch, ax in zip(text, advance):
        draw.text((ax + size * s * 0.5, base), ch, font=f, fill=255)
    a = np.asarray(img, np.float32) / 255.0
    ys, xs = np.nonzero(a > 0)
    x0, x1 = xs.min(), xs.max() + 1
    y0, y1 = ys.min(), ys.max() + 1
    # round the crop outwards to whole output pixels
    x0 -= x0 % s
    y0 -= y0 % s
    x1 += (-x1) % s
    y1 += (-y1) % s
    a = a[y0:y1, x0:x1]
    a = a.reshape(a.shape[0] // s, s, a.shape[1] // s, s).mean(axis=(1, 3))
    return a.astype(np.float32), ((x0 - size * s * 0.5) / s, (y0 - base) / s)


def place(canvas_h, canvas_w, mask, cx, cy):
    """Puts a small mask into a full-size array centred at (cx, cy) (whole pixels)."""
    out = np.zeros((canvas_h, canvas_w), np.float32)
    h, w = mask.shape
    x0 = int(round(cx - w / 2))
    y0 = int(round(cy - h / 2))
    xs0, ys0 = max(0, x0), max(0, y0)
    xs1, ys1 = min(canvas_w, x0 + w), min(canvas_h, y0 + h)
    if xs1 > xs0 and ys1 > ys0:
        out[ys0:ys1, xs0:xs1] = mask[ys0 - y0:ys1 - y0, xs0 - x0:xs1 - x0]
    return out


def shift(a, dx, dy):
    """Moves a 2-D array by whole pixels, filling with zeros."""
    out = np.zeros_like(a)
    h, w = a.shape[:2]
    ys = slice(max(0, dy), min(h, h + dy))
    yd = slice(max(0, -dy), min(h, h - dy))
    xs = slice(max(0, dx), min(w, w + dx))
    xd = slice(max(0, -dx), min(w, w - dx))
    out[ys, xs] = a[yd, xd]
    return out


# ---------------------------------------------------------------- paths

def bezier(p0, p1, p2, p3, steps=24):
    t = np.linspace(0, 1, steps)[:, None]
    p0, p1, p2, p3 = (np.asarray(p, np.float64) for p in (p0, p1, p2, p3))
    return ((1 - t) ** 3) * p0 + 3 * ((1 - t) ** 2) * t * p1 + 3 * (1 - t) * t * t * p2 + t ** 3 * p3


def polygon_mask(h, w, polygons, supersample=4):
    """Anti-aliased mask of filled polygons (lists of (x, y) in pixels), even-odd per polygon."""
    s = supersample
    img = Image.new("L", (w * s, h * s), 0)
    draw = ImageDraw.Draw(img)
    for poly in polygons:
        pts = [(float(x) * s, float(y) * s) for x, y in poly]
        draw.polygon(pts, fill=255)
    a = np.asarray(img, np.float32) / 255.0
    return a.reshape(h, s, w, s).mean(axis=(1, 3)).astype(np.float32)


def maker_mark_polygons(x, y, u):
    """The maker's mark (a crescent and a bar) scaled to height u at (x, y)."""
    def P(px, py):
        return (x + px * u, y + py * u)
    crescent = []
    crescent += [tuple(p) for p in bezier(P(0.5, 0), P(0.11, 0), P(0, 0.205), P(0, 0.5))]
    crescent += [tuple(p) for p in bezier(P(0, 0.5), P(0, 0.795), P(0.11, 1), P(0.5, 1))[1:]]
    crescent += [P(0.5, 0.75)]
    crescent += [tuple(p) for p in bezier(P(0.5, 0.75), P(0.15, 0.75), P(0.15, 0.25), P(0.5, 0.25))[1:]]
    bx, by, bw, bh, r = 0.665, 0.25, 0.255, 0.5, 0.1275
    bar = []
    for cx, cy, a0 in ((bx + bw - r, by + r, -90), (bx + bw - r, by + bh - r, 0),
                       (bx + r, by + bh - r, 90), (bx + r, by + r, 180)):
        for k in range(9):
            a = np.radians(a0 + k * 90 / 8)
            bar.append(P(cx + r * np.cos(a), cy + r * np.sin(a)))
    return [crescent, bar]


# ---------------------------------------------------------------- output

def save_png(path, array, mode):
    img = Image.fromarray(array, mode)
    img.save(path, format="PNG", optimize=True)


def save_progressive_jpeg(path, rgb_u8, quality=90):
    img = Image.fromarray(rgb_u8, "RGB")
    img.save(path, format="JPEG", quality=quality, progressive=True, optimize=True,
             subsampling=0)
