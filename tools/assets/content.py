# SPDX-License-Identifier: GPL-3.0-or-later
"""The game's content table and every asset file name the game can ask for.

The level table is assets/levels.tsv, which the game builds in too; the
generator, the checks and the C++ load test read the same lists. Names keep
their blanks, case and odd spellings.
"""

import os

# The level table lives in assets/levels.tsv, which the game reads too.
TABLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "levels.tsv")


def read_table(path=TABLE):
    """Level number -> (theme, [(object, x, y, picture bar, shadow bar, shown as), ...])."""
    levels = {}
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            fields = line.split("\t")
            if len(fields) not in (7, 8):
                raise ValueError("%s:%d: 7 or 8 tab-separated fields" % (path, number))
            level, theme, obj, x, y, bar, shadow = fields[:7]
            shown = fields[7] if len(fields) == 8 and fields[7] else obj
            row = levels.setdefault(int(level), (theme, []))
            if row[0] != theme:
                raise ValueError("%s:%d: level %s is %r above" % (path, number, level, row[0]))
            row[1].append((obj, int(x), int(y), bar, shadow, shown))
    return levels


_TABLE = read_table()

# Level number -> (theme, [(object name, design x, design y), ...]).
LEVELS = {n: (theme, [o[:3] for o in objs]) for n, (theme, objs) in _TABLE.items()}
_BARS = {(n, o[0]): (o[3], o[4]) for n, (_, objs) in _TABLE.items() for o in objs}


def b_name(level, obj):
    return _BARS[(level, obj)][0]


def i_name(level, obj):
    return _BARS[(level, obj)][1]


# Screens, buttons and popups.
SCREEN_PICTURES = [
    # title screen
    "Splash_BG.jpg", "Play.png", "Sound on.png", "Sound off.png", "Facebook.png", "Twitter.png",
    # level select
    "BG.jpg", "Back12.png", "PG_2_Font_For_Parents-ipad.png", "PG_2_Score-ipad.png",
] + ["PG_2_L_%d.png" % n for n in range(1, 13)] + [
    "Star_1-ipad.png",
] + ["Star_%d_%d-ipad.png" % (w, s) for w in (1, 2, 3) for s in (1, 2, 3)] + [
    # chooser and results
    "BG_Black-ipad.png", "BG_Choose_A_Game-ipad.png", "BT_Choose_A_Game_Close-ipad.png",
    "BOX_PICTURES_1-ipad.png", "BOX_PICTURES_2-ipad.png", "BOX_PICTURES_3-ipad.png",
    "BOX_SHADOWS_Apple_Shadows-ipad.png", "BOX_SHADOWS_Apple-ipad.png",
    "BOX_READING_A-ipad.png", "BOX_READING_B-ipad.png", "BOX_READING_C-ipad.png",
    "Level_completed.png",
] + ["Balloon_%d.png" % n for n in range(1, 11)] + [
    # play screen
    "FWP.jpg", "Animal_SFS_BG.jpg", "Reading recognition.jpg",
    "Bottom button.png", "Text_Bk.png", "LabelBk.png",
    "magnifying glass.png", "bomb.png", "Voice on.png", "Voice off.png", "abc.png", "abc off.png",
    "Back.png", "Black-ipadhd.png", "Font-ipad.png",
    # drawn where a wrong tap landed
    "Tap ring.png",
]

SOUNDS = [
    "main_button (mp3cut).mp3", "wrongold.mp3", "Balloon Blast.mp3", "Level UP.mp3",
    "Play Area BK Sound 2.mp3", "music1.mp3",
    "excellent1.mp3", "fantastic1.mp3", "nice1.mp3",
]

# The word a child sees and hears where the table's name, kept for files and
# lookups, is misspelt.
DISPLAY_NAMES = {o[0]: o[5] for _, objs in _TABLE.values() for o in objs if o[5] != o[0]}


def display_name(obj):
    return DISPLAY_NAMES.get(obj, obj)


def spoken_file(obj):
    """The object's spoken name, played on a touch while the voice is on."""
    return "Say_%s.mp3" % obj


def spoken_names():
    seen, out = set(), []
    for level in sorted(LEVELS):
        for obj, _, _ in LEVELS[level][1]:
            if obj not in seen:
                seen.add(obj)
                out.append(obj)
    return out


# The game asks for the second by name alone; the engine finds the file.
FONTS = ["SWEETASCANDY.TTF", "AmericanTypewriter-Bold.ttf"]


def object_pictures():
    """Every object, bar and shadow picture, in table order, without repeats."""
    seen, out = set(), []
    for level in sorted(LEVELS):
        for obj, _, _ in LEVELS[level][1]:
            for name in (obj + ".png", b_name(level, obj) + ".png", i_name(level, obj) + ".png"):
                if name not in seen:
                    seen.add(name)
                    out.append(name)
    return out


def all_names():
    import feedback
    import scan_tick
    return (SCREEN_PICTURES + object_pictures() + SOUNDS + [spoken_file(o) for o in spoken_names()] + FONTS
            + feedback.NAMES + scan_tick.NAMES)
