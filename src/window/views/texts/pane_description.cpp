/*
 * Joins the picture's sentences and the overlay's into one accessible description, anew whenever
 * either is set.
 */
#include "texts/pane_description.h"

#include <QStringList>
#include <QWidget>

namespace niteiru {

void PaneDescription::setPicture(QString sentences) {
    m_picture = std::move(sentences);
    apply();
}

void PaneDescription::setOverlay(QString sentences) {
    m_overlay = std::move(sentences);
    apply();
}

void PaneDescription::apply() {
    QStringList parts{m_picture, m_overlay};
    // Also removes empty strings that are not null; one left in would add a stray space.
    parts.removeAll(QString());
    m_pane.setAccessibleDescription(parts.join(QLatin1Char(' ')));
}

} // namespace niteiru
