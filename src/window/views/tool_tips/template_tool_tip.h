#pragma once

#include "tool_tips/view_tool_tip.h"

#include <QPointer>

class QKeyEvent;

namespace niteiru {

// Opens the template's view (TemplateView) in a tool tip while the pointer
// rests on the template's picture, or beside the picture on Ctrl+Shift+F1 from
// anywhere in the window, and keeps it true: every change of what the rows
// show makes it afresh. It closes when the pointer leaves the picture, unless onto the
// tool tip to pin it; opened from the keyboard, at the next key, click or
// change of the focus, Escape doing nothing else, P pinning it and A opening
// every tile's scores across the passes.
//
// It takes its keys as they reach a widget, not as a shortcut or before the
// application's other filters: a screen reader hears each key from the
// application first, and speaks a tool tip that F1 opens only when it has
// heard F1.
class TemplateToolTip : public ViewToolTip {
    Q_OBJECT

public:
    // This object must go before the picture and `owner` do.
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
    // A click or change of the focus anywhere while it is open from the
    // keyboard.
    void eventWhileOpen(const QObject& watched, const QEvent& event);
    // A key pressed while it is open from the keyboard; whether the key
    // does nothing else.
    bool keyPressWhileOpen(const QKeyEvent& press);

    QWidget& m_picture;
    // The window whose keys open it.
    QWidget& m_owner;
    // Whether the keyboard opened it: then the window's keys close it.
    bool m_byKeyboard = false;
    // Where the window's keys go while it is open from the keyboard.
    QPointer<QWidget> m_keyTarget;
    // Sees the clicks and changes of the focus of the whole application while
    // it is open from the keyboard.
    QObject* m_applicationEvents;
};

} // namespace niteiru
