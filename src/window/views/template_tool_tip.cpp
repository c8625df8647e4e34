#include "template_tool_tip.h"

#include "application.h"
#include "modifier_keys.h"
#include "picture_tool_tip.h"
#include "rows_drawn.h"
#include "template_view.h"

#include <QAction>
#include <QCoreApplication>
#include <QHelpEvent>
#include <QKeyEvent>

namespace niteiru {

TemplateToolTip::TemplateToolTip(QWidget& picture, TListBox& list, Source source, QWidget& owner)
    : m_picture(picture), m_source(std::move(source)),
      m_window(new PictureToolTip(&owner)) { // owned by `owner`
    m_window->setObjectName(QStringLiteral("templateToolTip"));
    m_picture.installEventFilter(this);
    auto* open = new QAction(this); // owned by this
    open->setObjectName(QStringLiteral("showTheTemplate"));
    open->setShortcut(QKeySequence(Qt::ControlModifier | Qt::ShiftModifier | Qt::Key_F1));
    open->setShortcutContext(Qt::WindowShortcut);
    owner.addAction(open);
    connect(open, &QAction::triggered, this, &TemplateToolTip::openFromTheKeyboard);
    followRowDrawings(list, *this, [this] {
        if (m_window->isVisible()) {
            showView();
        }
    });
}

bool TemplateToolTip::showView() {
    std::optional<TableFacts> facts;
    TApplication::invokeHandler([&] { facts = m_source(); });
    if (!facts) {
        m_window->hide();
        return false;
    }
    m_window->setContent(TemplateView(std::move(*facts)).content());
    return true;
}

void TemplateToolTip::openFromTheKeyboard() {
    if (!showView()) {
        return;
    }
    const QRect picture(m_picture.mapToGlobal(QPoint(0, 0)), m_picture.size());
    m_window->showBeside(picture);
    m_byKeyboard = true;
    // The keys, clicks and focus of the whole window end it.
    QCoreApplication::instance()->installEventFilter(this);
}

void TemplateToolTip::close() {
    if (m_byKeyboard) {
        QCoreApplication::instance()->removeEventFilter(this);
        m_byKeyboard = false;
    }
    m_window->hide();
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
            m_window->showNearPointer(static_cast<QHelpEvent*>(event)->globalPos());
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
