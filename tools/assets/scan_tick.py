# SPDX-License-Identifier: GPL-3.0-or-later
"""The soft tick of switch scanning: what a step sounds like when the ring lands on
something with no name to say. Short, high and quiet, well under every other effect,
so a child hears the ring move without being startled; synthesised by sox from a fixed
sine, encoded with lame, so every run writes the same bytes.
"""
import os
import subprocess
import tempfile

NAMES = ["Scan tick.mp3"]


def _run(cmd):
    subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)


def generate(out):
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "tick.wav")
        # 25 ms of a soft sine with quick fades, then silence so the mp3 keeps its frames.
        _run(["sox", "-R", "-V1", "-n", "-r", "44100", "-c", "1", "-b", "16", wav,
              "synth", "0.025", "sine", "1320", "fade", "q", "0.003", "0.025", "0.018",
              "vol", "0.25", "pad", "0", "0.12"])
        _run(["lame", "--quiet", "--noreplaygain", "-m", "m", "-b", "96", wav,
              os.path.join(out, NAMES[0])])
