#!/usr/bin/python3
"""What Orca says of niteiru, heard through speech-dispatcher.

Runs inside a D-Bus session of its own (dbus-run-session), on the desktop that
screen_reader_test.py starts (Xvfb, openbox, the accessibility bus), with
Orca at its default settings and speech-dispatcher speaking through
espeak-ng into a null sound device. Orca writes every utterance to its debug
file; the test presses keys and reads them there: the rows, the row's tool
tip, the template's tool tip and a pinned view's probed pixels are spoken in
words, with no colon, semicolon or other symbol that a voice would read out.

Orca runs in a process namespace of its own, so that it neither ends nor is
ended by another Orca on the machine. Each key goes down and up once Orca has
done with all that came before, and the test waits for Orca to hear it, as
it waits for every utterance, up to a generous deadline.

Usage: dbus-run-session -- python3 orca_speech_test.py PROGRAM
"""

import os
import re
import signal
import subprocess
import sys
import time

# The desktop comes from the other test beside this one, whose compiled form
# is not written into the source folder.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import screen_reader_test as desktop  # noqa: E402

UTTERANCE = re.compile(r"SPEECH OUTPUT: '(.*)'\{")
# Orca's record of a key event that it has done with.
KEY_DONE = re.compile(
    r"\^\^\^\^\^ PROCESS ATSPI_KEY_(PRESSED|RELEASED)_EVENT: '(.*)' \(\d+\) \^\^\^\^\^")
# Orca's record of an event that it queues, takes from its queue or drops
# from it in a flood, and of the start and end of its work on an event.
QUEUED = re.compile(r" - EVENT MANAGER: Queueing ")
TAKEN = re.compile(r" - EVENT MANAGER: (Dequeued|Pruning) (?!event queue)")
BEGUN = re.compile(r"vvvvv PROCESS .* vvvvv")
DONE = re.compile(r"\^\^\^\^\^ PROCESS .* \^\^\^\^\^")
# Orca's names of the keys that xdotool names otherwise.
ORCA_KEY_NAMES = {"ctrl": "Control_L", "shift": "Shift_L"}
# What a voice at the default punctuation level reads out as a word.
SPOKEN_SYMBOLS = set(":;#\"“”()[]×–")
# How long the test waits for each thing it awaits from Orca: on a busy
# machine Orca may take seconds over one event.
SPEAK_TIMEOUT = 45.0
POLL_INTERVAL = 0.05
# What Orca is called once it runs, so that an Orca of the same user outside
# the test, which looks for others by the name "orca", does not take it for
# one of its own and end it.
ORCA_NAME = b"niteiru-orca"


def namespace_of_its_own():
    """The command that runs a program in a process namespace of its own,
    with /proc showing only what runs there. An ordinary user needs a user
    namespace for that, mapped to the same user so that the D-Bus session
    still knows it; root does not."""
    command = ["unshare", "--pid", "--fork", "--mount-proc", "--kill-child"]
    if os.getuid() != 0:
        command[1:1] = ["--user", "--map-current-user"]
    if subprocess.run(command + ["--", "true"], stdout=subprocess.DEVNULL,
                      stderr=subprocess.DEVNULL, check=False).returncode != 0:
        # Where no namespace may be made (some containers forbid it), Orca
        # runs beside the machine's others: it still ends none of them, and
        # starts only when no other of the same user runs.
        print("NOTE no process namespace can be made here; Orca runs without one", flush=True)
        return []
    return command + ["--"]


class Listener:
    """Orca, speaking through speech-dispatcher into a null sound device.

    It runs in a process namespace of its own: it sees no other Orca on the
    machine, so that it needs no --replace to start, which would end every
    other Orca of the same user, and none of the others sees it. Every
    process it starts, speech-dispatcher among them, ends with it."""

    def __init__(self, session):
        home = session.home.name
        # speech-dispatcher finds its settings and ALSA its devices in the
        # test's own home; nothing of the machine's is changed. Its socket
        # is in the test's own runtime folder.
        with open(os.path.join(home, ".asoundrc"), "w") as asound:
            asound.write("pcm.!default { type null }\n")
        os.makedirs(os.path.join(home, "speech-dispatcher"), exist_ok=True)
        with open(os.path.join(home, "speech-dispatcher", "speechd.conf"), "w") as conf:
            conf.write('AudioOutputMethod "alsa"\n'
                       'AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"\n'
                       'DefaultModule espeak-ng\n')
        # Orca's own customizations, in its folder of the user's data, write
        # its debug file a line at a time, so that it can be read as it goes,
        # and give it its name for the test.
        os.makedirs(os.path.join(home, "orca"), exist_ok=True)
        with open(os.path.join(home, "orca", "orca-customizations.py"), "w") as custom:
            custom.write("import ctypes\n"
                         "import orca.debug\n"
                         "if orca.debug.debugFile is not None:\n"
                         "    orca.debug.debugFile.reconfigure(line_buffering=True)\n"
                         "ctypes.CDLL('libc.so.6').prctl(15, %r, 0, 0, 0)  # PR_SET_NAME\n"
                         % ORCA_NAME)
        self.log = os.path.join(home, "orca.out")
        self.errors = os.path.join(home, "orca.err")
        with open(self.errors, "w") as errors:
            self.orca = session.start(namespace_of_its_own() + ["orca", "--debug-file", self.log],
                                      stdout=subprocess.DEVNULL, stderr=errors)
        # What has been read of the debug file so far.
        self.read = 0
        self.partial = b""
        self.said = []
        self.keys_done = []
        # Events that Orca has queued and not yet taken, and whether it is at
        # work on one.
        self.queued = 0
        self.working = False
        self.heard = 0

    # -- the debug file ----------------------------------------------------

    def take_in(self):
        """Reads the lines that Orca has added to its debug file."""
        try:
            with open(self.log, "rb") as log:
                log.seek(self.read)
                data = log.read()
        except FileNotFoundError:
            return
        self.read += len(data)
        lines = (self.partial + data).split(b"\n")
        self.partial = lines.pop()
        for raw in lines:
            line = raw.decode("utf-8", errors="replace")
            said = UTTERANCE.search(line)
            if said:
                self.said.append(said.group(1))
            key = KEY_DONE.search(line)
            if key:
                self.keys_done.append((key.group(1) == "PRESSED", key.group(2)))
            if QUEUED.search(line):
                self.queued += 1
            elif TAKEN.search(line):
                self.queued = max(0, self.queued - 1)
            if BEGUN.search(line):
                self.working = True
            elif DONE.search(line):
                self.working = False

    def check_running(self, waiting_for):
        if self.orca.poll() is not None:
            with open(self.errors, encoding="utf-8", errors="replace") as errors:
                raise desktop.Failure("Orca ended with %d while the test waited for %s: %s"
                                      % (self.orca.returncode, waiting_for, errors.read()[-2000:]))

    def wait_until(self, session, condition, what, seen):
        deadline = time.monotonic() + SPEAK_TIMEOUT
        while True:
            session.pump()
            self.take_in()
            answer = condition()
            if answer:
                return answer
            self.check_running(what)
            if time.monotonic() > deadline:
                raise desktop.Failure("waiting %g s for %s: %s" % (SPEAK_TIMEOUT, what, seen()))
            time.sleep(POLL_INTERVAL)

    # -- what the test waits for -------------------------------------------

    def wait_for(self, session, wanted, what):
        """Waits until Orca says something for which `wanted` is true, after
        what the last wait heard; returns what it said up to that."""
        def found():
            for count, utterance in enumerate(self.said[self.heard:], 1):
                if wanted(utterance):
                    return count
            return None
        count = self.wait_until(session, found, "Orca to say %s" % what,
                                lambda: "it said %r" % (self.said[self.heard:],))
        said = self.said[self.heard:self.heard + count]
        self.heard += count
        return said

    def wait_until_done(self, session, before):
        """Waits until Orca has done with every event that the program sent
        until now."""
        # Once the program answers a call, the bus has passed on every event
        # that the program sent before.
        session.settle()
        self.wait_until(
            session, lambda: self.queued == 0 and not self.working,
            "Orca to finish with the program's events before %s" % before,
            lambda: "%d events are queued and it is %s" % (
                self.queued, "at work on one" if self.working else "at rest"))

    def press(self, session, keys):
        """Presses and releases the keys of `keys` ("ctrl+F1") one at a time,
        each once Orca has done with the one before. Orca hears a key from
        the program, which gives it up to Orca only for a short while
        before it takes the key itself; a key that Orca does not answer in
        that time reaches the program all the same, and keys that come in
        a burst then reach Orca out of order or not at all."""
        names = keys.split("+")
        for down, name in [(True, name) for name in names] + \
                          [(False, name) for name in reversed(names)]:
            event = (down, ORCA_KEY_NAMES.get(name, name))
            before = self.keys_done.count(event)
            subprocess.run(["xdotool", "keydown" if down else "keyup", name], check=True,
                           timeout=desktop.WAIT_TIMEOUT, env=dict(os.environ, XAUTHORITY=""))
            what = "Orca to hear %s %s" % (event[1], "pressed" if down else "released")
            self.wait_until(session, lambda: self.keys_done.count(event) > before, what,
                            lambda: "the last keys it heard are %r" % (self.keys_done[-6:],))

    def stop(self):
        # Asked to end, Orca says goodbye and flushes its debug file; the
        # namespace, and all that runs in it, ends with it.
        if self.orca.poll() is not None:
            return
        orca = first_child(self.orca.pid)
        if orca is not None:
            os.kill(orca, signal.SIGINT)
        try:
            self.orca.wait(10)
        except subprocess.TimeoutExpired:
            self.orca.kill()
            self.orca.wait(5)


def first_child(pid):
    """The process that `pid` started first, as this process sees it."""
    children = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % entry) as stat:
                # The parent follows the name, which is in parentheses.
                fields = stat.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        if int(fields[1]) == pid:
            children.append(int(entry))
    return min(children, default=None)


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
                listener.wait_until_done(session, "pressing " + key)
                listener.press(session, key)
            if wanted is None:
                listener.wait_until_done(session, "listening for " + what)
                said = listener.said[listener.heard:]
                if said:
                    raise desktop.Failure("Orca says %r, wanted %s" % (said, what))
                print("PASS %s (%.1f s)" % (what, time.monotonic() - started), flush=True)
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
