/*
 * Puts the tolerance sweep into words: names, axis titles, numbers and a summary of how far each
 * measure keeps the place. margins builds the summary from the other functions, with keepsThePlace
 * as its test at each step and valueInWords for the values. Numbers pass through number, which
 * writes them with the caller's decimal separator.
 */
#include "search/tolerance_texts.h"

#include "search/every_measure.h"

#include <QStringList>

#include <cmath>
#include <cstddef>

namespace niteiru {

QString ToleranceTexts::disturbanceName(Disturbance disturbance) {
    switch (disturbance) {
    case Disturbance::contrast:
        return tr("Template contrast");
    case Disturbance::rotation:
        return tr("Template rotation");
    case Disturbance::scale:
        return tr("Template scale");
    case Disturbance::brightness:
        return tr("Template brightness");
    case Disturbance::noise:
        break;
    }
    return tr("Picture noise");
}

QString ToleranceTexts::axisTitle(Disturbance disturbance) {
    switch (disturbance) {
    case Disturbance::contrast:
        return tr("Template contrast, gain");
    case Disturbance::rotation:
        return tr("Template rotation, degrees");
    case Disturbance::scale:
        return tr("Template scale, times");
    case Disturbance::brightness:
        return tr("Template brightness, gray levels");
    case Disturbance::noise:
        break;
    }
    return tr("Picture noise, gray levels");
}

QString ToleranceTexts::number(double value, const std::string& decimalSeparator) {
    // Three decimals at most, none that is a trailing zero.
    QString text = QString::number(value, 'f', 3);
    // Turns 0.750 into 0.75 and 10.000 into 10. with its point, where it stops; the zero of the 10
    // is thus kept, and the point goes next.
    while (text.endsWith(QLatin1Char('0'))) {
        text.chop(1);
    }
    if (text.endsWith(QLatin1Char('.'))) {
        text.chop(1);
    }
    // A small negative value such as -0.0004 is rounded to -0.000 and cut to -0.
    if (text == QLatin1String("-0")) {
        text = QStringLiteral("0");
    }
    // Comes last, since the steps above look for a point.
    return text.replace(QLatin1Char('.'), QString::fromStdString(decimalSeparator));
}

QString ToleranceTexts::valueInWords(Disturbance disturbance, double value,
                                     const std::string& decimalSeparator) {
    // Writing the magnitude first shows whether it rounds to 0, so that -0.0004 does not become
    // "minus 0".
    QString magnitude = number(std::abs(value), decimalSeparator);
    if (magnitude != QLatin1String("0") && value < 0) {
        magnitude = tr("minus %1").arg(magnitude);
    }
    switch (disturbance) {
    case Disturbance::contrast:
        return tr("a gain of %1").arg(magnitude);
    case Disturbance::rotation:
        return tr("%1 degrees").arg(magnitude);
    case Disturbance::scale:
        return tr("%1 times the size").arg(magnitude);
    case Disturbance::brightness:
    case Disturbance::noise:
        break;
    }
    return tr("%1 gray levels").arg(magnitude);
}

QString ToleranceTexts::measureName(SearchMeasure measure) {
    switch (measure) {
    case SearchMeasure::sad:
        return tr("The sum of absolute differences");
    case SearchMeasure::ssd:
        return tr("The sum of squared differences");
    case SearchMeasure::zncc:
        break;
    }
    return tr("The correlation");
}

bool ToleranceTexts::keepsThePlace(const MeasureTolerance& tolerance) {
    // A tie counts as losing the place; with no score elsewhere there is nothing to lose it to.
    return !tolerance.bestElsewhere || tolerance.ownScore > *tolerance.bestElsewhere;
}

// Works outward from the step nearest the setting, for each measure on its own. With steps at -10,
// -5, 0, 5 and 10 degrees, a setting of 1 and the place lost only at both ends, it says that the
// place is kept from minus 5 to 5 degrees and lost at minus 10 and at 10.
QString ToleranceTexts::margins(const ToleranceSweep& sweep, const ToleranceSweepResult& result,
                                double current, const std::string& decimalSeparator) {
    const std::vector<ToleranceStep>& steps = result.steps;
    if (steps.empty()) {
        return {};
    }
    // The step nearest the setting now, the first of two as near.
    std::size_t nearest = 0;
    for (std::size_t step = 1; step < steps.size(); ++step) {
        if (std::abs(steps[step].value - current) < std::abs(steps[nearest].value - current)) {
            nearest = step;
        }
    }
    const auto words = [&](std::size_t step) {
        return valueInWords(sweep.disturbance, steps[step].value, decimalSeparator);
    };
    QStringList sentences;
    for (const SearchMeasure measure : EveryMeasure) {
        const QString name = measureName(measure);
        const auto keeps = [&](std::size_t step) { return keepsThePlace(steps[step].of(measure)); };
        // Judged at the nearest step, but worded with the setting itself.
        if (!keeps(nearest)) {
            sentences << tr("%1 does not keep the place at the setting now, %2.")
                             .arg(name, valueInWords(sweep.disturbance, current, decimalSeparator));
            continue;
        }
        std::size_t low = nearest;
        // Stops at the first loss, so steps further out that keep the place again are not counted.
        // The same holds upward.
        while (low > 0 && keeps(low - 1)) {
            --low;
        }
        std::size_t high = nearest;
        while (high + 1 < steps.size() && keeps(high + 1)) {
            ++high;
        }
        // Short of the first step, the walk can only have ended at a loss, so low - 1 exists and
        // is where the place is lost; likewise high + 1 above.
        const bool lostBelow = low > 0;
        const bool lostAbove = high + 1 < steps.size();
        if (!lostBelow && !lostAbove) {
            sentences << tr("%1 keeps the place over the whole sweep, from %2 to %3.")
                             .arg(name, words(low), words(high));
            continue;
        }
        const QString kept = low == high ? tr("only at %1").arg(words(low))
                                         : tr("from %1 to %2").arg(words(low), words(high));
        if (lostBelow && lostAbove) {
            sentences << tr("%1 keeps the place %2, and loses it at %3 and at %4.")
                             .arg(name, kept, words(low - 1), words(high + 1));
        } else {
            // Just one side is lost here, and the other reaches the end of the sweep.
            sentences << tr("%1 keeps the place %2, and loses it at %3.")
                             .arg(name, kept, words(lostBelow ? low - 1 : high + 1));
        }
    }
    return sentences.join(QLatin1Char(' '));
}

} // namespace niteiru
