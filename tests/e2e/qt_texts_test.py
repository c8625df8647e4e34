#!/usr/bin/python3
"""Qt's own texts in the program's language, read from the accessibility bus.

Runs inside a D-Bus session of its own (dbus-run-session), on the desktop that
screen_reader_test.py starts (Xvfb, openbox, the accessibility bus), with the
program in a Japanese locale: the file dialog that Ctrl+O opens says its
labels and buttons in Japanese, as Qt's catalogue has them, and none of them
in English.

Usage: dbus-run-session -- python3 qt_texts_test.py PROGRAM
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import screen_reader_test as desktop  # noqa: E402
from screen_reader_test import Atspi  # noqa: E402

# Qt's Japanese for "Look in:", "File name:", "Files of type:", "Open" and
# "Cancel", each as a screen reader reads it, without its mnemonic's "&".
JAPANESE = ("アドレス:", "ファイル名(N):", "ファイルの種類:", "開く(O)", "キャンセル")
ENGLISH = ("Look in", "File name", "Files of type", "Open", "Cancel")


def names_in(accessible, depth=0):
    """The names of `accessible` and of everything under it."""
    names = [desktop.fresh(accessible).get_name() or ""]
    if depth < 12:
        for index in range(accessible.get_child_count()):
            child = accessible.get_child_at_index(index)
            if child is not None:
                names += names_in(child, depth + 1)
    return names


def file_dialog(session):
    for index in range(session.application.get_child_count()):
        window = session.application.get_child_at_index(index)
        if window is not None and window.get_role() in (Atspi.Role.DIALOG,
                                                        Atspi.Role.FILE_CHOOSER):
            return window
    return None


def test_the_file_dialog_speaks_japanese(session):
    session.wait_until(lambda: session.frame(), "the frame shows")
    session.key("ctrl+o")
    dialog = session.wait_until(lambda: file_dialog(session), "Ctrl+O opens the file dialog")
    names = session.wait_until(
        lambda: (lambda said: said if all(text in said for text in JAPANESE) else None)(
            names_in(dialog)),
        "the dialog says %s" % ", ".join(JAPANESE))
    english = [name for name in names if any(name.startswith(text) for text in ENGLISH)]
    desktop.check(not english, "the dialog still says %r" % english)
    session.key("Escape")
    session.wait_until(lambda: file_dialog(session) is None, "Escape closes the file dialog")


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    os.environ.update(LC_ALL="ja_JP.UTF-8", LANGUAGE="ja_JP:ja")
    session = desktop.Session(sys.argv[1])
    try:
        session.start_desktop()
        session.start_program()
        test_the_file_dialog_speaks_japanese(session)
        print("PASS the file dialog speaks Japanese", flush=True)
    except desktop.Failure as failure:
        print("FAIL %s" % failure, file=sys.stderr)
        return 1
    finally:
        session.stop()
    return 0


if __name__ == "__main__":
    sys.exit(main())
