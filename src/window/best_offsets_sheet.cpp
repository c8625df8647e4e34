/*
 * Turns a search outcome into text for a spreadsheet, tab-separated or CSV. Both forms take their
 * header from columnNames and their rows from rankLines, which sets the measures' ranked lists
 * side by side; the CSV form then appends the search settings to each row. An outcome without any
 * offsets gives the header line alone.
 */
#include "best_offsets_sheet.h"

#include "csv_text.h"
#include "score_sheet.h"
#include "texts/core_text.h"

#include <QStringList>

#include <algorithm>
#include <cstddef>

namespace niteiru {

namespace {

// These names must follow the order of EveryMeasure, four to a measure, because rankLines places
// its fields by position only.
QStringList columnNames() {
    return {QStringLiteral("SAD rank"),
            QStringLiteral("SAD x"),
            QStringLiteral("SAD y"),
            QStringLiteral("SAD score"),
            QStringLiteral("SSD rank"),
            QStringLiteral("SSD x"),
            QStringLiteral("SSD y"),
            QStringLiteral("SSD score"),
            QStringLiteral("correlation rank"),
            QStringLiteral("correlation x"),
            QStringLiteral("correlation y"),
            QStringLiteral("correlation")};
}

// One line's fields for each row of the table, the best first; a measure
// that lists fewer offsets leaves its fields empty.
QList<QStringList> rankLines(const SearchOutcome& outcome, const std::string& decimalSeparator) {
    // The longest list sets the number of rows. With lists of 10, 10 and 7 offsets there are 10
    // rows, and the last three have four empty fields for the third measure.
    std::size_t rows = 0;
    for (const SearchMeasure measure : EveryMeasure) {
        rows = std::max(rows, outcome.best[measure].size());
    }
    QList<QStringList> lines;
    for (std::size_t row = 0; row < rows; ++row) {
        QStringList fields;
        for (const SearchMeasure measure : EveryMeasure) {
            const std::vector<RankedOffset>& best = outcome.best[measure];
            if (row >= best.size()) {
                // Four empty fields, as many as a listed offset fills, keep the measures that
                // follow in their own columns.
                fields << QString() << QString() << QString() << QString();
                continue;
            }
            const RankedOffset& ranked = best[row];
            fields << QString::number(ranked.rank) << QString::number(ranked.offset.x)
                   << QString::number(ranked.offset.y)
                   << scoreText(listedScore(outcome, measure, ranked), decimalSeparator);
        }
        lines << fields;
    }
    return lines;
}

} // namespace

QString bestOffsetsAsTabSeparated(const SearchOutcome& outcome,
                                  const std::string& decimalSeparator) {
    QString text = columnNames().join(QLatin1Char('\t')) + QLatin1Char('\n');
    for (const QStringList& fields : rankLines(outcome, decimalSeparator)) {
        text += fields.join(QLatin1Char('\t')) + QLatin1Char('\n');
    }
    return text;
}

QByteArray bestOffsetsAsCsv(const SearchOutcome& outcome) {
    const SearchSettings& settings = outcome.settings;
    // One search made all the rows, so these values are built once and repeated on each. Their
    // order must match the five names added to the header below.
    const QStringList searchedWith{QString::number(settings.templateRow),
                                   QString::number(settings.passes), smoothedSidesName(settings),
                                   QString::number(settings.brightness),
                                   QString::number(settings.noise)};
    QList<QStringList> lines{columnNames() +
                             QStringList{QStringLiteral("template"), QStringLiteral("passes"),
                                         QStringLiteral("smoothed"), QStringLiteral("brightness"),
                                         QStringLiteral("noise")}};
    // The separator is fixed here, not taken from the caller, so the file reads the same whatever
    // the window shows.
    for (const QStringList& fields : rankLines(outcome, ".")) {
        lines << fields + searchedWith;
    }
    return csvText(lines);
}

} // namespace niteiru
