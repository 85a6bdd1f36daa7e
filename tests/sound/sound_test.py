#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Listens to the desktop program through a real sound server.

Starts its own PulseAudio with a null sink, an X server (Xvfb) with a window manager, records
the sink's monitor with parec while the program runs with the music switched on, and checks
what a listener would hear: the title music within 2 s of the start, silence while the window
is minimised and music again when it comes back, silence after the music switch is pressed, a
short click when the play button is pressed, and no underrun or audio failure in the logs
(a program frozen on purpose shows that an underrun would be seen). Then the same program with
no sound server at all: it still runs, silently, and quits cleanly.

usage: sound_test.py PROGRAM ASSETS_DIR   (QUENNET_SOUND_KEEP=1 keeps the recordings and logs)
"""
import array
import math
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

RATE = 44100
CHANNELS = 2
FRAME_BYTES = 2 * CHANNELS  # s16le
WINDOW_S = 0.1
AUDIBLE = 0.01  # RMS of a 100 ms window, full scale 1.0 (-40 dBFS): clearly heard
SILENT = 0.0005  # the null sink gives exact zeros when nothing plays
LOGICAL = (1024, 768)  # the program's default --size: the screens' design grid


def design_to_window(x, y):
    """A button's design position (origin bottom left) as window pixels (origin top left)."""
    return round(x * LOGICAL[0] / 1024), round(LOGICAL[1] - y * LOGICAL[1] / 768)


SOUND_BUTTON = design_to_window(100, 710)
PLAY_BUTTON = design_to_window(846, 130)


class Failure(Exception):
    pass


def wait_for(what, condition, timeout):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if condition():
            return
        time.sleep(0.05)
    raise Failure(f"{what} did not happen within {timeout} s")


class Session:
    """The servers one check needs, each stopped again by the process handle it was started
    with, whatever happens."""

    def __init__(self, work):
        self.work = work
        self.processes = []
        self.env = dict(os.environ)
        for key in ("SDL_AUDIODRIVER", "SDL_VIDEODRIVER", "PULSE_SERVER", "QUENNET_ASSETS"):
            self.env.pop(key, None)
        self.env["HOME"] = os.path.join(work, "home")
        self.env["XDG_RUNTIME_DIR"] = os.path.join(work, "run")
        os.makedirs(self.env["HOME"])
        os.makedirs(self.env["XDG_RUNTIME_DIR"], mode=0o700)

    def start(self, args, log, **kwargs):
        out = open(os.path.join(self.work, log), "wb")
        process = subprocess.Popen(args, stdout=out, stderr=subprocess.STDOUT, env=self.env,
                                   stdin=subprocess.DEVNULL, **kwargs)
        self.processes.append(process)
        return process

    def stop_all(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(5)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()

    def start_display(self):
        read_end, write_end = os.pipe()
        self.start(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24",
                    "-nolisten", "tcp", "-noreset"], "xvfb.log", pass_fds=(write_end,))
        os.close(write_end)
        number = b""
        with os.fdopen(read_end, "rb") as pipe:
            number = pipe.readline().strip()
        if not number:
            raise Failure("Xvfb did not start")
        self.env["DISPLAY"] = ":" + number.decode()
        # A window manager, as on a desktop: minimising is its job.
        self.start(["openbox", "--sm-disable"], "openbox.log")
        wait_for("the window manager", lambda: self.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"],
                                                         check=False).stdout.find(b"window id") >= 0, 10)

    def start_sound_server(self):
        socket = os.path.join(self.env["XDG_RUNTIME_DIR"], "native")
        config = os.path.join(self.work, "server.pa")
        with open(config, "w") as f:
            f.write(f"load-module module-null-sink sink_name=listener rate={RATE} channels={CHANNELS}\n"
                    "set-default-sink listener\n"
                    f"load-module module-native-protocol-unix auth-anonymous=1 socket={socket}\n")
        self.log_path = os.path.join(self.work, "pulse.log")
        self.start(["pulseaudio", "-n", "-F", config, "--daemonize=no", "--exit-idle-time=-1",
                    "--use-pid-file=no", "--enable-memfd=no", "--log-level=debug", "--log-time=1", f"--log-target=file:{self.log_path}"],
                   "pulse.out")
        self.env["PULSE_SERVER"] = "unix:" + socket
        self.env["SDL_AUDIODRIVER"] = "pulseaudio"  # this server or nothing: no other device
        wait_for("the sound server", lambda: self.run(["pactl", "info"], check=False).returncode == 0, 10)

    def run(self, args, check=True):
        result = subprocess.run(args, env=self.env, capture_output=True, timeout=30)
        if check and result.returncode != 0:
            raise Failure(f"{' '.join(args)}: {result.stderr.decode(errors='replace').strip()}")
        return result


class Recording:
    """The sink's monitor as it plays, each piece stamped with the moment it arrived. The null
    sink's monitor does not run at a steady pace while nothing plays, so a moment is found by
    its arrival time (the wall clock the events are taken on), never by counting samples."""

    def __init__(self, session):
        self.process = subprocess.Popen(
            ["parec", "--device=listener.monitor", "--format=s16le", f"--rate={RATE}",
             f"--channels={CHANNELS}", "--latency-msec=20", "--raw"],
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=session.env)
        session.processes.append(self.process)
        self.pieces = []  # (arrival time, samples)
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()
        wait_for("the recording", lambda: bool(self.pieces), 10)

    def _read(self):
        pending = b""
        while True:
            data = self.process.stdout.read1(FRAME_BYTES * 512)
            if not data:
                return
            pending += data
            whole = len(pending) // FRAME_BYTES * FRAME_BYTES
            samples = array.array("h")
            samples.frombytes(pending[:whole])
            pending = pending[whole:]
            if sys.byteorder == "big":
                samples.byteswap()
            self.pieces.append((time.monotonic(), samples))

    def stop(self):
        self.process.terminate()
        self.process.wait(5)
        self.reader.join(5)

    def rms(self, start, end):
        """RMS of each 100 ms window of what arrived between two moments (time.monotonic())."""
        samples = array.array("h")
        for arrived, piece in self.pieces:
            if start <= arrived < end:
                samples.extend(piece)
        step = int(RATE * WINDOW_S) * CHANNELS
        values = []
        for i in range(0, len(samples) - step + 1, step):
            window = samples[i:i + step]
            values.append(math.sqrt(sum(v * v for v in window) / len(window)) / 32768)
        if not values:
            raise Failure(f"nothing was recorded from {start:.1f} to {end:.1f}")
        return values

    def first_audible(self, start):
        """When the first piece after start that is clearly heard arrived, or None."""
        for arrived, piece in self.pieces:
            if arrived >= start and piece and \
                    math.sqrt(sum(v * v for v in piece) / len(piece)) / 32768 >= AUDIBLE:
                return arrived
        return None


def describe(values):
    return " ".join(f"{v:.3f}" for v in values)


def expect_audible(what, recording, start, end):
    values = recording.rms(start, end)
    if max(values) < AUDIBLE:
        raise Failure(f"{what}: nothing audible ({describe(values)})")
    return values


def expect_silent(what, recording, start, end):
    values = recording.rms(start, end)
    if max(values) > SILENT:
        raise Failure(f"{what}: sound where there should be none ({describe(values)})")


def program_window(session, pid):
    found = []

    def visible():
        result = session.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)], check=False)
        found[:] = result.stdout.split()
        return bool(found)

    wait_for("the program's window", visible, 10)
    return found[0].decode()


def write_music_on(data_dir):
    os.makedirs(data_dir)
    with open(os.path.join(data_dir, "UserDefault.txt"), "w") as f:
        f.write("quennet-settings 1\nb\tSoundOn\t1\nend\t1\n")


def start_program(session, program_path, assets):
    """The program with the music switched on, as a child's parent left it; its window."""
    data = os.path.join(session.work, "data")
    write_music_on(data)
    program = session.start([program_path, "--verbose", "--data-dir", data, "--assets", assets],
                            "program.log")
    return program, program_window(session, program.pid)


def quit_program(session, program, window):
    # Escape is a screen's back button; from the title screen twice within 2 s quits.
    status = None
    for _ in range(3):
        session.run(["xdotool", "key", "--window", window, "Escape", "Escape"], check=False)
        try:
            status = program.wait(3)
            break
        except subprocess.TimeoutExpired:
            continue
    if status is None:
        raise Failure("the program did not quit on Escape")
    if status != 0:
        raise Failure(f"the program ended with status {status}")


def audio_failures(log_text):
    """The engine's audio lines name a failure: a device or sound that could not be used."""
    return [line for line in log_text.splitlines()
            if line.startswith(("Audio:", "AudioEngine:")) or "nderrun" in line]


def server_trouble(log_path):
    """Errors, and underruns of a playing stream, from the sound server's timed debug log.
    A stream runs dry once as its program closes it: that one, just before the stream is
    freed, is no fault."""
    with open(log_path, errors="replace") as f:
        lines = f.read().splitlines()

    def stamp(line):
        try:
            return float(line[1:line.index("|")])
        except ValueError:
            return None

    freed = [stamp(line) for line in lines if "sink-input.c: Freeing input" in line]
    trouble = []
    for line in lines:
        if ") E: " in line:
            trouble.append(line)
        elif "Implicit underrun" in line or "Underrun on" in line:
            moment = stamp(line)
            if moment is None or not any(f is not None and 0 <= f - moment <= 0.5 for f in freed):
                trouble.append(line)
    return trouble


def check_with_server(program_path, assets, work):
    session = Session(work)
    try:
        session.start_display()
        session.start_sound_server()
        recording = Recording(session)
        started = time.monotonic()
        program, window = start_program(session, program_path, assets)
        time.sleep(max(0.0, started + 2.5 - time.monotonic()))

        minimised = time.monotonic()
        session.run(["xdotool", "windowminimize", "--sync", window])
        time.sleep(1.5)
        restored = time.monotonic()
        session.run(["xdotool", "windowactivate", "--sync", window])
        time.sleep(1.5)

        def press(button):
            session.run(["xdotool", "mousemove", "--window", window, str(button[0]),
                         str(button[1])])
            moment = time.monotonic()
            session.run(["xdotool", "click", "1"])
            return moment

        switched_off = press(SOUND_BUTTON)
        time.sleep(2.0)
        played = press(PLAY_BUTTON)
        time.sleep(2.0)
        quit_program(session, program, window)
        recording.stop()
    finally:
        session.stop_all()

    # What was heard ------------------------------------------------------------
    heard = recording.first_audible(started)
    if heard is None or heard - started > 2.0:
        raise Failure("no title music within 2 s of the start" +
                      (f" (first heard after {heard - started:.2f} s)" if heard else ""))
    music = expect_audible("title music", recording, heard, minimised)
    expect_silent("music while minimised", recording, minimised + 0.5, restored)
    expect_audible("music after the window came back", recording, restored + 0.3, switched_off)
    # The button's own click, and a click that reaches a busy program late, end within 1 s.
    expect_silent("music switched off", recording, switched_off + 1.0, played)
    click = expect_audible("the click of the play button", recording, played, played + 0.6)
    expect_silent("level select with the music off, after the click", recording,
                  played + 1.0, played + 1.9)

    # What was logged -----------------------------------------------------------
    program_log = open(os.path.join(work, "program.log"), errors="replace").read()
    failures = audio_failures(program_log) + server_trouble(session.log_path)
    if failures:
        raise Failure("audio trouble in the logs:\n  " + "\n  ".join(failures))
    print(f"sound: title music heard {heard - started:.2f} s after the start, up to {max(music):.3f} RMS; "
          f"click {max(click):.3f} RMS, silent when minimised and when switched off")


def check_underrun_is_caught(program_path, assets, work):
    """The log check has teeth: a program frozen while its music plays leaves an underrun."""
    session = Session(work)
    try:
        session.start_display()
        session.start_sound_server()
        recording = Recording(session)
        started = time.monotonic()
        program, window = start_program(session, program_path, assets)
        wait_for("the title music", lambda: recording.first_audible(started) is not None, 5)
        os.kill(program.pid, signal.SIGSTOP)
        time.sleep(0.5)
        os.kill(program.pid, signal.SIGCONT)
        time.sleep(0.5)
        quit_program(session, program, window)
        recording.stop()
    finally:
        session.stop_all()
    if not any("nderrun" in line for line in server_trouble(session.log_path)):
        raise Failure("a program frozen for 0.5 s left no underrun the check could see")
    print("sound: the log check sees the underrun of a program frozen for 0.5 s")


def check_without_server(program_path, assets, work):
    session = Session(work)
    try:
        session.start_display()
        session.env["PULSE_SERVER"] = "unix:" + os.path.join(work, "no-server-here")
        program, window = start_program(session, program_path, assets)
        time.sleep(1.0)
        if program.poll() is not None:
            raise Failure("the program stopped without a sound server")
        quit_program(session, program, window)
    finally:
        session.stop_all()
    log = open(os.path.join(work, "program.log"), errors="replace").read()
    if "sound is off" not in log:
        raise Failure("without a sound server the log does not say that sound is off:\n" + log)
    print("sound: without a sound server the program runs silently and quits cleanly")


def main():
    program_path, assets = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    for tool in ("pulseaudio", "parec", "pactl", "Xvfb", "openbox", "xdotool", "xprop"):
        if not shutil.which(tool):
            print(f"sound test: {tool} is missing (scripts/install-deps installs it)")
            return 1
    work = tempfile.mkdtemp(prefix="quennet-sound-")
    try:
        check_with_server(program_path, assets, os.path.join(work, "server"))
        check_underrun_is_caught(program_path, assets, os.path.join(work, "frozen"))
        check_without_server(program_path, assets, os.path.join(work, "no-server"))
    except Failure as failure:
        print(f"sound test FAILED: {failure}")
        for name in ("server/program.log", "no-server/program.log"):
            path = os.path.join(work, name)
            if os.path.exists(path):
                print(f"--- {name}\n" + open(path, errors="replace").read()[-3000:])
        return 1
    finally:
        if os.environ.get("QUENNET_SOUND_KEEP"):
            print(f"sound test: kept {work}")
        else:
            shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
