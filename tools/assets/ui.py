# SPDX-License-Identifier: GPL-3.0-or-later
"""Screens, buttons, badges, popups and balloons.

Pictures are drawn at four times their size and scaled down; positions
noted in comments are the game's design positions on the 1024 x 768 grid.
"""
import math
import os
import random

from PIL import Image, ImageDraw, ImageFilter, ImageChops

import art
from art import canvas, mask, flat, paint, darker, lighter, mix, font, star_points
import objects

K = 4  # supersampling

# Another language's lettering (set by languages.py): its words for the English ones, its
# font for Andika and Quicksand, and the room a translated word has. Empty: English, unchanged.
WORDS = {}
LETTERING = None


def say(text):
    return WORDS.get(text, text)


def letter_font(path, size, text=None, room=None):
    """The font for lettering; a translated text is made smaller until it fits its room."""
    if not WORDS:
        return font(path, size)
    path = LETTERING or path
    f = font(path, size)
    while room and text and size > 10 and f.getlength(text) > room:
        size -= 1
        f = font(path, size)
    return f


SUN = (255, 204, 40)
INK = (60, 40, 90)


def down(im, size):
    return im.resize(size, Image.LANCZOS)


def vgradient(w, h, top, bottom):
    g = Image.linear_gradient("L").resize((w, h), Image.BICUBIC)
    return Image.composite(Image.new("RGB", (w, h), bottom), Image.new("RGB", (w, h), top), g)


def soft_shadow(m, blur, alpha, offset):
    s = Image.new("L", m.size, 0)
    s.paste(m, offset)
    return s.filter(ImageFilter.GaussianBlur(blur)).point(lambda v: v * alpha // 255)


# Buttons ----------------------------------------------------------------

def disc(size, colour, ring=(255, 255, 255)):
    """A round glossy button body at K x size, with room for its shadow."""
    n = size * K
    im = canvas(n, n)
    r = n / 2
    pad = n * 0.07
    body = mask(lambda d: d.ellipse((pad, pad, n - pad, n - pad - n * 0.03), fill=255), n, n)
    flat(im, soft_shadow(body, n * 0.02, 110, (0, int(n * 0.03))), (40, 20, 60))
    flat(im, body, ring)
    inner = mask(lambda d: d.ellipse((pad + n * 0.05, pad + n * 0.05, n - pad - n * 0.05, n - pad - n * 0.08), fill=255), n, n)
    paint(im, inner, colour, shade=0.25, light=0.2, gloss=False, angle=90)
    gl = mask(lambda d: d.ellipse((n * 0.24, n * 0.15, n * 0.76, n * 0.42), fill=255), n, n)
    gl = ImageChops.multiply(gl.filter(ImageFilter.GaussianBlur(n * 0.03)), inner).point(lambda v: v * 110 // 255)
    flat(im, gl, (255, 255, 255))
    return im


def glyph(im, fn, colour=(255, 255, 255), shadow=True):
    """Draw fn(draw, n) in colour over im, with a faint shadow under it."""
    n = im.width
    m = mask(lambda d: fn(d, n), n, im.height)
    if shadow:
        flat(im, soft_shadow(m, n * 0.012, 90, (0, int(n * 0.018))), (30, 20, 50))
    flat(im, m, colour)
    return im


def with_emoji(im, ch, frac=0.58, grey=False):
    e = art.emoji(ch)
    s = int(im.width * frac)
    e = art.fit(e, s, s)
    if grey:
        a = e.getchannel("A")
        e = e.convert("L").point(lambda v: 90 + v * 0.55).convert("RGBA")
        e.putalpha(a)
    im.alpha_composite(e, ((im.width - e.width) // 2, (im.height - e.height) // 2 - int(im.width * 0.02)))
    return im


def slash(d, n):
    d.line(((n * 0.28, n * 0.26), (n * 0.72, n * 0.70)), fill=255, width=int(n * 0.085))


def speaker(d, n, waves=True):
    u = n / 100
    d.polygon([(26 * u, 40 * u), (38 * u, 40 * u), (54 * u, 26 * u), (54 * u, 70 * u), (38 * u, 56 * u), (26 * u, 56 * u)], fill=255)
    if waves:
        for r in (12, 22):
            d.arc((52 * u - r * u, 48 * u - r * u, 52 * u + r * u, 48 * u + r * u), -50, 50, fill=255, width=int(6 * u))
    else:
        d.line(((62 * u, 38 * u), (78 * u, 58 * u)), fill=255, width=int(7 * u))
        d.line(((78 * u, 38 * u), (62 * u, 58 * u)), fill=255, width=int(7 * u))


def arrow_left(d, n):
    u = n / 100
    d.polygon([(24 * u, 48 * u), (48 * u, 26 * u), (48 * u, 39 * u), (74 * u, 39 * u), (74 * u, 57 * u),
               (48 * u, 57 * u), (48 * u, 70 * u)], fill=255)


def play_triangle(d, n):
    u = n / 100
    d.polygon([(38 * u, 28 * u), (38 * u, 68 * u), (72 * u, 48 * u)], fill=255)


def share_nodes(d, n):
    u = n / 100
    pts = [(34 * u, 48 * u), (64 * u, 31 * u), (64 * u, 65 * u)]
    d.line((pts[1], pts[0], pts[2]), fill=255, width=int(5 * u))
    for x, y in pts:
        d.ellipse((x - 9 * u, y - 9 * u, x + 9 * u, y + 9 * u), fill=255)


def bubble_heart(d, n):
    u = n / 100
    d.rounded_rectangle((24 * u, 26 * u, 76 * u, 62 * u), 12 * u, fill=255)
    d.polygon([(36 * u, 60 * u), (32 * u, 76 * u), (50 * u, 60 * u)], fill=255)


def heart_in_bubble(d, n):
    u = n / 100
    d.ellipse((38 * u, 34 * u, 51 * u, 47 * u), fill=255)
    d.ellipse((49 * u, 34 * u, 62 * u, 47 * u), fill=255)
    d.polygon([(39 * u, 43 * u), (61 * u, 43 * u), (50 * u, 55 * u)], fill=255)


def close_x(d, n):
    u = n / 100
    d.line(((34 * u, 33 * u), (66 * u, 63 * u)), fill=255, width=int(12 * u))
    d.line(((66 * u, 33 * u), (34 * u, 63 * u)), fill=255, width=int(12 * u))


def round_button(size, colour, fn=None, ch=None, grey=False, slashed=False, text=None):
    im = disc(size, colour)
    if ch:
        with_emoji(im, ch, grey=grey)
    if fn:
        glyph(im, fn)
    if text:
        f = font(art.QUICKSAND_BOLD, int(size * K * 0.34))
        art.draw_text(im, (im.width / 2, im.height * 0.47), text, f, (255, 255, 255),
                      stroke=int(K * 1.5), stroke_fill=darker(colour, 0.35))
    if slashed:
        glyph(im, slash, colour=(230, 50, 50))
    return down(im, (size, size))


def pill(w, h, colour, text, text_size, text_colour=(255, 255, 255)):
    im = canvas(w * K, h * K)
    W, H = im.size
    body = mask(lambda d: d.rounded_rectangle((K * 3, K * 2, W - K * 3, H - K * 5), (H - K * 7) / 2, fill=255), W, H)
    flat(im, soft_shadow(body, K * 2, 110, (0, K * 3)), (40, 20, 60))
    flat(im, body, (255, 255, 255))
    inner = mask(lambda d: d.rounded_rectangle((K * 6, K * 5, W - K * 6, H - K * 8), (H - K * 13) / 2, fill=255), W, H)
    paint(im, inner, colour, shade=0.22, light=0.2, gloss=False, angle=90)
    if text:
        text = say(text)
        f = letter_font(art.QUICKSAND_BOLD, text_size * K, text, W - K * 16)
        art.draw_text(im, (W / 2, H / 2 - K * 2), text, f, text_colour, stroke=K, stroke_fill=darker(colour, 0.35))
    return down(im, (w, h))


def panel(w, h, fill, border, radius, border_w=4, shadow=True):
    """Rounded plate with a coloured border, at K x size (caller scales down)."""
    im = canvas(w * K, h * K)
    W, H = im.size
    sh = K * 6 if shadow else 0
    outer = mask(lambda d: d.rounded_rectangle((K, K, W - K - 1, H - K - 1 - sh), radius * K, fill=255), W, H)
    if shadow:
        flat(im, soft_shadow(outer, K * 3, 100, (0, sh)), (40, 20, 60))
    flat(im, outer, border)
    b = border_w * K
    inner = mask(lambda d: d.rounded_rectangle((K + b, K + b, W - K - 1 - b, H - K - 1 - sh - b), max(1, radius - border_w) * K, fill=255), W, H)
    paint(im, inner, fill, shade=0.06, light=0.05, gloss=False, angle=90)
    return im


# Stars ------------------------------------------------------------------

STAR_COLOURS = {1: (255, 196, 20), 2: (255, 104, 170), 3: (40, 200, 220)}


def star(size, colour, fill_frac=1.0):
    n = size * K
    im = canvas(n, n)
    pts = star_points(n / 2, n * 0.53, n * 0.47, n * 0.21, rot=0)
    m = mask(lambda d: d.polygon(pts, fill=255), n, n)
    m = m.filter(ImageFilter.MaxFilter(5)).filter(ImageFilter.GaussianBlur(K))
    m = m.point(lambda v: 255 if v > 100 else v * 2)
    flat(im, soft_shadow(m, K * 1.5, 90, (0, K * 2)), (40, 20, 60))
    edge = (110, 110, 126) if colour is None else darker(colour, 0.3)
    flat(im, m, edge)
    inner = m.filter(ImageFilter.MinFilter(2 * int(K * 1.6) + 1))
    paint(im, inner, (214, 216, 226), shade=0.1, light=0.3, gloss=False)
    if colour is not None and fill_frac > 0:
        cut = Image.new("L", (n, n), 0)
        y = n * (0.96 - 0.9 * fill_frac) if fill_frac < 1 else 0
        ImageDraw.Draw(cut).rectangle((0, y, n, n), fill=255)
        paint(im, ImageChops.multiply(inner, cut), colour, shade=0.2, light=0.35, gloss=fill_frac >= 1)
    return down(im, (size, size))


# Backgrounds ------------------------------------------------------------

def hills(img, base_y, colours, seed, amp=40):
    rnd = random.Random(seed)
    w, h = img.size
    for i, col in enumerate(colours):
        y0 = base_y + i * 70
        ph = rnd.uniform(0, 6.28)
        fr = rnd.uniform(1.2, 2.2)
        pts = [(x, y0 + amp * math.sin(ph + fr * 6.28 * x / w) + 0.4 * amp * math.sin(ph * 2 + 3.1 * 6.28 * x / w))
               for x in range(0, w + 9, 8)]
        m = mask(lambda d, p=pts: d.polygon(p + [(w, h), (0, h)], fill=255), w, h)
        paint(img, m, col, shade=0.12, light=0.08, gloss=False, angle=90)


def clouds(img, seed, n=5, top=40, bottom=260):
    rnd = random.Random(seed)
    w, h = img.size
    for _ in range(n):
        cx, cy = rnd.uniform(40, w - 40), rnd.uniform(top, bottom)
        s = rnd.uniform(0.7, 1.3)
        m = Image.new("L", (w, h), 0)
        d = ImageDraw.Draw(m)
        for dx, dy, r in ((-50, 10, 34), (-10, -10, 44), (36, 4, 36), (70, 16, 26), (0, 20, 36)):
            d.ellipse((cx + dx * s - r * s, cy + dy * s - r * s, cx + dx * s + r * s, cy + dy * s + r * s), fill=255)
        flat(img, m.filter(ImageFilter.GaussianBlur(2)), (255, 255, 255, 215))


def flowers(img, seed, y0, y1, n=18):
    rnd = random.Random(seed)
    w = img.width
    for _ in range(n):
        cx, cy = rnd.uniform(10, w - 10), rnd.uniform(y0, y1)
        col = rnd.choice(((255, 120, 160), (255, 220, 60), (255, 255, 255), (180, 140, 255)))
        r = rnd.uniform(5, 9)
        for k in range(5):
            a = k * 2 * math.pi / 5
            flat(img, mask(lambda d, a=a: d.ellipse((cx + r * math.cos(a) - r * 0.8, cy + r * math.sin(a) - r * 0.8,
                                                     cx + r * math.cos(a) + r * 0.8, cy + r * math.sin(a) + r * 0.8), fill=255),
                           w, img.height), col + (200,))
        flat(img, mask(lambda d: d.ellipse((cx - r * 0.6, cy - r * 0.6, cx + r * 0.6, cy + r * 0.6), fill=255), w, img.height),
             (255, 170, 40, 220))


def toolbar(img, top_colour, body_colour, height=112):
    """The tool-bar strip along the bottom of a play background."""
    w, h = img.size
    m = mask(lambda d: d.rounded_rectangle((-30, h - height, w + 30, h + 40), 34, fill=255), w, h)
    flat(img, soft_shadow(m, 8, 90, (0, -6)), (40, 20, 60))
    flat(img, m, top_colour)
    m2 = mask(lambda d: d.rounded_rectangle((-30, h - height + 7, w + 30, h + 40), 30, fill=255), w, h)
    paint(img, m2, body_colour, shade=0.2, light=0.1, gloss=False, angle=90)


def sprinkle(img, names, seed, region, size_range=(44, 70), alpha=255, keep_out=()):
    rnd = random.Random(seed)
    x0, y0, x1, y1 = region
    placed = []
    for name in names:
        for _ in range(60):
            s = rnd.randint(*size_range)
            x, y = rnd.uniform(x0, x1 - s), rnd.uniform(y0, y1 - s)
            box = (x, y, x + s, y + s)
            if all(box[2] < b[0] or box[0] > b[2] or box[3] < b[1] or box[1] > b[3] for b in placed + list(keep_out)):
                break
        placed.append((box[0] - 8, box[1] - 8, box[2] + 8, box[3] + 8))
        e = art.sticker(art.fit(objects.master(name), s, s))
        e = e.rotate(rnd.uniform(-14, 14), resample=Image.BICUBIC, expand=True)
        if alpha < 255:
            e.putalpha(e.getchannel("A").point(lambda v: v * alpha // 255))
        img.alpha_composite(e, (int(x), int(y)))


def title_text(img, text, cx, cy, size):
    f = font(art.QUICKSAND_BOLD, size)
    cols = [(255, 90, 90), (255, 170, 30), (250, 210, 20), (90, 200, 90), (40, 170, 240), (150, 100, 230), (255, 110, 180)]
    widths = [art.text_size(f, ch)[0] + size * 0.06 for ch in text]
    x = cx - sum(widths) / 2
    layer = canvas(*img.size)
    for i, ch in enumerate(text):
        y = cy + (size * 0.05 if i % 2 else -size * 0.04)
        d = ImageDraw.Draw(layer)
        d.text((x + widths[i] / 2, y + size * 0.06), ch, font=f, fill=(60, 30, 90, 150), anchor="mm",
               stroke_width=int(size * 0.09), stroke_fill=(60, 30, 90, 150))
        x += widths[i]
    img.alpha_composite(layer.filter(ImageFilter.GaussianBlur(4)))
    x = cx - sum(widths) / 2
    for i, ch in enumerate(text):
        y = cy + (size * 0.05 if i % 2 else -size * 0.04)
        art.draw_text(img, (x + widths[i] / 2, y), ch, f, cols[i % len(cols)], stroke=int(size * 0.07),
                      stroke_fill=(255, 255, 255))
        x += widths[i]


def splash_bg():
    w, h = 1024, 768
    img = vgradient(w, h, (110, 196, 255), (206, 238, 255)).convert("RGBA")
    flat(img, mask(lambda d: d.ellipse((850, 40, 990, 180), fill=255), w, h).filter(ImageFilter.GaussianBlur(18)), (255, 240, 150, 200))
    flat(img, mask(lambda d: d.ellipse((870, 60, 970, 160), fill=255), w, h), SUN)
    clouds(img, "splash", n=5, top=170, bottom=330)
    hills(img, 520, [(150, 214, 110), (110, 196, 90), (80, 176, 80)], "splash-hills", amp=26)
    flowers(img, "splash-flowers", 600, 760, 30)
    sprinkle(img, ["Elephant", "Giraffe", "Duck", "Apple", "Train", "Strawberry", "Cat", "Turtle"],
             "splash-sprinkle", (20, 540, 690, 766), size_range=(70, 96), keep_out=[(660, 500, 1024, 768)])
    title_text(img, "quennet", 512, 300, 190)
    # "Seek & Find" under it is the game's label (MainMenu), in the player's language
    big = art.sticker(art.fit(art.emoji("🔍"), 120, 120), width=4)
    img.alpha_composite(big.rotate(-12, resample=Image.BICUBIC, expand=True), (700, 372))
    return img


def level_select_bg():
    w, h = 1024, 768
    img = vgradient(w, h, (150, 120, 240), (255, 170, 210)).convert("RGBA")
    rnd = random.Random("bg-bubbles")
    for _ in range(40):
        r = rnd.uniform(10, 60)
        x, y = rnd.uniform(0, w), rnd.uniform(0, h)
        flat(img, mask(lambda d: d.ellipse((x - r, y - r, x + r, y + r), fill=255), w, h), (255, 255, 255, rnd.randint(18, 46)))
    for _ in range(70):
        x, y = rnd.uniform(0, w), rnd.uniform(0, h)
        s = rnd.uniform(4, 9)
        col = rnd.choice(((255, 230, 90), (255, 255, 255), (120, 230, 255), (255, 140, 200)))
        flat(img, mask(lambda d: d.polygon(star_points(x, y, s, s * 0.45, rot=rnd.uniform(0, 70)), fill=255), w, h), col + (170,))
    return img


# The letters behind the reading game, in the order they are set out (a translated
# alphabet: languages.py).
LETTERS = "A B C D E F G H I J K L M N O P Q R S T U V W X Y Z"


def reading_letters():
    return say(LETTERS).split()


def play_bg(kind, right_to_left=False):
    w, h = 1024, 768
    if kind == "pictures":
        img = vgradient(w, h, (140, 206, 255), (214, 240, 255)).convert("RGBA")
        clouds(img, "fwp", n=5, top=40, bottom=200)
        hills(img, 330, [(176, 224, 130), (150, 210, 112), (128, 198, 100)], "fwp-hills", amp=30)
        flowers(img, "fwp-flowers", 420, 650, 26)
        toolbar(img, (255, 236, 190), (200, 136, 76))
    elif kind == "shadows":
        img = vgradient(w, h, (255, 196, 160), (236, 200, 255)).convert("RGBA")
        flat(img, mask(lambda d: d.ellipse((120, 70, 230, 180), fill=255), w, h), (255, 236, 150))
        clouds(img, "sfs", n=4, top=60, bottom=220)
        hills(img, 340, [(206, 170, 230), (186, 150, 220), (170, 136, 210)], "sfs-hills", amp=30)
        toolbar(img, (246, 230, 255), (120, 84, 180))
    else:
        img = vgradient(w, h, (255, 246, 204), (255, 232, 180)).convert("RGBA")
        f = letter_font(art.ANDIKA_BOLD, 64)
        rnd = random.Random("reading-letters")
        cols = ((255, 120, 120), (120, 180, 255), (120, 210, 130), (255, 190, 80), (200, 140, 255))
        letters = reading_letters()
        for row in range(6):
            for col in range(9):
                ch = letters[(row * 9 + col) % len(letters)]
                place = 8 - col if right_to_left else col  # in reading order
                x, y = 60 + place * 114 + (57 if row % 2 else 0), 60 + row * 108
                layer = canvas(120, 120)
                art.draw_text(layer, (60, 60), ch, f, rnd.choice(cols) + (60,))
                layer = layer.rotate(rnd.uniform(-20, 20), resample=Image.BICUBIC)
                img.alpha_composite(layer, (int(x - 60), int(y - 60)))
        toolbar(img, (220, 240, 255), (70, 140, 220))
    return img


# Plates, boxes and bubbles ----------------------------------------------

def score_plate():
    w, h = 210, 62
    im = panel(w, h, (255, 252, 240), (255, 150, 40), 26, border_w=4)
    s = star(44, STAR_COLOURS[1])
    im = down(im, (w, h))
    im.alpha_composite(s, (145, 4))
    return im


def bar_box(w, h, border):
    im = panel(w, h, (255, 251, 238), border, 18, border_w=4)
    return down(im, (w, h))


def name_bubble():
    w, h = 250, 92
    im = canvas(w * K, h * K)
    W, H = im.size
    body = mask(lambda d: (d.rounded_rectangle((K * 2, 16 * K, W - K * 2, H - K * 2), 30 * K, fill=255),
                           d.polygon(((W / 2 - 16 * K, 18 * K), (W / 2, 0), (W / 2 + 16 * K, 18 * K)), fill=255)), W, H)
    flat(im, body, (255, 255, 255))
    inner = body.filter(ImageFilter.MinFilter(2 * 3 * K + 1))
    paint(im, inner, (120, 64, 200), shade=0.2, light=0.15, gloss=False, angle=90)
    return down(im, (w, h))


def lock_notice():
    w, h = 470, 230
    im = down(panel(w, h, (255, 252, 240), (255, 140, 60), 36, border_w=6), (w, h))
    e = art.fit(art.emoji("⏳"), 120, 120)
    im.alpha_composite(e, (34, (h - e.height) // 2 - 4))
    art.draw_text(im, (300, 82), say("Oops!"), letter_font(art.ANDIKA_BOLD, 58, say("Oops!"), 300), (230, 80, 60),
                  stroke=2, stroke_fill=(255, 255, 255))
    art.draw_text(im, (300, 150), say("Wait a little..."), letter_font(art.ANDIKA_BOLD, 36, say("Wait a little..."), 300), INK)
    return im


def tap_ring():
    """The soft mark left where a wrong tap landed: a white ring with a warm rim."""
    n = 72
    im = canvas(n * K, n * K)
    W = n * K
    outer = mask(lambda d: d.ellipse((2 * K, 2 * K, W - 2 * K, W - 2 * K), fill=255), W, W)
    hole = mask(lambda d: d.ellipse((13 * K, 13 * K, W - 13 * K, W - 13 * K), fill=255), W, W)
    flat(im, ImageChops.subtract(outer, hole), (255, 170, 90))
    outer = mask(lambda d: d.ellipse((5 * K, 5 * K, W - 5 * K, W - 5 * K), fill=255), W, W)
    hole = mask(lambda d: d.ellipse((10 * K, 10 * K, W - 10 * K, W - 10 * K), fill=255), W, W)
    flat(im, ImageChops.subtract(outer, hole), (255, 255, 255))
    return down(im, (n, n))


def balloon(colour):
    w, h = 200, 300
    im = canvas(w * K, h * K)
    W = w * K
    m = mask(lambda d: (d.ellipse((14 * K, 8 * K, 186 * K, 214 * K), fill=255),
                        d.polygon(((70 * K, 190 * K), (130 * K, 190 * K), (100 * K, 224 * K)), fill=255)), W, h * K)
    paint(im, m, colour, shade=0.25, light=0.25, gloss=True)
    flat(im, mask(lambda d: d.polygon(((88 * K, 234 * K), (112 * K, 234 * K), (100 * K, 218 * K)), fill=255), W, h * K), darker(colour, 0.2))
    pts = [(100 * K + 10 * K * math.sin(t / 10), (234 + t) * K) for t in range(0, 64)]
    flat(im, mask(lambda d: d.line(pts, fill=255, width=3 * K), W, h * K), (120, 110, 130))
    return down(im, (w, h))


BALLOON_COLOURS = [(240, 50, 60), (255, 150, 30), (255, 214, 20), (70, 190, 80), (40, 150, 240),
                   (150, 80, 220), (255, 100, 180), (30, 200, 190), (140, 210, 40), (250, 110, 80)]

# Level button: theme picture above, star badges at (102|142|182, 105) from
# the bottom left, the theme's name on a ribbon below.
LEVEL_ICONS = {1: ("Elephant", "Dog", "Cat"), 2: ("Parrot", "Duck", "Owl"), 3: ("Red", "Blue", "Yellow"),
               4: ("Television", "Camera", "Headphones"), 5: ("Apple", "Banana", "Grapes"),
               6: ("Pizza", "Burger", "Donut"), 7: ("Pan", "Mug", "Toaster"), 8: ("Guitar", "Drum", "Piano"),
               9: ("Bag", "Pencil", "Book"), 10: ("Heart", "Square", "Circle"), 11: ("Carrot", "Tomato", "Broccoli"),
               12: ("School bus", "Car", "Airplane")}
LEVEL_COLOURS = [(255, 120, 80), (60, 170, 240), (170, 90, 230), (70, 120, 220), (240, 80, 110), (255, 160, 40),
                 (40, 180, 160), (220, 80, 180), (80, 180, 80), (250, 110, 60), (110, 180, 50), (240, 180, 20)]


def level_button(n, theme):
    w, h = 284, 300
    col = LEVEL_COLOURS[n - 1]
    im = panel(w, h, lighter(col, 0.82), col, 36, border_w=8)
    im = down(im, (w, h))
    names = LEVEL_ICONS[n]
    # two side pictures behind a large middle one
    for name, cx, sz in ((names[1], 62, 92), (names[2], 222, 92), (names[0], 142, 128)):
        e = art.sticker(art.fit(objects.master(name), sz, sz))
        im.alpha_composite(e, (int(cx - e.width / 2), int(100 - e.height / 2 + (10 if sz < 100 else 0))))
    # tray for the three badges, centred on y = 105 from the bottom
    tray = down(panel(160, 52, (255, 255, 255), darker(col, 0.1), 24, border_w=3, shadow=False), (160, 52))
    im.alpha_composite(tray, (142 - 80, h - 105 - 26))
    rib = down(panel(244, 62, col, (255, 255, 255), 28, border_w=4, shadow=False), (244, 62))
    im.alpha_composite(rib, (20, h - 76))
    theme = say(theme)
    f = letter_font(art.ANDIKA_BOLD, 36 if len(theme) < 10 else 31, theme, 224)
    art.draw_text(im, (142, h - 47), theme, f, (255, 255, 255), stroke=3, stroke_fill=darker(col, 0.35))
    return im


# Chooser ----------------------------------------------------------------

CHOOSER = (540, 610)


def chooser_frame():
    w, h = CHOOSER
    im = down(panel(w, h, (255, 250, 236), (150, 90, 220), 44, border_w=10), (w, h))
    rib = down(panel(420, 86, (255, 140, 60), (255, 255, 255), 40, border_w=5), (420, 86))
    im.alpha_composite(rib, ((w - 420) // 2, 24))

    def at(dx, dy):  # design offset from the window centre -> picture pixel
        return w / 2 + dx, h / 2 - (dy - 384)
    # the star trays under the three ways; their names and "Choose a game" are the game's
    # labels (RingAlert), drawn in the player's language
    for cx, col in ((-169, STAR_COLOURS[1]), (-16, STAR_COLOURS[2]), (135, STAR_COLOURS[3])):
        tray = down(panel(150, 50, (255, 255, 255), lighter(col, 0.2), 22, border_w=3, shadow=False), (150, 50))
        x2, y2 = at(cx, 221)
        im.alpha_composite(tray, (int(x2 - 75), int(y2 - 25)))
    # the friendly owl with its magnifying glass fills the foot of the card
    owl = art.sticker(art.fit(objects.master("Owl"), 70, 70), width=3)
    glass = art.sticker(art.fit(art.emoji("🔍"), 46, 46), width=3)
    im.alpha_composite(owl, (int(w / 2 - owl.width / 2), h - 26 - owl.height))
    im.alpha_composite(glass, (int(w / 2 + 22), h - 30 - glass.height))
    return im


def photo_card(ch_or_name, size, tint, shadow_only=False):
    """A card with an object's picture, or with an emoji when given one."""
    im = down(panel(size, size, (255, 255, 255), tint, 14, border_w=4), (size, size))
    m = objects.master(ch_or_name) if ch_or_name[0].isalpha() else art.emoji(ch_or_name)
    inner = int(size * 0.72)
    pic = art.fit(m, inner, inner)
    if shadow_only:
        pic = art.silhouette(pic, pad=0)
    im.alpha_composite(pic, ((size - pic.width) // 2, (size - 6 - pic.height) // 2))
    return im


READING_BLOCKS = (((240, 80, 80), "A"), ((50, 150, 240), "B"), ((60, 180, 90), "C"))


def letter_block(letter, colour, size=68):
    im = down(panel(size, size, colour, darker(colour, 0.25), 14, border_w=4), (size, size))
    art.draw_text(im, (size / 2, size / 2 - 5), letter, letter_font(art.ANDIKA_BOLD, int(size * 0.62), letter, size - 16),
                  (255, 255, 255), stroke=2, stroke_fill=darker(colour, 0.35))
    return im


def reading_blocks():
    """The chooser's three letter blocks ("BOX_READING_A-ipad.png"...): the alphabet's first three."""
    letters = reading_letters()
    return [(name, letter_block(letter, col)) for (col, name), letter in zip(READING_BLOCKS, letters)]


# Results ----------------------------------------------------------------

RESULTS = (640, 500)
# The grade, the score over "10" and the three stars are placed from the window's
# bottom edge (y = dy x scaleMin) and the panel from its centre, so they land 384
# units above the panel's centre less than dy on a window limited by its height
# and 512 on a square one: the board under them leaves room for both.
RESULT_BOARD = (-292, -152, -22, 138)  # x0, y0, x1, y1 from the panel's centre, y up


def results_panel():
    w, h = RESULTS
    im = down(panel(w, h, (255, 250, 236), (255, 150, 40), 44, border_w=10), (w, h))
    # the banner, centred on the panel's top
    rib_w = 360
    rib = down(panel(rib_w, 72, (120, 64, 200), (255, 255, 255), 34, border_w=5), (rib_w, 72))
    im.alpha_composite(rib, ((w - rib_w) // 2, 24))
    art.draw_text(im, (w / 2, 58), say("Well done!"), letter_font(art.ANDIKA_BOLD, 44, say("Well done!"), rib_w - 40),
                  (255, 255, 255), stroke=3, stroke_fill=(70, 30, 140))
    # the middle stays plain: the game sets the big stars, the grade and the score on it
    x0, y0, x1, y1 = RESULT_BOARD
    box = (int(w / 2 + x0), int(h / 2 - y1), int(w / 2 + x1), int(h / 2 - y0))
    # confetti along the bottom, and the words a parent can read out
    rnd = random.Random("results-confetti")
    for _ in range(50):
        x, y = rnd.uniform(30, w - 30), rnd.uniform(box[3] + 6, h - 34)
        if 408 < y < 470 and 80 < x < w - 100:
            continue  # keep the words clear
        c = rnd.choice(BALLOON_COLOURS)
        a = rnd.uniform(0, 180)
        piece = canvas(28, 28)
        flat(piece, mask(lambda d: d.rounded_rectangle((8, 4, 20, 24), 4, fill=255), 28, 28), c)
        im.alpha_composite(piece.rotate(a, resample=Image.BICUBIC), (int(x), int(y)))
    art.draw_text(im, (w / 2, 440), say("Level completed!"), letter_font(art.ANDIKA_BOLD, 42, say("Level completed!"), w - 200),
                  (120, 64, 200),
                  stroke=4, stroke_fill=(255, 255, 255))
    return im


# Everything -------------------------------------------------------------

def generate(out):
    P = lambda name: os.path.join(out, name)
    art.save_jpg(splash_bg(), P("Splash_BG.jpg"))
    art.save_jpg(level_select_bg(), P("BG.jpg"))
    art.save_jpg(play_bg("pictures"), P("FWP.jpg"))
    art.save_jpg(play_bg("shadows"), P("Animal_SFS_BG.jpg"))
    art.save_jpg(play_bg("reading"), P("Reading recognition.jpg"))

    art.save_png(round_button(200, (70, 200, 80), play_triangle), P("Play.png"))
    art.save_png(round_button(96, (255, 150, 30), speaker), P("Sound on.png"))
    art.save_png(round_button(96, (150, 150, 170), lambda d, n: speaker(d, n, waves=False)), P("Sound off.png"))
    art.save_png(round_button(88, (70, 100, 220), share_nodes), P("Facebook.png"))
    tell = disc(88, (40, 180, 240))
    glyph(tell, bubble_heart)
    glyph(tell, heart_in_bubble, colour=(240, 70, 110), shadow=False)
    art.save_png(down(tell, (88, 88)), P("Twitter.png"))
    art.save_png(round_button(84, (255, 170, 30), arrow_left), P("Back12.png"))
    art.save_png(round_button(84, (255, 170, 30), arrow_left), P("Back.png"))
    art.save_png(pill(104, 50, (40, 180, 160), "Parents", 19), P("PG_2_Font_For_Parents-ipad.png"))
    art.save_png(round_button(64, (255, 220, 90), ch="🔍"), P("magnifying glass.png"))
    art.save_png(round_button(64, (255, 120, 80), ch="💣"), P("bomb.png"))
    art.save_png(round_button(64, (255, 214, 120), ch="🗣\ufe0f"), P("Voice on.png"))
    art.save_png(round_button(64, (160, 160, 176), ch="🗣\ufe0f", grey=True, slashed=True), P("Voice off.png"))
    art.save_png(round_button(64, (60, 180, 90), text="abc"), P("abc.png"))
    art.save_png(round_button(64, (160, 160, 176), text="abc", slashed=True), P("abc off.png"))
    art.save_png(round_button(66, (235, 70, 70), close_x), P("BT_Choose_A_Game_Close-ipad.png"))

    art.save_png(score_plate(), P("PG_2_Score-ipad.png"))
    art.save_png(star(38, None), P("Star_1-ipad.png"))
    for way in (1, 2, 3):
        for s in (1, 2, 3):
            art.save_png(star(38, STAR_COLOURS[way], s / 3), P("Star_%d_%d-ipad.png" % (way, s)))
    from content import LEVELS
    for n in range(1, 13):
        art.save_png(level_button(n, LEVELS[n][0]), P("PG_2_L_%d.png" % n), palette=True)

    art.save_png(Image.new("RGBA", (1024, 768), (20, 10, 40, 170)), P("BG_Black-ipad.png"))
    art.save_png(Image.new("RGBA", (1024, 768), (10, 10, 20, 150)), P("Black-ipadhd.png"))
    art.save_png(chooser_frame(), P("BG_Choose_A_Game-ipad.png"), palette=True)
    for i, name in enumerate(("Elephant", "Car", "Strawberry"), 1):
        art.save_png(photo_card(name, 112, STAR_COLOURS[1]), P("BOX_PICTURES_%d-ipad.png" % i))
    # the plain apple: a big round shape reads best on a small card
    art.save_png(photo_card("\U0001F34E", 104, STAR_COLOURS[2]), P("BOX_SHADOWS_Apple-ipad.png"))
    art.save_png(photo_card("\U0001F34E", 104, STAR_COLOURS[2], shadow_only=True), P("BOX_SHADOWS_Apple_Shadows-ipad.png"))
    for name, block in reading_blocks():
        art.save_png(block, P("BOX_READING_%s-ipad.png" % name))
    art.save_png(results_panel(), P("Level_completed.png"), palette=True)
    for i, col in enumerate(BALLOON_COLOURS, 1):
        art.save_png(balloon(col), P("Balloon_%d.png" % i))

    art.save_png(bar_box(116, 96, (255, 160, 60)), P("Bottom button.png"))
    art.save_png(bar_box(236, 48, (70, 140, 220)), P("Text_Bk.png"))
    art.save_png(name_bubble(), P("LabelBk.png"))
    art.save_png(lock_notice(), P("Font-ipad.png"))
    art.save_png(tap_ring(), P("Tap ring.png"))
