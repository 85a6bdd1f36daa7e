#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Tests of the name rules and of check_assets: each damage to a copy of
assets/ must be reported, and the untouched copy must pass.
  /usr/bin/python3 tools/assets/test_check_assets.py [--determinism]"""
import filecmp
import math
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

from PIL import Image, ImageDraw

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import check_assets  # noqa: E402
import content  # noqa: E402

ASSETS = os.path.join(os.path.dirname(os.path.dirname(HERE)), "assets")


def remove(d, name):
    os.remove(os.path.join(d, name))


def truncate(d, name):
    with open(os.path.join(d, name), "r+b") as f:
        f.truncate(100)


def garbage(d, name):
    with open(os.path.join(d, name), "wb") as f:
        f.write(b"not what it claims to be" * 100)


def jpeg_inside(d, name):
    Image.new("RGB", (60, 60), (200, 0, 0)).save(os.path.join(d, name), "JPEG")


def resize_to(w, h):
    def f(d, name):
        path = os.path.join(d, name)
        Image.open(path).convert("RGBA").resize((w, h)).save(path, "PNG")
    return f


def copy_of(other):
    def f(d, name):
        shutil.copyfile(os.path.join(d, other), os.path.join(d, name))
    return f


def solid_block(d, name):
    path = os.path.join(d, name)
    with Image.open(path) as im:
        w, h = im.size
    Image.new("RGBA", (w, h), (46, 40, 92, 255)).save(path, "PNG")


def disc_under_grade(d, name):
    """A painted badge where the grade label lands on a 4:3 window."""
    path = os.path.join(d, name)
    with Image.open(path) as im:
        im = im.convert("RGBA")
    cx, cy = im.width / 2 - 122, im.height / 2 - (475 - 384)
    ImageDraw.Draw(im).ellipse((cx - 40, cy - 40, cx + 40, cy + 40), fill=(230, 60, 80, 255))
    im.save(path, "PNG")


TESTDATA = os.path.join(HERE, "testdata")


def earlier(fixture):
    """Puts back an earlier drawing's shadow, kept in testdata/."""
    def f(d, name):
        shutil.copyfile(os.path.join(TESTDATA, fixture), os.path.join(d, name))
    f.__name__ = "earlier_" + fixture
    return f


def turned_copy_of(other, angle, mirror):
    """Another object's shadow, tilted and mirrored: alike to a child's eye."""
    def f(d, name):
        with Image.open(os.path.join(d, other)) as im:
            im = im.convert("RGBA")
        if mirror:
            im = im.transpose(Image.Transpose.FLIP_LEFT_RIGHT)
        im = im.rotate(angle, resample=Image.BICUBIC, expand=True)
        im.crop(im.getchannel("A").getbbox()).save(os.path.join(d, name), "PNG")
    f.__name__ = "turned_copy_of_%s_%d_%s" % (other, angle, mirror)
    return f


DAMAGE = [
    # (file, damage, words the report must contain)
    ("B_cell phone.png", remove, "missing: B_cell phone.png"),
    ("I_Ellipse.png", remove, "missing: I_Ellipse.png"),
    ("B_Orange.png", remove, "missing: B_Orange.png"),
    ("Play Area BK Sound 2.mp3", remove, "missing: Play Area BK Sound 2.mp3"),
    ("Play.png", truncate, "does not decode: Play.png"),
    ("Splash_BG.jpg", truncate, "does not decode: Splash_BG.jpg"),
    ("Ecllipse.png", jpeg_inside, "Ecllipse.png is JPEG inside"),
    ("music1.mp3", garbage, "not an mp3: music1.mp3"),
    ("SWEETASCANDY.TTF", garbage, "not a font: SWEETASCANDY.TTF"),
    ("PG_2_L_3.png", resize_to(180, 300), "PG_2_L_3.png is 180x300"),
    ("B_bass.png", resize_to(130, 90), "B_bass.png is 130x90"),
    ("FWP.jpg", resize_to(800, 600), "FWP.jpg is 800x600"),
    ("Brush.png", resize_to(120, 120), "level 9: Brush leaves the scene"),
    ("Spoon.png", resize_to(150, 150), "level 7: Bottle overlaps Spoon"),
    ("Scale.png", resize_to(90, 150), "level 9: Scale leaves the scene"),
    ("Bulb.png", resize_to(60, 420), "level 4: Bulb covers a button"),
    ("Cherry.png", resize_to(40, 90), "level 5: Cherry is too small to tap"),
    ("I_Radio.png", copy_of("I_Television.png"), "level 4: shadows of Radio and Television are alike"),
    ("I_Book.png", solid_block, "level 9: shadow of Book is a plain block"),
    # the bar's first brush (the emoji's, aslant) against the pencil: 0.56 turned
    ("I_Brush.png", earlier("I_Brush_emoji.png"), "level 9: shadows of Brush and Pencil are alike"),
    ("I_Dog.png", turned_copy_of("I_Elephant.png", 15, True), "level 1: shadows of Dog and Elephant are alike"),
    ("I_Knife.png", turned_copy_of("I_Bottle.png", 30, True), "level 7: shadows of Bottle and Knife are alike"),
    ("I_Globe.png", turned_copy_of("I_Compass.png", -45, False), "level 9: shadows of Compass and Globe are alike"),
    # a ruler turned 20 degrees is a pencil-and-ruler pair a child mixes up
    ("I_Pencil.png", turned_copy_of("I_Scale.png", 20, False), "level 9: shadows of Pencil and Scale are alike"),
    ("Level_completed.png", disc_under_grade, "results: something is drawn under the grade (centre 384)"),
    ("Level_completed.png", resize_to(300, 200), "results: the score leaves the panel"),
]


class Silhouettes(unittest.TestCase):
    def test_measures(self):
        block = Image.new("L", (40, 20), 255)
        ring = Image.new("L", (40, 40), 0)
        ImageDraw.Draw(ring).ellipse((0, 0, 39, 39), fill=255)
        ImageDraw.Draw(ring).ellipse((10, 10, 29, 29), fill=0)
        self.assertEqual(check_assets.fill_share(block), 1.0)
        self.assertAlmostEqual(check_assets.fill_share(ring), math.pi * (20 ** 2 - 10 ** 2) / 40 ** 2, delta=0.02)
        # the same outline at another size and place is the same outline
        small = block.resize((20, 10))
        self.assertEqual(check_assets.alike(check_assets.fitted(block), check_assets.fitted(small)), 1.0)
        # a tall bar and a wide bar of the same shape cross in a small square only
        tall = Image.new("L", (10, 40), 255)
        wide = Image.new("L", (40, 10), 255)
        self.assertLess(check_assets.alike(check_assets.fitted(tall), check_assets.fitted(wide)), 0.2)

    def test_turned_and_mirrored_outlines_are_found_alike(self):
        # an L shape: as drawn, its turned mirror image barely overlaps it
        ell = Image.new("L", (60, 80), 0)
        ImageDraw.Draw(ell).rectangle((0, 0, 16, 79), fill=255)
        ImageDraw.Draw(ell).rectangle((0, 64, 59, 79), fill=255)
        cases = [(30, False), (-45, True), (15, True), (0, True)]
        for angle, mirror in cases:
            with self.subTest(angle=angle, mirror=mirror):
                other = check_assets.turned(ell, angle, mirror)
                p, q = check_assets.poses(ell), check_assets.poses(other)
                upright = check_assets.alike(check_assets.fitted(ell), check_assets.fitted(other))
                best, tilt, mirrored = check_assets.best_alike(p, q)
                self.assertGreater(best, 0.9)
                self.assertGreater(best, upright + 0.2)
                self.assertEqual(abs(tilt), abs(angle))
                self.assertEqual(mirrored, mirror)
        # turned upside down it is another shape to a child: tilts stop at 45 degrees
        upside = ell.rotate(180, expand=True)
        self.assertLess(check_assets.best_alike(check_assets.poses(ell), check_assets.poses(upside))[0], 0.7)



class NameRules(unittest.TestCase):
    def test_bar_names(self):
        cases = [  # level, object, B_ name, I_ name
            (1, "Bear", "B_Bear", "I_Bear"), (3, "Black", "B_Black", "I_Black"),
            (3, "Orange", "B_Orange", "I_Orange"), (5, "Orange", "B_Orange", "I_Orange"),
            (2, "Crow", "B_crow", "I_Crow"), (4, "Cell Phone", "B_cell phone", "I_Cell Phone"),
            (6, "French fries", "B_french fries", "I_French fries"), (9, "Bag", "B_Bag", "I_Bag"),
            (10, "Ecllipse", "B_ellipse", "I_Ellipse"), (12, "School bus", "B_school bus", "I_School bus"),
        ]
        for level, obj, b, i in cases:
            with self.subTest(obj=obj):
                self.assertIn(obj, [o for o, _, _ in content.LEVELS[level][1]])
                self.assertEqual(content.b_name(level, obj), b)
                self.assertEqual(content.i_name(level, obj), i)

    def test_every_level_has_ten_distinct_objects_and_orange_is_shared(self):
        self.assertEqual(sorted(content.LEVELS), list(range(1, 13)))
        for level, (_, objs) in content.LEVELS.items():
            self.assertEqual(len({o for o, _, _ in objs}), 10, level)
        # 12 levels x 30 pictures, less the three Orange pictures used twice
        self.assertEqual(len(content.object_pictures()), 12 * 30 - 3)


class Checker(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.mkdtemp(prefix="quennet-assets-")

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.tmp)

    def fresh_copy(self):
        d = os.path.join(self.tmp, "a")
        if os.path.isdir(d):
            shutil.rmtree(d)
        shutil.copytree(ASSETS, d)
        return d

    def test_committed_assets_pass(self):
        self.assertEqual(check_assets.check(ASSETS), [])

    def test_each_damage_is_reported(self):
        for name, damage, words in DAMAGE:
            with self.subTest(name=name, damage=damage.__name__):
                d = self.fresh_copy()
                damage(d, name)
                faults = check_assets.check(d)
                self.assertTrue(any(words in f for f in faults), faults)

    def test_the_shapes_level_may_repeat_outlines(self):
        d = self.fresh_copy()
        shutil.copyfile(os.path.join(d, "I_Square.png"), os.path.join(d, "I_Rectangle.png"))
        self.assertEqual(check_assets.check(d), [])


class Determinism(unittest.TestCase):
    def test_two_runs_give_the_same_bytes(self):
        with tempfile.TemporaryDirectory() as a, tempfile.TemporaryDirectory() as b:
            for out in (a, b):
                subprocess.run([sys.executable, os.path.join(HERE, "generate.py"), out + "/assets"],
                               check=True, stdout=subprocess.DEVNULL)
            files = lambda root: sorted(os.path.relpath(os.path.join(dp, f), root)
                                        for dp, _, fs in os.walk(root) for f in fs)
            self.assertEqual(files(a), files(b))
            _, mismatch, errors = filecmp.cmpfiles(a, b, files(a), shallow=False)
            self.assertEqual((mismatch, errors), ([], []))

if __name__ == "__main__":
    if "--determinism" in sys.argv:
        sys.argv.remove("--determinism")
    else:
        del Determinism
    unittest.main()
