#!/usr/bin/python3
"""Makes the desktop icon from the game's own pictures: a magnifying glass on a sunny disc.
Drawn once at 256 px, then scaled down for the smaller sizes the icon theme wants."""
import os
from PIL import Image, ImageDraw

here = os.path.dirname(os.path.abspath(__file__))
assets = os.path.join(here, "..", "assets")
size = 256
icon = Image.new("RGBA", (size, size), (0, 0, 0, 0))
draw = ImageDraw.Draw(icon)
draw.rounded_rectangle((8, 8, size - 8, size - 8), radius=56, fill=(255, 196, 61, 255),
                       outline=(235, 120, 40, 255), width=8)
glass = Image.open(os.path.join(assets, "magnifying glass.png")).convert("RGBA")
scale = 190 / max(glass.size)
glass = glass.resize((round(glass.width * scale), round(glass.height * scale)), Image.LANCZOS)
icon.alpha_composite(glass, ((size - glass.width) // 2, (size - glass.height) // 2))
for px in (256, 128, 48):
    folder = os.path.join(here, "icons", str(px))
    os.makedirs(folder, exist_ok=True)
    sized = icon if px == size else icon.resize((px, px), Image.LANCZOS)
    sized.save(os.path.join(folder, "quennet.png"), optimize=True)
