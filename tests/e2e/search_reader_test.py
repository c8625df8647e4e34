#!/usr/bin/python3
"""What a screen reader hears from the search's matches and its tolerance chart.

Runs inside a D-Bus session of its own (dbus-run-session), on the desktop that
screen_reader_test.py starts (Xvfb, openbox, the accessibility bus), and
drives the program by keyboard alone: Ctrl+F shows the search, Alt+Tab
reaches its window, its buttons open the matches and the tolerance chart.
What the windows say is read from the bus and checked against the program's
own command line (`--detect`, `--tolerance`), which is tested against the
core elsewhere, and against plain arithmetic of the test's own: the count
of matches, the rows of the matches' list, the ledger of dropped candidates
with the match that dropped each and their overlap, and each measure's margin
under the tolerance chart, before and after the disturbance swept changes.

Usage: dbus-run-session -- python3 search_reader_test.py PROGRAM
"""

import os
import signal
import subprocess
import sys
from decimal import ROUND_HALF_UP, Decimal
from fractions import Fraction

# The desktop comes from the other test beside this one, whose compiled form
# is not written into the source folder.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import screen_reader_test as desktop  # noqa: E402
from screen_reader_test import Atspi, check, fresh  # noqa: E402

SEARCH_WINDOW = "Search the whole picture"
MATCHES_WINDOW = "The template and its matches"
TOLERANCE_WINDOW = "Tolerance of the measures"
THRESHOLD_NAME = "Threshold of a match"
OVERLAP_NAME = "Most overlap of two matches, intersection over union"
MATCHES_LIST = "Matches, the best first"
DROPPED_LIST = "Candidates dropped as near duplicates"
# A sweep takes a while on a busy machine.
SWEEP_TIMEOUT = 120.0
# What a voice reads out as a word, or stumbles over.
SPOKEN_SYMBOLS = set(":;#\"“”()[]×–−≥≤…")
# The template the window starts with: tile 0, 40 by 40 pixels.
TEMPLATE_SIDE = 40


class SearchSession(desktop.Session):
    """The desktop, with the program's windows and their controls found by
    their roles and names."""

    def window(self, name):
        """The program's window of that name while it shows, else None."""
        for index in range(self.application.get_child_count()):
            window = self.application.get_child_at_index(index)
            if window is not None and window.get_name() == name and \
                    fresh(window).get_state_set().contains(Atspi.StateType.SHOWING):
                return window
        return None

    def shown_window(self, name):
        return self.wait_until(lambda: self.window(name), "the window %r shows" % name)

    def find(self, root, role, name=None, depth=0):
        """The first accessible under `root` of that role (and name)."""
        for index in range(root.get_child_count()):
            child = root.get_child_at_index(index)
            if child is None:
                continue
            if child.get_role() == role and (name is None or child.get_name() == name):
                return child
            # Tables hold only cells, which are read through the table.
            if depth < 6 and child.get_role() != Atspi.Role.TABLE:
                found = self.find(child, role, name, depth + 1)
                if found is not None:
                    return found
        return None

    def control(self, window, role, name):
        found = self.find(window, role, name)
        if found is None:
            raise desktop.Failure("no %s named %r in the window %r" % (
                Atspi.role_get_name(role), name, window.get_name()))
        return found

    def focus_onto(self, key, role, name, most=12):
        """Presses `key` until the focus is on the named control, each time
        waiting for the focus to move."""
        for _ in range(most):
            if self.focused_is(role, name):
                return self.focused
            before = self.focused
            self.key(key)
            self.wait_until(lambda: self.focused is not before,
                            "the focus moves on after %s towards %s %r" % (
                                key, Atspi.role_get_name(role), name))
        desktop.focus_ends_on(self, role, name, "after %d presses of %s" % (most, key))
        return self.focused

    def announced(self, kind, source):
        return any(event == kind and origin == source for event, origin, _, _ in self.events)

    def notified(self, sentence):
        """Whether a notification saying `sentence` has come to be shown,
        which a screen reader speaks as it comes."""
        for kind, source, detail, name in self.events:
            if kind == "object:state-changed:showing" and detail == 1 and name == sentence:
                try:
                    if source.get_role() == Atspi.Role.NOTIFICATION:
                        return True
                except desktop.GLib.Error:
                    continue
        return False


# -- the command line's answers, and the test's own arithmetic ---------------

def run_program(program, *arguments):
    # A sweep is 41 searches of the whole picture: long with sanitizers.
    done = subprocess.run([program, *arguments], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                          timeout=SWEEP_TIMEOUT, check=False,
                          env=dict(os.environ, QT_QPA_PLATFORM="offscreen"))
    if done.returncode != 0:
        raise desktop.Failure("%s %s ended with %d: %s" % (
            program, " ".join(arguments), done.returncode, done.stderr.decode()))
    return [line.split("\t") for line in done.stdout.decode().splitlines()]


def detected(program, threshold, overlap):
    """(x, y, sum) of every match that `--detect` finds, best first."""
    return [(int(x), int(y), int(total)) for x, y, total, *_ in run_program(
        program, "--detect", "--threshold", threshold, "--overlap", overlap)]


def two_decimals(value):
    """`value` (a Fraction) written with two decimals, halves rounded up."""
    hundredths = (value * 100 + Fraction(1, 2)).__floor__()
    return "%d.%02d" % (hundredths // 100, hundredths % 100)


def score_of(total):
    """A 40 by 40 template's score for a sum of absolute differences."""
    return Fraction(1) - Fraction(total, TEMPLATE_SIDE * TEMPLATE_SIDE * 255)


def overlap_of(first, second):
    """The intersection over union of two template boxes at these offsets."""
    across = max(0, TEMPLATE_SIDE - abs(first[0] - second[0]))
    down = max(0, TEMPLATE_SIDE - abs(first[1] - second[1]))
    shared = across * down
    return Fraction(shared, 2 * TEMPLATE_SIDE * TEMPLATE_SIDE - shared)


def count_sentence(count, threshold):
    if count == 0:
        return "No match at %s or more." % threshold
    if count == 1:
        return "1 match at %s or more." % threshold
    return "%d matches at %s or more." % (count, threshold)


def value_words(disturbance, value):
    """A swept value as the chart's sentences say it."""
    magnitude = Decimal(abs(value)).quantize(Decimal("0.001"), rounding=ROUND_HALF_UP)
    text = ("%s" % magnitude).rstrip("0").rstrip(".")
    if text != "0" and value < 0:
        text = "minus " + text
    return {"contrast": "a gain of %s", "rotation": "%s degrees",
            "scale": "%s times the size"}.get(disturbance, "%s gray levels") % text


MEASURES = ("The sum of absolute differences", "The sum of squared differences",
            "The correlation")


def margins(program, disturbance, least, most, now):
    """Each measure's margin in words, worked out from `--tolerance`: where
    its own place scores above the best elsewhere, in the run of steps about
    the setting now."""
    lines = run_program(program, "--tolerance", disturbance, "--from", str(least), "--to",
                        str(most), "--steps", "41", "--overlap", "0.5")
    values = [float(line[0]) for line in lines]
    nearest = min(range(len(values)), key=lambda step: (abs(values[step] - now), step))
    sentences = []
    for measure, name in enumerate(MEASURES):
        def keeps(step):
            own, elsewhere = lines[step][1 + 2 * measure], lines[step][2 + 2 * measure]
            return elsewhere == "none" or float(own) > float(elsewhere)

        def words(step):
            return value_words(disturbance, values[step])

        if not keeps(nearest):
            sentences.append("%s does not keep the place at the setting now, %s." % (
                name, value_words(disturbance, now)))
            continue
        low = high = nearest
        while low > 0 and keeps(low - 1):
            low -= 1
        while high + 1 < len(values) and keeps(high + 1):
            high += 1
        kept = "only at %s" % words(low) if low == high else \
            "from %s to %s" % (words(low), words(high))
        lost = ([words(low - 1)] if low > 0 else []) + \
            ([words(high + 1)] if high + 1 < len(values) else [])
        if not lost:
            sentences.append("%s keeps the place over the whole sweep, from %s to %s." % (
                name, words(low), words(high)))
        else:
            sentences.append("%s keeps the place %s, and loses it at %s." % (
                name, kept, " and at ".join(lost)))
    return " ".join(sentences)


def spoken_texts_of(accessible, depth=0):
    """The names and descriptions of `accessible` and all under it, but for
    the cells of tables, which are numbers and read by their rows."""
    fresh(accessible)
    texts = [(accessible.get_role_name(), accessible.get_name() or ""),
             (accessible.get_role_name(), accessible.get_description() or "")]
    if depth < 8:
        for index in range(accessible.get_child_count()):
            child = accessible.get_child_at_index(index)
            if child is not None and child.get_role() != Atspi.Role.TABLE_CELL:
                texts += spoken_texts_of(child, depth + 1)
    return texts


def check_spoken(window):
    for role, text in spoken_texts_of(window):
        symbols = SPOKEN_SYMBOLS & set(text)
        check(not symbols, "the %s %r in the window %r holds %s, which a voice reads out" % (
            role, text, window.get_name(), "".join(sorted(symbols))))


def rows_of(table, columns):
    """The table's rows as a screen reader reads them, cell by cell."""
    fresh(table)
    rows = []
    for row in range(Atspi.Table.get_n_rows(table)):
        rows.append(tuple(fresh(Atspi.Table.get_accessible_at(table, row, column)).get_name()
                          for column in columns))
    return rows


def headers_of(table, columns):
    return tuple(Atspi.Table.get_column_header(table, column).get_name() for column in columns)


# -- the steps ---------------------------------------------------------------

def test_the_search_window_is_reached_by_keyboard(session):
    desktop.focus_ends_on(session, Atspi.Role.LIST_ITEM, "Tile 0, 1.00, marked.", "at start")
    session.key("ctrl+f")
    session.shown_window(SEARCH_WINDOW)
    # The search's window shows beside the main one without taking the focus;
    # the window manager's Alt+Tab takes the keyboard there.
    session.key("alt+Tab")
    desktop.focus_ends_on(session, Atspi.Role.SPIN_BUTTON, "Template brightness, gray levels",
                          "after Alt+Tab")


def test_the_matches_say_their_count(session):
    session.focus_onto("shift+Tab", Atspi.Role.PUSH_BUTTON, MATCHES_WINDOW)
    session.key("space")
    window = session.shown_window(MATCHES_WINDOW)
    desktop.focus_ends_on(session, Atspi.Role.SPIN_BUTTON, "Template x, in picture pixels",
                          "when the matches' window opens")
    threshold = session.control(window, Atspi.Role.SPIN_BUTTON, THRESHOLD_NAME)
    overlap = session.control(window, Atspi.Role.SPIN_BUTTON, OVERLAP_NAME)
    settings = ("%.2f" % threshold.get_current_value(), "%.2f" % overlap.get_current_value())
    expected = count_sentence(len(detected(session.program_path, *settings)), settings[0])

    def count_label():
        return session.find(window, Atspi.Role.LABEL, expected)
    session.wait_until(count_label, "the window says %r, as --detect --threshold %s "
                       "--overlap %s counts" % ((expected,) + settings))
    # The focus reaches the threshold, which says the count with it.
    session.focus_onto("Tab", Atspi.Role.SPIN_BUTTON, THRESHOLD_NAME)
    check(fresh(threshold).get_description() == expected,
          "the threshold is described as %r, wanted %r" % (threshold.get_description(),
                                                          expected))
    label = count_label()

    # A step down: the count follows, and both announce their new text.
    session.settle()
    session.events.clear()
    session.key("Down")
    lower = "%.2f" % (float(settings[0]) - 0.01)
    session.wait_until(lambda: "%.2f" % fresh(threshold).get_current_value() == lower,
                       "the threshold is %s after Down" % lower)
    wanted = count_sentence(len(detected(session.program_path, lower, settings[1])), lower)
    check(wanted != expected, "the count is %r at both thresholds" % expected)
    session.wait_until(lambda: fresh(label).get_name() == wanted and
                       fresh(threshold).get_description() == wanted,
                       "the count and the threshold say %r; they say %r and %r" % (
                           wanted, label.get_name(), threshold.get_description()))
    session.settle()
    check(session.announced("object:property-change:accessible-name", label),
          "the count's new sentence is not announced")
    check(session.announced("object:property-change:accessible-description", threshold),
          "the threshold's new description is not announced")
    check(fresh(overlap).get_description() == wanted,
          "the overlap is described as %r, wanted %r" % (overlap.get_description(), wanted))
    # Spoken as it changes, while the focus stays on the threshold.
    session.wait_until(lambda: session.notified(wanted),
                       "a notification saying %r after Down" % wanted)
    session.settings = (lower, settings[1])


def test_the_matches_list_reads_every_row(session):
    window = session.window(MATCHES_WINDOW)
    table = session.control(window, Atspi.Role.TABLE, MATCHES_LIST)
    matches = detected(session.program_path, *session.settings)
    wanted = count_sentence(len(matches), session.settings[0])
    check(fresh(table).get_description() == wanted,
          "the list of matches is described as %r, wanted %r" % (table.get_description(), wanted))
    check(headers_of(table, range(4)) == ("Rank", "x", "y", "Score"),
          "the list's columns are headed %r" % (headers_of(table, range(4)),))
    listed = rows_of(table, range(4))
    expected = [(str(rank), str(x), str(y), two_decimals(score_of(total)))
                for rank, (x, y, total) in enumerate(matches[:500], 1)]
    check(listed == expected, "the list reads %r, --detect finds %r" % (listed[:5], expected[:5]))


def test_the_dropped_candidates_say_why(session):
    window = session.window(MATCHES_WINDOW)
    # The lists' tabs come after the overlap; Right turns to the dropped.
    session.focus_onto("Tab", Atspi.Role.PAGE_TAB_LIST, "Matches")
    session.key("Right")
    session.wait_until(lambda: session.focused is not None and
                       session.focused.get_name() == "Dropped",
                       "the tab of the dropped candidates has the focus after Right")
    table = session.control(window, Atspi.Role.TABLE, DROPPED_LIST)
    session.wait_until(lambda: fresh(table).get_state_set().contains(Atspi.StateType.SHOWING),
                       "the dropped candidates show")
    check(headers_of(table, range(5)) == ("x", "y", "Score", "Dropped for", "Overlap"),
          "the ledger's columns are headed %r" % (headers_of(table, range(5)),))
    threshold, most = session.settings
    matches = detected(session.program_path, threshold, most)
    # With an overlap of 1 every candidate is kept: all that reach the
    # threshold, in the order they are taken.
    candidates = detected(session.program_path, threshold, "1")
    kept = {(x, y) for x, y, _ in matches}
    limit = Fraction(most)
    expected = []
    for x, y, total in candidates:
        if (x, y) in kept:
            continue
        # The best match that overlaps it by more than the limit.
        rank, shared = next((rank, overlap_of((x, y), match[:2]))
                            for rank, match in enumerate(matches, 1)
                            if overlap_of((x, y), match[:2]) > limit)
        expected.append((str(x), str(y), two_decimals(score_of(total)), "Match %d" % rank,
                         two_decimals(shared)))
    check(expected, "no candidate is dropped at %s with %s; nothing to read" % (threshold, most))
    listed = rows_of(table, range(5))
    check(listed == expected[:500], "the ledger reads %r, wanted %r (%d and %d rows)" % (
        listed[:5], expected[:5], len(listed), len(expected[:500])))


def test_the_tolerance_chart_says_its_margins(session):
    # Back in the search's window, its button opens the chart beside it.
    session.key("alt+Tab")
    session.wait_until(lambda: session.window(SEARCH_WINDOW) is not None and
                       fresh(session.window(SEARCH_WINDOW)).get_state_set().contains(
                           Atspi.StateType.ACTIVE), "Alt+Tab makes the search's window active")
    session.focus_onto("Tab", Atspi.Role.PUSH_BUTTON, "Tolerance chart")
    session.key("space")
    window = session.shown_window(TOLERANCE_WINDOW)
    expected = margins(session.program_path, "contrast", 0.25, 4, 1)

    def margins_label(words):
        return session.find(window, Atspi.Role.LABEL, words)
    session.wait_until(lambda: margins_label(expected), "the chart's margins read %r" % expected,
                       SWEEP_TIMEOUT)
    picker = session.control(window, Atspi.Role.COMBO_BOX, "Template contrast")
    chart = session.control(window, Atspi.Role.FILLER, "Tolerance chart")
    described = "Template contrast swept from a gain of 0.25 to a gain of 4, the setting now " \
                "at a gain of 1. " + expected
    check(fresh(chart).get_description() == described,
          "the chart is described as %r, wanted %r" % (chart.get_description(), described))
    check(fresh(picker).get_description() == described,
          "the picker is described as %r, wanted %r" % (picker.get_description(), described))

    # The window opened by the button has the keys, on the picker, which
    # sweeps the rotation after Down.
    session.wait_until(lambda: session.focused == picker,
                       "the focus on the picker of what is swept once the chart opens")
    session.settle()
    session.events.clear()
    session.key("Down")
    rotation = margins(session.program_path, "rotation", -180, 180, 0)
    check(rotation != expected, "the margins read the same for contrast and rotation")
    session.wait_until(lambda: margins_label(rotation),
                       "the margins read %r after Down" % rotation, SWEEP_TIMEOUT)
    described = "Template rotation swept from minus 180 degrees to 180 degrees, the setting now " \
                "at 0 degrees. " + rotation
    session.wait_until(lambda: fresh(picker).get_description() == described,
                       "the picker is described as %r" % described)
    session.settle()
    check(session.announced("object:property-change:accessible-description", picker),
          "the picker's new description is not announced")
    session.wait_until(lambda: session.notified(rotation),
                       "a notification saying the new margins after Down")


def test_every_text_is_spoken_in_words(session):
    for name in (SEARCH_WINDOW, MATCHES_WINDOW, TOLERANCE_WINDOW):
        window = session.window(name)
        check(window is not None, "the window %r no longer shows" % name)
        check_spoken(window)


def test_the_program_ends_with_zero(session):
    session.stop_listening()
    session.program.send_signal(signal.SIGTERM)
    try:
        code = session.program.wait(desktop.WAIT_TIMEOUT)
    except subprocess.TimeoutExpired:
        raise desktop.Failure("the program is still running after SIGTERM")
    check(code == 0, "the program ended with %d" % code)


TESTS = (
    test_the_search_window_is_reached_by_keyboard,
    test_the_matches_say_their_count,
    test_the_matches_list_reads_every_row,
    test_the_dropped_candidates_say_why,
    test_the_tolerance_chart_says_its_margins,
    test_every_text_is_spoken_in_words,
    test_the_program_ends_with_zero,
)


if __name__ == "__main__":
    sys.exit(desktop.run(SearchSession, TESTS))
