#pragma once

#include "tool_tips/view_tool_tip.h"

#include <QKeyEvent>
#include <QPoint>
#include <QTimer>

namespace niteiru {

class TListBox;

// Opens the difference view of a list row in a tool tip, and keeps it true to
// what the rows show: every change of the views' inputs makes it afresh, so
// that a new template, pass count, tick or decimal separator shows in it at once,
// and it closes when its row has no view any more.
//
// The pointer resting on a row opens it for that row, near the pointer; it
// follows the row under the pointer as the pointer moves or the list scrolls.
// Ctrl+F1 in the list opens it for the selected row, brought into view,
// beside the list, level with the row, and starts browsing: the list's
// movement keys then move the inspected row, which carries the list's focus
// rectangle, and the view follows it without selecting it; Enter or Space
// selects the inspected row as a click on it would; P pins the view; Escape,
// another key or the list losing the focus ends browsing and closes the view.
// The pointer on its way to the tool tip, to pin it with a click, does not
// change the row it shows.
class DifferenceToolTip : public ViewToolTip {
    Q_OBJECT

public:
    // This object must go before the list does: the list's own destruction
    // sends events that it must not see.
    DifferenceToolTip(TListBox& list, ViewFeed& feed, QWidget& owner);

    // Hides the view and ends browsing.
    void close() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void refresh() override;
    void pinAt(PinnedViews& pins, QPoint place) override;
    [[nodiscard]] bool openedByKeyboard() const override { return m_opener == Opener::keyboard; }

private:
    enum class Opener { pointer, keyboard };

    // Shows the view of `row`; closes the tool tip when there is none.
    bool showRow(int row);
    void openAtPointer(QPoint viewPosition, QPoint globalPosition);
    // The pointer moved over the view to `globalPosition`.
    void pointerMoved(QPoint viewPosition, QPoint globalPosition);
    void openForKeyboard(int row);
    // Level with `row` where it shows, else with the nearest edge of the view.
    void placeBesideRow(int row);
    void followScrolling();
    bool listKeyPress(QKeyEvent& event);
    bool browseKeyPress(QKeyEvent& event);
    [[nodiscard]] bool browsing() const;

    TListBox& m_list;
    Opener m_opener = Opener::pointer;
    int m_row = -1;
    // Where the pointer was last seen over the list's view, in its coordinates
    // and on the screen.
    QPoint m_pointer;
    QPoint m_globalPointer;
    // Follows the row under the pointer once it rests on its way to the tool tip.
    QTimer* m_followLater;
};

} // namespace niteiru
