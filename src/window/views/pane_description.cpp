/*
 * Joins two separately set texts into the pane's one accessible description, picture first. Empty
 * ones are dropped, so that no stray space remains.
 */
#include "pane_description.h"

#include <QStringList>
#include <QWidget>

namespace niteiru {

void PaneDescription::setPicture(QString sentences) {
    m_picture = std::move(sentences);
    apply();
}

void PaneDescription::setScoreMap(QString sentences) {
    m_scoreMap = std::move(sentences);
    apply();
}

void PaneDescription::apply() {
    QStringList parts{m_picture, m_scoreMap};
    parts.removeAll(QString());
    m_pane.setAccessibleDescription(parts.join(QLatin1Char(' ')));
}

} // namespace niteiru
