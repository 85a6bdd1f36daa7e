#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Pictures for looking at the generated content (not shipped):
contact_sheet.png (every level's scene, bar and shadow pictures),
contact_sheet_layout_N.png (level N laid out as the play screen lays it),
contact_sheet_screens.png (title, level select, chooser and results),
shadow_bars.png (each level's ten shadows in tool-bar boxes, on the shadows
background, with the most alike pair the assets check measured)."""
import os
import sys

from PIL import Image, ImageDraw, ImageFont

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import content  # noqa: E402
import art  # noqa: E402
import check_assets  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(HERE))
A = os.path.join(ROOT, "assets")


def load(name):
    return Image.open(os.path.join(A, name)).convert("RGBA")


def put(img, pic, x, y, scale=1.0):
    """Centre pic at design (x, y), y up, like the engine's default anchor."""
    if scale != 1.0:
        pic = pic.resize((max(1, round(pic.width * scale)), max(1, round(pic.height * scale))), Image.LANCZOS)
    img.alpha_composite(pic, (round(x - pic.width / 2), round(768 - y - pic.height / 2)))
    return (x - pic.width / 2, 768 - y - pic.height / 2, x + pic.width / 2, 768 - y + pic.height / 2)


def hud(img):
    for name, x, y in (("magnifying glass.png", 61, 102), ("bomb.png", 61, 37), ("Voice on.png", 963, 37),
                       ("abc.png", 963, 102), ("Back.png", 75, 710)):
        put(img, load(name), x, y)


def layout(level, mode=1, boxes=True):
    bg = {1: "FWP.jpg", 2: "Animal_SFS_BG.jpg", 3: "Reading recognition.jpg"}[mode]
    img = load(bg)
    objs = content.LEVELS[level][1]
    f = ImageFont.truetype(os.path.join(A, "SWEETASCANDY.TTF"), 21)
    if mode == 3:
        for k, (x, y) in enumerate(((252, 80), (512, 80), (772, 80), (252, 27), (512, 27), (772, 27))):
            put(img, load("Text_Bk.png"), x, y)
            ImageDraw.Draw(img).text((x, 768 - y), objs[k][0], font=f, fill=(0, 0, 0), anchor="mm")
    else:
        for k in range(6):
            x = 190 + 130 * k
            put(img, load("Bottom button.png"), x, 54)
            name = objs[k][0]
            bar = content.b_name(level, name) if mode == 1 else content.i_name(level, name)
            put(img, load(bar + ".png"), x, 54)
    d = ImageDraw.Draw(img)
    for name, x, y in objs:
        b = put(img, load(name + ".png"), x, y)
        if boxes:
            d.rectangle(b, outline=(255, 0, 0, 160))
    hud(img)
    return img


def contact_sheet():
    cell = 150
    rows = []
    for level in sorted(content.LEVELS):
        objs = content.LEVELS[level][1]
        row = Image.new("RGBA", (10 * cell * 3 // 2 + 160, cell), (236, 232, 246, 255))
        d = ImageDraw.Draw(row)
        d.text((8, 60), "%d %s" % (level, content.LEVELS[level][0]), fill=(0, 0, 0))
        for k, (name, _, _) in enumerate(objs):
            x = 160 + k * cell * 3 // 2
            sc = load(name + ".png")
            row.alpha_composite(sc, (x, (cell - 14 - sc.height) // 2))
            b = load(content.b_name(level, name) + ".png")
            row.alpha_composite(b, (x + sc.width + 2, 4))
            i = load(content.i_name(level, name) + ".png")
            row.alpha_composite(i, (x + sc.width + 2, 8 + b.height))
            d.text((x, cell - 12), name, fill=(0, 0, 0))
        rows.append(row)
    sheet = Image.new("RGBA", (rows[0].width, cell * len(rows)), (255, 255, 255, 255))
    for i, r in enumerate(rows):
        sheet.alpha_composite(r, (0, i * cell))
    return sheet


def shadow_bars(scale=0.62):
    """Twelve rows: a level's ten shadows as the shadows-mode tool bar shows them."""
    step, label_w, row_h = 130, 236, 112
    bg = load("Animal_SFS_BG.jpg")
    strip = bg.crop((0, 768 - row_h, 1024, 768))
    box = load("Bottom button.png")
    rows = []
    fnt = ImageFont.truetype(os.path.join(A, "SWEETASCANDY.TTF"), 24)
    small = ImageFont.truetype(os.path.join(A, "SWEETASCANDY.TTF"), 17)
    for level in sorted(content.LEVELS):
        row = Image.new("RGBA", (label_w + 10 * step, row_h), (255, 255, 255, 255))
        for x in range(0, row.width, 1024):
            row.alpha_composite(strip, (x, 0))
        d = ImageDraw.Draw(row)
        pairs, _ = check_assets.silhouettes(A, level)
        d.text((10, 30), "%d %s" % (level, content.LEVELS[level][0]), font=fnt, fill=(40, 30, 70))
        if pairs:
            iou, a, b = pairs[0][:3]
            d.text((10, 64), "%s/%s %.2f" % (a, b, iou), font=small, fill=(40, 30, 70))
        for k, (name, _, _) in enumerate(content.LEVELS[level][1]):
            cx, cy = label_w + step // 2 + k * step, row_h // 2
            row.alpha_composite(box, (cx - box.width // 2, cy - box.height // 2))
            sh = load(content.i_name(level, name) + ".png")
            row.alpha_composite(sh, (cx - sh.width // 2, cy - sh.height // 2))
        rows.append(row)
    sheet = Image.new("RGBA", (rows[0].width, row_h * len(rows)), (255, 255, 255, 255))
    for i, r in enumerate(rows):
        sheet.alpha_composite(r, (0, i * row_h))
    return sheet.resize((round(sheet.width * scale), round(sheet.height * scale)), Image.LANCZOS)


def screens():
    title = load("Splash_BG.jpg")
    for name, x, y in (("Play.png", 846, 130), ("Sound on.png", 100, 710), ("Facebook.png", 615, 710),
                       ("Twitter.png", 715, 710)):
        put(title, load(name), x, y)
    sel = load("BG.jpg")
    put(sel, load("Back12.png"), 55, 715)
    put(sel, load("PG_2_Font_For_Parents-ipad.png"), 970, 730)
    put(sel, load("PG_2_Score-ipad.png"), 512, 726)
    f = ImageFont.truetype(os.path.join(A, "AmericanTypewriter-Bold.ttf"), 24)
    ImageDraw.Draw(sel).text((485, 768 - 728), "23/36", font=f, fill=(255, 127, 0), anchor="mm")
    for row, (y0, levels) in enumerate(((350, range(1, 7)), (20, range(7, 13)))):
        for i, n in enumerate(list(levels)[:4]):
            btn = load("PG_2_L_%d.png" % n)
            for way, bx in ((1, 102), (2, 142), (3, 182)):
                s = (n + way) % 4
                badge = load("Star_%d_%d-ipad.png" % (way, s) if s else "Star_1-ipad.png")
                btn.alpha_composite(badge, (round(bx - badge.width / 2), round(btn.height - 105 - badge.height / 2)))
            put(sel, btn, 20 + btn.width / 2 + i * (btn.width + 50), y0 + 4 + btn.height / 2)
    ch = load("BG.jpg")
    ch.alpha_composite(load("BG_Black-ipad.png"))
    put(ch, load("BG_Choose_A_Game-ipad.png"), 512, 384)
    for name, dx, dy, anchor, rot in (("BOX_PICTURES_3-ipad.png", -129, 300, (1, 0), -15),
                                      ("BOX_PICTURES_2-ipad.png", -159, 343, (0.5, 0.5), 18),
                                      ("BOX_PICTURES_1-ipad.png", -204, 330, (0, 0), -15),
                                      ("BOX_SHADOWS_Apple_Shadows-ipad.png", -12, 359, (0.5, 0.5), 0),
                                      ("BOX_SHADOWS_Apple-ipad.png", -24, 325, (0.5, 0.5), 0),
                                      ("BOX_READING_A-ipad.png", 111, 385, (0.5, 0.5), 0),
                                      ("BOX_READING_B-ipad.png", 135, 335, (0.5, 0.5), 0),
                                      ("BOX_READING_C-ipad.png", 163, 295, (0.5, 0.5), 0),
                                      ("BT_Choose_A_Game_Close-ipad.png", 242, 675, (0.5, 0.5), 0)):
        pic = load(name)
        # shift so the anchor lands on the point, then turn (clockwise positive) roughly about the centre
        cx = 512 + dx + (0.5 - anchor[0]) * pic.width
        cy = dy + (0.5 - anchor[1]) * pic.height
        put(ch, pic.rotate(-rot, resample=Image.BICUBIC, expand=True), cx, cy)
    f2 = ImageFont.truetype(os.path.join(A, "SWEETASCANDY.TTF"), 50)
    ImageDraw.Draw(ch).text((512, 768 - 625), "School Time", font=f2, fill=(255, 255, 255), anchor="mm")
    for r, (dxs, lit) in enumerate((((-209, -169, -129), 3), ((-56, -16, 24), 2), ((95, 135, 175), 0)), 1):
        for k, dx in enumerate(dxs):
            put(ch, load("Star_%d_3-ipad.png" % r if k < lit else "Star_1-ipad.png"), 512 + dx, 221)
    res = load("FWP.jpg")
    res.alpha_composite(load("BG_Black-ipad.png"))
    put(res, load("Level_completed.png"), 512, 384)
    d = ImageDraw.Draw(res)
    for text, size, dx, dy, rot in (("9", 35, -217, 462, -30), ("10", 35, -204, 425, -30), ("A", 60, -122, 475, -10)):
        lf = ImageFont.truetype(os.path.join(A, "SWEETASCANDY.TTF"), size)
        lab = Image.new("RGBA", (140, 100), (0, 0, 0, 0))
        ImageDraw.Draw(lab).text((70, 50), text, font=lf, fill=(255, 255, 255), anchor="mm")
        put(res, lab.rotate(-rot, resample=Image.BICUBIC), 512 + dx, dy)
    for k, (dx, dy) in enumerate(((-156, 400), (-113, 408), (-71, 419))):
        put(res, load("Star_1_3-ipad.png" if k < 2 else "Star_1-ipad.png"), 512 + dx, dy)
    for n, x, y in ((1, 60, 200), (6, 650, 120), (5, 300, 500), (8, 800, 300)):
        put(res, load("Balloon_%d.png" % n), x, y, 0.5)
    sheet = Image.new("RGBA", (2048, 1536))
    for i, im in enumerate((title, sel, ch, res)):
        sheet.alpha_composite(im, ((i % 2) * 1024, (i // 2) * 768))
    return sheet


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else HERE
    contact_sheet().convert("RGB").save(os.path.join(out, "contact_sheet.png"))
    for level in sorted(content.LEVELS):
        layout(level, mode=1 + (level - 1) % 3).convert("RGB").save(os.path.join(out, "contact_sheet_layout_%d.png" % level))
    screens().convert("RGB").save(os.path.join(out, "contact_sheet_screens.png"))
    # palette PNG: this one is kept in docs/
    shadow_bars().convert("RGB").quantize(128).save(os.path.join(out, "shadow_bars.png"), optimize=True)


if __name__ == "__main__":
    main()
