/*
 * Turns the facts of one table into text, either tab-separated or CSV. Both forms take their rows
 * from tileLines, which builds four fields for each tile; they differ in the decimal separator
 * they hand it and in what CSV adds to each line. No state is kept between calls.
 */
#include "score_sheet.h"

#include "csv_text.h"
#include "texts/core_text.h"

#include <QStringList>

#include <cstddef>

namespace niteiru {

namespace {

// The order must match the one in which tileLines appends its fields, since header and rows are
// built apart.
const QStringList ColumnNames{QStringLiteral("tile"), QStringLiteral("SAD"),
                              QStringLiteral("score"), QStringLiteral("marked")};

// One line's fields for each tile, in tile order.
QList<QStringList> tileLines(const TableFacts& facts, const std::string& decimalSeparator) {
    QList<QStringList> lines;
    // The scores set the count and sads is read at the same index, so it needs at least as many
    // entries.
    for (std::size_t tile = 0; tile < facts.scores.size(); ++tile) {
        const double score = facts.scores[tile];
        lines.append({QString::number(tile), QString::number(facts.sads[tile]),
                      scoreText(score, decimalSeparator),
                      isMarked(score) ? QStringLiteral("yes") : QStringLiteral("no")});
    }
    return lines;
}

} // namespace

QString smoothedSidesName(const ComparisonSettings& settings) {
    return smoothedSidesName(searchSettingsFor(settings));
}

QString smoothedSidesName(const SearchSettings& settings) {
    // Both flags are tested together first; otherwise the test for the picture alone would answer
    // "tiles" and hide the template.
    if (settings.smoothPicture && settings.smoothTemplate) {
        return QStringLiteral("both");
    }
    if (settings.smoothPicture) {
        return QStringLiteral("tiles");
    }
    return settings.smoothTemplate ? QStringLiteral("template") : QStringLiteral("none");
}

QString scoresAsTabSeparated(const TableFacts& facts) {
    // A table without tiles still gives this header line.
    QString text = ColumnNames.join(QLatin1Char('\t')) + QLatin1Char('\n');
    for (const QStringList& fields : tileLines(facts, facts.decimalSeparator)) {
        text += fields.join(QLatin1Char('\t')) + QLatin1Char('\n');
    }
    return text;
}

QByteArray scoresAsCsv(const TableFacts& facts, const QString& pictureName) {
    const QStringList comparedWith{pictureName, QString::number(facts.settings.templateRow),
                                   QString::number(facts.settings.passes),
                                   smoothedSidesName(facts.settings)};
    QList<QStringList> lines{ColumnNames +
                             QStringList{QStringLiteral("picture"), QStringLiteral("template"),
                                         QStringLiteral("passes"), QStringLiteral("smoothed")}};
    // For 3 tiles this gives 4 lines with the header, each of 4 + 4 fields.
    for (QStringList& fields : tileLines(facts, ".")) {
        lines.append(fields + comparedWith);
    }
    return csvText(lines);
}

} // namespace niteiru
