# SPDX-License-Identifier: GPL-3.0-or-later
"""Shared drawing helpers: emoji rendering, shaded shapes, outlines, saving.

Everything is drawn large and scaled down with LANCZOS so edges stay smooth;
no randomness here without an explicit seed, so output bytes repeat.
"""
import math
import os

from PIL import Image, ImageDraw, ImageFilter, ImageFont, ImageChops

EMOJI_FONT = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf"
ANDIKA_BOLD = "/usr/share/fonts/truetype/andika/Andika-Bold.ttf"
QUICKSAND_BOLD = "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf"
COMIC_BOLD = "/usr/share/fonts/opentype/comic-neue/ComicNeue-Bold.otf"
CABIN_BOLD = "/usr/share/fonts/truetype/cabinsketch/CabinSketch-Bold.ttf"

S = 512  # master canvas for drawn pictures

_emoji_font = None
_emoji_cache = {}


def emoji(ch):
    """Cropped RGBA of one emoji at the font's only bitmap size (109)."""
    global _emoji_font
    if ch in _emoji_cache:
        return _emoji_cache[ch].copy()
    if _emoji_font is None:
        _emoji_font = ImageFont.truetype(EMOJI_FONT, 109)
    im = Image.new("RGBA", (220, 200), (0, 0, 0, 0))
    ImageDraw.Draw(im).text((20, 20), ch, font=_emoji_font, embedded_color=True)
    im = im.crop(im.getchannel("A").getbbox())
    _emoji_cache[ch] = im
    return im.copy()


def font(path, size):
    return ImageFont.truetype(path, size)


def canvas(w=S, h=S):
    return Image.new("RGBA", (w, h), (0, 0, 0, 0))


def mask(fn, w=S, h=S):
    m = Image.new("L", (w, h), 0)
    fn(ImageDraw.Draw(m))
    return m


def mix(c1, c2, t):
    return tuple(int(round(a + (b - a) * t)) for a, b in zip(c1, c2))


def lighter(c, t=0.3):
    return mix(c[:3], (255, 255, 255), t)


def darker(c, t=0.3):
    return mix(c[:3], (0, 0, 0), t)


def diag_gradient(w, h, angle=45):
    """L gradient 0 at the top-left to 255 at the bottom-right of a w x h box."""
    g = Image.linear_gradient("L").rotate(angle, resample=Image.BICUBIC, expand=True)
    gw, gh = g.size
    g = g.crop((gw // 2 - 90, gh // 2 - 90, gw // 2 + 90, gh // 2 + 90))
    return g.resize((max(1, w), max(1, h)), Image.BICUBIC)


def paint(img, m, colour, shade=0.2, light=0.24, gloss=True, angle=45):
    """Fill mask m on img with colour, lit from the top left like the emoji art."""
    bb = m.getbbox()
    if not bb:
        return img
    x0, y0, x1, y1 = bb
    w, h = x1 - x0, y1 - y0
    top = Image.new("RGBA", (w, h), lighter(colour, light) + (255,))
    bot = Image.new("RGBA", (w, h), darker(colour, shade) + (255,))
    mid = Image.composite(bot, top, diag_gradient(w, h, angle))
    layer = canvas(*img.size)
    layer.paste(mid, (x0, y0))
    layer.putalpha(ImageChops.multiply(m, Image.new("L", img.size, colour[3] if len(colour) > 3 else 255)))
    img.alpha_composite(layer)
    if gloss and w > 20 and h > 20:
        g = mask(lambda d: d.ellipse((x0 + w * 0.12, y0 + h * 0.08, x0 + w * 0.45, y0 + h * 0.32), fill=255),
                 *img.size).filter(ImageFilter.GaussianBlur(max(2, w / 30)))
        g = ImageChops.multiply(g, m).point(lambda v: v * 90 // 255)
        white = Image.new("RGBA", img.size, (255, 255, 255, 0))
        white.putalpha(g)
        img.alpha_composite(white)
    return img


def flat(img, m, colour):
    layer = Image.new("RGBA", img.size, colour[:3] + (255,))
    a = m if len(colour) == 3 else ImageChops.multiply(m, Image.new("L", img.size, colour[3]))
    layer.putalpha(a)
    img.alpha_composite(layer)
    return img


def shape(img, colour, fn, **kw):
    return paint(img, mask(fn, *img.size), colour, **kw)


def leaf_poly(cx, cy, length, width, angle_deg, n=24):
    """Points of a pointed leaf from (cx, cy) along angle (0 = up)."""
    a = math.radians(angle_deg)
    ux, uy = math.sin(a), -math.cos(a)
    px, py = -uy, ux
    pts = []
    for i in range(n + 1):
        t = i / n
        r = width / 2 * math.sin(math.pi * t) ** 0.8
        pts.append((cx + ux * length * t + px * r, cy + uy * length * t + py * r))
    for i in range(n, -1, -1):
        t = i / n
        r = width / 2 * math.sin(math.pi * t) ** 0.8
        pts.append((cx + ux * length * t - px * r, cy + uy * length * t - py * r))
    return pts


def regular_polygon(cx, cy, r, n, rot_deg=0):
    return [(cx + r * math.sin(math.radians(rot_deg + 360 * i / n)),
             cy - r * math.cos(math.radians(rot_deg + 360 * i / n))) for i in range(n)]


def star_points(cx, cy, r_out, r_in, n=5, rot=0):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + 180 * i / n)
        pts.append((cx + r * math.sin(a), cy - r * math.cos(a)))
    return pts


def crop_alpha(im, pad=0):
    bb = im.getchannel("A").point(lambda v: 255 if v > 8 else 0).getbbox()
    im = im.crop(bb)
    if pad:
        out = canvas(im.width + 2 * pad, im.height + 2 * pad)
        out.alpha_composite(im, (pad, pad))
        im = out
    return im


def fit(im, max_w, max_h):
    """Scale im (keeping proportions) to fit inside max_w x max_h."""
    k = min(max_w / im.width, max_h / im.height)
    return im.resize((max(1, round(im.width * k)), max(1, round(im.height * k))), Image.LANCZOS)


def sticker(im, width=3, rim=(70, 60, 90, 110)):
    """White sticker edge with a faint dark rim, so any picture reads on any scene."""
    pad = width + 2
    base = canvas(im.width + 2 * pad, im.height + 2 * pad)
    base.alpha_composite(im, (pad, pad))
    a = base.getchannel("A")
    inner = a.filter(ImageFilter.MaxFilter(2 * width - 1)).filter(ImageFilter.GaussianBlur(0.8))
    inner = inner.point(lambda v: min(255, v * 2))
    outer = a.filter(ImageFilter.MaxFilter(2 * width + 1)).filter(ImageFilter.GaussianBlur(1.0))
    outer = outer.point(lambda v: min(255, int(v * 1.5)))
    out = canvas(*base.size)
    flat(out, outer, rim)
    flat(out, inner, (255, 255, 255))
    out.alpha_composite(base)
    return out


def silhouette(im, colour=(46, 40, 92), pad=5):
    out = canvas(im.width + 2 * pad, im.height + 2 * pad)
    sil = Image.new("RGBA", im.size, colour + (255,))
    sil.putalpha(im.getchannel("A"))
    out.alpha_composite(sil, (pad, pad))
    return out


def outline_silhouette(im, share=0.045, colour=(46, 40, 92), pad=5):
    """The picture's edge only, a band share of its size wide: where the shape
    is all there is, its corners and sides are what tell it."""
    a = im.getchannel("A").point(lambda v: 255 if v >= 128 else 0)
    width = max(3, round(share * max(im.size)))
    edge = Image.new("L", (im.width + 2, im.height + 2), 0)
    edge.paste(a, (1, 1))
    inner = edge.filter(ImageFilter.MinFilter(2 * width + 1))
    band = ImageChops.subtract(edge, inner).crop((1, 1, im.width + 1, im.height + 1))
    band = ImageChops.multiply(band.filter(ImageFilter.GaussianBlur(0.6)).point(lambda v: min(255, v * 2)), im.getchannel("A"))
    out = canvas(im.width + 2 * pad, im.height + 2 * pad)
    sil = Image.new("RGBA", im.size, colour + (255,))
    sil.putalpha(band)
    out.alpha_composite(sil, (pad, pad))
    return out


def drop_shadow(im, offset=(0, 4), blur=4, alpha=90):
    pad = blur * 2 + max(abs(offset[0]), abs(offset[1]))
    out = canvas(im.width + 2 * pad, im.height + 2 * pad)
    a = Image.new("L", out.size, 0)
    a.paste(im.getchannel("A"), (pad + offset[0], pad + offset[1]))
    a = a.filter(ImageFilter.GaussianBlur(blur)).point(lambda v: v * alpha // 255)
    flat(out, a, (30, 20, 50))
    out.alpha_composite(im, (pad, pad))
    return out


def text_size(fnt, text):
    bb = fnt.getbbox(text)
    return bb[2] - bb[0], bb[3] - bb[1], bb


def draw_text(img, xy, text, fnt, fill, stroke=0, stroke_fill=None, anchor="mm"):
    ImageDraw.Draw(img).text(xy, text, font=fnt, fill=fill, anchor=anchor,
                             stroke_width=stroke, stroke_fill=stroke_fill)


def save_png(im, path, palette=False):
    """PNG without timestamps; palette pictures via libimagequant when asked."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    if palette:
        im = im.quantize(256, method=Image.Quantize.LIBIMAGEQUANT, dither=Image.Dither.FLOYDSTEINBERG)
    im.save(path, "PNG", optimize=True)


def save_jpg(im, path, quality=88):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    im.convert("RGB").save(path, "JPEG", quality=quality, optimize=True, subsampling=0)
