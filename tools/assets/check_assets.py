#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks assets/ against the game's list of names: every file exists,
pictures decode at sane sizes, level objects fit the 1024 x 768 grid
without touching each other or the tool bar, sounds are real mp3s and
fonts are TrueType files, and the shadows of one level can be told apart.
Exit status 1 names each fault."""
import os
import struct
import sys

import numpy
from PIL import Image, ImageOps

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import content  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(HERE))

# (name or prefix, min w, min h, max w, max h); the first match decides.
SIZE_RULES = [
    ("Splash_BG.jpg", 1024, 768, 1024, 768), ("BG.jpg", 1024, 768, 1024, 768),
    ("FWP.jpg", 1024, 768, 1024, 768), ("Animal_SFS_BG.jpg", 1024, 768, 1024, 768),
    ("Reading recognition.jpg", 1024, 768, 1024, 768),
    ("BG_Black-ipad.png", 1, 1, 2048, 1536), ("Black-ipadhd.png", 1024, 768, 2048, 1536),
    ("PG_2_L_", 220, 130, 400, 330),        # three badges at x = 102..182, y = 105
    ("Star_", 24, 24, 44, 44),              # badges 40 units apart
    ("Bottom button.png", 90, 70, 128, 104),  # boxes 130 units apart, bar below y = 110
    ("Text_Bk.png", 160, 36, 258, 52),     # boxes 260 across, 53 apart
    ("B_", 20, 20, 112, 98), ("I_", 20, 20, 112, 98),   # must sit inside a bar box
    ("Balloon_", 60, 80, 400, 600),
    ("", 8, 8, 1024, 768),
]
TOOLBAR_TOP = 104
MIN_TAP = 60  # a scene picture's short side at 1024 x 768: room for a small finger
BUTTONS = [(0, 0, 96, 135), (928, 0, 1024, 135), (30, 670, 120, 750)]


def size_rule(name):
    for prefix, *r in SIZE_RULES:
        if name.startswith(prefix):
            return r


def mp3_ok(path):
    with open(path, "rb") as f:
        data = f.read(4096)
    if data[:3] == b"ID3":
        skip = 10 + ((data[6] << 21) | (data[7] << 14) | (data[8] << 7) | data[9])
        with open(path, "rb") as f:
            f.seek(skip)
            data = f.read(4)
    return len(data) >= 2 and data[0] == 0xFF and (data[1] & 0xE0) == 0xE0


def font_ok(path):
    with open(path, "rb") as f:
        tag = f.read(4)
    return tag in (b"\x00\x01\x00\x00", b"OTTO", b"true")


def boxes_of_level(adir, level):
    out = []
    for name, x, y in content.LEVELS[level][1]:
        with Image.open(os.path.join(adir, name + ".png")) as im:
            w, h = im.size
        out.append((name, (x - w / 2, y - h / 2, x + w / 2, y + h / 2)))
    return out


# Shadows mode: a child matches outlines, so no two of a level may be nearly
# the same and none may be a plain block. Young children confuse mirror images
# and small tilts (not upside-down shapes), so each pair is compared with one
# of the two tilted and mirrored, and the best overlap counts. The Shapes level
# is exempt from the general bound: alike outlines are its lesson.
SILHOUETTE_BOX = 96
MAX_ALIKE = 0.70      # best overlap (intersection over union) of two fitted outlines
MAX_FILL = 0.90       # share of its bounding box an outline covers
SILHOUETTE_EXEMPT = {10}
TILTS = range(-45, 46, 15)
# Pairs seen confused in real tool bars: each must come out apart, the Shapes
# level's too (there the outline is all a child has to go on).
CONFUSED = [(1, "Dog", "Elephant"), (2, "Crow", "Pigeon"), (4, "Radio", "Television"),
            (5, "Grapes", "Raspberry"), (6, "Pizza", "Sandwich"), (6, "Bread", "Hotdog"),
            (7, "Pan", "Spoon"), (8, "Flute", "Mic"), (9, "Brush", "Pencil"),
            (11, "Brinjal", "Peas"), (11, "Brinjal", "Potato"), (11, "Peas", "Potato"),
            (12, "School bus", "Truck"), (10, "Circle", "Heptagon")]
MAX_ALIKE_CONFUSED = 0.55  # stricter: these were told apart badly even at 0.56 (Brush/Pencil)


def outline(path):
    """The picture's outline: alpha above half, cropped to its shape."""
    with Image.open(path) as im:
        a = im.convert("RGBA").getchannel("A").point(lambda v: 255 if v >= 128 else 0)
    bb = a.getbbox()
    return a.crop(bb) if bb else None


def fill_share(mask):
    return sum(1 for v in mask.getdata() if v) / float(mask.width * mask.height)


def fitted(mask, box=SILHOUETTE_BOX):
    """The outline scaled to fit a box x box square, aspect kept, centred."""
    k = box / max(mask.width, mask.height)
    w, h = max(1, round(mask.width * k)), max(1, round(mask.height * k))
    out = Image.new("L", (box, box), 0)
    out.paste(mask.resize((w, h), Image.BILINEAR).point(lambda v: 255 if v >= 128 else 0),
              ((box - w) // 2, (box - h) // 2))
    return out


def turned(mask, angle, mirror):
    """The outline tilted by angle degrees (and mirrored first), cropped again."""
    m = ImageOps.mirror(mask) if mirror else mask
    if angle:
        m = m.rotate(angle, resample=Image.BILINEAR, expand=True).point(lambda v: 255 if v >= 128 else 0)
        bb = m.getbbox()
        m = m.crop(bb) if bb else m
    return m


def poses(mask):
    """Fitted outlines of every tilt and mirror image, as boolean arrays."""
    return [numpy.asarray(fitted(turned(mask, a, m))) > 0 for m in (False, True) for a in TILTS]


def _iou(p, q):
    either = numpy.count_nonzero(p | q)
    return numpy.count_nonzero(p & q) / float(either) if either else 1.0


def alike(a, b):
    """Intersection over union of two fitted outlines as drawn."""
    return _iou(numpy.asarray(a) > 0, numpy.asarray(b) > 0)


def best_alike(pa, pb):
    """Best overlap of two outlines' poses, one kept upright: (overlap, tilt, mirrored)."""
    best = (-1.0, 0, False)
    for upright, other in ((pa[0 + len(TILTS) // 2], pb), (pb[len(TILTS) // 2], pa)):
        for k, p in enumerate(other):
            v = _iou(upright, p)
            if v > best[0]:
                best = (v, TILTS[k % len(TILTS)], k >= len(TILTS))
    return best


def silhouettes(adir, level):
    """(pairs by best overlap, most alike first, as (overlap, a, b, tilt, mirrored);
    outlines by fill share, fullest first) of one level."""
    masks = {}
    for name, _, _ in content.LEVELS[level][1]:
        m = outline(os.path.join(adir, content.i_name(level, name) + ".png"))
        if m is not None:
            masks[name] = m
    fills = sorted(((fill_share(m), n) for n, m in masks.items()), reverse=True)
    pose = {n: poses(m) for n, m in masks.items()}
    names = list(pose)
    pairs = sorted(((*best_alike(pose[a], pose[b]), a, b) for i, a in enumerate(names) for b in names[i + 1:]),
                   reverse=True)
    return [(v, a, b, t, m) for v, t, m, a, b in pairs], fills


def _turn_words(tilt, mirrored):
    words = ([] if not tilt else ["turned %+d" % tilt]) + (["mirrored"] if mirrored else [])
    return " (%s)" % ", ".join(words) if words else ""


def silhouette_faults(adir, report=None):
    faults = []
    for level in sorted(content.LEVELS):
        pairs, fills = silhouettes(adir, level)
        if not pairs:
            continue
        (iou, a, b, t, m), (fill, full) = pairs[0], fills[0]
        if report:
            report("level %2d %-12s most alike: %s / %s %.2f%s; fullest: %s %.2f" % (
                level, content.LEVELS[level][0], a, b, iou, _turn_words(t, m), full, fill))
        confused = {frozenset((x, y)) for lv, x, y in CONFUSED if lv == level}
        for iou, a, b, t, m in pairs:
            if frozenset((a, b)) in confused and iou > MAX_ALIKE_CONFUSED:
                faults.append("level %d: shadows of %s and %s are alike (%.2f%s), a pair children confuse" % (
                    level, a, b, iou, _turn_words(t, m)))
            elif frozenset((a, b)) not in confused and level not in SILHOUETTE_EXEMPT and iou > MAX_ALIKE:
                faults.append("level %d: shadows of %s and %s are alike (%.2f%s)" % (level, a, b, iou, _turn_words(t, m)))
        if level in SILHOUETTE_EXEMPT:
            continue
        for fill, n in fills:
            if fill > MAX_FILL:
                faults.append("level %d: shadow of %s is a plain block (fills %.2f)" % (level, n, fill))
    return faults


# The results panel: labels and stars as (dx, dy, half width, half height) in
# design units. They are placed from the window's bottom edge, the panel from
# its centre, so they stand dy - 384 above the panel's centre on a window
# limited by its height and dy - 512 on a square one. Under each of them the
# panel must be plain, so no painted part of the picture hides one.
RESULT_PARTS = [("score", -217, 462, 30, 28), ("out of", -204, 425, 30, 28), ("grade", -122, 475, 42, 34),
                ("star 1", -156, 400, 19, 19), ("star 2", -113, 408, 19, 19), ("star 3", -71, 419, 19, 19)]
RESULT_CENTRES = (384, 512)
MAX_PLAIN_SPREAD = 48  # per channel, over one part's box: a soft gradient, no drawing


def results_faults(adir):
    faults = []
    with Image.open(os.path.join(adir, "Level_completed.png")) as im:
        rgba = im.convert("RGBA")
    w, h = rgba.size
    for centre in RESULT_CENTRES:
        for part, dx, dy, hw, hh in RESULT_PARTS:
            cx, cy = w / 2 + dx, h / 2 - (dy - centre)
            box = (int(cx - hw), int(cy - hh), int(cx + hw), int(cy + hh))
            if box[0] < 0 or box[1] < 0 or box[2] > w or box[3] > h:
                faults.append("results: the %s leaves the panel (centre %d)" % (part, centre))
                continue
            region = rgba.crop(box)
            if min(region.getchannel("A").getdata()) < 250:
                faults.append("results: the %s is off the panel's face (centre %d)" % (part, centre))
                continue
            spread = max(hi - lo for lo, hi in region.convert("RGB").getextrema())
            if spread > MAX_PLAIN_SPREAD:
                faults.append("results: something is drawn under the %s (centre %d)" % (part, centre))
    return faults


def overlap(a, b):
    return a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]


def check(adir, report=None):
    faults = []
    names = content.all_names()
    if len(set(names)) != len(names):
        faults.append("the list of names has repeats")
    for name in names:
        path = os.path.join(adir, name)
        if not os.path.isfile(path):
            faults.append("missing: %s" % name)
            continue
        if name.endswith((".png", ".jpg")):
            try:
                with Image.open(path) as im:
                    im.load()
                    fmt, (w, h) = im.format, im.size
            except Exception as e:  # a broken file is a fault, not a crash
                faults.append("does not decode: %s (%s)" % (name, e))
                continue
            if fmt != {"png": "PNG", "jpg": "JPEG"}[name[-3:]]:
                faults.append("%s is %s inside" % (name, fmt))
            r = size_rule(name)
            if not (r[0] <= w <= r[2] and r[1] <= h <= r[3]):
                faults.append("%s is %dx%d, wanted %dx%d..%dx%d" % (name, w, h, *r))
        elif name.endswith(".mp3"):
            if os.path.getsize(path) < 1000 or not mp3_ok(path):
                faults.append("not an mp3: %s" % name)
        elif not font_ok(path):
            faults.append("not a font: %s" % name)
    if faults:
        return faults
    for level in sorted(content.LEVELS):
        boxes = boxes_of_level(adir, level)
        for i, (n1, b1) in enumerate(boxes):
            if min(b1[2] - b1[0], b1[3] - b1[1]) < MIN_TAP:
                faults.append("level %d: %s is too small to tap (%dx%d)" % (level, n1, b1[2] - b1[0], b1[3] - b1[1]))
            if b1[0] < 0 or b1[2] > 1024 or b1[3] > 768 or b1[1] < TOOLBAR_TOP:
                faults.append("level %d: %s leaves the scene %s" % (level, n1, b1))
            for b in BUTTONS:
                if overlap(b1, b):
                    faults.append("level %d: %s covers a button" % (level, n1))
            for n2, b2 in boxes[i + 1:]:
                if overlap(b1, b2):
                    faults.append("level %d: %s overlaps %s" % (level, n1, n2))
    faults += silhouette_faults(adir, report)
    faults += results_faults(adir)
    total = sum(os.path.getsize(os.path.join(dp, f)) for dp, _, fs in os.walk(adir) for f in fs)
    if total > 30 * 1024 * 1024:
        faults.append("assets/ is %.1f MB, over 30 MB" % (total / 1048576))
    listed = os.path.join(HERE, "asset_names.txt")
    if os.path.isfile(listed) and open(listed).read().splitlines() != names:
        faults.append("asset_names.txt is stale; run generate.sh")
    return faults


def main():
    adir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "assets")
    faults = check(adir, report=print)
    for f in faults:
        print(f)
    if not faults:
        print("%d assets fine" % len(content.all_names()))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
