# SPDX-License-Identifier: GPL-3.0-or-later
"""What a find, a win and a popped balloon look and sound like.

Six find chimes that climb a scale (the sixth a full chord, so the last find
feels like the end), the fanfare that carries the celebration to the results,
one chime per star given on the results board, a camera click, and the
pictures: sparkle, burst ring, tick badge, balloon shreds and confetti.
Drawn four times larger and scaled down; synthesised from fixed notes and a
seeded noise source, so every run writes the same bytes.
"""
import math
import os
import random
import shutil
import tempfile

from PIL import Image, ImageDraw, ImageFilter

from sounds import RATE, _run, _write_wav  # one wav writer and one runner for every sound


PICTURES = ["Find sparkle.png", "Find burst.png", "Find tick.png", "Balloon pop.png", "Confetti.png",
            "Result star.png", "Result star empty.png"]
SOUNDS = ["Find %d.mp3" % k for k in range(1, 7)] + ["Fanfare.mp3"] + \
    ["Star %d.mp3" % k for k in range(1, 4)] + ["Camera.mp3"]
NAMES = PICTURES + SOUNDS


# Sound ------------------------------------------------------------------------

def _freq(midi):
    return 440.0 * 2 ** ((midi - 69) / 12.0)


def _note(buf, start, dur, f, amp, timbre="chime"):
    i0 = int(start * RATE)
    tp = 2 * math.pi
    for i in range(int(dur * RATE)):
        j = i0 + i
        if j >= len(buf):
            break
        t = i / RATE
        env = min(1.0, t / 0.003) * max(0.0, min(1.0, (dur - t) / 0.03))
        if timbre == "chime":  # glockenspiel-like: a bright partial that dies fast
            v = (math.sin(tp * f * t) * math.exp(-t * 6) + 0.45 * math.sin(tp * 2.0 * f * t) * math.exp(-t * 11)
                 + 0.25 * math.sin(tp * 3.0 * f * t) * math.exp(-t * 18))
        elif timbre == "brass":
            env *= min(1.0, t / 0.025)
            v = sum(math.sin(tp * h * f * t) / h for h in range(1, 7)) * (0.75 + 0.25 * math.exp(-t * 3))
        elif timbre == "bass":
            v = (math.sin(tp * f * t) + 0.3 * math.sin(tp * 2 * f * t)) * math.exp(-t * 2.2)
        else:
            raise ValueError(timbre)
        buf[j] += amp * env * v


def _silence(seconds):
    return [0.0] * int(seconds * RATE)




# C major from C6 up: each find a step higher; the sixth lands on the top C with its chord.
FIND_STEPS = [84, 86, 88, 91, 93, 96]


def find_chime(k):
    top = FIND_STEPS[k - 1]
    buf = _silence(0.55 if k < 6 else 0.9)
    # a quick grace note a fourth below, then the step itself, doubled an octave up
    _note(buf, 0.0, 0.12, _freq(top - 5), 0.45)
    _note(buf, 0.06, 0.5, _freq(top), 0.8)
    _note(buf, 0.06, 0.4, _freq(top + 12), 0.25)
    if k == 6:
        for n, at in ((top - 12, 0.14), (top - 8, 0.2), (top - 5, 0.26), (top, 0.32)):
            _note(buf, at, 0.55, _freq(n), 0.45)
    return buf


def fanfare():
    """About 5 s, from the last find to the results: a rising call, an answer, a held chord."""
    buf = _silence(5.2)
    beat = 0.22
    call = [(67, 0, 1), (72, 1, 1), (76, 2, 1), (79, 3, 2), (76, 5, 1), (79, 6, 3),
            (69, 10, 1), (74, 11, 1), (77, 12, 1), (81, 13, 2), (79, 15, 1), (84, 16, 6)]
    for n, at, length in call:
        _note(buf, 0.35 + at * beat, length * beat + 0.05, _freq(n), 0.3, "brass")
    for n, at, length in ((48, 0, 5), (55, 5, 5), (53, 10, 5), (48, 16, 6)):
        _note(buf, 0.35 + at * beat, length * beat, _freq(n), 0.35, "bass")
    for n in (72, 76, 79):
        _note(buf, 0.35 + 16 * beat, 6 * beat, _freq(n), 0.12, "brass")
    for k, n in enumerate((96, 100, 103, 108)):
        _note(buf, 0.35 + 16 * beat + k * 0.08, 0.6, _freq(n), 0.12)
    fade = int(0.5 * RATE)
    for i in range(fade):
        buf[-1 - i] *= i / fade
    return buf


def star_chime(k):
    base = (79, 84, 88)[k - 1]
    buf = _silence(0.7)
    for i, step in enumerate((0, 4, 7, 12)):
        _note(buf, i * 0.045, 0.55, _freq(base + step), 0.35)
    return buf


def camera_click():
    rnd = random.Random("camera")
    buf = _silence(0.25)
    for start, amp in ((0.0, 1.0), (0.07, 0.7)):
        last = 0.0
        for i in range(int(0.03 * RATE)):
            t = i / RATE
            last = last * 0.3 + rnd.uniform(-1, 1) * 0.7
            buf[int(start * RATE) + i] += amp * last * math.exp(-t * 160)
    _note(buf, 0.0, 0.06, 2200, 0.12)
    return buf


# A success must sound louder than the wrong-tap buzz (about 0.21 RMS over its loudest 100 ms):
# a fast compressor lifts the body of each note, not only its first peak.
LOUD = ["compand", "0.002,0.12", "6:-50,-50,-30,-14,-10,-6,0,-3", "0", "-90", "0.002", "gain", "-n", "-1"]


def _make_sounds(out):
    tmp = tempfile.mkdtemp(prefix="quennet-fb-")
    try:
        jobs = [("Find %d.mp3" % k, find_chime(k), ["highpass", "200"] + LOUD) for k in range(1, 7)]
        jobs += [("Fanfare.mp3", fanfare(), ["reverb", "25"] + LOUD)]
        jobs += [("Star %d.mp3" % k, star_chime(k), ["reverb", "20", "gain", "-n", "-2"]) for k in range(1, 4)]
        jobs += [("Camera.mp3", camera_click(), ["highpass", "400", "gain", "-n", "-4"])]
        for i, (name, buf, fx) in enumerate(jobs):
            raw = os.path.join(tmp, "raw%d.wav" % i)
            shaped = os.path.join(tmp, "fx%d.wav" % i)
            _write_wav(raw, buf)
            _run(["sox", "-R", "-V1", raw, "-b", "16", shaped] + fx)
            _run(["lame", "--quiet", "--noreplaygain", "-m", "m", "-b", "96", shaped, os.path.join(out, name)])
    finally:
        shutil.rmtree(tmp)


# Pictures ----------------------------------------------------------------------

X = 4  # drawn this many times larger, then scaled down smoothly


def _down(im, w, h):
    return im.resize((w, h), Image.LANCZOS)


def _star(cx, cy, r_out, r_in, n, rot=-90.0):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180.0 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def sparkle():
    """A gold four-point twinkle with a soft glow, 56 px."""
    n = 56 * X
    im = Image.new("RGBA", (n, n), (0, 0, 0, 0))
    glow = Image.new("RGBA", (n, n), (0, 0, 0, 0))
    ImageDraw.Draw(glow).ellipse((n * 0.22, n * 0.22, n * 0.78, n * 0.78), fill=(255, 236, 140, 150))
    im.alpha_composite(glow.filter(ImageFilter.GaussianBlur(n * 0.08)))
    d = ImageDraw.Draw(im)
    d.polygon(_star(n / 2, n / 2, n * 0.49, n * 0.11, 4), fill=(255, 196, 30, 255), outline=(200, 120, 0, 255))
    d.polygon(_star(n / 2, n / 2, n * 0.30, n * 0.07, 4), fill=(255, 250, 210, 255))
    return _down(im, 56, 56)


def burst():
    """A ring of short rays around an empty middle, 220 px: the flash behind a found object."""
    n = 220 * X
    im = Image.new("RGBA", (n, n), (0, 0, 0, 0))
    d = ImageDraw.Draw(im)
    c = n / 2
    for i in range(16):
        a = math.radians(i * 22.5)
        r0, r1 = n * (0.30 if i % 2 else 0.26), n * (0.48 if i % 2 else 0.44)
        w = n * 0.018
        px, py = -math.sin(a) * w, math.cos(a) * w
        x0, y0 = c + r0 * math.cos(a), c + r0 * math.sin(a)
        x1, y1 = c + r1 * math.cos(a), c + r1 * math.sin(a)
        colour = (255, 214, 60, 255) if i % 2 else (255, 255, 255, 255)
        d.polygon([(x0 + px, y0 + py), (x1, y1), (x0 - px, y0 - py)], fill=colour)
    ring = Image.new("RGBA", (n, n), (0, 0, 0, 0))
    ImageDraw.Draw(ring).ellipse((c - n * 0.24, c - n * 0.24, c + n * 0.24, c + n * 0.24),
                                 outline=(255, 240, 150, 230), width=int(n * 0.03))
    im.alpha_composite(ring.filter(ImageFilter.GaussianBlur(n * 0.006)))
    return _down(im, 220, 220)


def tick_badge():
    """A green badge with a white tick and a white rim, 64 px: a found object's tool-bar mark."""
    n = 64 * X
    im = Image.new("RGBA", (n, n), (0, 0, 0, 0))
    shadow = Image.new("RGBA", (n, n), (0, 0, 0, 0))
    ImageDraw.Draw(shadow).ellipse((n * 0.06, n * 0.10, n * 0.96, n * 1.0), fill=(0, 0, 0, 90))
    im.alpha_composite(shadow.filter(ImageFilter.GaussianBlur(n * 0.03)))
    d = ImageDraw.Draw(im)
    d.ellipse((n * 0.04, n * 0.04, n * 0.94, n * 0.94), fill=(255, 255, 255, 255))
    d.ellipse((n * 0.10, n * 0.10, n * 0.88, n * 0.88), fill=(46, 160, 67, 255))
    d.ellipse((n * 0.18, n * 0.14, n * 0.70, n * 0.44), fill=(110, 200, 120, 255))
    d.ellipse((n * 0.16, n * 0.18, n * 0.84, n * 0.86), fill=(46, 160, 67, 255))
    d.line([(n * 0.28, n * 0.50), (n * 0.43, n * 0.66), (n * 0.72, n * 0.33)], fill=(255, 255, 255, 255),
           width=int(n * 0.11), joint="curve")
    for x, y in ((n * 0.28, n * 0.50), (n * 0.72, n * 0.33)):
        r = n * 0.055
        d.ellipse((x - r, y - r, x + r, y + r), fill=(255, 255, 255, 255))
    return _down(im, 64, 64)


def balloon_pop():
    """White shreds flung from a middle, 200 px; the game tints it with the balloon's colour."""
    n = 200 * X
    rnd = random.Random("balloon-shreds")
    im = Image.new("RGBA", (n, n), (0, 0, 0, 0))
    d = ImageDraw.Draw(im)
    c = n / 2
    d.polygon(_star(c, c, n * 0.30, n * 0.14, 9, rot=rnd.uniform(0, 40)), fill=(255, 255, 255, 255))
    for i in range(12):
        a = math.radians(i * 30 + rnd.uniform(-8, 8))
        r0, r1 = n * 0.32, n * rnd.uniform(0.40, 0.49)
        w = n * rnd.uniform(0.02, 0.035)
        px, py = -math.sin(a) * w, math.cos(a) * w
        d.polygon([(c + r0 * math.cos(a) + px, c + r0 * math.sin(a) + py),
                   (c + r1 * math.cos(a), c + r1 * math.sin(a)),
                   (c + r0 * math.cos(a) - px, c + r0 * math.sin(a) - py)], fill=(255, 255, 255, 255))
    return _down(im, 200, 200)


def confetti():
    """One white paper strip, 20 x 12 px; tinted and spun by the game."""
    im = Image.new("RGBA", (20 * X, 12 * X), (0, 0, 0, 0))
    ImageDraw.Draw(im).rounded_rectangle((X, X, 19 * X, 11 * X), radius=2 * X, fill=(255, 255, 255, 255))
    return _down(im, 20, 12)


def result_stars():
    """The results board's stars, the biggest thing on it: the level-select stars drawn large."""
    import ui  # the same star, so a child sees the one they earned come home
    return ui.star(168, ui.STAR_COLOURS[1]), ui.star(168, None)


def _save(im, path):
    im.save(path, "PNG", optimize=True)


def generate(out):
    os.makedirs(out, exist_ok=True)
    _save(sparkle(), os.path.join(out, "Find sparkle.png"))
    _save(burst(), os.path.join(out, "Find burst.png"))
    _save(tick_badge(), os.path.join(out, "Find tick.png"))
    _save(balloon_pop(), os.path.join(out, "Balloon pop.png"))
    _save(confetti(), os.path.join(out, "Confetti.png"))
    lit, empty = result_stars()
    _save(lit, os.path.join(out, "Result star.png"))
    _save(empty, os.path.join(out, "Result star empty.png"))
    _make_sounds(out)


if __name__ == "__main__":
    import sys
    generate(os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else
                             os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")))
