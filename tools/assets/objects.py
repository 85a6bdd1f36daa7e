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
    "Cat": "🐈", "Cow": "🐄", "Dog": "🐩", "Turtle": "🐢", "Elephant": "🐘",
    "Giraffe": "🦒", "Horse": "🐎", "Snake": "🐍",
    "Crow": "🐦\u200d⬛", "Duck": "🦆", "Eagle": "🦅", "Flamingo": "🦩", "Owl": "🦉",
    "Parrot": "🦜", "Peacock": "🦚", "Orange": "🍊",
    "Bulb": "💡", "Desktop": "🖥\ufe0f", "Headphones": "🎧",
    "Laptop": "💻", "Television": "📺",
    "Banana": "🍌", "Cherry": "🍒", "Grapes": "🍇", "Watermelon": "🍉",
    "Bread": "🥖", "Cake": "🎂", "French fries": "🍟",
    "Hotdog": "🌭", "Ice cream": "🍦", "Pizza": "🍕",
    "Pan": "🍳", "Spoon": "🥄",
    "Banjo": "🪕", "Drum": "🥁", "Guitar": "🎸", "Maracas": "🪇", "Mic": "🎤",
    "Saxophone": "🎷", "Violin": "🎻",
    "Bag": "🎒", "Book": "📖", "Pencil": "✏\ufe0f",
    "Scissors": "✂\ufe0f", "Setsquare": "📐",
    "Brinjal": "🍆", "Broccoli": "🥦", "Capsicum": "🫑", "Carrot": "🥕",
    "Peas": "🫛", "Tomato": "🍅",
    "Airplane": "✈\ufe0f", "Bicycle": "🚲", "Boat": "⛵", "Car": "🚗", "Helicopter": "🚁",
    "Motorcycle": "🏍\ufe0f", "Taxi": "🚖", "Train": "🚂", "Truck": "🚚",
}

# Relative size wishes: big animals and furniture larger, small things smaller.
PREFER = {
    "Elephant": 1.08, "Giraffe": 1.06, "Horse": 1.04, "Rat": 0.86, "Bulb": 0.86, "Cell Phone": 0.9,
    "Cherry": 0.9, "Lime": 0.88, "Raspberry": 0.86, "Fridge": 1.05, "Knife": 0.92, "Spoon": 0.9,
    "Mic": 0.9, "Bass": 1.5, "Violin": 0.78, "Flute": 0.95, "Maracas": 0.9, "Compass": 1.1,
    "Marker": 0.9,
    "Train": 1.05, "School bus": 1.05, "Truck": 1.02, "Airplane": 1.05, "Peas": 0.92,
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
ROTATE = {"Spoon": -25, "Banjo": 45, "Book": -14, "Sandwich": -14}
# Emoji turned to face the other way, so two vehicles' outlines differ.
MIRROR = {"Truck", "Bread"}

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


def scene_picture(name, k):
    m = master(name)
    side = BASE * PREFER.get(name, 1.0) * k
    s = side / max(m.width, m.height)
    small = m.resize((max(1, round(m.width * s)), max(1, round(m.height * s))), Image.LANCZOS)
    return art.sticker(small)


def bar_pictures(name):
    small = art.fit(master(name), *BAR_BOX)
    return art.sticker(small), art.silhouette(small)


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
