#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>

namespace niteiru {

// How the views' texts are put together so that a screen reader at its
// default settings reads them as words: clauses made sentences with a full
// stop, lists joined with commas and "and", never a colon or a semicolon.
class SpokenText {
    Q_DECLARE_TR_FUNCTIONS(niteiru::SpokenText)

public:
    // "gains the mark at 3 passes" becomes "Gains the mark at 3 passes.".
    [[nodiscard]] static QString sentence(const QString& clause);
    // The clauses as sentences, one after the other.
    [[nodiscard]] static QString sentences(const QStringList& clauses);
    // "25, 34 and 43".
    [[nodiscard]] static QString list(const QStringList& items);
    // A command's name as a voice says it: "Tolerance chart…" becomes
    // "Tolerance chart". The ellipsis that tells the eye that a window or a
    // dialog follows is read out as "dot dot dot".
    [[nodiscard]] static QString command(const QString& shown);
};

} // namespace niteiru
