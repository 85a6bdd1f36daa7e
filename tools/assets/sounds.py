# SPDX-License-Identifier: GPL-3.0-or-later
"""Sound effects, two looping tunes, the spoken praise and every object's spoken name.

Synthesised sample by sample from fixed notes and a seeded noise source,
shaped with sox (always -R, so its dither repeats) and encoded with lame.
"""
import math
import os
import random
import shutil
import struct
import subprocess
import tempfile
import wave

RATE = 44100


def _write_wav(path, samples):
    peak = max(1e-9, max(abs(s) for s in samples))
    k = 0.89 / peak
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(round(s * k * 32767))) for s in samples))


def _run(cmd):
    subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)


def _encode(wav, mp3, kbps=96):
    _run(["lame", "--quiet", "--noreplaygain", "-m", "m", "-b", str(kbps), wav, mp3])


def _sox(src, dst, *effects):
    _run(["sox", "-R", "-V1", src, "-b", "16", dst] + list(effects))


def freq(note):
    """'C5', 'F#4', 'Bb3' -> Hz."""
    names = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}
    n = names[note[0]]
    rest = note[1:]
    if rest[0] == "#":
        n += 1
        rest = rest[1:]
    elif rest[0] == "b":
        n -= 1
        rest = rest[1:]
    midi = 12 * (int(rest) + 1) + n
    return 440.0 * 2 ** ((midi - 69) / 12)


def add_note(buf, start, dur, f, amp, timbre):
    """Mix one note into buf (a list of floats) from start seconds on."""
    i0 = int(start * RATE)
    n = int(dur * RATE)
    two_pi = 2 * math.pi
    for i in range(n):
        j = i0 + i
        if j >= len(buf):
            break
        t = i / RATE
        att = min(1.0, t / 0.004)
        rel = min(1.0, (dur - t) / 0.03)
        if timbre == "marimba":
            v = math.sin(two_pi * f * t) * math.exp(-t * 5) + 0.2 * math.sin(two_pi * 4 * f * t) * math.exp(-t * 22)
        elif timbre == "bell":
            v = math.sin(two_pi * f * t) * math.exp(-t * 3.2) + 0.3 * math.sin(two_pi * 2.76 * f * t) * math.exp(-t * 9)
        elif timbre == "bass":
            v = (math.sin(two_pi * f * t) + 0.25 * math.sin(two_pi * 2 * f * t)) * math.exp(-t * 2.5)
        elif timbre == "pad":
            att = min(1.0, t / 0.08)
            v = (math.sin(two_pi * f * t) + 0.2 * math.sin(two_pi * 3 * f * t) + 0.08 * math.sin(two_pi * 5 * f * t)) * 0.7
        elif timbre == "brass":
            att = min(1.0, t / 0.02)
            v = sum(math.sin(two_pi * h * f * t) / h for h in range(1, 7)) * math.exp(-t * 1.2)
        elif timbre == "soft":
            v = (math.sin(two_pi * f * t) + 0.3 * math.sin(two_pi * 3 * f * t) / 3) * (1 + 0.02 * math.sin(two_pi * 6 * t))
        else:
            raise ValueError(timbre)
        buf[j] += amp * att * max(0.0, rel) * v


def tune(bpm, bars, chords, melody, bass_pattern, lead="bell"):
    """A loop of whole bars; every note ends inside it and the edges fade,
    so the join is silent-smooth with or without gapless decoding."""
    beat = 60.0 / bpm
    length = bars * 4 * beat
    buf = [0.0] * int(round(length * RATE))
    for bar, chord in enumerate(chords):
        t0 = bar * 4 * beat
        for k, note in enumerate(chord):
            add_note(buf, t0, 4 * beat - 0.05, freq(note), 0.07, "pad")
        for step, (offset, idx) in enumerate(bass_pattern):
            add_note(buf, t0 + offset * beat, min(1.2, 4 * beat - offset * beat), freq(chord[idx][:-1] + str(int(chord[idx][-1]) - 1)), 0.32, "bass")
    t = 0.0
    for note, beats in melody:
        if note != "-":
            add_note(buf, t, min(beats * beat + 0.3, length - t), freq(note), 0.28, lead)
            add_note(buf, t, min(beats * beat, length - t), freq(note), 0.07, "marimba")
        t += beats * beat
    assert abs(t - length) < 1e-6, (t, length)
    fade_in, fade_out = int(0.004 * RATE), int(0.04 * RATE)
    for i in range(fade_in):
        buf[i] *= i / fade_in
    for i in range(fade_out):
        buf[-1 - i] *= i / fade_out
    return buf


def title_tune():
    chords = [("C4", "E4", "G4"), ("F4", "A4", "C5"), ("G4", "B4", "D5"), ("C4", "E4", "G4"),
              ("A3", "C4", "E4"), ("F4", "A4", "C5"), ("G4", "B4", "D5"), ("C4", "E4", "G4")]
    melody = [("E5", 1), ("G5", 1), ("C6", 1), ("G5", 1), ("A5", 1), ("F5", 1), ("C5", 1), ("F5", 1),
              ("D5", 1), ("G5", 1), ("B5", 1), ("G5", 1), ("E5", 2), ("C5", 1), ("-", 1),
              ("E5", 1), ("C5", 1), ("A4", 1), ("C5", 1), ("F5", 1), ("A5", 1), ("F5", 1), ("C5", 1),
              ("B4", 1), ("D5", 1), ("G5", 1), ("F5", 1), ("E5", 1), ("D5", 1), ("C5", 1), ("-", 1)]
    return tune(120, 8, chords, melody, [(0, 0), (2, 2)])


def play_tune():
    chords = [("G3", "B3", "D4"), ("E3", "G3", "B3"), ("C4", "E4", "G4"), ("D4", "F#4", "A4"),
              ("G3", "B3", "D4"), ("E3", "G3", "B3"), ("C4", "E4", "G4"), ("D4", "F#4", "A4")]
    melody = [("B4", 1.5), ("A4", 0.5), ("G4", 1), ("D5", 1), ("E5", 1.5), ("D5", 0.5), ("B4", 2),
              ("C5", 1), ("E5", 1), ("G5", 1), ("E5", 1), ("D5", 2), ("A4", 1), ("-", 1),
              ("B4", 1), ("D5", 1), ("G5", 1.5), ("F#5", 0.5), ("E5", 1), ("B4", 1), ("G4", 2),
              ("E5", 1), ("C5", 1), ("A4", 1), ("C5", 1), ("D5", 1.5), ("C5", 0.5), ("A4", 1), ("-", 1)]
    return tune(96, 8, chords, melody, [(0, 0), (2, 1)], lead="marimba")


def click():
    buf = [0.0] * int(0.09 * RATE)
    add_note(buf, 0, 0.05, 1320, 0.6, "marimba")
    add_note(buf, 0, 0.08, 660, 0.5, "marimba")
    return buf


def wrong():
    buf = [0.0] * int(0.5 * RATE)
    add_note(buf, 0.0, 0.2, freq("E3"), 0.5, "soft")
    add_note(buf, 0.2, 0.28, freq("C3"), 0.5, "soft")
    return buf


def pop():
    rnd = random.Random("balloon-pop")
    n = int(0.3 * RATE)
    buf = [0.0] * n
    last = 0.0
    for i in range(n):
        t = i / RATE
        white = rnd.uniform(-1, 1)
        last = last * 0.55 + white * 0.45  # a touch of low-pass
        buf[i] = last * min(1.0, t / 0.001) * math.exp(-t * 38)
    add_note(buf, 0, 0.12, 130, 0.5, "bass")
    return buf


def fanfare():
    buf = [0.0] * int(1.6 * RATE)
    for k, (note, t) in enumerate((("C5", 0.0), ("E5", 0.11), ("G5", 0.22), ("C6", 0.33))):
        add_note(buf, t, 0.2 if k < 3 else 1.2, freq(note), 0.22, "brass")
    for note in ("C5", "E5", "G5"):
        add_note(buf, 0.44, 1.1, freq(note), 0.12, "brass")
    for k, note in enumerate(("G6", "C7", "E7", "G7")):
        add_note(buf, 0.5 + k * 0.07, 0.6, freq(note), 0.05, "bell")
    return buf


VOICES = {"excellent1.mp3": "Excellent!", "fantastic1.mp3": "Fantastic!", "nice1.mp3": "Nice!"}


def say_espeak(texts, paths, tmp):
    """The first voice (espeak-ng, shaped by sox, 32 kbit/s), kept to measure against."""
    for text, path in zip(texts, paths):
        raw = os.path.join(tmp, "say.wav")
        shaped = os.path.join(tmp, "sayfx.wav")
        _run(["espeak-ng", "-v", "en-us+f2", "-s", "118", "-p", "64", "-g", "4", "-a", "150", "-w", raw, text])
        _sox(raw, shaped, "silence", "1", "0.02", "0.5%", "reverse", "silence", "1", "0.02", "0.5%", "reverse",
             "highpass", "100", "treble", "+2", "rate", "22050", "gain", "-n", "-1", "pad", "0.02", "0.08")
        _run(["lame", "--quiet", "--noreplaygain", "-m", "m", "-b", "32", shaped, path])


# The names' voice: festival's HTS voice of a woman (cmu_us_slt), each name said
# as an exclamation in her own tune. Laying a rise-fall over it with sox's bend
# cost the recogniser 5 to 30 of the 119 names (tools/assets/measure_voice.py),
# and hts_engine's pitch option changed nothing, so neither is done.
FESTIVAL_VOICE = "voice_cmu_us_slt_arctic_hts"
VOICE_KBPS = 64
VOICE_TRIM = "0.05%"  # below this the ends are silence; higher cut the k of "cow"


def _festival_waves(texts, wavs, tmp):
    script = os.path.join(tmp, "say.scm")
    with open(script, "w") as f:
        f.write("(%s)\n" % FESTIVAL_VOICE)
        for text, wav in zip(texts, wavs):
            f.write("(set! u (Utterance Text \"%s!\"))\n(utt.synth u)\n(utt.save.wave u \"%s\" 'riff)\n"
                    % (text.replace('"', ""), wav))
    _run(["festival", "--batch", script])


def say_festival(texts, paths, tmp):
    """Every name in one festival run, trimmed, evened out, 64 kbit/s mono."""
    raws = [os.path.join(tmp, "fest%d.wav" % i) for i in range(len(texts))]
    _festival_waves(texts, raws, tmp)
    for raw, path in zip(raws, paths):
        shaped = raw[:-4] + "s.wav"
        _sox(raw, shaped, "silence", "1", "0.01", VOICE_TRIM, "reverse", "silence", "1", "0.01", VOICE_TRIM,
             "reverse", "highpass", "80", "rate", "44100", "gain", "-n", "-1", "pad", "0.03", "0.1")
        _run(["lame", "--quiet", "--noreplaygain", "-m", "m", "-b", str(VOICE_KBPS), shaped, path])


say = say_festival


def generate(out, log=print):
    tmp = tempfile.mkdtemp(prefix="quennet-snd-")
    try:
        jobs = {
            "main_button (mp3cut).mp3": (click(), ["gain", "-n", "-6"]),
            "wrongold.mp3": (wrong(), ["lowpass", "1500", "gain", "-n", "-11"]),
            "Balloon Blast.mp3": (pop(), ["highpass", "300", "gain", "-n", "-2"]),
            "Level UP.mp3": (fanfare(), ["reverb", "30", "gain", "-n", "-2"]),
            "Play Area BK Sound 2.mp3": (title_tune(), ["gain", "-n", "-4"]),
            "music1.mp3": (play_tune(), ["gain", "-n", "-5"]),
        }
        for i, (name, (buf, fx)) in enumerate(jobs.items()):
            raw = os.path.join(tmp, "raw%d.wav" % i)
            shaped = os.path.join(tmp, "fx%d.wav" % i)
            _write_wav(raw, buf)
            _sox(raw, shaped, *fx)
            _encode(shaped, os.path.join(out, name), 128 if "Sound" in name or "music" in name else 96)
        for i, (name, text) in enumerate(VOICES.items()):
            raw = os.path.join(tmp, "voice%d.wav" % i)
            shaped = os.path.join(tmp, "voicefx%d.wav" % i)
            # a bright, lively female voice; sox lifts and warms it a little
            _run(["espeak-ng", "-v", "en-us+f3", "-s", "150", "-p", "72", "-a", "160", "-w", raw, text])
            _sox(raw, shaped, "rate", "44100", "highpass", "120", "pitch", "180", "treble", "+3",
                 "reverb", "18", "50", "40", "gain", "-n", "-1", "pad", "0.03", "0.1")
            _encode(shaped, os.path.join(out, name), 96)
        from content import display_name, spoken_file, spoken_names
        names = spoken_names()
        say([display_name(o).lower() for o in names], [os.path.join(out, spoken_file(o)) for o in names], tmp)
    finally:
        shutil.rmtree(tmp)
