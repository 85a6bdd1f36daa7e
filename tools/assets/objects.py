# SPDX-License-Identifier: GPL-3.0-or-later
"""Scene, bar and shadow pictures of every level's ten objects.

Each scene picture is sized so that, at its design position on the
1024 x 768 grid, it neither touches its neighbours, the tool bar, the
buttons nor the window's edges: the hit test uses bounding boxes.
"""
import os

from PIL import Image, ImageOps

import art
import drawn
from content import LEVELS, b_name, i_name

EMOJI = {
    "Cat": "🐈", "Cow": "🐄", "Dog": "🐩",
    "Giraffe": "🦒", "Horse": "🐎",
    "Duck": "🦆", "Eagle": "🦅", "Flamingo": "🦩", "Owl": "🦉",
    "Parrot": "🦜", "Peacock": "🦚",
    "Bulb": "💡", "Desktop": "🖥\ufe0f", "Headphones": "🎧",
    "Laptop": "💻",
    "Apple": "🍎", "Banana": "🍌", "Cherry": "🍒", "Grapes": "🍇",
    "Cake": "🎂", "French fries": "🍟",
    "Hotdog": "🌭",
    "Pan": "🍳", "Spoon": "🥄",
    "Banjo": "🪕", "Drum": "🥁", "Guitar": "🎸", "Maracas": "🪇", "Mic": "🎤",
    "Saxophone": "🎷", "Violin": "🎻",
    "Bag": "🎒", "Book": "📖", "Pencil": "✏\ufe0f",
    "Scissors": "✂\ufe0f", "Setsquare": "📐",
    "Brinjal": "🍆", "Broccoli": "🥦", "Capsicum": "🫑", "Carrot": "🥕",
    
    "Airplane": "✈\ufe0f", "Bicycle": "🚲", "Boat": "⛵", "Car": "🚗", "Helicopter": "🚁",
    "Motorcycle": "🏍\ufe0f", "Taxi": "🚖", "Train": "🚂",
}

# Relative size wishes, in the order of the real things' sizes within a level
# (a watermelon larger than a cherry, an elephant than a rat), kept within
# reason: the smallest must still be a finger's target.
PREFER = {
    "Elephant": 1.25, "Giraffe": 1.2, "Horse": 1.1, "Cow": 1.1, "Bear": 1.05, "Dog": 0.9, "Cat": 0.8,
    "Turtle": 0.8, "Snake": 0.85, "Rat": 0.8,
    "Ostrich": 1.25, "Flamingo": 1.15, "Peacock": 1.15, "Eagle": 1.05, "Hen": 0.95, "Duck": 0.9, "Owl": 0.9,
    "Crow": 0.85, "Parrot": 0.85, "Pigeon": 0.8,
    "Television": 1.1, "Desktop": 1.1, "Speakers": 1.0, "Laptop": 1.0, "Radio": 0.95, "Headphones": 0.85,
    "Camera": 0.85, "Cell Phone": 0.75, "Bulb": 0.7, "Phone Charger": 0.7,
    "Watermelon": 1.3, "Banana": 1.0, "Grapes": 0.95, "Apple": 0.9, "Orange": 0.9, "Green apple": 0.9,
    "Lime": 0.75, "Strawberry": 0.75, "Raspberry": 0.75, "Cherry": 0.7,
    "Pizza": 1.05, "Cake": 1.0, "Bread": 1.0, "Burger": 0.85, "Sandwich": 0.85, "Hotdog": 0.85, "Donut": 0.8,
    "Ice cream": 1.05, "French fries": 0.8, "Eggs": 0.85,
    "Fridge": 1.25, "Gas stove": 1.1, "Fruit basket": 0.95, "Toaster": 0.9, "Pan": 0.9, "Tap": 0.8, "Bottle": 0.95,
    "Knife": 0.8, "Mug": 0.7, "Spoon": 0.95,
    "Bass": 1.5, "Piano": 1.3, "Guitar": 1.1, "Drum": 1.05, "Banjo": 1.0, "Saxophone": 0.95, "Flute": 0.9,
    "Violin": 0.85, "Mic": 0.75, "Maracas": 0.75,
    "Bag": 1.05, "Globe": 1.0, "Scale": 1.0, "Book": 0.95, "Setsquare": 0.9, "Compass": 0.85, "Scissors": 0.85,
    "Brush": 0.8, "Pencil": 0.8, "Marker": 0.75,
    "Bottle gourd": 1.1, "Cabbage": 1.05, "Broccoli": 0.95, "Brinjal": 0.9, "Carrot": 0.9, "Capsicum": 0.85,
    "Potato": 0.85, "Tomato": 0.85, "Beet": 0.8, "Peas": 0.75,
    "Train": 1.2, "School bus": 1.15, "Airplane": 1.15, "Truck": 1.1, "Boat": 1.0, "Helicopter": 1.0, "Car": 0.9,
    "Taxi": 0.9, "Motorcycle": 0.8, "Bicycle": 0.75,
}

BASE = 126            # wished largest side of a scene picture at scale 1, before fitting
BAR_BOX = (84, 76)    # room for a picture inside one tool-bar box
TOOLBAR_TOP = 112     # the bar's boxes reach y = 102; keep clear of them
GAP = 6
# Buttons of the play screen, as (x0, y0, x1, y1) with y up.
KEEP_CLEAR = [(0, 0, 104, 140), (920, 0, 1024, 140), (22, 662, 130, 760)]
EDGE = 4

# Pictures turned: diagonal ones stood upright where the level has little room across,
# others aslant so that their outline differs from a neighbour's.
ROTATE = {"Grapes": 90, "Spoon": -25, "Book": -14}
# Emoji turned to face the other way, so two vehicles' outlines differ.
MIRROR = {"Truck"}  # faces left, towards the others

# Pictures drawn a little wider (above 1) or narrower, where their outline came
# too near a neighbour's.
STRETCH = {"Apple": 1.4, "Grapes": 1.25, "Lime": 1.4, "Raspberry": 1.25, "Strawberry": 0.8, "Orange": 0.8,
           "Bear": 1.12, "Dog": 1.25, "Elephant": 1.3, "Bass": 0.85, "Book": 1.12, "Pencil": 0.8, "Scale": 1.12,
           "Brinjal": 0.8, "Broccoli": 0.8, "Car": 0.9, "Motorcycle": 1.25, "Taxi": 0.8, "Banjo": 1.12}

_masters = {}


def master(name):
    """The object's picture at full resolution, cropped to what it shows."""
    if name not in _masters:
        im = art.emoji(EMOJI[name]) if name in EMOJI else drawn.draw(name)
        if name in ROTATE:
            im = im.resize((im.width * 2, im.height * 2), Image.LANCZOS)
            im = art.crop_alpha(im.rotate(ROTATE[name], resample=Image.BICUBIC, expand=True))
        if name in MIRROR:
            im = ImageOps.mirror(im)
        if name in STRETCH:
            im = im.resize((round(im.width * STRETCH[name]), im.height), Image.LANCZOS)
        _masters[name] = im
    return _masters[name].copy()


def _dims(name, k):
    m = master(name)
    side = BASE * PREFER.get(name, 1.0) * k
    s = side / max(m.width, m.height)
    pad = 2 * (3 + 2)  # the sticker edge
    return m.width * s + pad, m.height * s + pad


def _box(x, y, w, h):
    return (x - w / 2, y - h / 2, x + w / 2, y + h / 2)


def _overlap(a, b, gap=0):
    return a[0] < b[2] + gap and b[0] < a[2] + gap and a[1] < b[3] + gap and b[1] < a[3] + gap


def fit_level(level):
    """Per-object size factors so the level's ten boxes keep clear of each other."""
    objs = LEVELS[level][1]
    k = {name: 1.0 for name, _, _ in objs}
    for _ in range(400):
        boxes = {name: _box(x, y, *_dims(name, k[name])) for name, x, y in objs}
        shrink = set()
        for name, x, y in objs:
            b = boxes[name]
            if b[0] < EDGE or b[2] > 1024 - EDGE or b[3] > 768 - EDGE or b[1] < TOOLBAR_TOP:
                shrink.add(name)
            if any(_overlap(b, c) for c in KEEP_CLEAR):
                shrink.add(name)
        for i, (n1, _, _) in enumerate(objs):
            for n2, _, _ in objs[i + 1:]:
                if _overlap(boxes[n1], boxes[n2], GAP):
                    a1 = (boxes[n1][2] - boxes[n1][0]) * (boxes[n1][3] - boxes[n1][1])
                    a2 = (boxes[n2][2] - boxes[n2][0]) * (boxes[n2][3] - boxes[n2][1])
                    if a1 > a2 * 1.1:
                        shrink.add(n1)
                    elif a2 > a1 * 1.1:
                        shrink.add(n2)
                    else:
                        shrink.update((n1, n2))
        if not shrink:
            return k
        for n in shrink:
            k[n] *= 0.98
    raise RuntimeError("level %d: objects cannot be fitted" % level)


# The pictures mode's sky and grass (FWP.jpg): a picture whose mean colour is
# near one of them gets a dark rim outside its white edge, so it does not sink in.
SCENE_COLOURS = [(149, 210, 255), (168, 212, 127), (120, 183, 94)]
NEAR_SCENE = 45  # distance in RGB; the greens come within 35, everything else beyond 55
DARK_RIM = (40, 56, 40, 230)


def mean_colour(im):
    px = [p for p in im.getdata() if p[3] > 200]
    return tuple(sum(p[i] for p in px) / max(1, len(px)) for i in range(3))


def near_scene(im):
    c = mean_colour(im)
    return min(sum((a - b) ** 2 for a, b in zip(c, s)) ** 0.5 for s in SCENE_COLOURS) < NEAR_SCENE


def scene_picture(name, k):
    m = master(name)
    side = BASE * PREFER.get(name, 1.0) * k
    s = side / max(m.width, m.height)
    small = m.resize((max(1, round(m.width * s)), max(1, round(m.height * s))), Image.LANCZOS)
    return art.sticker(small, rim=DARK_RIM) if near_scene(m) else art.sticker(small)


def bar_pictures(name):
    small = art.fit(master(name), *BAR_BOX)
    # the Shapes level's shadows are outlines: filled, a circle and a heptagon
    # are one blob to a child
    shadow = art.outline_silhouette(small) if name in drawn.SHAPES else art.silhouette(small)
    return art.sticker(small), shadow


def generate(out_dir, log=print):
    written = {}
    sizes = {}
    for level in sorted(LEVELS):
        k = fit_level(level)
        for name, x, y in LEVELS[level][1]:
            scene = name + ".png"
            if scene not in written:
                im = scene_picture(name, k[name])
                art.save_png(im, os.path.join(out_dir, scene))
                written[scene] = im.size
            sizes[(level, name)] = written[scene]
            bar, shadow = bar_pictures(name)
            for fname, im in ((b_name(level, name) + ".png", bar), (i_name(level, name) + ".png", shadow)):
                if fname not in written:
                    art.save_png(im, os.path.join(out_dir, fname))
                    written[fname] = im.size
    return sizes
