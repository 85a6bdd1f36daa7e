#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Everything another language needs, beside its texts file: written into assets/lang/<code>/.

- its font, when the Latin fonts cannot write it (Noto Sans Arabic, Devanagari, CJK SC from
  Debian), cut with pyftsubset to exactly the characters its texts use;
- the pictures with lettering (level buttons, "Parents", the results board and the lock
  notice) drawn again with its words, and its own letters behind the reading game and on the
  chooser's letter blocks;
- its spoken names "Say_<object>.mp3" and praise, made with espeak-ng, shaped with sox and
  encoded with lame at 40 kbit/s, 22 kHz mono (enough to keep the consonants clear).

The texts files (assets/lang/<code>/texts.txt) are the source; edit one and run
    /usr/bin/python3 tools/assets/languages.py [code ...]
English is the game's own assets and has nothing here but its texts file (a template).
"""
import os
import shutil
import subprocess
import sys
import tempfile
from multiprocessing import Pool

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
ROOT = os.path.dirname(os.path.dirname(HERE))
LANG_DIR = os.path.join(ROOT, "assets", "lang")

import content  # noqa: E402

# The file a texts file names -> (Debian package, installed file, font number in a collection).
FONT_SOURCES = {
    "NotoSansArabic-Bold.ttf": ("fonts-noto-core", "/usr/share/fonts/truetype/noto/NotoSansArabic-Bold.ttf", None),
    "NotoSansDevanagari-Bold.ttf": ("fonts-noto-core", "/usr/share/fonts/truetype/noto/NotoSansDevanagari-Bold.ttf", None),
    "NotoSansSC-Bold.otf": ("fonts-noto-cjk", "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc", 2),
}
# Drawn in the language's font beside its words: digits and the marks around them.
FONT_EXTRA = "0123456789/!.,:?-()… "
PRAISE = {"excellent1.mp3": "Excellent!", "fantastic1.mp3": "Fantastic!", "nice1.mp3": "Nice!"}
KBPS = 40


def read_texts(code):
    """The texts file as {"language": {...}, "words": {...}, "themes": {...}, "objects": {...}}."""
    sections, current = {}, None
    with open(os.path.join(LANG_DIR, code, "texts.txt"), encoding="utf-8") as f:
        for raw in f:
            line = raw.strip()
            if not line or line.startswith("#"):
                continue
            if line.startswith("[") and line.endswith("]"):
                current = sections.setdefault(line[1:-1], {})
                continue
            key, _, value = line.partition(" =")
            current[key.strip()] = value.strip()
    return sections


def codes():
    return sorted(c for c in os.listdir(LANG_DIR) if os.path.isfile(os.path.join(LANG_DIR, c, "texts.txt")))


def all_text(texts):
    out = [texts["language"].get("name", "")]
    for section in ("words", "themes", "objects"):
        out += texts.get(section, {}).values()
    return "".join(out)


def _run(cmd):
    subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)


def make_font(code, texts, out):
    name = texts["language"].get("font", "")
    if not name:
        return None
    _, source, number = FONT_SOURCES[name]
    chars = "".join(sorted(set(all_text(texts) + FONT_EXTRA)))
    with tempfile.NamedTemporaryFile("w", suffix=".txt", encoding="utf-8", delete=False) as f:
        f.write(chars)
        text_file = f.name
    try:
        cmd = [sys.executable, "-m", "fontTools.subset", source, "--text-file=" + text_file, "--output-file=" + os.path.join(out, name),
               "--layout-features=*", "--no-hinting", "--desubroutinize", "--name-IDs=*", "--name-languages=*"]
        if number is not None:
            cmd.append("--font-number=%d" % number)
        _run(cmd)
    finally:
        os.unlink(text_file)
    return os.path.join(out, name)


def make_pictures(code, texts, out, font_path):
    import art
    import ui
    ui.WORDS = dict(texts.get("words", {}))
    ui.WORDS.update(texts.get("themes", {}))
    ui.LETTERING = font_path
    P = lambda n: os.path.join(out, n)  # noqa: E731
    art.save_png(ui.pill(104, 50, (40, 180, 160), "Parents", 19), P("PG_2_Font_For_Parents-ipad.png"))
    for n in range(1, 13):
        art.save_png(ui.level_button(n, content.LEVELS[n][0]), P("PG_2_L_%d.png" % n), palette=True)
    art.save_png(ui.results_panel(), P("Level_completed.png"), palette=True)
    art.save_png(ui.lock_notice(), P("Font-ipad.png"))
    # The reading game's letters, where the language has its own (the chooser's words are
    # drawn by the game, the title's too).
    rtl = texts["language"].get("direction") == "rtl"
    letters, english = ui.reading_letters(), ui.LETTERS.split()
    if letters != english or rtl:
        art.save_jpg(ui.play_bg("reading", right_to_left=rtl), P("Reading recognition.jpg"))
    if letters[:3] != english[:3]:
        for name, block in ui.reading_blocks():
            art.save_png(block, P("BOX_READING_%s-ipad.png" % name))


def say(text, voice, path, tmp):
    raw = os.path.join(tmp, "say.wav")
    shaped = os.path.join(tmp, "sayfx.wav")
    # espeak-ng reads the text from a file: no shell, no option parsing of the words
    text_file = os.path.join(tmp, "say.txt")
    with open(text_file, "w", encoding="utf-8") as f:
        f.write(text)
    _run(["espeak-ng", "-v", voice + "+f2", "-s", "120", "-p", "60", "-g", "4", "-a", "150", "-w", raw, "-f", text_file])
    _run(["sox", "-R", "-V1", raw, "-b", "16", shaped, "silence", "1", "0.02", "0.5%", "reverse",
          "silence", "1", "0.02", "0.5%", "reverse", "highpass", "100", "treble", "+2", "rate", "22050",
          "gain", "-n", "-1", "pad", "0.02", "0.08"])
    _run(["lame", "--quiet", "--noreplaygain", "-m", "m", "-b", str(KBPS), shaped, path])


def make_voices(code, texts, out):
    voice = texts["language"]["voice"]
    objects = texts.get("objects", {})
    words = texts.get("words", {})
    tmp = tempfile.mkdtemp(prefix="quennet-lang-")
    try:
        for level in sorted(content.LEVELS):
            theme = content.LEVELS[level][0]
            for obj, _, _ in content.LEVELS[level][1]:
                shown = content.display_name(obj)
                own = objects.get("%s: %s" % (theme, shown))
                if own:
                    say(own, voice, os.path.join(out, "Say_%s_%s.mp3" % (theme, obj)), tmp)
                path = os.path.join(out, content.spoken_file(obj))
                if not os.path.exists(path):
                    say(objects.get(shown, shown), voice, path, tmp)
        for name, english in PRAISE.items():
            say(words.get(english, english), voice, os.path.join(out, name), tmp)
    finally:
        shutil.rmtree(tmp)


def make(code, out_root=None):
    """Writes <out_root>/lang/<code>/ (the source tree's assets by default) from its texts file."""
    texts = read_texts(code)
    out = os.path.join(out_root or os.path.dirname(LANG_DIR), "lang", code)
    os.makedirs(out, exist_ok=True)
    for name in os.listdir(out):
        if name != "texts.txt":
            os.unlink(os.path.join(out, name))
    source = os.path.join(LANG_DIR, code, "texts.txt")
    if os.path.abspath(source) != os.path.abspath(os.path.join(out, "texts.txt")):
        shutil.copyfile(source, os.path.join(out, "texts.txt"))
    if code == "en":
        return code
    font_path = make_font(code, texts, out)
    make_pictures(code, texts, out, font_path)
    make_voices(code, texts, out)
    return code


def generate(out_root, log=print):
    """Every language into out_root/lang/ (generate.py's job)."""
    for code in codes():
        make(code, out_root)
        log("made language %s" % code)


def main():
    wanted = sys.argv[1:] or codes()
    with Pool(4) as pool:
        for code in pool.imap_unordered(make, wanted):
            folder = os.path.join(LANG_DIR, code)
            size = sum(os.path.getsize(os.path.join(folder, n)) for n in os.listdir(folder))
            print("made %s: %d files, %.0f KB" % (code, len(os.listdir(folder)), size / 1024), flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
