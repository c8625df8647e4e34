#!/usr/bin/python3
"""What a screen reader hears from niteiru, read from a real accessibility bus.

Runs inside a D-Bus session of its own (dbus-run-session). Starts an X server
(Xvfb), a window manager (openbox), the accessibility bus (at-spi2-core) and
the program with accessibility on, then presses keys with xdotool and follows
the program's accessibility events and tree through libatspi, the way a screen
reader does.

Usage: dbus-run-session -- python3 screen_reader_test.py PROGRAM
"""

import ctypes
import os
import signal
import subprocess
import sys
import tempfile
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, Gio, GLib  # noqa: E402

START_TIMEOUT = 30.0
WAIT_TIMEOUT = 30.0
POLL_INTERVAL = 0.02

WINDOW_TITLE = "画像の「似ている度」を計算する (平滑化処理を併用)"
LIST_NAME = "Index Image Result"
PASS_COUNT_NAME = "平滑化の回数"

EVENT_TYPES = (
    "object:state-changed:focused",
    "object:state-changed:showing",
    "object:property-change:accessible-name",
    "object:property-change:accessible-description",
    "object:property-change:accessible-value",
    "window:activate",
)


class Failure(Exception):
    pass


def die_with_parent():
    # Children end with this script even when it is killed.
    ctypes.CDLL("libc.so.6", use_errno=True).prctl(1, signal.SIGKILL)  # PR_SET_PDEATHSIG


def describe(accessible):
    try:
        return "%s %r" % (accessible.get_role_name(), accessible.get_name())
    except GLib.Error as error:
        return "(gone: %s)" % error.message


class Session:
    """The processes of the test's desktop, and the events seen from it."""

    def __init__(self, program):
        self.program_path = program
        self.processes = []
        self.program = None
        # (type, source, detail1, name of the source then) in order of arrival
        self.events = []
        self.focused = None
        self.home = tempfile.TemporaryDirectory(prefix="niteiru-a11y-")

    # -- processes ---------------------------------------------------------

    def environment(self):
        env = dict(os.environ)
        for name in ("WAYLAND_DISPLAY", "XAUTHORITY", "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS",
                     "QT_ENABLE_HIGHDPI_SCALING", "QT_FONT_DPI", "QT_QPA_PLATFORMTHEME",
                     "AT_SPI_BUS_ADDRESS"):
            env.pop(name, None)
        # Nothing of the user's is read or written: settings and caches live
        # in a folder of the test's own, and settings only in memory.
        for name in ("HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME",
                     "XDG_RUNTIME_DIR"):
            env[name] = self.home.name
        env["GSETTINGS_BACKEND"] = "memory"
        return env

    def start(self, arguments, **options):
        process = subprocess.Popen(arguments, env=self.environment(), preexec_fn=die_with_parent,
                                   **options)
        self.processes.append(process)
        return process

    def stop(self):
        # Asked first, so that the bus launcher takes its bus down with it.
        for process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(5)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait(5)
        self.home.cleanup()

    def start_desktop(self):
        os.chmod(self.home.name, 0o700)
        os.environ.update({k: v for k, v in self.environment().items()
                           if k.startswith("XDG_") or k in ("HOME", "GSETTINGS_BACKEND")})
        # -displayfd: the server picks a free display and writes its number
        # once it accepts connections. -r: a key held down while the test
        # waits for what it does is not repeated.
        xvfb = self.start(["Xvfb", "-displayfd", "1", "-screen", "0", "1024x768x24", "-dpi", "96",
                           "-nolisten", "tcp", "-noreset", "-r"], stdout=subprocess.PIPE)
        number = xvfb.stdout.readline().decode().strip()
        if not number:
            raise Failure("Xvfb gives no display")
        os.environ["DISPLAY"] = ":" + number
        self.start(["openbox", "--sm-disable"], stderr=subprocess.DEVNULL)
        # A window mapped before the window manager takes the screen is
        # never made active. Once openbox has taken it, it tells how many
        # desktops there are.
        self.wait_until(lambda: subprocess.run(["xdotool", "get_num_desktops"],
                                               stdout=subprocess.DEVNULL,
                                               stderr=subprocess.DEVNULL,
                                               env=dict(os.environ, XAUTHORITY="")).returncode == 0,
                        "openbox takes the screen", START_TIMEOUT)
        self.start(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"])
        session_bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)

        def bus_is_up():
            reply = session_bus.call_sync(
                "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                "NameHasOwner", GLib.Variant("(s)", ("org.a11y.Bus",)),
                GLib.VariantType("(b)"), Gio.DBusCallFlags.NONE, -1, None)
            return reply.unpack()[0]

        self.wait_until(bus_is_up, "the accessibility bus starts", START_TIMEOUT)
        address = session_bus.call_sync(
            "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", None,
            GLib.VariantType("(s)"), Gio.DBusCallFlags.NONE, -1, None).unpack()[0]
        self.accessibility_bus = Gio.DBusConnection.new_for_address_sync(
            address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT
            | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)
        self.listener = Atspi.EventListener.new(self.on_event)
        for event_type in EVENT_TYPES:
            self.listener.register(event_type)

    def start_program(self):
        env = self.environment()
        env.update(QT_QPA_PLATFORM="xcb", QT_ACCESSIBILITY="1",
                   QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        self.program = subprocess.Popen([self.program_path], env=env, preexec_fn=die_with_parent)
        self.processes.append(self.program)
        self.application = self.wait_until(self.find_application,
                                           "the program shows on the accessibility bus",
                                           START_TIMEOUT)

    def find_application(self):
        desktop = Atspi.get_desktop(0)
        for index in range(desktop.get_child_count()):
            application = desktop.get_child_at_index(index)
            if application is not None and application.get_process_id() == self.program.pid:
                return application
        return None

    def key(self, *keys, action="key"):
        """Presses and releases the keys ("ctrl+F1"), or only presses or
        releases them with action "keydown" or "keyup"."""
        subprocess.run(["xdotool", action, *keys], check=True, timeout=WAIT_TIMEOUT,
                       env=dict(os.environ, XAUTHORITY=""))

    # -- events ------------------------------------------------------------

    def on_event(self, event):
        # A name change has updated what libatspi keeps of the name by now.
        try:
            name = event.source.get_name()
        except GLib.Error:
            name = None
        self.events.append((event.type, event.source, event.detail1, name))
        if event.type == "object:state-changed:focused" and event.detail1 == 1:
            self.focused = event.source

    def pump(self):
        context = GLib.MainContext.default()
        while context.iteration(False):
            pass

    def wait_until(self, condition, what, timeout=WAIT_TIMEOUT):
        deadline = time.monotonic() + timeout
        while True:
            self.pump()
            answer = condition()
            if answer:
                return answer
            if self.program is not None and self.program.poll() is not None:
                raise Failure("waiting until %s, the program ended with %d"
                              % (what, self.program.returncode))
            if time.monotonic() > deadline:
                raise Failure("waiting until %s: not within %g s" % (what, timeout))
            time.sleep(POLL_INTERVAL)

    def stop_listening(self):
        """Takes back every event listener, and returns once the program
        knows that nobody listens."""
        for event_type in EVENT_TYPES:
            self.listener.deregister(event_type)

        def registered():
            return self.accessibility_bus.call_sync(
                "org.a11y.atspi.Registry", "/org/a11y/atspi/registry", "org.a11y.atspi.Registry",
                "GetRegisteredEvents", None, GLib.VariantType("(a(ss))"),
                Gio.DBusCallFlags.NONE, -1, None).unpack()[0]

        self.wait_until(lambda: not registered(), "no event listener is left on the bus")
        # The registry told the program of each listener that went before it
        # answered; once the program answers a call, it has taken that in.
        self.settle()

    def settle(self):
        """Takes in every event the program sent before it answers a call now.

        The bus keeps the order of one sender's messages, so once the answer
        to a call is in, so is every event sent before it."""
        self.frame().get_extents(Atspi.CoordType.SCREEN)
        self.pump()

    # -- the tree ----------------------------------------------------------

    def frame(self):
        for index in range(self.application.get_child_count()):
            window = self.application.get_child_at_index(index)
            if window is not None and window.get_role() == Atspi.Role.FRAME:
                return window
        raise Failure("the program shows no frame; its windows: %s" % ", ".join(
            describe(self.application.get_child_at_index(i))
            for i in range(self.application.get_child_count())))

    def control(self, role, name):
        frame = self.frame()
        for index in range(frame.get_child_count()):
            child = frame.get_child_at_index(index)
            if child.get_role() == role and child.get_name() == name:
                return child
        raise Failure("no %s named %r in the frame" % (Atspi.role_get_name(role), name))

    def list(self):
        return self.control(Atspi.Role.LIST, LIST_NAME)

    def rows_in_view(self):
        """The names of the rows on screen, as the program says them now."""
        tiles = self.list()
        # What libatspi keeps of the rows could be stale; this asks afresh.
        tiles.clear_cache()
        names = {}
        for index in range(tiles.get_child_count()):
            row = tiles.get_child_at_index(index)
            if row.get_state_set().contains(Atspi.StateType.SHOWING):
                names[index] = row.get_name()
            elif names:
                break
        return names

    def tool_tip(self):
        """The program's tool tip while it shows, else None."""
        for index in range(self.application.get_child_count()):
            window = self.application.get_child_at_index(index)
            if window is not None and window.get_role() == Atspi.Role.TOOL_TIP and \
                    fresh(window).get_state_set().contains(Atspi.StateType.SHOWING):
                return window
        return None

    def row_name(self, index):
        return fresh(self.list().get_child_at_index(index)).get_name()

    def focused_is(self, role, name):
        try:
            return (self.focused is not None and self.focused.get_role() == role
                    and self.focused.get_name() == name)
        except GLib.Error:
            # What had the focus has gone, with its window.
            return False


def fresh(accessible):
    """The accessible, with whatever libatspi keeps of it forgotten."""
    accessible.clear_cache()
    return accessible


def check(condition, message):
    if not condition:
        raise Failure(message)


def focus_ends_on(session, role, name, after):
    """Waits until the focus moves to the named control, then checks that
    nothing takes it away again."""
    what = "the focus ends on %s %r %s" % (Atspi.role_get_name(role), name, after)
    session.wait_until(lambda: session.focused_is(role, name), what)
    session.settle()
    check(session.focused_is(role, name),
          "%s, but it moves on to %s" % (what, describe(session.focused)))


def test_window_is_a_frame_with_its_title(session):
    frame = session.wait_until(lambda: session.frame(), "the frame shows")
    check(frame.get_name() == WINDOW_TITLE, "the frame is named %r" % frame.get_name())
    session.wait_until(lambda: fresh(frame).get_state_set().contains(Atspi.StateType.ACTIVE),
                       "the window manager makes the frame active")


def test_focus_ends_on_the_current_row(session):
    row = "Tile 0, 1.00, marked."
    focus_ends_on(session, Atspi.Role.LIST_ITEM, row, "at start")
    check(session.focused.get_parent().get_name() == LIST_NAME, "the row is not in the list")
    # Tab and Shift+Tab bring the focus back to the list in both directions:
    # the list, the pass count, the two boxes.
    for keys in (["Tab", "shift+Tab"], ["Tab", "Tab", "Tab", "Tab"], ["shift+Tab"] * 4):
        for index, key in enumerate(keys):
            session.key(key)
            if index == 0:
                session.wait_until(lambda: not session.focused_is(Atspi.Role.LIST_ITEM, row),
                                   "the focus leaves the list after %s" % key)
        focus_ends_on(session, Atspi.Role.LIST_ITEM, row, "after %s" % " ".join(keys))


def test_pass_count_is_a_spin_button(session):
    session.key("Tab")
    focus_ends_on(session, Atspi.Role.SPIN_BUTTON, PASS_COUNT_NAME, "after Tab")
    spin = session.focused
    check({"Value", "Text"} <= set(spin.get_interfaces()),
          "the spin button offers %s" % spin.get_interfaces())
    values = (spin.get_current_value(), spin.get_minimum_value(), spin.get_maximum_value())
    check(values == (2, 0, 20), "value, minimum, maximum are %s, wanted (2, 0, 20)" % (values,))

    session.events.clear()
    session.key("Up")
    session.wait_until(lambda: any(kind == "object:property-change:accessible-value"
                                   and source == spin for kind, source, _, _ in session.events),
                       "a value change of the spin button is announced after Up")
    check(spin.get_current_value() == 3, "the value is %s after Up" % spin.get_current_value())
    text = Atspi.Text.get_text(spin, 0, -1)
    check(text == "3", "the spin button's text is %r after Up" % text)


def test_changed_rows_are_announced(session):
    # Each step: its keys, and when its effect has shown.
    steps = (
        ("a selection", ["shift+Tab", "Down"],
         lambda: session.focused_is(Atspi.Role.LIST_ITEM, "Tile 1, 1.00, marked.")),
        ("a tick", ["Tab", "Tab", "space"],
         lambda: not fresh(session.focused).get_state_set().contains(Atspi.StateType.CHECKED)),
        ("a new pass count", ["shift+Tab", "Down", "Down", "Down"],
         lambda: fresh(session.focused).get_current_value() == 0),
    )
    for what, keys, done in steps:
        session.settle()
        before = session.rows_in_view()
        session.events.clear()
        session.key(*keys)
        session.wait_until(done, "%s has shown" % what)
        session.settle()
        after = session.rows_in_view()
        check(before.keys() == after.keys(), "the rows in view change with %s" % what)
        changed = {index: name for index, name in after.items() if before[index] != name}
        check(changed, "no row in view says anything new after %s" % what)
        announced = {}
        for kind, source, _, name in session.events:
            if kind == "object:property-change:accessible-name" and source.get_parent() == \
                    session.list():
                announced[source.get_index_in_parent()] = name
        # Every row that changed was announced, and what a screen reader
        # keeps from the announcements is what each row says now; a step of
        # several keys may announce a row that changed and changed back.
        check(changed.keys() <= announced.keys() and
              all(after.get(index) == name for index, name in announced.items()),
              "after %s the rows whose names changed are %s; announced were %s; the rows "
              "were %s before and are %s now" % (what, changed, announced, before, after))


def test_ctrl_f1_shows_a_tool_tip_with_the_facts(session):
    # From the pass count, where the steps before left the focus, to row 1,
    # the template.
    session.key("shift+Tab")
    focus_ends_on(session, Atspi.Role.LIST_ITEM, "Tile 1, 1.00, marked.", "after Shift+Tab")
    session.events.clear()
    session.key("ctrl+F1")
    tip = session.wait_until(lambda: session.tool_tip(), "a tool tip shows after Ctrl+F1")
    check(any(kind == "object:state-changed:showing" and detail == 1 and source == tip
              for kind, source, detail, _ in session.events),
          "the tool tip's showing is not announced")
    name, description = tip.get_name(), tip.get_description()
    check(name == "Tile 1, 1.00, marked.", "the tool tip is named %r" % name)
    check(description.startswith("Sum of absolute differences 0. Mean difference 0.00 gray "
                                 "levels per pixel. 40,800 under the limit of 40,800."),
          "the tool tip is described as %r" % description)
    # A screen reader at its default settings says these aloud as words.
    check(not set("#\"“”():;") & set(name + description),
          "the tool tip's texts hold symbols: %r %r" % (name, description))


def test_browsing_moves_the_focus_not_the_selection(session):
    session.key("Down")
    focus_ends_on(session, Atspi.Role.LIST_ITEM, session.row_name(2), "after Down")
    rows = session.list()
    check(fresh(rows.get_child_at_index(1)).get_state_set().contains(Atspi.StateType.SELECTED),
          "the template's row is no longer selected")
    check(not fresh(rows.get_child_at_index(2)).get_state_set().contains(
        Atspi.StateType.SELECTED), "the inspected row is selected")
    session.wait_until(lambda: session.tool_tip() is not None and
                       fresh(session.tool_tip()).get_name() == session.row_name(2),
                       "the tool tip follows the inspected row")
    session.key("Escape")
    session.wait_until(lambda: session.tool_tip() is None, "Escape closes the tool tip")
    focus_ends_on(session, Atspi.Role.LIST_ITEM, "Tile 1, 1.00, marked.", "after Escape")


def test_a_pinned_view_says_its_probe(session):
    # Row 1's view, opened from the keyboard and pinned with P: its pictures
    # take the focus in a window of their own.
    session.key("ctrl+F1")
    session.wait_until(lambda: session.tool_tip(), "a tool tip shows after Ctrl+F1")
    session.key("p")
    session.wait_until(lambda: session.focused_is(Atspi.Role.CANVAS, "Tile 1, 1.00, marked."),
                       "the pinned view's pictures have the focus after P")
    pictures = session.focused
    # The arrow keys probe a pixel; its arithmetic is what the pictures say.
    session.events.clear()
    session.key("Right")
    description = session.wait_until(
        lambda: fresh(pictures).get_description().startswith("Pixel at column 0, row 0.")
        and pictures.get_description(), "the pinned view tells the first pixel after Right")
    check(any(kind == "object:property-change:accessible-description" and source == pictures
              for kind, source, _, _ in session.events),
          "the probe's change is not announced")
    check("Difference 0, and the sum is 0." in description,
          "the template's own tile is described as %r" % description)
    check(not set("#\"“”():;") & set(description),
          "the probe's text holds symbols: %r" % description)
    session.key("Down")
    session.wait_until(lambda: fresh(pictures).get_description().startswith(
        "Pixel at column 0, row 1."), "the pinned view follows Down")
    # The key comes up only once the focus is back in the main window: Qt
    # keeps a copy of each key that it hands to the bus until the bus
    # answers, and leaves the copy unfreed when the window the key was for
    # has gone by then, which the leak checker reports.
    session.key("Escape", action="keydown")
    focus_ends_on(session, Atspi.Role.LIST_ITEM, "Tile 1, 1.00, marked.",
                  "after Escape closes the pinned view")
    session.key("Escape", action="keyup")


def test_closing_ends_the_program_with_zero(session):
    # While anybody listens on the bus, Qt hands it each key, and leaves its
    # copy of the key unfreed when the program ends before the bus answers.
    session.stop_listening()
    session.key("alt+F4")
    try:
        code = session.program.wait(WAIT_TIMEOUT)
    except subprocess.TimeoutExpired:
        raise Failure("the program is still running after Alt+F4")
    check(code == 0, "the program ended with %d" % code)


TESTS = (
    test_window_is_a_frame_with_its_title,
    test_focus_ends_on_the_current_row,
    test_pass_count_is_a_spin_button,
    test_changed_rows_are_announced,
    test_ctrl_f1_shows_a_tool_tip_with_the_facts,
    test_browsing_moves_the_focus_not_the_selection,
    test_a_pinned_view_says_its_probe,
    test_closing_ends_the_program_with_zero,
)


def run(session_kind, tests):
    """Runs `tests` in order on one desktop and program of a session of
    `session_kind`, the program named on the command line; the process's
    exit status."""
    if len(sys.argv) != 2:
        print(sys.modules["__main__"].__doc__, file=sys.stderr)
        return 2
    session = session_kind(sys.argv[1])
    try:
        session.start_desktop()
        session.start_program()
        for test in tests:
            started = time.monotonic()
            test(session)
            print("PASS %s (%.1f s)" % (test.__name__, time.monotonic() - started), flush=True)
    except Failure as failure:
        print("FAIL %s" % failure, file=sys.stderr)
        print("events seen last:", file=sys.stderr)
        for kind, source, detail, name in session.events[-20:]:
            print("  %s %d %s %r" % (kind, detail, describe(source), name), file=sys.stderr)
        return 1
    finally:
        session.stop()
    return 0


if __name__ == "__main__":
    sys.exit(run(Session, TESTS))
