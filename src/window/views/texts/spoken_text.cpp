#include "texts/spoken_text.h"

namespace niteiru {

QString SpokenText::sentence(const QString& clause) {
    //: A clause made a sentence.
    return tr("%1.").arg(clause.left(1).toUpper() + clause.mid(1));
}

QString SpokenText::sentences(const QStringList& clauses) {
    QString text;
    for (const QString& clause : clauses) {
        //: One sentence after another.
        text = text.isEmpty() ? sentence(clause) : tr("%1 %2").arg(text, sentence(clause));
    }
    return text;
}

QString SpokenText::list(const QStringList& items) {
    if (items.size() < 2) {
        return items.value(0);
    }
    QString text = items.front();
    for (qsizetype i = 1; i + 1 < items.size(); ++i) {
        //: Items of a list before its last.
        text = tr("%1, %2").arg(text, items[i]);
    }
    //: The last item of a list.
    return tr("%1 and %2").arg(text, items.back());
}

QString SpokenText::command(const QString& shown) {
    QString name = shown;
    while (name.endsWith(QChar(0x2026)) || name.endsWith(QLatin1Char('.'))) {
        name.chop(1);
    }
    return name.trimmed();
}

} // namespace niteiru
