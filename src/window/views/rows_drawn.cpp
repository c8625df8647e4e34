/*
 * Hooks a callback onto the paint events of the list's viewport through an event filter, which Qt
 * runs before the viewport handles the event.
 */
#include "rows_drawn.h"

#include "list_box.h"

#include <QEvent>

namespace niteiru {

namespace {

class RowDrawingFilter : public QObject {
public:
    RowDrawingFilter(QObject& context, std::function<void()> drawn)
        : QObject(&context), m_drawn(std::move(drawn)) {}

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            m_drawn();
        }
        // False passes the event on; true would keep the rows from being painted.
        return false;
    }

private:
    std::function<void()> m_drawn;
};

} // namespace

void followRowDrawings(TListBox& list, QObject& context, std::function<void()> drawn) {
    // Owned by `context`.
    list.viewport()->installEventFilter(new RowDrawingFilter(context, std::move(drawn)));
}

} // namespace niteiru
