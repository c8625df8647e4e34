/*
 * Writes the result of a tolerance sweep as one wide CSV table. The header and the lines of the
 * steps both walk EveryMeasure and give each measure four columns, so a change to one loop needs
 * the same change in the other.
 */
#include "tolerance_sheet.h"

#include "csv_text.h"
#include "search/every_measure.h"
#include "sheet_names.h"

#include <QStringList>

namespace niteiru {

namespace {

QString disturbanceKey(Disturbance disturbance) {
    switch (disturbance) {
    case Disturbance::contrast:
        return QStringLiteral("contrast");
    case Disturbance::rotation:
        return QStringLiteral("rotation");
    case Disturbance::scale:
        return QStringLiteral("scale");
    case Disturbance::brightness:
        return QStringLiteral("brightness");
    case Disturbance::noise:
        break;
    }
    return QStringLiteral("noise");
}

// 17 significant digits tell any two doubles apart; 0.1 becomes 0.10000000000000001.
QString exact(double value) {
    return QString::number(value, 'g', 17);
}

} // namespace

QByteArray toleranceCurvesAsCsv(const ToleranceCurves& curves) {
    QStringList header{QStringLiteral("disturbance"), QStringLiteral("value")};
    for (const SearchMeasure measure : EveryMeasure) {
        const QString key = sheetNameOf(measure);
        header << key + QStringLiteral(" own place") << key + QStringLiteral(" best elsewhere")
               << key + QStringLiteral(" elsewhere x") << key + QStringLiteral(" elsewhere y");
    }
    header << QStringLiteral("setting now");
    QList<QStringList> lines{header};
    for (const ToleranceStep& step : curves.result.steps) {
        QStringList fields{disturbanceKey(curves.sweep.disturbance), exact(step.value)};
        for (const SearchMeasure measure : EveryMeasure) {
            const MeasureTolerance& tolerance = step.of(measure);
            fields << exact(tolerance.ownScore);
            // The score and its place are written together or not at all.
            if (tolerance.bestElsewhere && tolerance.bestElsewhereAt) {
                fields << exact(*tolerance.bestElsewhere)
                       << QString::number(tolerance.bestElsewhereAt->x)
                       << QString::number(tolerance.bestElsewhereAt->y);
            } else {
                // Three empty fields stand in for the score, x and y, so that the following
                // columns do not shift.
                fields << QString() << QString() << QString();
            }
        }
        // Belongs to the whole sweep, so it repeats on each line; with three measures a line has 2
        // + 3 * 4 + 1 = 15 fields.
        fields << exact(curves.current);
        lines << fields;
    }
    return csvText(lines);
}

} // namespace niteiru
