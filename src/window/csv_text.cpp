/*
 * Builds the whole CSV text as one string and encodes it at the end. No records give an empty
 * result.
 */
#include "csv_text.h"

#include <algorithm>

namespace niteiru {

namespace {

QString csvField(const QString& field) {
    static const QString needsQuotes = QStringLiteral(",\"\r\n");
    if (std::none_of(field.begin(), field.end(), [](QChar c) { return needsQuotes.contains(c); })) {
        return field;
    }
    QString quoted = field;
    // The inner quotes are doubled before the outer ones are added, or those would be doubled too:
    // a"b becomes "a""b".
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

} // namespace

QByteArray csvText(const QList<QStringList>& records) {
    QString text;
    for (const QStringList& fields : records) {
        QStringList quoted;
        for (const QString& field : fields) {
            quoted.append(csvField(field));
        }
        text += quoted.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    }
    return text.toUtf8();
}

} // namespace niteiru
