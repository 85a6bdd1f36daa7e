"""The game's content table and every asset file name the game can ask for.

Kept in one place so the generator, the checks and the C++ load test read
the same list; names keep their blanks, case and odd spellings.
"""

# Level number -> (theme, [(object name, design x, design y), ...]).
LEVELS = {
    1: ("Animal", [("Bear", 237, 545), ("Cat", 830, 528), ("Cow", 375, 220),
                   ("Dog", 660, 200), ("Turtle", 549, 358), ("Elephant", 565, 540),
                   ("Giraffe", 923, 290), ("Horse", 120, 315), ("Rat", 780, 326),
                   ("Snake", 283, 392)]),
    2: ("Birds", [("Crow", 721, 545), ("Duck", 145, 542), ("Eagle", 909, 236),
                  ("Flamingo", 361, 244), ("Hen", 117, 298), ("Ostrich", 745, 332),
                  ("Owl", 299, 460), ("Parrot", 891, 510), ("Peacock", 527, 494),
                  ("Pigeon", 575, 208)]),
    3: ("Colors", [("Black", 879, 504), ("Blue", 639, 558), ("Green", 517, 378),
                   ("Grey", 110, 520), ("Orange", 917, 238), ("Pink", 735, 358),
                   ("Purple", 338, 216), ("Red", 134, 280), ("White", 342, 508),
                   ("Yellow", 609, 182)]),
    4: ("Electronics", [("Bulb", 78, 496), ("Camera", 909, 514), ("Cell Phone", 355, 210),
                        ("Desktop", 142, 290), ("Headphones", 419, 402), ("Laptop", 879, 294),
                        ("Phone Charger", 650, 340), ("Radio", 613, 522),
                        ("Speakers", 633, 182), ("Television", 248, 568)]),
    5: ("Fruits", [("Apple", 240, 200), ("Banana", 322, 556), ("Cherry", 799, 588),
                   ("Grapes", 697, 228), ("Green apple", 563, 502), ("Lime", 879, 352),
                   ("Raspberry", 120, 298), ("Strawberry", 375, 398), ("Orange", 94, 512),
                   ("Watermelon", 477, 218)]),
    6: ("Food", [("Bread", 867, 220), ("Burger", 911, 518), ("Cake", 213, 564),
                 ("Donut", 571, 590), ("Eggs", 120, 246), ("French fries", 543, 240),
                 ("Hotdog", 793, 362), ("Ice cream", 323, 230), ("Pizza", 220, 400),
                 ("Sandwich", 523, 440)]),
    7: ("Kitchen", [("Bottle", 244, 284), ("Fridge", 92, 498), ("Fruit basket", 921, 520),
                    ("Gas stove", 553, 410), ("Knife", 641, 580), ("Mug", 751, 210),
                    ("Pan", 481, 194), ("Spoon", 142, 210), ("Tap", 895, 320),
                    ("Toaster", 316, 506)]),
    8: ("Music", [("Banjo", 759, 590), ("Bass", 929, 324), ("Drum", 501, 486),
                  ("Flute", 158, 396), ("Guitar", 314, 228), ("Maracas", 120, 244),
                  ("Mic", 487, 232), ("Piano", 697, 206), ("Saxophone", 785, 388),
                  ("Violin", 254, 520)]),
    9: ("School Time", [("Bag", 441, 354), ("Book", 911, 506), ("Brush", 977, 276),
                        ("Compass", 96, 458), ("Globe", 268, 572), ("Marker", 164, 254),
                        ("Pencil", 807, 256), ("Scale", 391, 168), ("Scissors", 669, 320),
                        ("Setsquare", 607, 560)]),
    10: ("Shapes", [("Circle", 917, 528), ("Cross", 635, 363), ("Ecllipse", 350, 376),
                    ("Heart", 893, 282), ("Heptagon", 110, 520), ("Parallelogram", 135, 230),
                    ("Pentagon", 637, 188), ("Rectangle", 703, 555), ("Square", 443, 565),
                    ("Arrow", 415, 194)]),
    11: ("Vegetables", [("Beet", 223, 218), ("Bottle gourd", 753, 242), ("Brinjal", 192, 524),
                        ("Broccoli", 801, 574), ("Cabbage", 443, 338), ("Capsicum", 103, 348),
                        ("Carrot", 615, 490), ("Peas", 939, 354), ("Potato", 387, 544),
                        ("Tomato", 550, 195)]),
    12: ("Vehicle", [("Airplane", 791, 216), ("Bicycle", 315, 276), ("Boat", 741, 560),
                     ("Car", 505, 224), ("Helicopter", 124, 280), ("Motorcycle", 144, 440),
                     ("School bus", 495, 570), ("Taxi", 531, 398), ("Train", 800, 384),
                     ("Truck", 287, 576)]),
}

# Bar names that do not follow the general rules below.
B_EXCEPTIONS = {(5, "Orange"): "B_Orange", (9, "Bag"): "B_Bag", (10, "Ecllipse"): "B_ellipse"}
I_EXCEPTIONS = {(10, "Ecllipse"): "I_Ellipse"}


def b_name(level, obj):
    if (level, obj) in B_EXCEPTIONS:
        return B_EXCEPTIONS[(level, obj)]
    if level in (1, 3):
        return "B_" + obj
    return "B_" + obj.lower()


def i_name(level, obj):
    return I_EXCEPTIONS.get((level, obj), "I_" + obj)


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
DISPLAY_NAMES = {"Ecllipse": "Ellipse"}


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
    return (SCREEN_PICTURES + object_pictures() + SOUNDS + [spoken_file(o) for o in spoken_names()] + FONTS
            + feedback.NAMES)
