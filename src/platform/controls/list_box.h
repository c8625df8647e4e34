#pragma once

#include "canvas.h"
#include "event_binding.h"
#include "events.h"
#include "owner_draw_state.h"

#include <QAbstractScrollArea>
#include <QElapsedTimer>
#include <QString>
#include <QTimer>

#include <functional>

namespace niteiru {

// A virtual list with owner-drawn rows of one fixed height: it keeps a row
// count, the selected row and the row at the top of the view, and asks its
// OnDrawItem handler to draw every row it shows.
class TListBox : public QAbstractScrollArea, public EventSource {
    Q_OBJECT
    Q_PROPERTY(int ItemHeight READ ItemHeight WRITE setItemHeight)

public:
    // Characters typed within this many milliseconds of each other form one
    // search text.
    static constexpr qint64 SearchPauseMs = 500;
    // While the button is held with the pointer above or below the view, the
    // list scrolls one row per this many milliseconds.
    static constexpr int AutoScrollIntervalMs = 50;

    explicit TListBox(QWidget* parent = nullptr);

    // The user changed the selected row (mouse, arrow keys or type-to-search).
    TNotifyEvent OnClick;
    // Draws row Index into Rect on Canvas().
    TDrawItemEvent OnDrawItem;

    [[nodiscard]] std::vector<EventSlot> events() override;

    [[nodiscard]] int Count() const { return m_count; }
    void setCount(int count);

    // The selected row, -1 when none. Setting it selects the row without OnClick.
    [[nodiscard]] int ItemIndex() const { return m_itemIndex; }
    void setItemIndex(int index);

    // The row that carries the focus rectangle: the selected row, unless a
    // caret of its own is set. Setting it to a row scrolls that row into view
    // and tells assistive technology that the focus is there, without
    // selecting it; -1 puts the focus back on the selected row. Any new
    // selection does the same.
    [[nodiscard]] int CaretIndex() const { return m_caretIndex >= 0 ? m_caretIndex : m_itemIndex; }
    void setCaretIndex(int index);

    // Selects row `index` as a click on it does, with OnClick when the row
    // changes.
    void ClickItem(int index);

    // The row that `key` moves to from row `from`, as the list's own keys move
    // the selection: Up and Left one up, Down and Right one down, Page Up and
    // Page Down a page less one row, Home and End the ends. -1 for any other
    // key; row 0 for a movement from no row.
    [[nodiscard]] int rowAfterKey(int from, int key) const;

    [[nodiscard]] int ItemHeight() const { return m_itemHeight; }
    void setItemHeight(int height);

    // The row shown at the top of the view.
    [[nodiscard]] int TopIndex() const;
    void setTopIndex(int index);

    // Scrolls as little as needed to show row `index` whole.
    void ensureVisible(int index);

    // The rectangle of row `index` in the view's coordinates.
    [[nodiscard]] TRect ItemRect(int index) const;
    // The row under `position` (view coordinates), -1 for none.
    [[nodiscard]] int ItemAtPos(QPoint position) const;

    // The surface OnDrawItem draws on; attached only while a row is drawn.
    [[nodiscard]] TCanvas& Canvas() { return m_canvas; }

    // Repaints every row in view before returning.
    void Repaint();

    // What the rows say to assistive technology: a name and a longer
    // description. The list stores nothing about its rows, so it asks for
    // these when needed.
    using ItemTextSource = std::function<QString(int index)>;
    void setItemTextSource(ItemTextSource source) { m_itemText = std::move(source); }
    void setItemDescriptionSource(ItemTextSource source) { m_itemDescription = std::move(source); }
    // Empty for a row outside the list, or when the source fails (its error
    // box opens).
    [[nodiscard]] QString itemText(int index) const;
    [[nodiscard]] QString itemDescription(int index) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    [[nodiscard]] QString askForItemText(const ItemTextSource& source, int index) const;
    [[nodiscard]] int fullyVisibleRows() const;
    void drawRow(QPainter& painter, int index);
    // Selects, scrolls into view, repaints and tells assistive technology,
    // without OnClick.
    void showSelection(int index);
    void reportClick();
    // A selection by the user: reported through OnClick when it changes the row.
    void selectByUser(int index);
    void typeSearchCharacter(const QString& text, bool backspace);
    void updateScrollRange();
    void announceSelection();
    // The fully visible row at the top (direction < 0) or bottom of the view.
    [[nodiscard]] int edgeRow(int direction) const;
    // Follows a pointer dragged with the button held to `position` (view
    // coordinates): the row under it, or the row at the edge it went past,
    // with the autoscroll running while it stays past that edge.
    void dragTo(QPoint position);
    void autoScrollStep();
    void stopAutoScroll();

    int m_count = 0;
    int m_itemIndex = -1;
    // The caret's own row, -1 while it is the selected row.
    int m_caretIndex = -1;
    int m_itemHeight = 16;
    TCanvas m_canvas;
    QString m_searchText;
    QElapsedTimer m_sinceLastSearchKey;
    ItemTextSource m_itemText;
    ItemTextSource m_itemDescription;
    QTimer m_autoScrollTimer;
    // -1 while scrolling up, +1 while scrolling down.
    int m_autoScrollDirection = 0;
};

} // namespace niteiru
