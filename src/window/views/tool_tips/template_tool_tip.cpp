/*
 * Makes the template's content from the feed's table facts and places it near the pointer or
 * beside the picture. Both ways fill the window through showView and place it only if that gave
 * something. m_byKeyboard tells them apart: set, it changes the hint, keeps the picture's tool tip
 * events from replacing the view, and goes with event filters on the key target and the
 * application. close undoes all of that, so whatever ends the keyboard's view has to go through
 * it.
 */
#include "tool_tips/template_tool_tip.h"

#include "contents/template_view.h"
#include "drawing/modifier_keys.h"
#include "drawing/picture_panel.h"
#include "feed/view_feed.h"
#include "pinned/pinned_views.h"

#include <QApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QWidget>

#include <functional>
#include <utility>

namespace niteiru {

namespace {

// Hands every event that the application delivers to `onEvent` before its
// receiver gets it, and lets it go on.
class ApplicationEvents : public QObject {
public:
    ApplicationEvents(std::function<void(const QObject&, const QEvent&)> onEvent, QObject* parent)
        : QObject(parent), m_onEvent(std::move(onEvent)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        m_onEvent(*watched, *event);
        return false;
    }

private:
    std::function<void(const QObject&, const QEvent&)> m_onEvent;
};

} // namespace

// The application's events come through an object of their own, idle until openFromTheKeyboard
// installs it. On the application, this object's eventFilter would get the picture's and the key
// target's events a second time.
TemplateToolTip::TemplateToolTip(QWidget& picture, ViewFeed& feed, QWidget& owner)
    : ViewToolTip(feed, owner, QStringLiteral("templateToolTip")), m_picture(picture),
      m_owner(owner),
      m_applicationEvents(new ApplicationEvents( // owned by this
          [this](const QObject& watched, const QEvent& event) { eventWhileOpen(watched, event); },
          this)) {
    m_picture.installEventFilter(this);
    // Ctrl+Shift+F1 reaches the window from whichever of its widgets has the
    // focus, none of which takes it.
    m_owner.installEventFilter(this);
}

bool TemplateToolTip::showView() {
    return showContent([this]() -> std::optional<PicturePanel::Content> {
        std::optional<TableFacts> facts = feed().tableFacts();
        if (!facts) {
            return std::nullopt;
        }
        return TemplateView(std::move(*facts)).content();
    });
}

void TemplateToolTip::refresh() {
    showView();
}

void TemplateToolTip::pinAt(PinnedViews& pins, QPoint place) {
    pins.pinTemplate(place);
}

QString TemplateToolTip::pinHint() const {
    return m_byKeyboard ? tr("Press P to pin this view, or A to see every tile across the passes.")
                        : ViewToolTip::pinHint();
}

void TemplateToolTip::openFromTheKeyboard() {
    // Before its content is made, which tells the keyboard's keys.
    m_byKeyboard = true;
    if (!showView()) {
        m_byKeyboard = false;
        return;
    }
    const QRect picture(m_picture.mapToGlobal(QPoint(0, 0)), m_picture.size());
    window().showBeside(picture, keptClear());
    // The keys, clicks and focus of the whole window end it.
    QWidget* focus = QApplication::focusWidget();
    // A focus in another window, or none, leaves the owner as key target. It has had this filter
    // since the constructor, and Qt keeps a filter on an object once, however often it is
    // installed.
    m_keyTarget = focus != nullptr && focus->window() == m_owner.window() ? focus : &m_owner;
    m_keyTarget->installEventFilter(this);
    QCoreApplication::instance()->installEventFilter(m_applicationEvents);
}

void TemplateToolTip::close() {
    if (m_byKeyboard) {
        QCoreApplication::instance()->removeEventFilter(m_applicationEvents);
        // The owner keeps its filter, which hears Ctrl+Shift+F1 for the next opening; a key target
        // destroyed meanwhile reads as null.
        if (m_keyTarget != nullptr && m_keyTarget != &m_owner) {
            m_keyTarget->removeEventFilter(this);
        }
        m_keyTarget = nullptr;
        m_byKeyboard = false;
    }
    ViewToolTip::close();
}

void TemplateToolTip::eventWhileOpen(const QObject& watched, const QEvent& event) {
    // A click on the tool tip pins it, before the click could close it.
    if (&watched == &m_picture || &watched == &window()) {
        return;
    }
    switch (event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::FocusOut:
    case QEvent::WindowDeactivate:
        close();
        break;
    default:
        break;
    }
}

bool TemplateToolTip::keyPressWhileOpen(const QKeyEvent& press) {
    const int key = press.key();
    // Ctrl or Shift pressed alone leaves the view open, so that a key combination is judged by its
    // last key.
    if (isModifierKey(key)) {
        return false;
    }
    // Without pins, or with a modifier held as in Ctrl+P, both keys fall through and close the
    // view like any other.
    if (press.modifiers() == Qt::NoModifier && pins() != nullptr) {
        if (key == PinKey) {
            pin();
            return true;
        }
        if (key == Qt::Key_A) {
            // Closed first, so that the application's filter is gone before showEveryTile runs.
            close();
            pins()->showEveryTile();
            return true;
        }
    }
    close();
    // Escape ends here; another key closes the view and still goes on to its widget.
    return key == Qt::Key_Escape;
}

bool TemplateToolTip::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto& press = static_cast<const QKeyEvent&>(*event);
        // Tested before the key target, which can be the owner itself: the combination then makes
        // the view afresh instead of closing it.
        if (watched == &m_owner && press.key() == Qt::Key_F1 &&
            press.modifiers() == (Qt::ControlModifier | Qt::ShiftModifier)) {
            openFromTheKeyboard();
            return true;
        }
        if (m_byKeyboard && watched == m_keyTarget) {
            return keyPressWhileOpen(press);
        }
    }
    if (watched != &m_picture) {
        return false;
    }
    switch (event->type()) {
    case QEvent::ToolTip:
        if (!m_byKeyboard && showView()) {
            window().showNearPointer(static_cast<QHelpEvent*>(event)->globalPos(), keptClear());
        }
        // Taken even when nothing opened, so that the event goes no further.
        return true;
    case QEvent::Leave:
        // Onto the tool tip, the pointer's way to pin it ends there.
        if (!pointerOnToolTip()) {
            close();
        }
        break;
    case QEvent::MouseButtonPress:
    case QEvent::Hide:
        close();
        break;
    default:
        break;
    }
    return false;
}

} // namespace niteiru
