/*
 * Keeps one set of inputs and hands out a comparison's share of it. The store comes before the
 * signal, so slots reading back get the new values.
 */
#include "feed/view_inputs.h"

#include <utility>

namespace niteiru {

ViewInputs::ViewInputs(QObject* parent) : QObject(parent) {}

std::optional<RowComparisonInputs> ViewInputs::rowComparisonInputs() const {
    if (!m_values) {
        return std::nullopt;
    }
    return RowComparisonInputs{m_values->picture, m_values->tileRects, m_values->templ,
                               m_values->settings, m_values->decimalSeparator};
}

void ViewInputs::setValues(Values values) {
    m_values = std::move(values);
    emit changed();
}

} // namespace niteiru
