#pragma once

#include "search/search_surface.h"

#include <QWidget>

class QComboBox;

namespace niteiru {

class TemplateChoice;

// The search window's column of its own template and its matches: which
// template the search takes, and the measure the tint, the rings, the
// profile and the matches go by.
class MatchesPanel : public QWidget {
    Q_OBJECT

public:
    explicit MatchesPanel(QWidget* parent);

    [[nodiscard]] TemplateChoice& templateChoice() const { return *m_template; }
    [[nodiscard]] SearchMeasure measure() const;

    // The measure's name, as the window writes it.
    [[nodiscard]] static QString measureName(SearchMeasure measure);

signals:
    // The template or the measure has changed.
    void searchChanged();

private:
    TemplateChoice* m_template;
    QComboBox* m_measure;
};

} // namespace niteiru
