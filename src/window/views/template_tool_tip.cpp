#include "template_tool_tip.h"

#include "application.h"
#include "picture_tool_tip.h"
#include "rows_drawn.h"
#include "template_view.h"

#include <QHelpEvent>

namespace niteiru {

TemplateToolTip::TemplateToolTip(QWidget& picture, TListBox& list, Source source, QWidget& owner)
    : m_picture(picture), m_source(std::move(source)),
      m_window(new PictureToolTip(&owner)) { // owned by `owner`
    m_window->setObjectName(QStringLiteral("templateToolTip"));
    m_picture.installEventFilter(this);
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

bool TemplateToolTip::eventFilter(QObject* /*watched*/, QEvent* event) {
    switch (event->type()) {
    case QEvent::ToolTip:
        if (showView()) {
            m_window->showNearPointer(static_cast<QHelpEvent*>(event)->globalPos());
        }
        return true;
    case QEvent::Leave:
    case QEvent::MouseButtonPress:
    case QEvent::Hide:
        m_window->hide();
        break;
    default:
        break;
    }
    return false;
}

} // namespace niteiru
