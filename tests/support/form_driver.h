#pragma once

#include "picture_expectations.h"
#include "unit1.h"

#include <QAction>
#include <QLocale>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <memory>

namespace niteiru::drive {

// A new window, shown and active, as the tests start from; null when it never
// became active.
[[nodiscard]] std::unique_ptr<TForm1> openActiveForm();

// A click of the left button in the middle of list row `index` where it lies
// in view now.
void clickRow(TForm1& form, int index);

// The window's entry that shows and hides the score map.
[[nodiscard]] QAction* scoreMapToggle(TForm1& form);

// The up-down's arrow called `name`: "up" or "down".
[[nodiscard]] QToolButton* arrow(TForm1& form, const char* name);

// The pointer resting at `at` in `widget` until a tool tip is due, as the
// window system reports it.
void restPointer(QWidget& widget, QPoint at);

// Clicks the up-down's arrows until the pass count is `passes`.
void setPassesWithArrows(TForm1& form, int passes);

// Selects row `index` as the program does itself: without a click, then the
// template selection, inside the application's exception handler.
void selectRow(TForm1& form, int index);

// Gives the form `settings` as a user would: the pass count with the
// up-down's arrows, each box by a click where its tick differs, then the
// selected row, scrolled into view, by selectRow.
void applySettings(TForm1& form, const expected::Settings& settings);

// Opens the context menu of `area` with the right button at `position` and
// takes the entry called `entry`, in the submenu titled `submenu` when one
// is named.
void chooseFromContextMenu(TForm1& form, QWidget& area, QPoint position, const QString& entry,
                           const QString& submenu = {});

// Takes `path` in the file dialog that is open now, as its Open or Save
// button does.
void acceptInFileDialog(const QString& path);

// Calls `after` each time the handler bound to `event` returns normally, with
// the handler's arguments; the handler keeps running first. What `after`
// captures must live as long as the control: a shared counter, say.
template <typename... Arguments, typename After>
void followEvent(std::function<void(Arguments...)>& event, After after) {
    event = [bound = event, after = std::move(after)](Arguments... arguments) {
        if (bound) {
            bound(arguments...);
        }
        after(arguments...);
    };
}

// The program in the locale called `name` ("de_DE") as the user's, or in the
// system's for an empty name, while it lives: set as the default and told to
// the form as a change of the system's locale reaches it; at its end, the
// system's locale again.
class ChangedLocale {
public:
    ChangedLocale(TForm1& form, const QString& name);
    ~ChangedLocale();
    ChangedLocale(const ChangedLocale&) = delete;
    ChangedLocale& operator=(const ChangedLocale&) = delete;

private:
    TForm1& m_form;
};

// Closes every error box soon after it opens, and keeps what each one said.
// Made before the boxes it is to close and kept to the end of the test run, so
// that no box a failed check left behind can hold up the tests after it.
class ErrorBoxCloser : public QObject {
public:
    ErrorBoxCloser();

    void clear();

    // Waits until a box has opened and every box has closed. Returns the
    // first difference from one critical box with the application's title
    // saying `text`, or an empty string; then forgets the boxes seen so far.
    [[nodiscard]] QString checkOneBox(const QString& text);

    // The texts that the boxes showed, in order.
    [[nodiscard]] const QStringList& shown() const { return m_shown; }
    // Whether every box closed so far was a critical one with the
    // application's title.
    [[nodiscard]] bool critical() const { return m_critical; }

private:
    QStringList m_shown;
    bool m_critical = true;
    QTimer m_timer;
};

} // namespace niteiru::drive
