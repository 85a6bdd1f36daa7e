"""Objects with no fitting emoji, drawn with shapes in the emoji art's manner:
flat bright fills, light from the top left, no dark outlines."""
import math
import random

from PIL import Image, ImageDraw, ImageFilter

from art import (S, canvas, mask, paint, flat, shape, leaf_poly, regular_polygon, star_points,
                 darker, lighter, emoji, crop_alpha)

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


def fridge():
    im = canvas()
    body = (214, 236, 250)
    shape(im, darker(body, 0.35), lambda d: d.rounded_rectangle((150, 470, 190, 500), 8, fill=255), gloss=False)
    shape(im, darker(body, 0.35), lambda d: d.rounded_rectangle((322, 470, 362, 500), 8, fill=255), gloss=False)
    shape(im, body, lambda d: d.rounded_rectangle((126, 20, 386, 484), 34, fill=255), shade=0.22)
    flat(im, mask(lambda d: d.rectangle((126, 180, 386, 190), fill=255)), darker(body, 0.28))
    for y0, y1 in ((60, 150), (220, 330)):
        shape(im, (150, 160, 176), lambda d, a=(y0, y1): d.rounded_rectangle((334, a[0], 354, a[1]), 10, fill=255), gloss=False)
    # magnets make it friendly and unmistakable
    shape(im, (240, 80, 90), lambda d: d.polygon(star_points(200, 260, 30, 14), fill=255), gloss=False)
    shape(im, (255, 200, 40), lambda d: d.ellipse((180, 80, 222, 122), fill=255), gloss=False)
    shape(im, (80, 190, 110), lambda d: d.polygon(regular_polygon(250, 380, 24, 3), fill=255), gloss=False)
    return im


def gas_stove():
    im = canvas()
    steel = (210, 214, 222)
    shape(im, steel, lambda d: d.rounded_rectangle((40, 210, 472, 430), 28, fill=255), shade=0.25)
    shape(im, (58, 60, 70), lambda d: d.polygon(((70, 170), (442, 170), (472, 230), (40, 230)), fill=255), gloss=False)
    for cx in (150, 362):
        flat(im, mask(lambda d, c=cx: d.ellipse((c - 72, 176, c + 72, 222), fill=255)), (30, 30, 36))
        flat(im, mask(lambda d, c=cx: d.ellipse((c - 44, 186, c + 44, 212), fill=255)), (110, 110, 120))
        for i in range(7):
            x = cx - 48 + i * 16
            h = 52 + (18 if i in (2, 3, 4) else 0)
            shape(im, (60, 140, 255), lambda d, x=x, h=h: d.polygon(((x - 9, 200), (x + 9, 200), (x, 200 - h)), fill=255), gloss=False, shade=0.1, light=0.1)
            shape(im, (150, 230, 255), lambda d, x=x, h=h: d.polygon(((x - 4, 200), (x + 4, 200), (x, 200 - h * 0.55)), fill=255), gloss=False, shade=0, light=0)
    for cx in (110, 200, 312, 402):
        shape(im, (50, 52, 60), lambda d, c=cx: d.ellipse((c - 24, 290, c + 24, 338), fill=255))
        flat(im, mask(lambda d, c=cx: d.rounded_rectangle((c - 5, 292, c + 5, 318), 4, fill=255)), (235, 90, 70))
    flat(im, mask(lambda d: d.rounded_rectangle((70, 370, 442, 400), 14, fill=255)), darker(steel, 0.18))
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
    shape(im, (90, 150, 60), lambda d: d.line(((256, 170), (262, 100)), fill=255, width=14), gloss=False)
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


def compass():
    im = canvas()
    shape(im, METAL, lambda d: d.line(((256, 100), (146, 470)), fill=255, width=26))
    shape(im, (60, 60, 70), lambda d: d.polygon(((136, 460), (158, 466), (136, 506)), fill=255), gloss=False)
    shape(im, METAL, lambda d: d.line(((256, 100), (350, 380)), fill=255, width=26))
    shape(im, (250, 200, 50), lambda d: d.polygon(((336, 372), (370, 360), (398, 444), (366, 456)), fill=255), gloss=False)
    shape(im, (240, 210, 170), lambda d: d.polygon(((366, 456), (398, 444), (396, 486)), fill=255), gloss=False)
    flat(im, mask(lambda d: d.polygon(((386, 474), (396, 470), (396, 486)), fill=255)), (50, 50, 50))
    shape(im, (226, 60, 70), lambda d: d.ellipse((214, 70, 298, 154), fill=255))
    shape(im, (200, 40, 50), lambda d: d.rounded_rectangle((242, 10, 270, 80), 10, fill=255))
    flat(im, mask(lambda d: d.ellipse((240, 96, 272, 128), fill=255)), (250, 230, 230))
    return im


def marker():
    im = canvas(S, S)
    body = (250, 250, 252)
    cap = (40, 130, 240)
    shape(im, (40, 40, 46), lambda d: d.polygon(((60, 236), (100, 220), (100, 292), (60, 276)), fill=255), gloss=False)
    shape(im, cap, lambda d: d.polygon(((30, 246), (60, 236), (60, 276), (30, 266)), fill=255), gloss=False)
    shape(im, body, lambda d: d.rounded_rectangle((96, 206, 330, 306), 20, fill=255), shade=0.2)
    flat(im, mask(lambda d: d.rounded_rectangle((150, 230, 300, 282), 10, fill=255)), lighter(cap, 0.2))
    shape(im, cap, lambda d: d.rounded_rectangle((310, 196, 486, 316), 30, fill=255))
    shape(im, darker(cap, 0.2), lambda d: d.rounded_rectangle((340, 176, 470, 204), 12, fill=255), gloss=False)
    return im.rotate(38, resample=Image.BICUBIC, center=(256, 256))


def speakers():
    im = canvas()
    for x0, col in ((40, (70, 76, 100)), (272, (70, 76, 100))):
        shape(im, col, lambda d, x=x0: d.rounded_rectangle((x, 80, x + 200, 440), 32, fill=255))
        shape(im, (250, 150, 40), lambda d, x=x0: d.ellipse((x + 30, 220, x + 170, 360), fill=255))
        flat(im, mask(lambda d, x=x0: d.ellipse((x + 56, 246, x + 144, 334), fill=255)), (40, 40, 50))
        shape(im, (120, 124, 140), lambda d, x=x0: d.ellipse((x + 80, 270, x + 120, 310), fill=255))
        shape(im, (250, 150, 40), lambda d, x=x0: d.ellipse((x + 66, 110, x + 134, 178), fill=255))
        flat(im, mask(lambda d, x=x0: d.ellipse((x + 86, 130, x + 114, 158), fill=255)), (40, 40, 50))
        flat(im, mask(lambda d, x=x0: d.ellipse((x + 92, 384, x + 108, 400), fill=255)), (120, 255, 140))
    return im


def bottle_gourd():
    im = canvas()
    g = (176, 214, 104)
    shape(im, g, lambda d: d.ellipse((150, 270, 380, 506), fill=255), shade=0.18)
    shape(im, g, lambda d: d.rounded_rectangle((210, 50, 314, 380), 52, fill=255), shade=0.18)
    shape(im, g, lambda d: d.polygon(((212, 280), (312, 280), (360, 330), (166, 330)), fill=255), gloss=False, shade=0.16)
    for x, y0, y1 in ((246, 80, 300), (280, 90, 290), (230, 340, 470), (300, 330, 480), (264, 320, 490)):
        flat(im, mask(lambda d, p=(x, y0, y1): d.line(((p[0], p[1]), (p[0], p[2])), fill=255, width=6)), (222, 240, 180, 160))
    shape(im, (110, 90, 50), lambda d: d.line(((262, 60), (250, 14)), fill=255, width=16), gloss=False)
    shape(im, (90, 170, 60), lambda d: d.polygon(leaf_poly(254, 34, 90, 46, 70), fill=255), gloss=False)
    return im.rotate(-24, resample=Image.BICUBIC, center=(256, 256), expand=True)


def school_bus():
    im = canvas(S, S)
    yel = (252, 196, 22)
    shape(im, yel, lambda d: d.rounded_rectangle((20, 150, 440, 380), 36, fill=255), shade=0.22)
    shape(im, yel, lambda d: d.rounded_rectangle((380, 240, 496, 380), 26, fill=255), shade=0.22)
    for x in range(50, 340, 72):
        flat(im, mask(lambda d, x=x: d.rounded_rectangle((x, 180, x + 56, 240), 10, fill=255)), (130, 200, 245))
        flat(im, mask(lambda d, x=x: d.polygon(((x + 8, 232), (x + 30, 186), (x + 40, 186), (x + 18, 232)), fill=255)), (200, 235, 255))
    flat(im, mask(lambda d: d.rounded_rectangle((352, 180, 420, 300), 10, fill=255)), (130, 200, 245))
    flat(im, mask(lambda d: d.rectangle((20, 270, 496, 290), fill=255)), (40, 40, 46))
    flat(im, mask(lambda d: d.ellipse((470, 310, 494, 334), fill=255)), (255, 250, 220))
    shape(im, (230, 60, 60), lambda d: d.polygon(regular_polygon(64, 320, 22, 8, 22.5), fill=255), gloss=False)
    for cx in (120, 400):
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


# Colours: one paint splat per colour, each a different seeded shape so the
# shadows stay tellable apart.
COLOURS = {
    "Black": (34, 34, 40), "Blue": (34, 112, 232), "Green": (46, 176, 70), "Grey": (140, 142, 154),
    "Pink": (255, 118, 182), "Purple": (144, 64, 200), "Red": (226, 36, 40),
    "White": (252, 252, 250), "Yellow": (255, 214, 10),
}


def splat(name):
    rnd = random.Random("splat-" + name)
    col = COLOURS[name]
    m = Image.new("L", (S, S), 0)
    d = ImageDraw.Draw(m)
    n = 22
    pts = []
    for i in range(n):
        a = 2 * math.pi * i / n
        r = 150 + rnd.uniform(-18, 22) + (rnd.uniform(30, 70) if i % rnd.choice((3, 4, 5)) == 0 else 0)
        pts.append((256 + r * math.cos(a), 256 + r * math.sin(a)))
    d.polygon(pts, fill=255)
    for _ in range(rnd.randint(4, 7)):
        a = rnd.uniform(0, 2 * math.pi)
        dist = rnd.uniform(205, 235)
        r = rnd.uniform(12, 26)
        cx, cy = 256 + dist * math.cos(a), 256 + dist * math.sin(a)
        d.ellipse((cx - r, cy - r, cx + r, cy + r), fill=255)
    for _ in range(2):
        x = rnd.uniform(190, 320)
        ln = rnd.uniform(60, 110)
        d.rounded_rectangle((x - 14, 300, x + 14, 300 + ln + 80), 14, fill=255)
        d.ellipse((x - 20, 300 + ln + 60, x + 20, 300 + ln + 100), fill=255)
    m = m.filter(ImageFilter.GaussianBlur(6)).point(lambda v: 255 if v > 128 else 0).filter(ImageFilter.GaussianBlur(1))
    im = canvas()
    if name == "White":
        # a grey lip keeps white paint visible on light scenes
        flat(im, m, (176, 180, 192))
        m = m.filter(ImageFilter.MinFilter(11))
    paint(im, m, col, shade=0.12 if name != "Black" else 0.0, light=0.2 if name != "Black" else 0.22)
    hl = Image.new("L", (S, S), 0)
    ImageDraw.Draw(hl).ellipse((170, 150, 250, 200), fill=255)
    hl = hl.filter(ImageFilter.GaussianBlur(8)).point(lambda v: v * 160 // 255)
    flat(im, hl, (255, 255, 255))
    return im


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


DRAWN = {
    "Ostrich": ostrich, "Fridge": fridge, "Gas stove": gas_stove, "Toaster": toaster, "Tap": tap,
    "Beet": beet, "Raspberry": raspberry, "Bass": bass, "Compass": compass, "Marker": marker,
    "Speakers": speakers, "Bottle gourd": bottle_gourd, "School bus": school_bus,
    "Eggs": eggs, "Fruit basket": fruit_basket,
}


def draw(name):
    if name in DRAWN:
        return crop_alpha(DRAWN[name]())
    if name in COLOURS:
        return crop_alpha(splat(name))
    if name in SHAPES:
        return crop_alpha(geometric(name))
    raise KeyError(name)
