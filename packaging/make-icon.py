#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Makes the icons from the game's own pictures: a magnifying glass on a sunny disc.
The desktop's are drawn once at 256 px, then scaled down for the smaller sizes the icon theme
wants; the browser's install icons are drawn at 512 px (192 scaled from it), and its maskable
one fills the whole square with the glass inside the central safe circle."""
import os
from PIL import Image, ImageDraw

here = os.path.dirname(os.path.abspath(__file__))
assets = os.path.join(here, "..", "assets")
glass_picture = Image.open(os.path.join(assets, "magnifying glass.png")).convert("RGBA")
SUN = (255, 196, 61, 255)
RIM = (235, 120, 40, 255)


def glass(longest):
    scale = longest / max(glass_picture.size)
    return glass_picture.resize((round(glass_picture.width * scale), round(glass_picture.height * scale)),
                                Image.LANCZOS)


def rounded(size):
    k = size / 256
    icon = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    ImageDraw.Draw(icon).rounded_rectangle((8 * k, 8 * k, size - 8 * k, size - 8 * k), radius=56 * k,
                                           fill=SUN, outline=RIM, width=round(8 * k))
    g = glass(round(190 * k))
    icon.alpha_composite(g, ((size - g.width) // 2, (size - g.height) // 2))
    return icon


def maskable(size):
    # Launchers cut any shape out of it; what matters stays within 40% of the side from the centre.
    icon = Image.new("RGBA", (size, size), SUN)
    g = glass(round(size * 0.56))
    icon.alpha_composite(g, ((size - g.width) // 2, (size - g.height) // 2))
    return icon


def save(picture, *parts):
    folder = os.path.join(here, "icons", *parts[:-1])
    os.makedirs(folder, exist_ok=True)
    picture.save(os.path.join(folder, parts[-1]), optimize=True)


desktop = rounded(256)
for px in (256, 128, 48):
    save(desktop if px == 256 else desktop.resize((px, px), Image.LANCZOS), str(px), "quennet.png")
large = rounded(512)
save(large, "512", "quennet.png")
save(large.resize((192, 192), Image.LANCZOS), "192", "quennet.png")
save(maskable(512), "maskable", "quennet-512.png")
