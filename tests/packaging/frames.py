#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Compares two saved frames: prints how many pixels differ and exits 0 when the frames match.
usage: frames.py same A.png B.png | frames.py differ A.png B.png | frames.py drawn A.png"""
import sys
from PIL import Image, ImageChops


def differing_fraction(a, b):
    a, b = Image.open(a).convert("RGB"), Image.open(b).convert("RGB")
    if a.size != b.size:
        return 1.0
    diff = ImageChops.difference(a, b).convert("L").point(lambda v: 255 if v > 8 else 0)
    return diff.histogram()[255] / (a.width * a.height)


def main():
    mode, files = sys.argv[1], sys.argv[2:]
    if mode == "drawn":
        # A real screen has many colours; a failed start leaves one flat fill.
        colours = Image.open(files[0]).convert("RGB").getcolors(1 << 24)
        print(f"{len(colours)} colours")
        return 0 if len(colours) > 500 else 1
    fraction = differing_fraction(*files)
    print(f"{fraction:.4%} of the pixels differ")
    # Two runs of the same program on the same assets draw the same frame.
    if mode == "same":
        return 0 if fraction < 0.001 else 1
    return 0 if fraction > 0.05 else 1


sys.exit(main())
