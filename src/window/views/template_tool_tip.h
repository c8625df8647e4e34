#pragma once

#include "view_tool_tip.h"

namespace niteiru {

// Opens the template's view (TemplateView) in a tool tip while the pointer
// rests on the template's picture, or beside the picture on Ctrl+Shift+F1 from
// anywhere in the window, and keeps it true: every drawing of the rows makes
// it afresh. It closes when the pointer leaves the picture, unless onto the
// tool tip to pin it; opened from the keyboard, at the next key, click or
// change of the focus, Escape doing nothing else, P pinning it and A opening
// every tile's scores across the passes.
class TemplateToolTip : public ViewToolTip {
    Q_OBJECT

public:
    // This object must go before the picture does.
    TemplateToolTip(QWidget& picture, ViewFeed& feed, QWidget& owner);

    void close() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void refresh() override;
    void pinAt(PinnedViews& pins, QPoint place) override;
    [[nodiscard]] bool openedByKeyboard() const override { return m_byKeyboard; }
    [[nodiscard]] QString pinHint() const override;

private:
    // Shows the view made afresh; closes the tool tip when there is none.
    bool showView();
    void openFromTheKeyboard();

    QWidget& m_picture;
    // Whether the keyboard opened it: then the window's keys close it.
    bool m_byKeyboard = false;
};

} // namespace niteiru
