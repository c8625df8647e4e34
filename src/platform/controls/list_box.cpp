/*
 * Keeps the selection, the caret and the scroll position of a virtual list in whole rows, and
 * turns mouse, keyboard and timer input into changes of them. Clicks, drags and movement keys pass
 * through selectByUser, which drops rows outside the list and the row already selected, then
 * showSelection, then OnClick; setItemIndex joins at showSelection and so raises no event. The
 * scroll bar's value is the top row, and ItemRect, ItemAtPos and painting all start from it.
 * Selection, focus and changed row names are passed on to assistive technology along the way.
 */
#include "list_box.h"

#include "application.h"
#include "list_box_accessibility.h"
#include "qt_geometry.h"

#include <QAccessible>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace niteiru {

TListBox::TListBox(QWidget* parent) : QAbstractScrollArea(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(2);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Qt erases nothing beneath an opaque viewport, so paintEvent fills the space below the last
    // row itself and the OnDrawItem handler has to cover each row's rectangle.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setBackgroundRole(QPalette::Base);
    verticalScrollBar()->setSingleStep(1);
    m_autoScrollTimer.setInterval(AutoScrollIntervalMs);
    connect(&m_autoScrollTimer, &QTimer::timeout, this, &TListBox::autoScrollStep);
}

std::vector<EventSlot> TListBox::events() {
    return {{"OnClick", &OnClick}, {"OnDrawItem", &OnDrawItem}};
}

void TListBox::setCount(int count) {
    m_count = std::max(0, count);
    // A selected row that no longer exists is dropped without OnClick: with a new count of 5, row
    // 4 stays selected and row 5 becomes -1.
    if (m_itemIndex >= m_count) {
        m_itemIndex = -1;
    }
    updateScrollRange();
    viewport()->update();
}

void TListBox::setItemIndex(int index) {
    // An index outside the list clears the selection. Setting the row already selected ends early
    // and leaves a separate caret where it is.
    const int newIndex = (index >= 0 && index < m_count) ? index : -1;
    if (newIndex == m_itemIndex) {
        return;
    }
    showSelection(newIndex);
}

void TListBox::setCaretIndex(int index) {
    // A caret on the selected row is stored as -1, so that CaretIndex() goes on following the
    // selection.
    const int caret = (index >= 0 && index < m_count && index != m_itemIndex) ? index : -1;
    if (caret == m_caretIndex) {
        return;
    }
    m_caretIndex = caret;
    ensureVisible(CaretIndex());
    viewport()->update();
    announceCurrentRow(*this, CurrentRowChange::focused);
}

void TListBox::ClickItem(int index) {
    selectByUser(index);
    // selectByUser ignores a click on the row already selected, so a caret on another row has to
    // be taken back here.
    setCaretIndex(-1);
}

int TListBox::rowAfterKey(int from, int key) const {
    if (m_count == 0) {
        return -1;
    }
    const int current = std::max(from, 0);
    // One row of the old page stays in view: with 10 whole rows a page moves by 9, and by at least
    // 1 in a very low view.
    const int page = std::max(1, fullyVisibleRows() - 1);
    switch (key) {
    // One column: Left and Right step through it like Up and Down.
    case Qt::Key_Up:
    case Qt::Key_Left:
        return from < 0 ? 0 : std::max(0, current - 1);
    case Qt::Key_Down:
    case Qt::Key_Right:
        // `current` has already raised -1 to 0, so without this test Down from no row would land
        // on row 1.
        return from < 0 ? 0 : std::min(m_count - 1, current + 1);
    case Qt::Key_PageUp:
        return std::max(0, current - page);
    case Qt::Key_PageDown:
        return std::min(m_count - 1, current + page);
    case Qt::Key_Home:
        return 0;
    case Qt::Key_End:
        return m_count - 1;
    default:
        return -1;
    }
}

void TListBox::setItemHeight(int height) {
    // Both ItemAtPos and fullyVisibleRows divide by the height, so it must not reach 0.
    m_itemHeight = std::max(1, height);
    updateScrollRange();
    viewport()->update();
}

int TListBox::TopIndex() const {
    return verticalScrollBar()->value();
}

void TListBox::setTopIndex(int index) {
    // The scroll bar clamps the value to its range, so callers may pass a row past either end.
    verticalScrollBar()->setValue(index);
}

TRect TListBox::ItemRect(int index) const {
    // Rows above the view get a negative top: with row 10 at the top and a height of 16, row 12
    // starts at 32 and row 9 at -16.
    return Bounds(0, (index - TopIndex()) * m_itemHeight, viewport()->width(), m_itemHeight);
}

int TListBox::ItemAtPos(QPoint position) const {
    // Division rounds towards zero, so without this check a point 5 pixels above the view would
    // count as the top row.
    if (!viewport()->rect().contains(position)) {
        return -1;
    }
    const int index = TopIndex() + position.y() / m_itemHeight;
    return index < m_count ? index : -1;
}

void TListBox::Repaint() {
    viewport()->repaint();
}

QString TListBox::itemText(int index) const {
    return askForItemText(m_itemText, index);
}

QString TListBox::itemDescription(int index) const {
    return askForItemText(m_itemDescription, index);
}

QString TListBox::askForItemText(const ItemTextSource& source, int index) const {
    QString text;
    if (source && index >= 0 && index < m_count) {
        // Assistive technology asks from inside Qt: a failure ends here.
        TApplication::invokeHandler([&] { text = source(index); });
    }
    return text;
}

void TListBox::announceSelection() {
    announceCurrentRow(*this, CurrentRowChange::selected);
}

int TListBox::fullyVisibleRows() const {
    // A row cut off at the bottom does not count: 100 pixels at 16 a row give 6. A view lower than
    // one row still counts as 1.
    return std::max(1, viewport()->height() / m_itemHeight);
}

void TListBox::updateScrollRange() {
    QScrollBar* bar = verticalScrollBar();
    // The last top row is the one that puts the final row whole at the bottom: 20 rows with 6 in
    // view give 0 to 14.
    bar->setRange(0, std::max(0, m_count - fullyVisibleRows()));
    bar->setPageStep(fullyVisibleRows());
}

void TListBox::ensureVisible(int index) {
    if (index < 0) {
        return;
    }
    if (index < TopIndex()) {
        setTopIndex(index);
    } else if (index >= TopIndex() + fullyVisibleRows()) {
        // With 6 whole rows and row 0 at the top, asking for row 8 makes row 3 the top, so rows 3
        // to 8 are shown.
        setTopIndex(index - fullyVisibleRows() + 1);
    }
}

void TListBox::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(viewport());
    const int top = TopIndex();
    int index = top;
    for (; index < m_count && (index - top) * m_itemHeight < viewport()->height(); ++index) {
        drawRow(painter, index);
    }
    const int usedHeight = (index - top) * m_itemHeight;
    if (usedHeight < viewport()->height()) {
        painter.fillRect(0, usedHeight, viewport()->width(), viewport()->height() - usedHeight,
                         palette().color(QPalette::Base));
    }
    // The list keeps no copy of its rows' texts, so each paint is the occasion to compare them
    // with the names last known.
    announceChangedRowNames(*this);
}

void TListBox::drawRow(QPainter& painter, int index) {
    const TRect rect = ItemRect(index);
    const bool selected = index == m_itemIndex;
    const bool focused = index == CaretIndex() && hasFocus();

    painter.save();
    painter.setClipRect(toQRect(rect));
    // The canvas is shared by all rows, so font, colours and background mode are set anew for
    // each; otherwise one row's handler would affect the next.
    m_canvas.Font.Font = font();
    m_canvas.Font.Color = palette().color(QPalette::Text);
    m_canvas.Brush.Color = palette().color(QPalette::Base);
    m_canvas.SetBkMode(OPAQUE);
    TOwnerDrawState state;
    if (selected) {
        m_canvas.Brush.Color = palette().color(QPalette::Highlight);
        m_canvas.Font.Color = palette().color(QPalette::HighlightedText);
        state << odSelected;
    }
    if (focused) {
        state << odFocused;
    }
    {
        // The inner block ends the binding before the painter is restored. The focus rectangle
        // comes after the handler, so the row's own drawing does not cover it.
        const CanvasBinding binding(m_canvas, painter);
        raiseEvent(OnDrawItem, this, index, rect, state);
        if (focused) {
            m_canvas.DrawFocusRect(rect);
        }
    }
    painter.restore();
}

void TListBox::selectByUser(int index) {
    if (index < 0 || index >= m_count || index == m_itemIndex) {
        return;
    }
    showSelection(index);
    // Selection and caret are already updated here, so an OnClick handler reads the new row from
    // ItemIndex().
    reportClick();
}

void TListBox::showSelection(int index) {
    m_itemIndex = index;
    m_caretIndex = -1;
    ensureVisible(index);
    viewport()->update();
    announceSelection();
}

void TListBox::reportClick() {
    raiseEvent(OnClick, this);
}

void TListBox::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        selectByUser(ItemAtPos(event->position().toPoint()));
    }
    QAbstractScrollArea::mousePressEvent(event);
}

void TListBox::mouseMoveEvent(QMouseEvent* event) {
    // A move event names no button of its own; the held ones are in buttons().
    if (event->buttons() & Qt::LeftButton) {
        dragTo(event->position().toPoint());
    }
    QAbstractScrollArea::mouseMoveEvent(event);
}

void TListBox::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        stopAutoScroll();
    }
    QAbstractScrollArea::mouseReleaseEvent(event);
}

void TListBox::hideEvent(QHideEvent* event) {
    stopAutoScroll();
    QAbstractScrollArea::hideEvent(event);
}

int TListBox::edgeRow(int direction) const {
    if (direction < 0) {
        return TopIndex();
    }
    // A list shorter than its view ends at its last row. For an empty list the result is a row
    // that selectByUser ignores.
    return std::min(m_count - 1, TopIndex() + fullyVisibleRows() - 1);
}

void TListBox::dragTo(QPoint position) {
    const int height = viewport()->height();
    // The first pixel below the view already counts as past it: at a height of 96, y 95 is inside
    // and y 96 scrolls down.
    m_autoScrollDirection = position.y() < 0 ? -1 : (position.y() >= height ? 1 : 0);
    if (m_autoScrollDirection == 0) {
        stopAutoScroll();
        // Beside the view the row at the pointer's height is meant.
        const int x = std::clamp(position.x(), 0, std::max(0, viewport()->width() - 1));
        selectByUser(ItemAtPos(QPoint(x, position.y())));
        return;
    }
    selectByUser(edgeRow(m_autoScrollDirection));
    // Starting a running timer would begin its interval again, and a pointer kept moving outside
    // the view would hold up the scrolling.
    if (!m_autoScrollTimer.isActive()) {
        m_autoScrollTimer.start();
    }
}

void TListBox::autoScrollStep() {
    // Scrolling comes first, so that the edge row is the one just brought into view. At the end of
    // the list the top row stays, and selectByUser ignores the repeated row.
    setTopIndex(TopIndex() + m_autoScrollDirection);
    selectByUser(edgeRow(m_autoScrollDirection));
}

void TListBox::stopAutoScroll() {
    m_autoScrollTimer.stop();
    m_autoScrollDirection = 0;
}

void TListBox::keyPressEvent(QKeyEvent* event) {
    // With no rows there is nothing to move to, and the search below would select row 0.
    if (m_count == 0) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    // A movement key is used up even when the row stays the same, as with Up on row 0.
    if (const int row = rowAfterKey(m_itemIndex, event->key()); row >= 0) {
        selectByUser(row);
        return;
    }
    if (event->key() == Qt::Key_Backspace) {
        typeSearchCharacter({}, /*backspace=*/true);
        return;
    }
    const QString text = event->text();
    if (!text.isEmpty() && text.front().isPrint() &&
        !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        typeSearchCharacter(text, /*backspace=*/false);
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

void TListBox::typeSearchCharacter(const QString& text, bool backspace) {
    // The pause is measured from the previous key, not from the start of the search.
    if (!m_sinceLastSearchKey.isValid() || m_sinceLastSearchKey.elapsed() >= SearchPauseMs) {
        m_searchText.clear();
    }
    m_sinceLastSearchKey.restart();
    if (backspace) {
        // Chopping an empty text does nothing, so Backspace after a pause also ends with an empty
        // text and selects row 0. After "ab" typed quickly, the first Backspace leaves "a" and the
        // second gets there.
        m_searchText.chop(1);
    } else {
        m_searchText += text;
    }
    // The rows have no text to find, so a search only ever ends on row 0 when
    // its text has become empty; that selection is reported even when row 0
    // was selected already.
    if (!m_searchText.isEmpty()) {
        return;
    }
    showSelection(0);
    reportClick();
}

void TListBox::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    // The focus rectangle depends on hasFocus(), so gaining or losing the focus needs a repaint.
    viewport()->update();
    announceCurrentRow(*this, CurrentRowChange::focused);
}

void TListBox::focusOutEvent(QFocusEvent* event) {
    // A list that lost the focus (to an error box, say) gets no release.
    stopAutoScroll();
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

void TListBox::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // The number of whole rows follows the height, and with it the range and page step.
    updateScrollRange();
}

void TListBox::scrollContentsBy(int /*dx*/, int /*dy*/) {
    // Rows are placed from TopIndex() as they are drawn, so a scroll needs a repaint and no
    // shifting of pixels.
    viewport()->update();
}

} // namespace niteiru
