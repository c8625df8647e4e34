/*
 * Turns found matches into text for the clipboard and for a CSV file. Both forms take their
 * columns and rows from the same two helpers, so they agree in order and content. The CSV form
 * then adds to every row the settings the matches were found with, which makes each line complete
 * by itself.
 */
#include "matches_sheet.h"

#include "csv_text.h"
#include "score_sheet.h"
#include "sheet_names.h"
#include "texts/core_text.h"

#include <QStringList>

namespace niteiru {

namespace {

// The order here must follow the order in which matchLines fills its fields.
QStringList columnNames() {
    return {QStringLiteral("rank"),       QStringLiteral("x"),   QStringLiteral("y"),
            QStringLiteral("score"),      QStringLiteral("sum"), QStringLiteral("sub-pixel x"),
            QStringLiteral("sub-pixel y")};
}

// Formats with a full stop first and then swaps it: 12.34 with a comma as separator gives 12,3.
QString tenths(double value, const std::string& decimalSeparator) {
    return QString::number(value, 'f', 1)
        .replace(QLatin1Char('.'), QString::fromStdString(decimalSeparator));
}

QList<QStringList> matchLines(const FoundMatches& found, double threshold,
                              const std::string& decimalSeparator) {
    const MatchDetection& detection = found.detection;
    const SearchSurface& surface = found.surface();
    const bool sums = found.measure != SearchMeasure::zncc;
    QList<QStringList> lines;
    // The loop takes the first count entries of detection.matches, so it relies on the matches
    // that reach the threshold standing at the front.
    const std::size_t count = found.matchesAt(threshold);
    for (std::size_t match = 0; match < count; ++match) {
        // Two steps: matches holds indices into candidates. If matches is {4, 0}, rank 1 is
        // candidates[4] and rank 2 is candidates[0]. The refined positions below are indexed by
        // the match itself, not by the candidate.
        const MatchCandidate& candidate = detection.candidates[detection.matches[match]];
        lines << QStringList{
            QString::number(match + 1),
            QString::number(candidate.offset.x),
            QString::number(candidate.offset.y),
            scoreText(candidate.score, decimalSeparator),
            sums ? QString::number(static_cast<qulonglong>(surface.value(candidate.offset)))
                 : QString(),
            tenths(found.refined[match].x, decimalSeparator),
            tenths(found.refined[match].y, decimalSeparator)};
    }
    return lines;
}

} // namespace

QString matchesAsTabSeparated(const FoundMatches& found, double threshold,
                              const std::string& decimalSeparator) {
    // The header line is written even when no match reaches the threshold.
    QString text = columnNames().join(QLatin1Char('\t')) + QLatin1Char('\n');
    for (const QStringList& fields : matchLines(found, threshold, decimalSeparator)) {
        text += fields.join(QLatin1Char('\t')) + QLatin1Char('\n');
    }
    return text;
}

QByteArray matchesAsCsv(const FoundMatches& found, double threshold) {
    // The outcome is dereferenced here, so found must carry one.
    const SearchSettings& settings = found.outcome->settings;
    const TemplateRegion region = templateRegionOf(settings);
    // These eleven values stand in the order of the eleven names added to the header below; a
    // setting added to one list must be added at the same place in the other. With the seven match
    // columns a line has 18 fields.
    const QStringList foundWith{
        sheetNameOf(found.measure),         scoreText(threshold, "."),
        scoreText(found.overlapLimit, "."), QString::number(region.x),
        QString::number(region.y),          QString::number(region.width),
        QString::number(region.height),     QString::number(settings.passes),
        smoothedSidesName(settings),        QString::number(settings.brightness),
        QString::number(settings.noise)};
    QList<QStringList> lines{
        columnNames() + QStringList{QStringLiteral("measure"), QStringLiteral("threshold"),
                                    QStringLiteral("most overlap"), QStringLiteral("template x"),
                                    QStringLiteral("template y"), QStringLiteral("template width"),
                                    QStringLiteral("template height"), QStringLiteral("passes"),
                                    QStringLiteral("smoothed"), QStringLiteral("brightness"),
                                    QStringLiteral("noise")}};
    for (const QStringList& fields : matchLines(found, threshold, ".")) {
        // The settings are the same on every line, so they are put together once and appended to
        // each.
        lines << fields + foundWith;
    }
    return csvText(lines);
}

} // namespace niteiru
