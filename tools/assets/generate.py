#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes every picture, sound and font the game names into assets/.

Run from anywhere: /usr/bin/python3 tools/assets/generate.py [out_dir]
The output repeats byte for byte, so a re-run changes nothing in git.
"""
import os
import shutil
import sys
import time
from multiprocessing import Pool

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import content  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(HERE))

FONT_SOURCES = {
    # file name the game asks for -> (Debian package, installed file)
    "SWEETASCANDY.TTF": ("fonts-sil-andika", "/usr/share/fonts/truetype/andika/Andika-Bold.ttf"),
    "AmericanTypewriter-Bold.ttf": ("fonts-quicksand", "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf"),
}

LICENSE_PACKAGES = ["fonts-noto-color-emoji", "fonts-sil-andika", "fonts-quicksand", "espeak-ng-data", "festival",
                    "festvox-us-slt-hts", "fonts-noto-core", "fonts-noto-cjk"]

LICENSES_MD = """# Where the game's content comes from

Everything in this folder is made by `tools/assets/generate.py` from the
sources below; all of them allow redistribution in a game. The full
copyright files of the packages are in `licenses/`.

Our own pictures, sounds and texts (the rows that say "ours") are under the
Creative Commons Attribution-ShareAlike 4.0 International licence
(CC-BY-SA-4.0, https://creativecommons.org/licenses/by-sa/4.0/), by the
quennet developers. The level table `levels.tsv` is part of the program and,
like its code, under the GNU General Public License version 3 or later
(GPL-3.0-or-later, `LICENSE` at the top of the source tree).

| Content | Source (Debian package) | Licence |
|---|---|---|
| Object, button and screen pictures drawn from emoji art (most objects, some recoloured in one colour, turned, mirrored or with parts added: the nine colour objects, apples, burger flag, camera strap, flute notes, globe; the hint, bomb and voice glyphs, trophy, hourglass) | Noto Color Emoji, Google (`fonts-noto-color-emoji`) | SIL Open Font License 1.1 (font); the emoji images are also under Apache License 2.0 |
| All other drawing: shapes, ostrich, bear, rat, hen, pigeon, phone in a hand, radio, speakers, phone charger, lime, doughnut, sandwich, fridge, gas stove, toaster, tap, table knife, bottle, mug, grand piano, double bass, compass, marker, ruler, beet, raspberry, cabbage, bottle gourd, school bus, backgrounds, buttons, boxes, stars, balloons, the wrong-tap ring | our own, drawn by `tools/assets/*.py` | ours, CC-BY-SA-4.0 |
| Find feedback: `Find 1.mp3` to `Find 6.mp3`, `Fanfare.mp3`, `Star 1.mp3` to `Star 3.mp3`, `Camera.mp3`, and the pictures `Find sparkle.png`, `Find burst.png`, `Find tick.png`, `Balloon pop.png`, `Confetti.png`, `Result star.png`, `Result star empty.png` | our own, synthesised and drawn by `tools/assets/feedback.py` (sox, lame, Pillow) | ours, CC-BY-SA-4.0 |
| The switch scan's step, `Scan tick.mp3` | our own, synthesised by `tools/assets/scan_tick.py` (sox, lame) | ours, CC-BY-SA-4.0 |
| `SWEETASCANDY.TTF` | Andika Bold, SIL International (`fonts-sil-andika`), file renamed, font unchanged | SIL Open Font License 1.1 (Reserved Font Name "Andika") |
| `AmericanTypewriter-Bold.ttf` | Quicksand Bold, The Quicksand Project Authors (`fonts-quicksand`), file renamed, font unchanged | SIL Open Font License 1.1 |
| Lettering inside pictures | Andika Bold and Quicksand Bold, as above | SIL Open Font License 1.1 (text set with a font is not covered by it) |
| Spoken praise `excellent1.mp3`, `fantastic1.mp3`, `nice1.mp3` (shaped with sox, encoded with lame) | speech made with espeak-ng (`espeak-ng`, `espeak-ng-data`) | the program is GPL-3; the sound it speaks is ours (CC-BY-SA-4.0) and not covered by it |
| Every object's spoken name `Say_<object name>.mp3` (trimmed, normalised, 44.1 kHz mono at 64 kbit/s) | speech made with festival (`festival`) and its US English HTS voice `cmu_us_slt_arctic_hts` (`festvox-us-slt-hts`), encoded with lame | festival and the voice are under free licences that allow any use (see `licenses/`); the sound it speaks is ours (CC-BY-SA-4.0) |
| Other languages, `lang/<code>/`: the texts files `texts.txt` (the words, written for this game); the pictures with lettering drawn again with their words; the spoken names and praise `Say_<object name>.mp3` (`Say_<theme>_<object name>.mp3` where a language has two words for one name), `excellent1.mp3`, `fantastic1.mp3`, `nice1.mp3` (22 kHz mono at 40 kbit/s) | texts: ours; pictures as above; speech made with espeak-ng (`espeak-ng`, `espeak-ng-data`), shaped with sox, encoded with lame, by `tools/assets/languages.py` | texts, pictures and the sound: ours, CC-BY-SA-4.0 |
| `lang/ar/NotoSansArabic-Bold.ttf`, `lang/hi/NotoSansDevanagari-Bold.ttf`, `lang/zh-Hans/NotoSansSC-Bold.otf` | Noto Sans Arabic Bold, Noto Sans Devanagari Bold (`fonts-noto-core`), Noto Sans CJK SC Bold (`fonts-noto-cjk`), Google; each cut to the characters its language's texts use (fontTools `pyftsubset`) | SIL Open Font License 1.1 |
| Effects and tunes (`main_button (mp3cut).mp3`, `wrongold.mp3`, `Balloon Blast.mp3`, `Level UP.mp3`, `Play Area BK Sound 2.mp3`, `music1.mp3`) | synthesised note by note by `tools/assets/sounds.py`, shaped with sox, encoded with lame | ours, CC-BY-SA-4.0 |

The two font files are the unmodified fonts under other file names, as the
game loads fonts by these names; their own names inside stay "Andika" and
"Quicksand".
"""


def _objects(out):
    import objects
    objects.generate(out)
    return "objects"


def _ui(out):
    import ui
    ui.generate(out)
    return "screens"


def _sounds(out):
    import sounds
    sounds.generate(out)
    return "sounds"


def _languages(out):
    import languages
    languages.generate(out, log=lambda *_: None)
    return "languages"


def _feedback(out):
    import feedback
    feedback.generate(out)
    return "find feedback"


def _scan_tick(out):
    import scan_tick
    scan_tick.generate(out)
    return "scan tick"


def main():
    out = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "assets"))
    t0 = time.time()
    # the level table is a source kept in assets/, not something made here
    with open(content.TABLE, "rb") as f:
        table = f.read()
    if os.path.isdir(out):
        # lang/*/texts.txt are sources (the translators' files), not output
        for name in os.listdir(out):
            path = os.path.join(out, name)
            if name != "lang":
                shutil.rmtree(path) if os.path.isdir(path) else os.unlink(path)
    os.makedirs(os.path.join(out, "licenses"))
    with open(os.path.join(out, os.path.basename(content.TABLE)), "wb") as f:
        f.write(table)
    with Pool(3) as pool:
        jobs = [pool.apply_async(f, (out,))
                for f in (_objects, _ui, _sounds, _feedback, _languages, _scan_tick)]
        for j in jobs:
            print("made", j.get(), flush=True)
    for name, (_, src) in FONT_SOURCES.items():
        shutil.copyfile(src, os.path.join(out, name))
    for pkg in LICENSE_PACKAGES:
        shutil.copyfile("/usr/share/doc/%s/copyright" % pkg, os.path.join(out, "licenses", pkg + ".copyright"))
    with open(os.path.join(out, "LICENSES.md"), "w") as f:
        f.write(LICENSES_MD)
    with open(os.path.join(HERE, "asset_names.txt"), "w") as f:
        f.write("".join(n + "\n" for n in content.all_names()))
    missing = [n for n in content.all_names() if not os.path.isfile(os.path.join(out, n))]
    if missing:
        print("missing:", missing)
        return 1
    print("%d assets in %s, %.1f s" % (len(content.all_names()), out, time.time() - t0))
    return 0


if __name__ == "__main__":
    sys.exit(main())
