#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks the find feedback by ear's measure: every success chime is louder than a wrong tap
(the loudest 100 ms, RMS), the six chimes climb in pitch, and the fanfare lasts from the last
find to the results (1.5 s to success plus 3.9 s). Decodes with lame; prints the figures."""
import math
import os
import struct
import subprocess
import sys
import tempfile
import unittest
import wave

ASSETS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")


def samples(name):
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "a.wav")
        subprocess.run(["lame", "--quiet", "--decode", os.path.join(ASSETS, name), wav], check=True)
        with wave.open(wav) as w:
            rate, ch, n = w.getframerate(), w.getnchannels(), w.getnframes()
            data = struct.unpack("<%dh" % (n * ch), w.readframes(n))
    return rate, [data[i] / 32768.0 for i in range(0, len(data), ch)]


def loudest_rms(name, window=0.1):
    rate, s = samples(name)
    n = int(rate * window)
    best = 0.0
    acc = sum(x * x for x in s[:n])
    best = acc
    for i in range(n, len(s)):
        acc += s[i] * s[i] - s[i - n] * s[i - n]
        best = max(best, acc)
    return math.sqrt(max(0.0, best) / n)


def pitch(name, start=0.07, length=0.07):
    """The strongest frequency in a short stretch after the onset (a plain DFT over a band)."""
    rate, s = samples(name)
    seg = s[int(start * rate):int((start + length) * rate)]
    best, best_f = 0.0, 0.0
    f = 800.0
    while f < 2400.0:
        w = 2 * math.pi * f / rate
        re = sum(x * math.cos(w * i) for i, x in enumerate(seg))
        im = sum(x * math.sin(w * i) for i, x in enumerate(seg))
        if re * re + im * im > best:
            best, best_f = re * re + im * im, f
        f *= 2 ** (1 / 48.0)  # quarter-semitone steps
    return best_f


class FindFeedback(unittest.TestCase):
    def test_every_success_is_louder_than_a_wrong_tap(self):
        wrong = loudest_rms("wrongold.mp3")
        for name in ["Find %d.mp3" % k for k in range(1, 7)] + ["Fanfare.mp3"]:
            level = loudest_rms(name)
            print("%-18s loudest 100 ms RMS %.3f (wrong tap %.3f)" % (name, level, wrong))
            self.assertGreater(level, wrong * 1.2, name)

    def test_the_six_chimes_climb(self):
        heights = [pitch("Find %d.mp3" % k) for k in range(1, 7)]
        print("find chimes, Hz:", " ".join("%.0f" % h for h in heights))
        for a, b in zip(heights, heights[1:]):
            self.assertGreater(b, a * 1.03)

    def test_the_fanfare_reaches_the_results(self):
        rate, s = samples("Fanfare.mp3")
        self.assertGreaterEqual(len(s) / rate, 4.8)


if __name__ == "__main__":
    sys.exit(0 if unittest.main(exit=False, verbosity=1).result.wasSuccessful() else 1)
