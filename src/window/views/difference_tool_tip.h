#pragma once

#include "difference_view.h"

#include <QKeyEvent>
#include <QObject>
#include <QPoint>

#include <functional>
#include <optional>

namespace niteiru {

class PictureToolTip;
class TListBox;

// Opens the difference view of a list row in a tool tip: for the row under the
// pointer when the list's tool tip is due, and for the current row, beside it,
// on Ctrl+F1 while the list has the focus; Escape closes it. Every opening
// computes the view afresh. A tool tip opened by the pointer follows the row
// under the pointer as the pointer moves or the list scrolls.
class DifferenceToolTip : public QObject {
    Q_OBJECT

public:
    // The view of row `row` now, or nothing when there is none to show.
    using ViewSource = std::function<std::optional<DifferenceView>(int row)>;

    // The tool tip window is a child of `owner`. This object must go before
    // the list does: the list's own destruction sends events that it must not see.
    DifferenceToolTip(TListBox& list, ViewSource source, QWidget& owner);

    void hide();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Opener { Pointer, Keyboard };

    // Shows the view of `row`; hides the tool tip when there is none.
    bool showRow(int row);
    void openAtPointer(QPoint viewPosition, QPoint globalPosition);
    void openForCurrentRow();
    void followScrolling();
    bool listKeyPress(QKeyEvent& event);

    TListBox& m_list;
    ViewSource m_source;
    PictureToolTip* m_window;
    Opener m_opener = Opener::Pointer;
    int m_row = -1;
    // Where the pointer was last seen over the list's view, in its coordinates.
    QPoint m_pointer;
};

} // namespace niteiru
