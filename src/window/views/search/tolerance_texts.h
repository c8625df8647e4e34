#pragma once

#include "search/search_surface.h"
#include "search/tolerance_sweep.h"

#include <QCoreApplication>
#include <QString>

#include <string>

namespace niteiru {

// What the tolerance chart says in words, for the eye and for a voice:
// sentences with commas and full stops, numbers written with the rows'
// decimal separator, a minus said as a word.
class ToleranceTexts {
    Q_DECLARE_TR_FUNCTIONS(niteiru::ToleranceTexts)

public:
    // The disturbance's name, as the chart's picker and its axis have it.
    [[nodiscard]] static QString disturbanceName(Disturbance disturbance);
    // The x axis's title: the name with its unit.
    [[nodiscard]] static QString axisTitle(Disturbance disturbance);
    // A value of the disturbance in words, "minus 27 degrees".
    [[nodiscard]] static QString valueInWords(Disturbance disturbance, double value,
                                              const std::string& decimalSeparator);
    // A number as the axis writes it, with as few decimals as it needs.
    [[nodiscard]] static QString number(double value, const std::string& decimalSeparator);
    // The measure's name in a sentence, as its legend entry begins.
    [[nodiscard]] static QString measureName(SearchMeasure measure);

    // Whether the measure tells the template's own place from everything
    // else at a step: the own place scores above the best elsewhere.
    [[nodiscard]] static bool keepsThePlace(const MeasureTolerance& tolerance);

    // For each measure, how far from `current` (the swept disturbance's
    // setting now) on either side it keeps the own place, and where it loses
    // it, one sentence each, in the order the measures are listed.
    [[nodiscard]] static QString margins(const ToleranceSweep& sweep,
                                         const ToleranceSweepResult& result, double current,
                                         const std::string& decimalSeparator);
};

} // namespace niteiru
