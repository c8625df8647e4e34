#!/usr/bin/python3
"""What Orca says of niteiru, heard through speech-dispatcher.

Runs inside a D-Bus session of its own (dbus-run-session), on the desktop that
screen_reader_test.py starts (Xvfb, openbox, the accessibility bus), with
Orca at its default settings and speech-dispatcher speaking through
espeak-ng into a null sound device. Orca writes every utterance to its debug
file; the test presses keys and reads them there: the rows, the row's tool
tip, the template's tool tip and a pinned view's probed pixels are spoken in
words, with no colon, semicolon or other symbol that a voice would read out.

Usage: dbus-run-session -- python3 orca_speech_test.py PROGRAM
"""

import os
import re
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import screen_reader_test as desktop  # noqa: E402

UTTERANCE = re.compile(r"SPEECH OUTPUT: '(.*)'\{")
# What a voice at the default punctuation level reads out as a word.
SPOKEN_SYMBOLS = set(":;#\"“”()[]×–")
# A key that Orca is too busy to take reaches the program after the bus's
# own time-out of 25 seconds.
SPEAK_TIMEOUT = 45.0
SETTLE = 2.0


class Listener:
    """Orca, speaking through speech-dispatcher into a null sound device."""

    def __init__(self, session):
        home = session.home.name
        # speech-dispatcher finds its settings and ALSA its devices in the
        # test's own home; nothing of the machine's is changed.
        with open(os.path.join(home, ".asoundrc"), "w") as asound:
            asound.write("pcm.!default { type null }\n")
        os.makedirs(os.path.join(home, "speech-dispatcher"), exist_ok=True)
        with open(os.path.join(home, "speech-dispatcher", "speechd.conf"), "w") as conf:
            conf.write('AudioOutputMethod "alsa"\n'
                       'AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"\n'
                       'DefaultModule espeak-ng\n')
        # Orca's own customizations, in its folder of the user's data, write
        # its debug file a line at a time, so that it can be read as it goes.
        os.makedirs(os.path.join(home, "orca"), exist_ok=True)
        with open(os.path.join(home, "orca", "orca-customizations.py"), "w") as custom:
            custom.write("import orca.debug\n"
                         "if orca.debug.debugFile is not None:\n"
                         "    orca.debug.debugFile.reconfigure(line_buffering=True)\n")
        self.log = os.path.join(home, "orca.out")
        self.orca = session.start(["orca", "--replace", "--debug-file", self.log],
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.heard = 0

    def utterances(self):
        try:
            with open(self.log, encoding="utf-8", errors="replace") as log:
                return UTTERANCE.findall(log.read())
        except FileNotFoundError:
            return []

    def wait_for(self, session, wanted, what):
        """Waits until Orca says something for which `wanted` is true, after
        what the last wait heard; returns what it said up to that."""
        deadline = time.monotonic() + SPEAK_TIMEOUT
        while True:
            session.pump()
            said = self.utterances()[self.heard:]
            for count, utterance in enumerate(said, 1):
                if wanted(utterance):
                    self.heard += count
                    return said[:count]
            if time.monotonic() > deadline:
                raise desktop.Failure("Orca did not say %s; it said %r" % (what, said))
            time.sleep(0.1)

    def stop(self):
        # Asked to end, Orca says goodbye and flushes its debug file.
        if self.orca.poll() is None:
            self.orca.send_signal(signal.SIGINT)
            try:
                self.orca.wait(10)
            except subprocess.TimeoutExpired:
                pass


def check_spoken(said):
    for utterance in said:
        if utterance == desktop.WINDOW_TITLE + " frame.":
            # The window's title is the layout's own, as it stands.
            continue
        symbols = SPOKEN_SYMBOLS & set(utterance)
        if symbols:
            raise desktop.Failure("Orca reads %s aloud in %r" % ("".join(sorted(symbols)),
                                                                utterance))


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    session = desktop.Session(sys.argv[1])
    listener = None
    try:
        session.start_desktop()
        listener = Listener(session)
        listener.wait_for(session, lambda said: said == "Screen reader on.", "that it is on")
        session.start_program()
        steps = (
            (None, "Tile 0, 1.00, marked.", "the current row when the window opens"),
            ("Down", "Tile 1, 1.00, marked.", "the next row"),
            ("ctrl+F1", "tool tip Tile 1, 1.00, marked.", "the row's tool tip"),
            ("Down", "Tile 2, 1.00, marked.", "the row that the tool tip moves to"),
            ("Escape", "Tile 1, 1.00, marked.", "the template's row again"),
            ("ctrl+shift+F1", "tool tip Template, tile 1.", "the template's tool tip"),
            ("Escape", None, "nothing when the template's tool tip closes"),
            ("ctrl+F1", "tool tip Tile 1, 1.00, marked.", "the row's tool tip again"),
            ("p", lambda said: said.startswith("Tile 1, 1.00, marked."), "the pinned view"),
            ("Right", lambda said: said.startswith("Pixel at column 0, row 0. "),
             "the pixel that the arrow key probes"),
            ("Down", lambda said: said.startswith("Pixel at column 0, row 1. "),
             "the pixel that the next arrow key probes"),
        )
        for key, wanted, what in steps:
            started = time.monotonic()
            if key is not None:
                # Orca takes a key only once it has done with the last.
                time.sleep(SETTLE)
                session.key(key)
            if wanted is None:
                print("PASS %s" % what, flush=True)
                continue
            matches = wanted if callable(wanted) else (lambda said, wanted=wanted: said == wanted)
            said = listener.wait_for(session, matches, what)
            # The facts follow the name, in sentences.
            if key in ("ctrl+F1", "ctrl+shift+F1"):
                said += listener.wait_for(session, lambda utterance: utterance.endswith("."),
                                          "the facts of " + what)
            check_spoken(said)
            if os.environ.get("NITEIRU_SHOW_SPEECH"):
                print("  said %r" % (said,), flush=True)
            print("PASS %s (%.1f s)" % (what, time.monotonic() - started), flush=True)
    except desktop.Failure as failure:
        print("FAIL %s" % failure, file=sys.stderr)
        return 1
    finally:
        if listener is not None:
            listener.stop()
        session.stop()
    return 0


if __name__ == "__main__":
    sys.exit(main())
