#include "template_tool_tip.h"

#include "modifier_keys.h"
#include "picture_tool_tip.h"
#include "template_view.h"
#include "view_feed.h"

#include <QAction>
#include <QCoreApplication>
#include <QHelpEvent>
#include <QKeyEvent>

namespace niteiru {

TemplateToolTip::TemplateToolTip(QWidget& picture, ViewFeed& feed, QWidget& owner)
    : ViewToolTip(feed, owner, QStringLiteral("templateToolTip")), m_picture(picture) {
    m_picture.installEventFilter(this);
    auto* open = new QAction(this); // owned by this
    open->setObjectName(QStringLiteral("showTheTemplate"));
    open->setShortcut(QKeySequence(Qt::ControlModifier | Qt::ShiftModifier | Qt::Key_F1));
    open->setShortcutContext(Qt::WindowShortcut);
    owner.addAction(open);
    connect(open, &QAction::triggered, this, &TemplateToolTip::openFromTheKeyboard);
}

bool TemplateToolTip::showView() {
    return showContent([this]() -> std::optional<PictureToolTip::Content> {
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

void TemplateToolTip::openFromTheKeyboard() {
    if (!showView()) {
        return;
    }
    const QRect picture(m_picture.mapToGlobal(QPoint(0, 0)), m_picture.size());
    window().showBeside(picture);
    m_byKeyboard = true;
    // The keys, clicks and focus of the whole window end it.
    QCoreApplication::instance()->installEventFilter(this);
}

void TemplateToolTip::close() {
    if (m_byKeyboard) {
        QCoreApplication::instance()->removeEventFilter(this);
        m_byKeyboard = false;
    }
    ViewToolTip::close();
}

bool TemplateToolTip::eventFilter(QObject* watched, QEvent* event) {
    if (m_byKeyboard && watched != &m_picture) {
        switch (event->type()) {
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (isModifierKey(key)) {
                break;
            }
            close();
            return key == Qt::Key_Escape;
        }
        case QEvent::MouseButtonPress:
        case QEvent::FocusOut:
        case QEvent::WindowDeactivate:
            close();
            break;
        default:
            break;
        }
        return false;
    }
    if (watched != &m_picture) {
        return false;
    }
    switch (event->type()) {
    case QEvent::ToolTip:
        if (!m_byKeyboard && showView()) {
            window().showNearPointer(static_cast<QHelpEvent*>(event)->globalPos());
        }
        return true;
    case QEvent::Leave:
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
