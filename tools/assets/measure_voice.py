#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""How clearly the spoken names come out, measured by an offline recogniser:
each Say_*.mp3 is decoded and given to pocketsphinx (Debian's English model)
with a grammar of the game's 119 names only, a forced choice; a name counts
when the recogniser picks it. Also prints each voice's pitch from start to end.
  /usr/bin/python3 tools/assets/measure_voice.py            # old voice against new, made afresh
  /usr/bin/python3 tools/assets/measure_voice.py DIR...     # the Say_*.mp3 already in each DIR
Needs pocketsphinx, pocketsphinx-en-us, lame, sox, festival, festvox-us-slt-hts,
espeak-ng and python3-numpy. Nobody listens here: the figures are a machine's."""
import multiprocessing
import os
import shutil
import subprocess
import sys
import tempfile
import wave

import numpy

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import content  # noqa: E402
import sounds  # noqa: E402

MODEL = "/usr/share/pocketsphinx/model/en-us"
# Words of the names the recogniser's dictionary lacks, in its phones.
EXTRA_WORDS = {
    "brinjal": "B R IH N JH AA L", "capsicum": "K AE P S IH K AH M", "heptagon": "HH EH P T AH G AA N",
    "parallelogram": "P EH R AH L EH L AH G R AE M", "setsquare": "S EH T S K W EH R",
}


def words():
    return [content.display_name(o).lower() for o in content.spoken_names()]


def setup(tmp):
    names = words()
    grammar = os.path.join(tmp, "names.jsgf")
    with open(grammar, "w") as f:
        f.write("#JSGF V1.0;\ngrammar names;\npublic <name> = %s;\n" % " | ".join(names))
    wanted = {w for n in names for w in n.split()}
    dic = os.path.join(tmp, "names.dict")
    with open(os.path.join(MODEL, "cmudict-en-us.dict")) as src, open(dic, "w") as out:
        for line in src:
            w = line.split(" ", 1)[0]
            if w.split("(")[0] in wanted:
                out.write(line)
        for w, ph in EXTRA_WORDS.items():
            out.write("%s %s\n" % (w, ph))
    return grammar, dic


def recognise(job):
    mp3, grammar, dic, tmp = job
    wav = os.path.join(tmp, os.path.basename(mp3)[:-4] + ".16k.wav")
    dec = wav[:-8] + ".dec.wav"
    subprocess.run(["lame", "--quiet", "--decode", mp3, dec], check=True)
    subprocess.run(["sox", "-V1", dec, "-r", "16000", "-c", "1", "-b", "16", wav, "pad", "0.3", "0.3"], check=True)
    r = subprocess.run(["pocketsphinx_continuous", "-hmm", os.path.join(MODEL, "en-us"), "-jsgf", grammar,
                        "-dict", dic, "-infile", wav, "-logfn", "/dev/null"],
                       stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    heard = " ".join(r.stdout.split())
    return heard, pitch_ends(dec)


def pitch_track(path, frame=0.04):
    """Rough pitch (Hz) of each voiced 40 ms frame, by autocorrelation."""
    with wave.open(path) as w:
        rate = w.getframerate()
        x = numpy.frombuffer(w.readframes(w.getnframes()), dtype="<i2").astype(float)
        if w.getnchannels() > 1:
            x = x.reshape(-1, w.getnchannels()).mean(axis=1)
    n = int(rate * frame)
    lo, hi = int(rate / 500), int(rate / 90)
    loud = numpy.sqrt(numpy.mean(x ** 2)) if len(x) else 0
    out = []
    for i in range(0, len(x) - n, n // 2):
        f = x[i:i + n] - numpy.mean(x[i:i + n])
        if numpy.sqrt(numpy.mean(f ** 2)) < 0.5 * loud:
            continue
        ac = numpy.correlate(f, f, "full")[n - 1:]
        lag = lo + int(numpy.argmax(ac[lo:hi]))
        if ac[lag] > 0.45 * ac[0]:
            out.append(rate / lag)
    return out


def pitch_ends(path):
    """(first voiced pitch, highest, last) in Hz, or None."""
    t = pitch_track(path)
    if len(t) < 3:
        return None
    return numpy.median(t[:2]), max(t), numpy.median(t[-2:])


def measure(folder, label):
    names = words()
    with tempfile.TemporaryDirectory(prefix="quennet-asr-") as tmp:
        grammar, dic = setup(tmp)
        jobs = [(os.path.join(folder, content.spoken_file(o)), grammar, dic, tmp) for o in content.spoken_names()]
        with multiprocessing.Pool(min(8, os.cpu_count() or 1)) as pool:
            results = pool.map(recognise, jobs)
    right = [n for n, (heard, _) in zip(names, results) if heard == n]
    wrong = ["%s -> %s" % (n, heard or "(nothing)") for n, (heard, _) in zip(names, results) if heard != n]
    kbps = sorted({round(os.path.getsize(j[0]) * 8 / 1000 / max(0.01, _mp3_seconds(j[0]))) for j in jobs})
    semis = [12 * numpy.log2(e[2] / e[0]) for _, e in results if e]
    rises = [12 * numpy.log2(e[1] / e[0]) for _, e in results if e]
    print("%s: %d of %d names recognised" % (label, len(right), len(names)))
    if semis:
        print("  pitch from first to last voiced frame: median %+.1f semitones (spread %.1f .. %+.1f); "
              "rise to the top: median %+.1f" % (numpy.median(semis), min(semis), max(semis), numpy.median(rises)))
    print("  about %s kbit/s" % "/".join(str(k) for k in kbps[:1] + kbps[-1:]))
    if wrong:
        print("  missed: " + ", ".join(wrong))
    return len(right)


def _mp3_seconds(path):
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "d.wav")
        subprocess.run(["lame", "--quiet", "--decode", path, wav], check=True)
        with wave.open(wav) as w:
            return w.getnframes() / float(w.getframerate())


def main():
    if len(sys.argv) > 1:
        return 0 if all(measure(d, d) for d in sys.argv[1:]) else 1
    tmp = tempfile.mkdtemp(prefix="quennet-voices-")
    try:
        texts = words()
        for label, fn in (("old (espeak-ng)", sounds.say_espeak), ("new (festival, slt HTS)", sounds.say_festival)):
            d = os.path.join(tmp, fn.__name__)
            os.makedirs(d)
            fn(texts, [os.path.join(d, content.spoken_file(o)) for o in content.spoken_names()], d)
            measure(d, label)
    finally:
        shutil.rmtree(tmp)
    return 0


if __name__ == "__main__":
    sys.exit(main())
