#pragma once

#include "search/offset_search.h"

#include <QObject>

#include <functional>

class QDoubleSpinBox;
class QFormLayout;
class QWidget;

namespace niteiru {

// The boxes that change how the template is taken before the search: its
// contrast stretched by a gain (0.25 … 4), turned by degrees (-180 … 180)
// and magnified (0.5 … 2). At 1, 0 and 1 the template is the picture's own
// pixels, as the rows take it.
class TemplateDisturbanceBoxes : public QObject {
    Q_OBJECT

public:
    // The boxes belong to `window`; `changed` runs whenever one changes.
    TemplateDisturbanceBoxes(QWidget& window, std::function<void()> changed);

    // Adds a labelled row for each box to `form`.
    void addRowsTo(QFormLayout& form) const;

    // The gain, the turn and the scale the boxes hold, put into `settings`.
    void applyTo(SearchSettings& settings) const;

private:
    QDoubleSpinBox* m_contrast;
    QDoubleSpinBox* m_turn;
    QDoubleSpinBox* m_scale;
};

} // namespace niteiru
