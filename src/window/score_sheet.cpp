#include "score_sheet.h"

#include "core_text.h"

#include <QStringList>

#include <algorithm>
#include <cstddef>

namespace niteiru {

namespace {

const QStringList ColumnNames{QStringLiteral("tile"), QStringLiteral("SAD"),
                              QStringLiteral("score"), QStringLiteral("marked")};

// One line's fields for each tile, in tile order.
QList<QStringList> tileLines(const TableFacts& facts, const std::string& decimalSeparator) {
    QList<QStringList> lines;
    for (std::size_t tile = 0; tile < facts.scores.size(); ++tile) {
        const double score = facts.scores[tile];
        lines.append({QString::number(tile), QString::number(facts.sads[tile]),
                      scoreText(score, decimalSeparator),
                      isMarked(score) ? QStringLiteral("yes") : QStringLiteral("no")});
    }
    return lines;
}

QString smoothedSides(const ComparisonSettings& settings) {
    if (settings.smoothTiles && settings.smoothTemplate) {
        return QStringLiteral("both");
    }
    if (settings.smoothTiles) {
        return QStringLiteral("tiles");
    }
    return settings.smoothTemplate ? QStringLiteral("template") : QStringLiteral("none");
}

// A field as RFC 4180 writes it: in double quotes, its own doubled, when it
// holds a comma, a quote or a line break.
QString csvField(const QString& field) {
    static const QString needsQuotes = QStringLiteral(",\"\r\n");
    if (std::none_of(field.begin(), field.end(), [](QChar c) { return needsQuotes.contains(c); })) {
        return field;
    }
    QString quoted = field;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

} // namespace

QString scoresAsTabSeparated(const TableFacts& facts) {
    QString text = ColumnNames.join(QLatin1Char('\t')) + QLatin1Char('\n');
    for (const QStringList& fields : tileLines(facts, facts.settings.decimalSeparator)) {
        text += fields.join(QLatin1Char('\t')) + QLatin1Char('\n');
    }
    return text;
}

QByteArray scoresAsCsv(const TableFacts& facts, const QString& pictureName) {
    const QString none;
    QList<QStringList> lines{
        {QStringLiteral("picture"), pictureName, none, none},
        {QStringLiteral("template"), QString::number(facts.settings.templateRow), none, none},
        {QStringLiteral("passes"), QString::number(facts.settings.passes), none, none},
        {QStringLiteral("smoothed"), smoothedSides(facts.settings), none, none},
        ColumnNames};
    lines.append(tileLines(facts, "."));
    QString text;
    for (const QStringList& fields : lines) {
        QStringList quoted;
        for (const QString& field : fields) {
            quoted.append(csvField(field));
        }
        text += quoted.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    }
    return text.toUtf8();
}

} // namespace niteiru
