/*
 * Stacks the template choice above a labelled drop-down of measures and merges a change of either
 * into one signal. The signal carries no values, so a listener reads them back through measure()
 * and templateChoice().
 */
#include "matches_panel.h"

#include "template_choice.h"

#include <QComboBox>
#include <QFormLayout>
#include <QVBoxLayout>

namespace niteiru {

MatchesPanel::MatchesPanel(QWidget* parent)
    : QWidget(parent), m_template(new TemplateChoice(this)), m_measure(new QComboBox(this)) {
    setObjectName(QStringLiteral("matchesPanel"));
    m_measure->setObjectName(QStringLiteral("searchMeasure"));
    for (const SearchMeasure measure :
         {SearchMeasure::sad, SearchMeasure::ssd, SearchMeasure::zncc}) {
        // The enum's value travels as the item's data and measure() casts it back, so the order of
        // the items and their translated names do not matter.
        m_measure->addItem(measureName(measure), static_cast<int>(measure));
    }
    const QString measureLabel = tr("Measure in use");
    m_measure->setAccessibleName(measureLabel);

    auto* settings = new QFormLayout; // owned by the column below
    settings->addRow(measureLabel, m_measure);

    auto* column = new QVBoxLayout(this); // owned by this
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_template);
    column->addLayout(settings);

    connect(m_template, &TemplateChoice::regionChanged, this, &MatchesPanel::searchChanged);
    // Connected after the items are added, since the first item added becomes the current one and
    // would already raise the signal.
    connect(m_measure, &QComboBox::currentIndexChanged, this, &MatchesPanel::searchChanged);
}

SearchMeasure MatchesPanel::measure() const {
    return static_cast<SearchMeasure>(m_measure->currentData().toInt());
}

QString MatchesPanel::measureName(SearchMeasure measure) {
    switch (measure) {
    case SearchMeasure::sad:
        return tr("Sum of absolute differences");
    case SearchMeasure::ssd:
        return tr("Sum of squared differences");
    case SearchMeasure::zncc:
        break;
    }
    return tr("Correlation");
}

} // namespace niteiru
