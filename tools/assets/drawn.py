# SPDX-License-Identifier: GPL-3.0-or-later
"""Objects with no fitting emoji, drawn with shapes in the emoji art's manner:
flat bright fills, light from the top left, no dark outlines."""
import math
import random

from PIL import Image, ImageDraw, ImageFilter

from art import (S, canvas, mask, paint, flat, shape, leaf_poly, regular_polygon, star_points,
                 darker, lighter, emoji, crop_alpha, font, ANDIKA_BOLD as ANDIKA)

WHITE = (255, 255, 255)
METAL = (196, 204, 214)
DARK = (62, 62, 74)


def ostrich():
    im = canvas()
    pink = (238, 168, 150)
    # legs first, body over them
    for pts in (((236, 330), (222, 420), (232, 496)), ((296, 330), (318, 420), (300, 496))):
        shape(im, pink, lambda d, p=pts: d.line(p, fill=255, width=20, joint="curve"), gloss=False)
        shape(im, darker(pink, 0.15), lambda d, p=pts: d.ellipse((p[2][0] - 26, p[2][1] - 10, p[2][0] + 22, p[2][1] + 12), fill=255), gloss=False)
    shape(im, (64, 54, 58), lambda d: d.ellipse((130, 200, 400, 360), fill=255))
    for cx, cy, r in ((372, 220, 38), (410, 250, 36), (392, 290, 34), (350, 250, 30)):
        shape(im, (250, 248, 244), lambda d, c=(cx, cy, r): d.ellipse((c[0] - c[2], c[1] - c[2], c[0] + c[2], c[1] + c[2]), fill=255), shade=0.12)
    shape(im, (92, 80, 84), lambda d: d.ellipse((190, 230, 340, 320), fill=255), shade=0.2)
    shape(im, pink, lambda d: d.line(((190, 250), (168, 170), (158, 90)), fill=255, width=34, joint="curve"))
    shape(im, pink, lambda d: d.ellipse((118, 42, 196, 104), fill=255))
    shape(im, (246, 190, 70), lambda d: d.polygon(((126, 70), (70, 84), (124, 92)), fill=255), gloss=False)
    flat(im, mask(lambda d: d.ellipse((150, 58, 172, 80), fill=255)), (30, 30, 40))
    flat(im, mask(lambda d: d.ellipse((156, 61, 164, 69), fill=255)), WHITE)
    return im


def toaster():
    im = canvas()
    toast = (232, 176, 96)
    for x0 in (150, 268):
        shape(im, toast, lambda d, x=x0: d.rounded_rectangle((x, 90, x + 96, 240), 30, fill=255), shade=0.3)
        flat(im, mask(lambda d, x=x0: d.rounded_rectangle((x + 10, 100, x + 86, 230), 24, fill=255)), (250, 226, 170))
    shape(im, (232, 72, 66), lambda d: d.rounded_rectangle((70, 190, 442, 450), 60, fill=255), shade=0.3)
    for x0 in (146, 264):
        flat(im, mask(lambda d, x=x0: d.rounded_rectangle((x, 196, x + 104, 214), 8, fill=255)), (120, 30, 30))
    shape(im, METAL, lambda d: d.rounded_rectangle((430, 250, 470, 290), 10, fill=255), gloss=False)
    flat(im, mask(lambda d: d.rounded_rectangle((120, 350, 392, 372), 10, fill=255)), lighter((232, 72, 66), 0.35))
    for x in (110, 370):
        shape(im, DARK, lambda d, x=x: d.rounded_rectangle((x, 440, x + 40, 466), 8, fill=255), gloss=False)
    return im


def tap():
    im = canvas()
    shape(im, (170, 180, 192), lambda d: d.rounded_rectangle((170, 430, 350, 470), 14, fill=255), gloss=False)
    shape(im, METAL, lambda d: d.rounded_rectangle((222, 200, 298, 440), 18, fill=255))
    shape(im, METAL, lambda d: d.rounded_rectangle((90, 206, 298, 262), 26, fill=255))
    shape(im, METAL, lambda d: d.rounded_rectangle((90, 206, 146, 320), 22, fill=255))
    flat(im, mask(lambda d: d.rounded_rectangle((96, 300, 140, 318), 6, fill=255)), (120, 130, 140))
    shape(im, (230, 70, 70), lambda d: d.rounded_rectangle((186, 130, 334, 168), 18, fill=255))
    shape(im, (200, 50, 50), lambda d: d.rounded_rectangle((246, 160, 274, 206), 8, fill=255), gloss=False)
    shape(im, (80, 170, 255), lambda d: d.polygon([(118, 336)] + [(118 + 24 * math.sin(t / 20 * math.pi), 392 - 24 * math.cos(t / 20 * math.pi)) for t in range(6, 35)], fill=255))
    return im


def beet():
    im = canvas()
    for ang, ln in ((-32, 190), (0, 220), (30, 190)):
        shape(im, (70, 170, 60), lambda d, a=ang, l=ln: d.polygon(leaf_poly(256, 190, l, 100, a), fill=255))
        a = math.radians(ang)
        shape(im, (180, 30, 80), lambda d, a=a, l=ln: d.line(((256, 190), (256 + math.sin(a) * l * 0.75, 190 - math.cos(a) * l * 0.75)), fill=255, width=10), gloss=False)
    shape(im, (156, 22, 78), lambda d: d.polygon([(256 + 130 * math.sin(t / 30 * 2 * math.pi) * (1 if t % 30 else 1), 300 - 120 * math.cos(t / 30 * 2 * math.pi)) for t in range(0, 30)] , fill=255), shade=0.35)
    shape(im, (156, 22, 78), lambda d: d.polygon(((196, 380), (316, 380), (262, 500), (250, 500)), fill=255), shade=0.4, gloss=False)
    flat(im, mask(lambda d: d.line(((256, 495), (262, 508)), fill=255, width=5)), (120, 20, 60))
    return im


def raspberry():
    im = canvas()
    red = (226, 40, 86)
    rows = [(330, 5, 180), (270, 6, 205), (210, 5, 190), (395, 4, 140), (450, 2, 70)]
    for cy, n, span in rows:
        for i in range(n):
            cx = 256 - span / 2 + (span * i / (n - 1) if n > 1 else span / 2)
            r = 44 if cy < 420 else 38
            paint(im, mask(lambda d, c=(cx, cy, r): d.ellipse((c[0] - c[2], c[1] - c[2], c[0] + c[2], c[1] + c[2]), fill=255)), red, shade=0.35, light=0.25)
            flat(im, mask(lambda d, c=(cx, cy): d.ellipse((c[0] - 22, c[1] - 24, c[0] - 8, c[1] - 10), fill=255)), (255, 200, 215, 200))
    for ang in (-70, -35, 0, 35, 70):
        shape(im, (80, 160, 60), lambda d, a=ang: d.polygon(leaf_poly(256, 170, 90, 44, a * 1.3 if abs(a) > 40 else a), fill=255), gloss=False)
    # a short stalk, as picked from the cane
    shape(im, (90, 150, 60), lambda d: d.line(((256, 170), (262, 120)), fill=255, width=14), gloss=False)
    return im


def raspberry_heap():
    """Three raspberries in a little heap, two below and one on top, each with
    its green cap: a bumpy heap no other fruit of the level makes."""
    one = crop_alpha(raspberry())
    one = one.resize((one.width // 2, one.height // 2), Image.LANCZOS)
    w, h = one.size
    out = canvas(int(w * 2.05), int(h * 1.75))
    out.alpha_composite(one, (0, int(h * 0.75)))
    out.alpha_composite(one, (int(w * 1.05), int(h * 0.75)))
    out.alpha_composite(one, (int(w * 0.52), 0))
    return out


def watermelon_slice():
    """A big slice of watermelon standing on its rind, its tip up, black seeds."""
    im = canvas()
    cx, cy, r = 256, 120, 380   # the slice is a sector of a circle centred at its tip
    sector = lambda rr: (lambda d: d.pieslice((cx - rr, cy - rr, cx + rr, cy + rr), 62, 118, fill=255))
    shape(im, (60, 150, 60), sector(r), shade=0.3, gloss=False)
    flat(im, mask(sector(r - 22)), (240, 250, 220))
    shape(im, (240, 70, 80), sector(r - 34), shade=0.2)
    for k, (dx, dy) in enumerate(((0, 150), (-40, 220), (40, 220), (-80, 290), (0, 290), (80, 290), (-40, 350), (40, 350))):
        flat(im, mask(_ell(cx + dx, cy + dy - 40, 8, 13)), (40, 30, 30))
    return im


def strawberry_cone():
    """A strawberry: a cone pointing down, seeds, a wide crown of leaves on top."""
    im = canvas()
    red = (230, 40, 60)
    pts = []
    for t in range(41):  # right side from the shoulder down to the tip, then back up the left
        u = t / 40
        pts.append((256 + 190 * (1 - u) ** 0.55 * (0.82 + 0.18 * min(1.0, u * 4)), 150 + 330 * u))
    pts += [(512 - x, y) for x, y in reversed(pts)]
    shape(im, red, lambda d: d.polygon(pts, fill=255), shade=0.3)
    rnd = random.Random("seeds")
    for _ in range(26):
        u, v = rnd.uniform(0.1, 0.85), rnd.uniform(-0.8, 0.8)
        x, y = 256 + v * 170 * (1 - u) ** 0.55, 150 + 330 * u
        flat(im, mask(_ell(x, y, 5, 8)), (255, 230, 120))
    for ang in (-80, -45, -15, 15, 45, 80):
        shape(im, (60, 160, 50), lambda d, a=ang: d.polygon(leaf_poly(256, 160, 190 if abs(a) > 60 else 110, 60, a * 1.2 if abs(a) > 60 else a), fill=255), gloss=False)
    shape(im, (80, 140, 50), lambda d: d.line(((256, 150), (264, 60)), fill=255, width=16), gloss=False)
    return im


def watermelon_whole():
    """A whole watermelon lying down, striped, its stalk curling: long, not round."""
    im = canvas(720, S)
    g, dark = (110, 190, 70), (40, 120, 40)
    m = mask(_ell(360, 290, 320, 200), 720, S)
    paint(im, m, g, shade=0.3)
    from PIL import ImageChops
    for k in range(-3, 4):
        stripe = mask(lambda d, k=k: d.arc((360 - 320 + 30 * abs(k), 90, 360 + 320 - 30 * abs(k), 490), 0, 360, fill=255, width=1), 720, S)
        band = mask(lambda d, k=k: d.polygon([(360 + k * 90 + 26 * math.sin(t / 6.0), 80 + t * 14) for t in range(31)]
                                              + [(360 + k * 90 + 30 + 26 * math.sin(t / 6.0), 80 + t * 14) for t in range(30, -1, -1)], fill=255), 720, S)
        flat(im, ImageChops.multiply(band, m), dark + (200,))
        del stripe
    shape(im, (110, 90, 50), lambda d: d.line(((40, 270), (10, 240), (24, 220)), fill=255, width=14, joint="curve"), gloss=False)
    return im


def pizza_whole():
    """A whole pizza from above with one slice pulled out a little way: crust,
    tomato, cheese and pepperoni."""
    im = canvas(600, 600)
    m6 = lambda fn: mask(fn, 600, 600)
    from PIL import ImageChops
    c, r, gap = (280, 320), 230, (70, 0)

    def pie(cx, cy, rr, a0, a1):
        return m6(lambda d: d.pieslice((cx - rr, cy - rr, cx + rr, cy + rr), a0, a1, fill=255))
    for (cx, cy), a0, a1 in ((c, 30, 330), ((c[0] + gap[0], c[1] + gap[1]), -30, 30)):
        paint(im, pie(cx, cy, r, a0, a1), (214, 150, 70), shade=0.3, gloss=False)
        paint(im, pie(cx, cy, r - 26, a0 + 2, a1 - 2), (240, 90, 60), shade=0.2, gloss=False)
        cheese = pie(cx, cy, r - 40, a0 + 4, a1 - 4)
        flat(im, cheese, (255, 210, 90))
        rnd = random.Random("pepperoni%d" % a0)
        for _ in range(9 if a1 - a0 > 100 else 2):
            a, rr = math.radians(rnd.uniform(a0 + 10, a1 - 10)), rnd.uniform(50, r - 70)
            x, y = cx + rr * math.cos(a), cy + rr * math.sin(a)
            flat(im, ImageChops.multiply(m6(_ell(x, y, 26, 26)), cheese), (190, 40, 40))
    return im


def baguette_long():
    """A long thin baguette lying aslant, longer than the hotdog's bun."""
    im = emoji("\U0001F956")
    im = im.resize((im.width * 2, im.height * 2), Image.LANCZOS)
    up = crop_alpha(im.rotate(45, resample=Image.BICUBIC, expand=True))
    up = up.resize((int(up.width * 0.85), int(up.height * 1.35)), Image.LANCZOS)
    return crop_alpha(up.rotate(-45, resample=Image.BICUBIC, expand=True)).transpose(Image.Transpose.FLIP_LEFT_RIGHT)


def ice_cream_scoops():
    """An ice cream cone with two round scoops and a cherry: tall and narrow."""
    im = canvas(S, 620)
    m6 = lambda fn: mask(fn, S, 620)
    cone = (222, 160, 80)
    from PIL import ImageChops
    body = m6(lambda d: d.polygon(((150, 330), (362, 330), (256, 610)), fill=255))
    paint(im, body, cone, shade=0.3)
    for k in range(-4, 5):  # the wafer's criss-cross, kept inside the cone
        for sgn in (-1, 1):
            line = m6(lambda d, k=k, sgn=sgn: d.line(((256 + k * 44 - sgn * 120, 330), (256 + k * 44 + sgn * 120, 610)), fill=255, width=5))
            flat(im, ImageChops.multiply(line, body), darker(cone, 0.25))
    shape(im, (250, 170, 190), _ell(256, 300, 118, 76))
    shape(im, (250, 240, 220), _ell(256, 190, 100, 90))
    shape(im, (210, 40, 50), _ell(256, 86, 32, 32))
    shape(im, (90, 140, 50), lambda d: d.line(((262, 60), (290, 14)), fill=255, width=8), gloss=False)
    return im


def bass():
    im = canvas(S, S)
    wood = (200, 106, 42)
    shape(im, (40, 36, 40), lambda d: d.line(((256, 470), (256, 506)), fill=255, width=8), gloss=False)
    shape(im, wood, lambda d: d.ellipse((186, 150, 326, 300), fill=255))
    shape(im, wood, lambda d: d.ellipse((166, 270, 346, 476), fill=255))
    shape(im, wood, lambda d: d.rectangle((196, 250, 316, 320), fill=255), gloss=False)
    shape(im, (40, 30, 30), lambda d: d.rounded_rectangle((244, 30, 268, 380), 10, fill=255), gloss=False)
    shape(im, (120, 66, 30), lambda d: d.ellipse((236, 10, 276, 52), fill=255), gloss=False)
    for x in (198, 314):
        flat(im, mask(lambda d, x=x: d.arc((x - 14, 300, x + 14, 380), 70, 290, fill=255, width=6)), (60, 30, 14))
    shape(im, (236, 200, 140), lambda d: d.rounded_rectangle((222, 344, 290, 356), 4, fill=255), gloss=False)
    shape(im, (50, 40, 40), lambda d: d.polygon(((236, 410), (276, 410), (266, 462), (246, 462)), fill=255), gloss=False)
    for x in (248, 254, 260, 266):
        flat(im, mask(lambda d, x=x: d.line(((x, 40), (x - (257 - x) * 0.2, 430)), fill=255, width=2)), (240, 230, 210))
    return im


def bottle_gourd():
    im = canvas()
    g = (132, 186, 76)  # a shade deeper than the real pale skin, to stand off the grass
    shape(im, g, lambda d: d.ellipse((150, 270, 380, 506), fill=255), shade=0.18)
    shape(im, g, lambda d: d.rounded_rectangle((210, 50, 314, 380), 52, fill=255), shade=0.18)
    shape(im, g, lambda d: d.polygon(((212, 280), (312, 280), (360, 330), (166, 330)), fill=255), gloss=False, shade=0.16)
    for x, y0, y1 in ((246, 80, 300), (280, 90, 290), (230, 340, 470), (300, 330, 480), (264, 320, 490)):
        flat(im, mask(lambda d, p=(x, y0, y1): d.line(((p[0], p[1]), (p[0], p[2])), fill=255, width=6)), (222, 240, 180, 160))
    shape(im, (110, 90, 50), lambda d: d.line(((262, 60), (250, 14)), fill=255, width=16), gloss=False)
    shape(im, (90, 170, 60), lambda d: d.polygon(leaf_poly(254, 34, 90, 46, 70), fill=255), gloss=False)
    return im.rotate(-24, resample=Image.BICUBIC, center=(256, 256), expand=True)


def school_bus():
    """A long school bus, so its outline stays apart from the car's."""
    im = canvas(720, S)
    yel = (252, 196, 22)
    shape(im, yel, lambda d: d.rounded_rectangle((20, 150, 640, 380), 36, fill=255), shade=0.22)
    shape(im, yel, lambda d: d.rounded_rectangle((580, 240, 700, 380), 26, fill=255), shade=0.22)
    for x in range(50, 520, 72):
        flat(im, mask(lambda d, x=x: d.rounded_rectangle((x, 180, x + 56, 240), 10, fill=255), 720, S), (130, 200, 245))
        flat(im, mask(lambda d, x=x: d.polygon(((x + 8, 232), (x + 30, 186), (x + 40, 186), (x + 18, 232)), fill=255), 720, S), (200, 235, 255))
    flat(im, mask(lambda d: d.rounded_rectangle((552, 180, 620, 300), 10, fill=255), 720, S), (130, 200, 245))
    flat(im, mask(lambda d: d.rectangle((20, 270, 700, 290), fill=255), 720, S), (40, 40, 46))
    flat(im, mask(lambda d: d.ellipse((674, 310, 698, 334), fill=255), 720, S), (255, 250, 220))
    shape(im, (230, 60, 60), lambda d: d.polygon(regular_polygon(64, 320, 22, 8, 22.5), fill=255), gloss=False)
    for cx in (140, 560):
        shape(im, (40, 40, 46), lambda d, c=cx: d.ellipse((c - 52, 330, c + 52, 434), fill=255), gloss=False)
        shape(im, (190, 196, 206), lambda d, c=cx: d.ellipse((c - 22, 360, c + 22, 404), fill=255), gloss=False)
    return im


def eggs():
    e = emoji("\U0001F95A")
    im = canvas(300, 200)
    small = e.resize((int(e.width * 0.9), int(e.height * 0.9)), Image.LANCZOS)
    im.alpha_composite(small, (10, 40))
    im.alpha_composite(small, (180, 40))
    im.alpha_composite(e, (96, 20))
    return im


def fruit_basket():
    im = canvas(260, 230)
    for ch, x, y, k in (("\U0001F34C", 116, 22, 0.72), ("\U0001F347", 34, 34, 0.66), ("\U0001F34E", 88, 50, 0.66),
                        ("\U0001F34A", 146, 56, 0.62)):
        e = emoji(ch)
        e = e.resize((int(e.width * k), int(e.height * k)), Image.LANCZOS)
        im.alpha_composite(e, (x, y))
    b = emoji("\U0001F9FA")
    im.alpha_composite(b, (8, 98))
    return im


# Colours: one object of its own shape per colour, drawn all in that colour, so
# the colour is the clue in pictures mode and the outline in shadows mode. The
# orange is the Fruits level's orange (the two levels share its pictures).
COLOURS = {
    "Black": (34, 34, 40), "Blue": (34, 112, 232), "Green": (46, 176, 70), "Grey": (140, 142, 154),
    "Pink": (255, 118, 182), "Purple": (144, 64, 200), "Red": (226, 36, 40),
    "White": (252, 252, 250), "Yellow": (255, 214, 10),
}
COLOUR_OBJECTS = {
    "Black": "\U0001F408\u200d\u2b1b", "Blue": "\U0001F98B", "Green": "\U0001F335",
    "Grey": "\U0001F42C", "Pink": "\U0001F380", "Purple": "\u2602\ufe0f", "Red": "\U0001F388",
    "White": "\U0001F407", "Yellow": "\u2b50",
}


def colourize(im, col, contrast=1.3):
    """The picture's light and shade, kept, in shades of one colour."""
    lum = im.convert("RGB").convert("L")
    opaque = [v for v, a in zip(lum.getdata(), im.getchannel("A").getdata()) if a > 128]
    mean = sum(opaque) / max(1, len(opaque))
    dark, light = darker(col, 0.6), lighter(col, 0.6)
    luts = ([], [], [])
    for v in range(256):
        t = max(0.0, min(1.0, 0.5 + (v - mean) / 255 * contrast))
        c = [a + (b - a) * t * 2 for a, b in zip(dark, col)] if t < 0.5 else \
            [a + (b - a) * (t - 0.5) * 2 for a, b in zip(col, light)]
        for k in range(3):
            luts[k].append(int(round(c[k])))
    r, g, b = (lum.point(luts[k]) for k in range(3))
    out = Image.merge("RGBA", (r, g, b, im.getchannel("A")))
    return out


def coloured(name):
    return colourize(emoji(COLOUR_OBJECTS[name]), COLOURS[name])


# Shapes: clean geometry, each its own colour.
def _geo(col, fn):
    im = canvas()
    m = mask(fn)
    paint(im, m, col, shade=0.12, light=0.28)
    # a light inner line gives the flat shape a friendly toy look
    inner = m.filter(ImageFilter.MinFilter(25))
    edge = Image.new("L", (S, S), 0)
    edge.paste(m)
    ring = Image.eval(inner, lambda v: v)
    ring2 = inner.filter(ImageFilter.MinFilter(9))
    from PIL import ImageChops
    line = ImageChops.subtract(ring, ring2).filter(ImageFilter.GaussianBlur(1))
    flat(im, line, (255, 255, 255, 120))
    return im


def heart_poly(cx, cy, s):
    pts = []
    for i in range(120):
        t = 2 * math.pi * i / 120
        x = 16 * math.sin(t) ** 3
        y = 13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t)
        pts.append((cx + x * s, cy - y * s))
    return pts


SHAPES = {
    "Circle": ((240, 70, 70), lambda d: d.ellipse((56, 56, 456, 456), fill=255)),
    "Cross": ((60, 160, 240), lambda d: d.polygon(((196, 40), (316, 40), (316, 196), (472, 196), (472, 316), (316, 316),
                                                  (316, 472), (196, 472), (196, 316), (40, 316), (40, 196), (196, 196)), fill=255)),
    "Ecllipse": ((255, 170, 30), lambda d: d.ellipse((16, 126, 496, 386), fill=255)),
    "Heart": ((236, 60, 120), lambda d: d.polygon(heart_poly(256, 262, 14.5), fill=255)),
    "Heptagon": ((40, 180, 160), lambda d: d.polygon(regular_polygon(256, 266, 230, 7), fill=255)),
    "Parallelogram": ((150, 90, 220), lambda d: d.polygon(((130, 140), (500, 140), (382, 372), (12, 372)), fill=255)),
    "Pentagon": ((250, 130, 40), lambda d: d.polygon(regular_polygon(256, 272, 236, 5), fill=255)),
    "Rectangle": ((70, 190, 80), lambda d: d.rectangle((20, 136, 492, 376), fill=255)),
    "Square": ((250, 200, 20), lambda d: d.rectangle((66, 66, 446, 446), fill=255)),
    "Arrow": ((30, 150, 210), lambda d: d.polygon(((20, 196), (300, 196), (300, 110), (492, 256), (300, 402),
                                                  (300, 316), (20, 316)), fill=255)),
}


def geometric(name):
    col, fn = SHAPES[name]
    return _geo(col, fn)


DRAWN = {}  # filled at the end of the file, once every drawing is defined


def draw(name):
    if name in DRAWN:
        return crop_alpha(DRAWN[name]())
    if name in COLOURS:
        return crop_alpha(coloured(name))
    if name in SHAPES:
        return crop_alpha(geometric(name))
    raise KeyError(name)


# Objects redrawn so that their outline alone tells them (shadows mode) and so that
# each picture is what its name says.
BROWN = (150, 96, 58)
PINKISH = (240, 160, 170)


def _ell(cx, cy, rx, ry):
    return lambda d: d.ellipse((cx - rx, cy - ry, cx + rx, cy + ry), fill=255)


def _eye(im, cx, cy, r=9):
    flat(im, mask(_ell(cx, cy, r, r)), (30, 24, 30))
    flat(im, mask(_ell(cx - r * 0.3, cy - r * 0.35, r * 0.35, r * 0.35)), WHITE)


def bear():
    """A brown bear walking on all fours, seen from the side."""
    im = canvas()
    fur = (140, 88, 52)
    for x, y in ((128, 300), (330, 300)):  # far legs, a shade darker
        shape(im, darker(fur, 0.18), lambda d, x=x, y=y: d.rounded_rectangle((x, y, x + 56, y + 130), 26, fill=255), gloss=False)
    shape(im, fur, _ell(250, 270, 170, 105))
    shape(im, fur, _ell(160, 230, 70, 60), gloss=False)  # shoulder hump
    for x, y in ((100, 310), (300, 310)):
        shape(im, fur, lambda d, x=x, y=y: d.rounded_rectangle((x, y, x + 62, y + 134), 28, fill=255), gloss=False)
        flat(im, mask(lambda d, x=x, y=y: d.rounded_rectangle((x, y + 112, x + 62, y + 134), 11, fill=255)), darker(fur, 0.35))
    shape(im, fur, _ell(418, 262, 8 + 8, 16), gloss=False)  # tail
    shape(im, fur, _ell(86, 220, 72, 66))  # head
    shape(im, fur, _ell(56, 160, 22, 22), gloss=False)
    shape(im, fur, _ell(118, 156, 22, 22), gloss=False)
    flat(im, mask(_ell(56, 160, 11, 11)), darker(fur, 0.35))
    flat(im, mask(_ell(118, 156, 11, 11)), darker(fur, 0.35))
    shape(im, (214, 170, 120), _ell(34, 246, 40, 30), gloss=False)  # snout
    flat(im, mask(_ell(14, 236, 14, 11)), (40, 28, 26))
    _eye(im, 84, 204, 9)
    return im


def rat():
    """A rat: long body, pointed snout, small ears and a long bare tail."""
    im = canvas()
    fur = (128, 116, 112)
    pts = [(380 + 100 * math.sin(t / 10 * math.pi * 0.9), 200 - 150 * (1 - math.cos(t / 10 * math.pi * 0.9)) / 2 - 40 * t / 10) for t in range(11)]
    shape(im, PINKISH, lambda d: d.line(pts, fill=255, width=12, joint="curve"), gloss=False)
    shape(im, fur, lambda d: d.polygon([(60, 170), (150, 120), (300, 112), (390, 150), (400, 215), (330, 240), (150, 240), (90, 215)], fill=255))
    shape(im, fur, _ell(250, 180, 150, 62), gloss=False)
    shape(im, fur, lambda d: d.polygon(((150, 130), (22, 196), (150, 232)), fill=255), gloss=False)  # pointed head
    flat(im, mask(_ell(26, 196, 10, 9)), (230, 120, 140))
    shape(im, fur, _ell(138, 118, 26, 24), gloss=False)
    flat(im, mask(_ell(138, 120, 15, 14)), PINKISH)
    _eye(im, 96, 172, 8)
    for x in (150, 310):
        shape(im, PINKISH, lambda d, x=x: d.rounded_rectangle((x, 226, x + 34, 262), 12, fill=255), gloss=False)
    for y, dy in ((200, -8), (206, 6)):
        flat(im, mask(lambda d, y=y, dy=dy: d.line(((40, y), (0, y + dy)), fill=255, width=2)), (70, 60, 60))
    return im


def hen():
    """A whole hen: round body, small red comb and wattle, tail feathers up, yellow legs."""
    im = canvas()
    feather = (196, 120, 62)
    for pts in (((220, 380), (206, 460)), ((290, 380), (300, 460))):
        shape(im, (240, 170, 40), lambda d, p=pts: d.line(p, fill=255, width=14), gloss=False)
        x, y = pts[1]
        shape(im, (240, 170, 40), lambda d, x=x, y=y: d.polygon(((x - 34, y + 10), (x + 30, y + 10), (x, y - 6)), fill=255), gloss=False)
    shape(im, darker(feather, 0.15), lambda d: d.polygon(((330, 260), (430, 100), (470, 150), (455, 250), (400, 320)), fill=255))
    shape(im, feather, _ell(260, 300, 150, 110))
    shape(im, feather, _ell(150, 200, 62, 70))  # neck and head
    shape(im, lighter(feather, 0.2), lambda d: d.chord((200, 250, 380, 370), 180, 360, fill=255), gloss=False)  # wing
    shape(im, (230, 40, 40), lambda d: (d.ellipse((110, 110, 150, 150), fill=255), d.ellipse((135, 100, 175, 140), fill=255), d.ellipse((158, 112, 194, 148), fill=255)), gloss=False)
    shape(im, (240, 170, 40), lambda d: d.polygon(((100, 190), (60, 205), (100, 218)), fill=255), gloss=False)
    shape(im, (230, 40, 40), _ell(108, 234, 12, 20), gloss=False)
    _eye(im, 138, 186, 9)
    return im


def pigeon():
    """A grey town pigeon: plump body, small head, a shiny green and purple neck."""
    im = canvas()
    grey = (150, 156, 172)
    for x in (220, 270):
        shape(im, (226, 110, 120), lambda d, x=x: d.line(((x, 330), (x - 6, 392)), fill=255, width=12), gloss=False)
        shape(im, (226, 110, 120), lambda d, x=x: d.polygon(((x - 34, 398), (x + 22, 398), (x - 6, 384)), fill=255), gloss=False)
    shape(im, darker(grey, 0.25), lambda d: d.polygon(((360, 220), (500, 270), (490, 300), (360, 300)), fill=255), gloss=False)  # tail
    shape(im, grey, _ell(250, 250, 140, 95))
    shape(im, (110, 160, 140), _ell(150, 180, 62, 70), gloss=False)  # neck sheen
    flat(im, mask(_ell(160, 210, 50, 40)), (150, 110, 170, 170))
    shape(im, grey, _ell(130, 118, 48, 46))  # head
    shape(im, darker(grey, 0.12), lambda d: d.chord((190, 190, 380, 320), 180, 360, fill=255), gloss=False)  # wing
    for x in (250, 300):
        flat(im, mask(lambda d, x=x: d.line(((x, 236), (x + 30, 250)), fill=255, width=8)), (70, 72, 86))
    shape(im, (90, 80, 80), lambda d: d.polygon(((88, 112), (52, 128), (88, 136)), fill=255), gloss=False)
    flat(im, mask(_ell(92, 112, 8, 6)), (240, 240, 240))
    _eye(im, 122, 108, 8)
    flat(im, mask(_ell(122, 108, 11, 11)).point(lambda v: v // 3), (230, 120, 40))
    # bent down pecking at crumbs, tail up: the pose people know pigeons by
    im = im.rotate(28, resample=Image.BICUBIC, center=(256, 300), expand=True)
    for k, (x, y) in enumerate(((70, 470), (110, 490), (40, 500))):
        shape(im, (230, 190, 120), _ell(x + 30, y + 40, 12, 9), gloss=False)
    return im


def cell_phone():
    """A phone on its own, ringing: the screen with its apps, the camera dot and
    the button, leaning a little, with ringing marks at its sides."""
    im = canvas()
    shape(im, (40, 44, 60), lambda d: d.rounded_rectangle((166, 40, 346, 470), 34, fill=255), gloss=False)
    shape(im, (80, 170, 250), lambda d: d.rounded_rectangle((182, 80, 330, 410), 12, fill=255), gloss=False, light=0.4)
    for i, col in enumerate(((250, 110, 90), (120, 210, 110), (250, 200, 60), (180, 120, 230), (90, 210, 220), (250, 150, 60))):
        x, y = 198 + (i % 2) * 66, 100 + (i // 2) * 76
        flat(im, mask(lambda d, x=x, y=y: d.rounded_rectangle((x, y, x + 50, y + 50), 12, fill=255)), col)
    flat(im, mask(_ell(256, 60, 7, 7)), (120, 130, 150))
    flat(im, mask(_ell(256, 440, 16, 16)), (90, 96, 110))
    im = im.rotate(-12, resample=Image.BICUBIC, center=(256, 256))
    for side in (-1, 1):  # ringing
        for k, r in enumerate((60, 100)):
            cx = 256 + side * 150
            a0, a1 = (-50, 50) if side > 0 else (130, 230)
            shape(im, (250, 170, 40), lambda d, c=(cx, r, a0, a1): d.arc((c[0] - c[1], 200 - c[1], c[0] + c[1], 200 + c[1]), c[2], c[3], fill=255, width=18), gloss=False)
    return im


def radio():
    """A long radio to carry about: two round speakers bulging out of its ends,
    the dial between them, a handle and an aerial on top."""
    im = canvas(720, S)
    body = (232, 92, 70)
    d2 = lambda fn: mask(fn, 720, S)
    shape(im, METAL, lambda d: d.line(((560, 200), (660, 40)), fill=255, width=12), gloss=False)
    flat(im, d2(_ell(660, 40, 12, 12)), (90, 90, 100))
    shape(im, (70, 70, 80), lambda d: d.rounded_rectangle((230, 140, 490, 220), 24, outline=255, width=26), gloss=False)
    shape(im, body, lambda d: d.rounded_rectangle((30, 210, 690, 390), 50, fill=255))
    for cx in (140, 580):
        shape(im, body, _ell(cx, 300, 112, 112))
        shape(im, (250, 236, 210), _ell(cx, 300, 88, 88), gloss=False)
        for r in (68, 44, 20):
            flat(im, d2(lambda d, r=r, cx=cx: d.ellipse((cx - r, 300 - r, cx + r, 300 + r), outline=255, width=6)), (170, 120, 100))
    shape(im, (250, 236, 210), lambda d: d.rounded_rectangle((280, 236, 440, 286), 10, fill=255), gloss=False)
    for x in range(296, 430, 18):
        flat(im, d2(lambda d, x=x: d.line(((x, 244), (x, 278)), fill=255, width=3)), (120, 100, 90))
    flat(im, d2(lambda d: d.line(((330, 240), (330, 282)), fill=255, width=4)), (200, 40, 40))
    for cx in (320, 400):
        shape(im, (70, 70, 80), _ell(cx, 340, 20, 20))
    return im


def speakers():
    """A tall and a small speaker side by side, with sound waves beside them."""
    im = canvas()
    col = (70, 76, 100)

    def box(x0, y0, x1, y1):
        w = x1 - x0
        shape(im, col, lambda d: d.rounded_rectangle((x0, y0, x1, y1), 24, fill=255))
        big = w * 0.36
        cy = y1 - big - 24
        shape(im, (250, 150, 40), _ell((x0 + x1) / 2, cy, big, big))
        flat(im, mask(_ell((x0 + x1) / 2, cy, big * 0.62, big * 0.62)), (40, 40, 50))
        small = w * 0.16
        shape(im, (250, 150, 40), _ell((x0 + x1) / 2, y0 + small + 26, small, small))
        flat(im, mask(_ell((x0 + x1) / 2, y0 + small + 26, small * 0.5, small * 0.5)), (40, 40, 50))

    box(40, 60, 230, 470)
    box(250, 250, 400, 470)
    for r in (50, 90):
        shape(im, (80, 150, 240), lambda d, r=r: d.arc((330 - r, 130 - r, 330 + r, 130 + r), -60, 60, fill=255, width=16), gloss=False)
    return im


def phone_charger():
    """A wall charger: the white plug with its two pins and a lightning mark, its
    cable hanging down in a loop to the small plug that goes into a phone."""
    im = canvas()
    white = (244, 244, 248)
    for x in (136, 214):
        shape(im, METAL, lambda d, x=x: d.rounded_rectangle((x, 20, x + 30, 110), 8, fill=255), gloss=False)
    shape(im, white, lambda d: d.rounded_rectangle((80, 96, 300, 300), 40, fill=255), shade=0.3)
    flat(im, mask(lambda d: d.polygon(((200, 130), (150, 210), (186, 210), (166, 270), (230, 180), (194, 180), (214, 130)), fill=255)),
         (250, 190, 40))
    pts = [(190, 300), (200, 380), (260, 440), (340, 440), (390, 380), (400, 300)]
    shape(im, (70, 74, 90), lambda d: d.line(pts, fill=255, width=20, joint="curve"), gloss=False)
    shape(im, white, lambda d: d.rounded_rectangle((370, 190, 430, 310), 14, fill=255), shade=0.3)
    shape(im, (150, 156, 170), lambda d: d.rounded_rectangle((384, 150, 416, 196), 5, fill=255), gloss=False)
    return im


def bitten(im, bites):
    """Takes round bites (cx, cy, r as fractions of the picture) out of a picture."""
    a = im.getchannel("A")
    w, h = im.size
    cut = Image.new("L", im.size, 0)
    d = ImageDraw.Draw(cut)
    for cx, cy, r in bites:
        d.ellipse((cx * w - r * w, cy * h - r * w, cx * w + r * w, cy * h + r * w), fill=255)
    from PIL import ImageChops
    edge = ImageChops.subtract(cut.filter(ImageFilter.MaxFilter(9)), cut)
    flesh = Image.new("RGBA", im.size, (250, 244, 200, 255))
    flesh.putalpha(ImageChops.multiply(edge, a))
    out = im.copy()
    out.putalpha(ImageChops.subtract(a, cut))
    out.alpha_composite(flesh)
    return out


def green_apple():
    """A green apple with a bite out of it; its own small leaf."""
    im = emoji("\U0001F34F")
    im = im.resize((im.width * 3, im.height * 3), Image.LANCZOS)
    return bitten(im, ((1.0, 0.5, 0.24), (0.96, 0.8, 0.2)))


def red_apple():
    """A red apple still on its twig, two leaves standing up above it."""
    im = emoji("\U0001F34E")
    im = im.resize((im.width * 3, im.height * 3), Image.LANCZOS)
    out = canvas(im.width, im.height + 260)
    shape(out, (120, 80, 40), lambda d: d.line(((out.width / 2 + 10, 300), (out.width / 2 - 10, 40)), fill=255, width=18), gloss=False)
    for ang, ln in ((-40, 200), (35, 200)):
        shape(out, (70, 170, 60), lambda d, a=ang, l=ln: d.polygon(leaf_poly(out.width / 2, 120, l, 90, a), fill=255), gloss=False)
    out.alpha_composite(im, (0, 260))
    return out


def lime():
    """A whole lime lying aslant: an oval with a nub at each end, a leaf at one."""
    im = canvas()
    g = (110, 190, 50)
    pts = []
    for t in range(80):
        a = t / 80 * 2 * math.pi
        r = 1 + 0.13 * abs(math.cos(a)) ** 12  # the nubs
        pts.append((256 + 200 * r * math.cos(a), 256 + 130 * math.sin(a)))
    shape(im, g, lambda d: d.polygon(pts, fill=255), shade=0.3)
    for k in range(14):  # the peel's dimples
        x, y = 150 + (k * 37) % 220, 200 + (k * 53) % 110
        flat(im, mask(_ell(x, y, 4, 4)), darker(g, 0.15))
    shape(im, (60, 150, 50), lambda d: d.polygon(leaf_poly(470, 250, 150, 70, 30), fill=255))
    return im.rotate(28, resample=Image.BICUBIC, expand=True)


def apple_with_slice_cut():
    """A green apple with a slice cut out of it: the wedge shows the white inside."""
    im = emoji("\U0001F34F")
    im = im.resize((im.width * 3, im.height * 3), Image.LANCZOS)
    w, h = im.size
    from PIL import ImageChops
    wedge = mask(lambda d: d.polygon(((w * 0.42, h * 0.56), (w * 1.05, h * 0.08), (w * 1.05, h * 0.92)), fill=255), w, h)
    a = ImageChops.subtract(im.getchannel("A"), wedge)
    cut = ImageChops.multiply(ImageChops.subtract(wedge.filter(ImageFilter.MaxFilter(15)), wedge), a)
    out = im.copy()
    out.putalpha(a)
    flat(out, cut, (250, 246, 210))
    return out


def donut():
    """A ring doughnut from above: icing, sprinkles and a clear hole."""
    im = canvas()
    shape(im, (214, 150, 80), _ell(256, 256, 230, 230), shade=0.3)
    icing = mask(lambda d: d.polygon([(256 + (196 + 14 * math.sin(t * 0.9)) * math.cos(t / 60 * 2 * math.pi),
                                       256 + (196 + 14 * math.sin(t * 0.9)) * math.sin(t / 60 * 2 * math.pi)) for t in range(60)], fill=255))
    paint(im, icing, (250, 120, 170), shade=0.15)
    rnd = random.Random("sprinkles")
    for _ in range(40):
        a, r = rnd.uniform(0, 2 * math.pi), rnd.uniform(110, 180)
        x, y, t = 256 + r * math.cos(a), 256 + r * math.sin(a), rnd.uniform(0, math.pi)
        col = rnd.choice(((255, 255, 255), (80, 170, 250), (255, 220, 60), (120, 210, 110)))
        flat(im, mask(lambda d, x=x, y=y, t=t: d.line(((x - 12 * math.cos(t), y - 12 * math.sin(t)), (x + 12 * math.cos(t), y + 12 * math.sin(t))), fill=255, width=7)), col)
    out = im.copy()
    from PIL import ImageChops
    out.putalpha(ImageChops.subtract(im.getchannel("A"), mask(_ell(256, 256, 104, 104))))
    rim = ImageChops.subtract(mask(_ell(256, 256, 114, 114)), mask(_ell(256, 256, 104, 104)))
    flat(out, ImageChops.multiply(rim, out.getchannel("A")), (190, 120, 60))
    return out


def sandwich():
    """A triangle sandwich standing on its long side: bread, lettuce, tomato, cheese."""
    im = canvas()
    tri = lambda inset: [(256, 60 + inset), (470 - inset, 440 - inset * 0.5), (42 + inset, 440 - inset * 0.5)]
    shape(im, (226, 180, 110), lambda d: d.polygon(tri(0), fill=255), shade=0.3)
    shape(im, (250, 226, 170), lambda d: d.polygon(tri(26), fill=255), gloss=False)
    # the filling peeps out a little past the bread, never beyond the triangle's sides
    from PIL import ImageChops
    room = mask(lambda d: d.polygon([(256, 30), (500, 452), (12, 452)], fill=255))
    for y, col, wave in ((300, (110, 200, 70), 14), (340, (240, 70, 60), 0), (374, (255, 210, 60), 0)):
        half = (y - 60) / 380 * 214
        layer = mask(lambda d, y=y, h=half, w=wave: d.polygon([(256 - h - 30, y)] + [(256 - h - 30 + i * (2 * h + 60) / 12, y - 12 + (w if i % 2 else 0)) for i in range(13)] + [(256 + h + 30, y + 24), (256 - h - 30, y + 24)], fill=255))
        flat(im, ImageChops.multiply(layer, room), col)
    shape(im, (214, 160, 90), lambda d: d.rounded_rectangle((40, 424, 472, 470), 20, fill=255), gloss=False)
    # a party pick with an olive holds it together
    out = canvas(S, S + 120)
    out.alpha_composite(im, (0, 120))
    shape(out, (230, 200, 150), lambda d: d.line(((256, 30), (256, 300)), fill=255, width=10), gloss=False)
    shape(out, (90, 130, 50), _ell(256, 60, 40, 34))
    flat(out, mask(_ell(256, 60, 12, 10), S, S + 120), (220, 60, 60))
    return out


def fridge_drawn():
    """A fridge on feet, freezer on top, two long handles standing off its side, magnets."""
    im = canvas()
    body = (214, 236, 250)
    for x in (150, 330):
        shape(im, darker(body, 0.45), lambda d, x=x: d.rounded_rectangle((x, 462, x + 36, 506), 8, fill=255), gloss=False)
    shape(im, body, lambda d: d.rounded_rectangle((120, 20, 370, 474), 40, fill=255), shade=0.22)
    flat(im, mask(lambda d: d.rectangle((120, 176, 370, 188), fill=255)), darker(body, 0.28))
    for y0, y1 in ((50, 150), (214, 380)):
        shape(im, (150, 160, 176), lambda d, a=(y0, y1): d.rounded_rectangle((392, a[0], 416, a[1]), 10, fill=255), gloss=False)
        for y in (y0 + 8, y1 - 22):
            shape(im, (150, 160, 176), lambda d, y=y: d.rectangle((366, y, 396, y + 14), fill=255), gloss=False)
    shape(im, (240, 80, 90), lambda d: d.polygon(star_points(200, 260, 30, 14), fill=255), gloss=False)
    shape(im, (255, 200, 40), _ell(200, 100, 21, 21), gloss=False)
    shape(im, (80, 190, 110), lambda d: d.polygon(regular_polygon(250, 380, 24, 3), fill=255), gloss=False)
    return im


def gas_stove_with_pot():
    """The stove with a pot on one burner: handles and lid knob give it its outline."""
    im = canvas()
    steel = (210, 214, 222)
    for x in (70, 420):
        shape(im, (70, 72, 84), lambda d, x=x: d.rounded_rectangle((x, 420, x + 26, 470), 6, fill=255), gloss=False)
    shape(im, steel, lambda d: d.rounded_rectangle((40, 250, 472, 436), 24, fill=255), shade=0.25)
    shape(im, (58, 60, 70), lambda d: d.polygon(((70, 214), (442, 214), (472, 262), (40, 262)), fill=255), gloss=False)
    # the pot on the left burner
    pot = (236, 96, 70)
    shape(im, pot, lambda d: d.rounded_rectangle((70, 110, 250, 232), 18, fill=255))
    shape(im, darker(pot, 0.15), lambda d: d.rounded_rectangle((58, 96, 262, 118), 10, fill=255), gloss=False)
    shape(im, (60, 60, 70), _ell(160, 86, 16, 12), gloss=False)
    for x in (30, 252):
        shape(im, (60, 60, 70), lambda d, x=x: d.rounded_rectangle((x, 130, x + 30, 150), 8, fill=255), gloss=False)
    for i in range(3):  # steam curls
        x = 120 + i * 40
        flat(im, mask(lambda d, x=x: d.arc((x, 10, x + 24, 60), 90, 270, fill=255, width=6)), (255, 255, 255, 200))
    cx = 362  # the right burner is lit
    flat(im, mask(lambda d: d.ellipse((cx - 72, 220, cx + 72, 256), fill=255)), (30, 30, 36))
    for i in range(7):
        x = cx - 48 + i * 16
        h = 46 + (18 if i in (2, 3, 4) else 0)
        shape(im, (60, 140, 255), lambda d, x=x, h=h: d.polygon(((x - 9, 240), (x + 9, 240), (x, 240 - h)), fill=255), gloss=False, shade=0.1, light=0.1)
    for cx in (110, 200, 312, 402):
        shape(im, (50, 52, 60), _ell(cx, 330, 24, 24))
        flat(im, mask(lambda d, c=cx: d.rounded_rectangle((c - 5, 308, c + 5, 332), 4, fill=255)), (235, 90, 70))
    flat(im, mask(lambda d: d.rounded_rectangle((70, 382, 442, 406), 12, fill=255)), darker(steel, 0.18))
    return im


def table_knife():
    """A child-safe table knife: a rounded blunt blade and a round-ended handle."""
    im = canvas()
    blade = [(200, 40), (440, 40)] + [(440 + 48 * math.sin(t / 12 * math.pi), 70 - 30 * math.cos(t / 12 * math.pi)) for t in range(13)] + [(200, 100)]
    shape(im, METAL, lambda d: d.polygon(blade, fill=255), shade=0.25, light=0.3)
    flat(im, mask(lambda d: d.line(((210, 52), (430, 52)), fill=255, width=6)), (245, 248, 252))
    shape(im, (80, 150, 230), lambda d: d.rounded_rectangle((20, 34, 214, 106), 36, fill=255))
    for x in (70, 110, 150):
        flat(im, mask(_ell(x, 70, 8, 8)), (200, 225, 250))
    return im.rotate(-30, resample=Image.BICUBIC, expand=True)


def bottle():
    """A juice bottle: cap, neck, shoulders and a label."""
    im = canvas()
    glass = (150, 210, 120)
    shape(im, (230, 80, 70), lambda d: d.rounded_rectangle((214, 20, 298, 76), 12, fill=255), gloss=False)
    shape(im, glass, lambda d: d.polygon(((222, 70), (290, 70), (296, 150), (360, 220), (366, 470), (146, 470), (152, 220), (216, 150)), fill=255), shade=0.3)
    shape(im, glass, lambda d: d.rounded_rectangle((146, 200, 366, 496), 40, fill=255), shade=0.3)
    flat(im, mask(lambda d: d.rounded_rectangle((146, 280, 366, 400), 6, fill=255)), (255, 240, 200))
    shape(im, (250, 150, 40), _ell(256, 340, 40, 40), gloss=False)
    shape(im, (90, 170, 60), lambda d: d.polygon(leaf_poly(256, 302, 34, 22, 30), fill=255), gloss=False)
    flat(im, mask(lambda d: d.rounded_rectangle((170, 230, 186, 270), 8, fill=255)), (255, 255, 255, 150))
    return im


def mug():
    """A mug with a big round handle and a little steam."""
    im = canvas()
    col = (70, 150, 230)
    shape(im, col, lambda d: d.ellipse((300, 170, 470, 390), outline=255, width=40), gloss=False)
    shape(im, col, lambda d: d.rounded_rectangle((80, 130, 350, 460), 40, fill=255))
    flat(im, mask(lambda d: d.ellipse((80, 110, 350, 160), fill=255)), lighter(col, 0.3))
    flat(im, mask(lambda d: d.ellipse((100, 118, 330, 152), fill=255)), (120, 70, 40))
    shape(im, WHITE, lambda d: d.polygon(heart_poly(215, 310, 4.2), fill=255), gloss=False)
    for x in (150, 210, 270):
        flat(im, mask(lambda d, x=x: d.arc((x - 14, 20, x + 14, 100), 100, 260, fill=255, width=7)), (255, 255, 255, 210))
    return im


def grand_piano():
    """A grand piano from the side: the curved body, its lid propped open, keys and legs."""
    im = canvas()
    black = (44, 40, 52)
    shape(im, black, lambda d: d.polygon(((60, 220), (120, 60), (470, 150), (460, 220)), fill=255), shade=0.2, light=0.35)  # raised lid
    shape(im, (120, 110, 120), lambda d: d.line(((300, 150), (330, 240)), fill=255, width=8), gloss=False)  # lid stick
    body = [(40, 230), (470, 230), (470, 270)] + [(470 - 40 * math.sin(t / 10 * math.pi / 2), 270 + 40 * (1 - math.cos(t / 10 * math.pi / 2))) for t in range(11)] + [(40, 310)]
    shape(im, black, lambda d: d.polygon(body, fill=255), shade=0.2, light=0.3)
    flat(im, mask(lambda d: d.rectangle((40, 300, 200, 320), fill=255)), WHITE)
    for x in range(48, 200, 16):
        flat(im, mask(lambda d, x=x: d.rectangle((x, 300, x + 7, 310), fill=255)), (20, 20, 24))
    for x, top in ((60, 310), (250, 310), (420, 300)):
        shape(im, black, lambda d, x=x, t=top: d.polygon(((x, t), (x + 30, t), (x + 24, 470), (x + 6, 470)), fill=255), gloss=False)
        shape(im, (220, 180, 60), _ell(x + 15, 474, 14, 8), gloss=False)
    shape(im, black, lambda d: d.polygon(((160, 320), (200, 320), (196, 420), (164, 420)), fill=255), gloss=False)  # pedals
    shape(im, (220, 180, 60), lambda d: d.rectangle((166, 416, 194, 426), fill=255), gloss=False)
    return im


def flute_with_notes():
    """A flute lying across with its keys, and two notes floating up from it."""
    flute = emoji("\U0001FA88")
    flute = flute.resize((flute.width * 3, flute.height * 3), Image.LANCZOS)
    im = canvas(flute.width + 200, flute.height + 180)
    im.alpha_composite(flute, (0, 180))
    for x, y, s in ((flute.width - 60, 120, 1.0), (flute.width + 60, 20, 0.8)):
        col = (240, 90, 140)
        shape(im, col, lambda d, x=x, y=y, s=s: d.ellipse((x, y + 90 * s, x + 56 * s, y + 130 * s), fill=255), gloss=False)
        shape(im, col, lambda d, x=x, y=y, s=s: d.rectangle((x + 44 * s, y, x + 56 * s, y + 110 * s), fill=255), gloss=False)
        shape(im, col, lambda d, x=x, y=y, s=s: d.polygon(((x + 44 * s, y), (x + 100 * s, y + 30 * s), (x + 100 * s, y + 60 * s), (x + 56 * s, y + 32 * s)), fill=255), gloss=False)
    return im


def marker_upright():
    """A fat felt-tip marker, its cap pushed on the back end, drawing a thick
    wavy line: the line it leaves is what tells a marker from a pencil."""
    im = canvas()
    ink = (40, 130, 240)
    wave = [(20 + i * 12, 440 + 34 * math.sin(i / 3.2)) for i in range(40)]
    shape(im, ink, lambda d: d.line(wave, fill=255, width=34, joint="curve"), gloss=False)
    body = Image.new("L", (S, S), 0)
    dd = ImageDraw.Draw(body)
    dd.rounded_rectangle((206, 40, 306, 330), 26, fill=255)
    dd.polygon(((222, 320), (290, 320), (270, 380), (242, 380)), fill=255)
    tip = Image.new("L", (S, S), 0)
    ImageDraw.Draw(tip).polygon(((244, 376), (268, 376), (262, 414), (250, 414)), fill=255)
    angle = -28
    paint(im, body.rotate(angle, center=(256, 256), resample=Image.BICUBIC), (250, 250, 252), shade=0.2)
    flat(im, tip.rotate(angle, center=(256, 256), resample=Image.BICUBIC), darker(ink, 0.2))
    cap = Image.new("L", (S, S), 0)
    ImageDraw.Draw(cap).rounded_rectangle((200, 20, 312, 150), 30, fill=255)
    paint(im, cap.rotate(angle, center=(256, 256), resample=Image.BICUBIC), ink)
    label = Image.new("L", (S, S), 0)
    ImageDraw.Draw(label).rounded_rectangle((226, 180, 286, 300), 10, fill=255)
    flat(im, label.rotate(angle, center=(256, 256), resample=Image.BICUBIC), lighter(ink, 0.3))
    return im


def ruler():
    """A wooden ruler lying flat: its notched edge shows even as a shadow."""
    im = canvas()
    wood = (246, 200, 90)
    m = mask(lambda d: d.rounded_rectangle((10, 30, 502, 130), 10, fill=255))
    d = ImageDraw.Draw(m)
    for i in range(21):
        x = 28 + i * 23
        depth = 34 if i % 5 == 0 else 18
        d.rectangle((x, 30, x + 8, 30 + depth), fill=0)
    paint(im, m, wood, shade=0.25)
    fnt = font(ANDIKA, 26)
    for i, x in enumerate(range(28, 500, 115)):
        ImageDraw.Draw(im).text((x + 4, 100), str(i * 5), font=fnt, fill=(120, 80, 30), anchor="mm")
    # aslant, so its box is a finger's size across
    return im.rotate(16, resample=Image.BICUBIC, expand=True)


def desk_globe():
    """A globe on its stand: the round earth, the half ring and the foot."""
    earth = emoji("\U0001F30D")
    earth = earth.resize((300, 300), Image.LANCZOS)
    im = canvas()
    shape(im, (200, 150, 60), lambda d: d.arc((70, 40, 420, 390), 120, 300, fill=255, width=18), gloss=False)
    im.alpha_composite(earth, (96, 66))
    shape(im, (200, 150, 60), lambda d: d.rectangle((236, 380, 276, 440), fill=255), gloss=False)
    shape(im, (170, 110, 50), lambda d: d.rounded_rectangle((150, 436, 362, 480), 20, fill=255))
    return im


def compass_big():
    """A drawing compass with thick legs spread wide: a large, easy target."""
    im = canvas()
    shape(im, METAL, lambda d: d.line(((256, 120), (90, 470)), fill=255, width=44))
    shape(im, (60, 60, 70), lambda d: d.polygon(((72, 456), (108, 470), (76, 510)), fill=255), gloss=False)
    shape(im, METAL, lambda d: d.line(((256, 120), (390, 400)), fill=255, width=44))
    shape(im, (250, 200, 50), lambda d: d.polygon(((368, 380), (418, 360), (452, 460), (404, 478)), fill=255), gloss=False)
    shape(im, (240, 210, 170), lambda d: d.polygon(((404, 478), (452, 460), (446, 508)), fill=255), gloss=False)
    shape(im, (226, 60, 70), _ell(256, 110, 56, 56))
    shape(im, (200, 40, 50), lambda d: d.rounded_rectangle((236, 4, 276, 80), 12, fill=255))
    flat(im, mask(_ell(256, 110, 22, 22)), (250, 230, 230))
    return im


def cabbage():
    """A head of cabbage: a firm round ball of pale leaves with their veins, on
    big darker outer leaves spread open to both sides."""
    W = 720
    im = canvas(W, S)
    m7 = lambda fn: mask(fn, W, S)
    outer, inner = (60, 130, 56), (150, 206, 110)
    c = W // 2
    for cx, cy, rx, ry, ang in ((c - 200, 330, 160, 86, -22), (c + 200, 330, 160, 86, 22), (c, 420, 190, 70, 0)):
        leaf = m7(lambda d, p=(cx, cy, rx, ry): d.ellipse((p[0] - p[2], p[1] - p[3], p[0] + p[2], p[1] + p[3]), fill=255))
        paint(im, leaf.rotate(ang, center=(cx, cy)), outer, shade=0.3, gloss=False)
        flat(im, m7(lambda d, p=(cx, cy, rx, ang): d.line(((c, 430), (p[0] + (p[0] - c) * 0.4, p[1] - math.sin(math.radians(p[3])) * p[2] * 0.6)), fill=255, width=6)),
             lighter(outer, 0.4))
    shape(im, inner, _ell(c, 270, 170, 165), shade=0.3)
    for a0 in (200, 235, 270, 305, 340):  # leaf edges wrapping the head
        flat(im, m7(lambda d, a0=a0: d.arc((c - 170, 105, c + 170, 435), a0, a0 + 40, fill=255, width=6)), darker(inner, 0.2))
    for x in (c - 56, c, c + 56):  # veins fanning up from the stem
        flat(im, m7(lambda d, x=x: d.line(((c, 430), (x, 150)), fill=255, width=6)), lighter(inner, 0.5))
    return im


def peas_in_pod():
    """An open pea pod lying flat with its row of peas, and three peas rolled out."""
    pod = emoji("\U0001FADB")
    pod = pod.resize((pod.width * 3, pod.height * 3), Image.LANCZOS)
    pod = crop_alpha(pod.rotate(-35, resample=Image.BICUBIC, expand=True))
    out = canvas(pod.width + 40, pod.height + 170)
    out.alpha_composite(pod, (0, 0))
    for k, x in enumerate((out.width * 0.35, out.width * 0.58, out.width * 0.81)):
        shape(out, (110, 190, 60), _ell(x, out.height - 60 - (k % 2) * 16, 46, 46), shade=0.3)
    return out


def tomatoes_on_vine():
    """Two tomatoes hanging from one green vine."""
    t = emoji("\U0001F345")
    t = t.resize((t.width * 2, t.height * 2), Image.LANCZOS)
    out = canvas(int(t.width * 2.0), int(t.height * 1.5))
    vine = (70, 140, 50)
    w, h = out.size
    shape(out, vine, lambda d: d.line(((w * 0.1, h * 0.08), (w * 0.5, h * 0.12), (w * 0.9, h * 0.05)), fill=255, width=16, joint="curve"), gloss=False)
    for x in (w * 0.28, w * 0.72):
        shape(out, vine, lambda d, x=x: d.line(((x, h * 0.1), (x, h * 0.4)), fill=255, width=12), gloss=False)
    out.alpha_composite(t, (0, h - t.height))
    out.alpha_composite(t, (w - t.width, h - t.height - int(h * 0.08)))
    return out


def orange_on_twig():
    """An orange on a short twig with two leaves spread out either side."""
    im = emoji("\U0001F34A")
    im = im.resize((im.width * 3, im.height * 3), Image.LANCZOS)
    out = canvas(im.width + 160, im.height + 90)
    cx = out.width / 2
    shape(out, (110, 80, 40), lambda d: d.line(((cx, 120), (cx + 6, 30)), fill=255, width=16), gloss=False)
    for ang in (-62, 62):
        shape(out, (60, 150, 50), lambda d, a=ang: d.polygon(leaf_poly(cx + 4, 50, 190, 90, a), fill=255))
    out.alpha_composite(im, (80, 90))
    return out


def potato_long():
    """Two knobbly potatoes, a big one and a small one lying against it."""
    im = emoji("\U0001F954")
    big = im.resize((im.width * 3, im.height * 3), Image.LANCZOS)
    small = im.resize((im.width * 2, im.height * 2), Image.LANCZOS).rotate(70, resample=Image.BICUBIC, expand=True)
    out = canvas(int(big.width * 1.55), int(big.height * 1.25))
    out.alpha_composite(big, (0, 0))
    out.alpha_composite(small, (out.width - small.width, out.height - small.height))
    return out


DRAWN.update({
    "Ostrich": ostrich, "Fridge": fridge_drawn, "Gas stove": gas_stove_with_pot, "Toaster": toaster,
    "Tap": tap, "Pizza": pizza_whole, "Bread": baguette_long, "Ice cream": ice_cream_scoops, "Beet": beet, "Raspberry": raspberry_heap, "Lime": lime, "Watermelon": watermelon_slice, "Strawberry": strawberry_cone, "Bass": bass, "Compass": compass_big,
    "Marker": marker_upright, "Speakers": speakers, "Bottle gourd": bottle_gourd,
    "School bus": school_bus, "Eggs": eggs, "Fruit basket": fruit_basket,
    "Bear": bear, "Rat": rat, "Hen": hen, "Pigeon": pigeon, "Cell Phone": cell_phone,
    "Radio": radio, "Phone Charger": phone_charger, "Green apple": apple_with_slice_cut,
    "Donut": donut, "Sandwich": sandwich, "Knife": table_knife, "Bottle": bottle, "Mug": mug,
    "Piano": grand_piano, "Flute": flute_with_notes, "Scale": ruler, "Globe": desk_globe,
    "Cabbage": cabbage, "Potato": potato_long, "Peas": peas_in_pod, "Tomato": tomatoes_on_vine, "Orange": orange_on_twig,
})


def burger_with_flag():
    """A burger with a little flag on a stick pushed into its bun."""
    im = emoji("\U0001F354")
    im = im.resize((im.width * 3, im.height * 3), Image.LANCZOS)
    out = canvas(im.width, im.height + 200)
    cx = out.width * 0.55
    shape(out, (200, 160, 110), lambda d: d.line(((cx, 40), (cx, 300)), fill=255, width=10), gloss=False)
    shape(out, (240, 70, 70), lambda d: d.polygon(((cx, 40), (cx + 130, 80), (cx, 120)), fill=255), gloss=False)
    out.alpha_composite(im, (0, 200))
    return out


DRAWN["Burger"] = burger_with_flag


def camera_on_strap():
    """A camera seen half from the side: the body with its viewfinder hump and
    button, and the long lens standing out, its glass at the end (no strap:
    with one it read as a handbag)."""
    im = canvas()
    body = (60, 62, 74)
    shape(im, body, lambda d: d.polygon(((110, 160), (140, 106), (210, 106), (240, 160)), fill=255), gloss=False)
    shape(im, (200, 60, 60), lambda d: d.rounded_rectangle((40, 128, 96, 160), 8, fill=255), gloss=False)
    shape(im, body, lambda d: d.rounded_rectangle((20, 150, 320, 380), 30, fill=255))
    flat(im, mask(lambda d: d.rectangle((20, 220, 320, 320), fill=255)), (150, 110, 80))
    shape(im, (250, 250, 240), lambda d: d.rounded_rectangle((40, 168, 96, 200), 8, fill=255), gloss=False)
    shape(im, (90, 94, 108), lambda d: d.rectangle((300, 190, 440, 340), fill=255))
    for x in (330, 380):
        flat(im, mask(lambda d, x=x: d.rectangle((x, 190, x + 14, 340), fill=255)), (40, 40, 48))
    shape(im, (30, 30, 36), _ell(450, 265, 50, 100), gloss=False)
    shape(im, (50, 80, 150), _ell(456, 265, 36, 80), light=0.5)
    flat(im, mask(_ell(446, 230, 10, 20)), (255, 255, 255, 170))
    return im


DRAWN["Camera"] = camera_on_strap


def strawberry_on_stalk():
    """A strawberry hanging from its curved stalk, as picked from the plant."""
    berry = emoji("\U0001F353")
    berry = berry.resize((berry.width * 3, berry.height * 3), Image.LANCZOS)
    out = canvas(berry.width + 120, berry.height + 170)
    cx = berry.width / 2
    shape(out, (90, 150, 60), lambda d: d.line(((cx, 190), (cx + 20, 90), (cx + 90, 30), (cx + 160, 20)), fill=255, width=14, joint="curve"), gloss=False)
    shape(out, (80, 170, 60), lambda d: d.polygon(leaf_poly(cx + 60, 50, 110, 56, -40), fill=255), gloss=False)
    out.alpha_composite(berry, (0, 170))
    return out




def paint_brush():
    """A broad wall brush dipped in paint: a wide block of bristles, a metal band
    and a slim handle, so its outline is a paddle and not a pencil's stick."""
    im = canvas()
    wood = (214, 120, 52)
    shape(im, wood, lambda d: d.rounded_rectangle((232, 10, 280, 250), 24, fill=255))
    flat(im, mask(_ell(256, 44, 10, 10)), (120, 60, 30))
    shape(im, METAL, lambda d: d.polygon(((220, 236), (292, 236), (400, 320), (112, 320)), fill=255), shade=0.3)
    shape(im, (250, 236, 200), lambda d: d.rectangle((100, 316, 412, 420), fill=255), gloss=False)
    shape(im, (40, 140, 230), lambda d: d.polygon([(100, 400)] + [(100 + i * 312 / 10, 470 + (20 if i % 2 else 0))
                                                                  for i in range(11)] + [(412, 400)], fill=255), gloss=False)
    for x in range(120, 400, 24):
        flat(im, mask(lambda d, x=x: d.line(((x, 324), (x, 396)), fill=255, width=3)), (220, 200, 160))
    return im


DRAWN["Brush"] = paint_brush


def turtle_from_above():
    """A turtle seen from above: the patterned shell, four flippers, head and a
    pointed tail sticking out, an outline like no other animal's."""
    im = canvas()
    skin = (120, 190, 80)
    for ang in (35, 145, 215, 325):  # flippers reaching out
        a = math.radians(ang)
        x0, y0 = 256 + 110 * math.cos(a), 270 + 90 * math.sin(a)
        x1, y1 = 256 + 230 * math.cos(a), 270 + 200 * math.sin(a)
        shape(im, skin, lambda d, p=(x0, y0, x1, y1): d.line((p[:2], p[2:]), fill=255, width=62), gloss=False)
        shape(im, skin, _ell(x1, y1, 31, 31), gloss=False)
    shape(im, skin, lambda d: d.polygon(((236, 400), (276, 400), (256, 470)), fill=255), gloss=False)  # tail
    shape(im, skin, _ell(256, 92, 50, 60))  # head
    _eye(im, 230, 80, 9)
    _eye(im, 282, 80, 9)
    shape(im, (84, 140, 60), _ell(256, 270, 160, 140), shade=0.3)
    shell = (110, 170, 70)
    for cx, cy, r in ((256, 270, 52), (178, 226, 40), (334, 226, 40), (178, 318, 40), (334, 318, 40), (256, 180, 36), (256, 362, 36)):
        flat(im, mask(lambda d, c=(cx, cy, r): d.polygon(regular_polygon(c[0], c[1], c[2], 6, 30), fill=255)), shell)
    return im


def snake_coiled():
    """A snake lying in a coil, its head raised above the coil, tongue out."""
    im = canvas()
    green = (90, 180, 70)
    # the coil: a thick spiral seen from above, going round twice
    pts = []
    for i in range(200):
        t = i / 199 * 2 * math.pi * 2.1
        r = 26 + 150 * i / 199
        pts.append((256 + r * math.cos(t), 330 + r * 0.62 * math.sin(t)))
    shape(im, darker(green, 0.15), lambda d: d.line(pts, fill=255, width=58, joint="curve"), gloss=False)
    shape(im, green, lambda d: d.line(pts[40:], fill=255, width=46, joint="curve"), gloss=False)
    # the neck rising from the coil's middle, the head on top
    neck = [(256, 330), (236, 250), (250, 170), (290, 100)]
    shape(im, green, lambda d: d.line(neck, fill=255, width=56, joint="curve"), gloss=False)
    shape(im, green, _ell(320, 80, 74, 54))
    flat(im, mask(lambda d: d.line(((392, 86), (440, 92), (458, 76)), fill=255, width=7)), (220, 40, 60))
    flat(im, mask(lambda d: d.line(((440, 92), (456, 108)), fill=255, width=7)), (220, 40, 60))
    _eye(im, 340, 60, 12)
    for i in range(50, 190, 14):  # yellow belly spots along the coil
        x, y = pts[i]
        flat(im, mask(_ell(x, y, 9, 7)), (250, 220, 90))
    return im


DRAWN["Turtle"] = turtle_from_above
DRAWN["Snake"] = snake_coiled


def elephant_side():
    """An elephant side on, trunk raised high: pillar legs, a big ear, a thin tail."""
    im = canvas()
    grey = (158, 166, 184)
    for x in (130, 330):  # far legs
        shape(im, darker(grey, 0.18), lambda d, x=x: d.rounded_rectangle((x, 300, x + 56, 470), 22, fill=255), gloss=False)
    shape(im, grey, lambda d: d.line(((440, 230), (480, 330)), fill=255, width=10), gloss=False)  # tail
    shape(im, grey, _ell(290, 250, 170, 120))
    for x in (170, 370):
        shape(im, grey, lambda d, x=x: d.rounded_rectangle((x, 300, x + 64, 480), 26, fill=255), gloss=False)
    shape(im, grey, _ell(130, 190, 90, 84))  # head
    trunk = [(70, 220), (34, 160), (26, 80), (50, 24), (104, 12)]
    shape(im, grey, lambda d: d.line(trunk, fill=255, width=42, joint="curve"), gloss=False)
    shape(im, grey, _ell(104, 14, 22, 20), gloss=False)
    shape(im, darker(grey, 0.1), lambda d: d.polygon(((150, 130), (250, 120), (260, 250), (190, 290), (150, 230)), fill=255), gloss=False)  # ear
    shape(im, (250, 246, 236), lambda d: d.polygon(((70, 250), (30, 280), (84, 270)), fill=255), gloss=False)  # tusk
    _eye(im, 104, 170, 9)
    return im


DRAWN["Elephant"] = elephant_side


def crow_flying():
    """A black crow gliding side on, wings spread out flat, beak open: a long,
    low outline, not the plump standing bird of the others."""
    im = canvas(S, S)
    black = (44, 44, 56)
    shape(im, black, lambda d: d.polygon(((150, 250), (250, 110), (330, 60), (300, 170), (270, 260)), fill=255), gloss=False)  # far wing
    shape(im, black, _ell(250, 270, 140, 52))
    shape(im, black, lambda d: d.polygon(((370, 250), (470, 220), (490, 300), (380, 300)), fill=255), gloss=False)  # tail
    shape(im, black, _ell(110, 250, 56, 46))  # head
    shape(im, (70, 70, 80), lambda d: d.polygon(((64, 236), (10, 252), (62, 262)), fill=255), gloss=False)
    shape(im, lighter(black, 0.12), lambda d: d.polygon(((170, 270), (260, 330), (380, 460), (300, 300), (280, 270)), fill=255), gloss=False)  # near wing down
    for k in range(4):  # wing tip feathers
        x, y = 330 + k * 14, 420 + k * 14
        shape(im, lighter(black, 0.12), lambda d, x=x, y=y: d.line(((x - 40, y - 60), (x + 6, y + 10)), fill=255, width=16), gloss=False)
    _eye(im, 104, 238, 8)
    return im


DRAWN["Crow"] = crow_flying


def television():
    """An old television on splayed legs: screen, knobs, the two aerials."""
    im = canvas()
    case = (200, 120, 70)
    for p in (((256, 140), (130, 6)), ((256, 140), (390, 10))):
        shape(im, METAL, lambda d, p=p: d.line(p, fill=255, width=10), gloss=False)
        flat(im, mask(_ell(p[1][0], p[1][1], 12, 12)), (90, 90, 100))
    for p in (((120, 380), (70, 506)), ((392, 380), (442, 506))):
        shape(im, (80, 60, 50), lambda d, p=p: d.line(p, fill=255, width=22), gloss=False)
    shape(im, case, lambda d: d.rounded_rectangle((40, 130, 472, 410), 40, fill=255))
    shape(im, (60, 150, 170), lambda d: d.rounded_rectangle((70, 160, 370, 380), 40, fill=255), light=0.4)
    flat(im, mask(_ell(150, 220, 40, 20)), (255, 255, 255, 90))
    for y in (200, 270):
        shape(im, (70, 60, 60), _ell(422, y, 22, 22), gloss=False)
    for y in (330, 350, 370):
        flat(im, mask(lambda d, y=y: d.line(((400, y), (446, y)), fill=255, width=5)), darker(case, 0.3))
    return im


DRAWN["Television"] = television


def dump_truck():
    """A tipper truck with its bed raised, tipping out a load of stones: cab,
    chassis, big wheels, the bed standing up at the back."""
    im = canvas(640, S)
    m6 = lambda fn: mask(fn, 640, S)
    orange, dark = (246, 150, 30), (50, 52, 60)
    shape(im, dark, lambda d: d.rounded_rectangle((30, 330, 600, 372), 12, fill=255), gloss=False)  # chassis
    # the bed, turned up about its back hinge
    bed = Image.new("L", (640, S), 0)
    ImageDraw.Draw(bed).polygon(((230, 200), (600, 200), (580, 320), (250, 320)), fill=255)
    bed = bed.rotate(-28, center=(590, 330), resample=Image.BICUBIC)
    paint(im, bed, orange, shade=0.3)
    shape(im, dark, lambda d: d.line(((330, 340), (360, 190)), fill=255, width=16), gloss=False)  # ram
    rnd = random.Random("stones")
    for _ in range(9):
        x, y, r = rnd.uniform(560, 620), rnd.uniform(330, 440), rnd.uniform(12, 22)
        shape(im, (150, 130, 110), _ell(x, y, r, r * 0.8), gloss=False)
    shape(im, orange, lambda d: d.polygon(((30, 340), (30, 210), (70, 150), (200, 150), (200, 340)), fill=255), shade=0.25)  # cab
    flat(im, m6(lambda d: d.polygon(((52, 240), (82, 176), (176, 176), (176, 240)), fill=255)), (150, 210, 245))
    for cx in (120, 480):
        shape(im, dark, _ell(cx, 390, 66, 66), gloss=False)
        shape(im, (190, 196, 206), _ell(cx, 390, 28, 28), gloss=False)
    return im


DRAWN["Truck"] = dump_truck
