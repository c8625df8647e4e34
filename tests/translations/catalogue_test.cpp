// Every text of the program given to tr() has a finished Japanese translation
// in the catalogue kept in the repository: the sources are read afresh with
// lupdate, and the catalogue must hold exactly their texts, each translated,
// with the same placeholders. Every text with plural forms has its two English
// forms.

#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

namespace {

struct Message {
    // The translation, or for a text with plural forms each of its forms.
    QStringList forms;
    // "unfinished", "vanished", "obsolete", or empty for a finished one.
    QString type;
    bool plural = false;
};

// (context, source) -> message; a null map and `error` set when the file
// cannot be read.
using Catalogue = QMap<std::pair<QString, QString>, Message>;

Catalogue readCatalogue(const QString& path, QString& error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("cannot open ") + path;
        return {};
    }
    Catalogue catalogue;
    QXmlStreamReader xml(&file);
    QString context;
    QString source;
    Message message;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == QLatin1String("name")) {
                context = xml.readElementText();
            } else if (xml.name() == QLatin1String("message")) {
                source.clear();
                message = {};
                message.plural = xml.attributes().value(QLatin1String("numerus")) == u"yes";
            } else if (xml.name() == QLatin1String("source")) {
                source = xml.readElementText();
            } else if (xml.name() == QLatin1String("translation")) {
                message.type = xml.attributes().value(QLatin1String("type")).toString();
                if (!message.plural) {
                    message.forms << xml.readElementText();
                }
            } else if (xml.name() == QLatin1String("numerusform")) {
                message.forms << xml.readElementText();
            }
        } else if (xml.isEndElement() && xml.name() == QLatin1String("message")) {
            catalogue.insert({context, source}, message);
        }
    }
    if (xml.hasError()) {
        error = path + QStringLiteral(": ") + xml.errorString();
    }
    return catalogue;
}

QSet<QString> placeholders(const QString& text) {
    static const QRegularExpression placeholder(QStringLiteral("%(\\d+|n)"));
    QSet<QString> found;
    for (const QRegularExpressionMatch& match : placeholder.globalMatch(text)) {
        found.insert(match.captured());
    }
    return found;
}

QString describe(const std::pair<QString, QString>& key) {
    return key.first + QStringLiteral(" \"") + key.second + QLatin1Char('"');
}

// The texts that the sources give to tr() now, as lupdate reads them; `error`
// set when it cannot.
Catalogue freshCatalogue(QString& error) {
    QTemporaryDir folder;
    if (!folder.isValid()) {
        error = QStringLiteral("no temporary folder");
        return {};
    }
    const QString freshPath = folder.filePath(QStringLiteral("fresh.ts"));
    QProcess lupdate;
    lupdate.setProcessChannelMode(QProcess::MergedChannels);
    lupdate.start(QStringLiteral(NITEIRU_LUPDATE),
                  {QStringLiteral("-silent"), QStringLiteral("-locations"), QStringLiteral("none"),
                   QStringLiteral("-source-language"), QStringLiteral("en"),
                   QStringLiteral("-target-language"), QStringLiteral("ja"),
                   QStringLiteral(NITEIRU_SOURCES), QStringLiteral("-ts"), freshPath});
    if (!lupdate.waitForFinished(60000) || lupdate.exitStatus() != QProcess::NormalExit ||
        lupdate.exitCode() != 0) {
        error = QStringLiteral("lupdate failed: ") + lupdate.errorString() +
                QString::fromLocal8Bit(lupdate.readAll());
        return {};
    }
    return readCatalogue(freshPath, error);
}

// What is wrong with a kept message that should have `forms` finished forms,
// each with the source's placeholders.
QStringList formProblems(const std::pair<QString, QString>& key, const Message& message,
                         qsizetype forms) {
    QStringList problems;
    if (message.forms.size() != forms) {
        problems << QStringLiteral("%1 forms, not %2: ").arg(message.forms.size()).arg(forms) +
                        describe(key);
    }
    for (const QString& form : message.forms) {
        if (form.trimmed().isEmpty()) {
            problems << QStringLiteral("empty translation: ") + describe(key);
        }
        if (placeholders(form) != placeholders(key.second)) {
            problems << QStringLiteral("other placeholders in \"") + form +
                            QStringLiteral("\" for ") + describe(key);
        }
    }
    return problems;
}

} // namespace

class CatalogueTest : public QObject {
    Q_OBJECT

private slots:
    void everySourceTextHasAFinishedJapaneseTranslation() {
        QString error;
        const Catalogue kept = readCatalogue(QStringLiteral(NITEIRU_CATALOGUE), error);
        QVERIFY2(error.isEmpty(), qPrintable(error));

        const Catalogue fresh = freshCatalogue(error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY2(!fresh.isEmpty(), "lupdate finds no text in the sources");

        QStringList problems;
        for (auto it = fresh.keyBegin(); it != fresh.keyEnd(); ++it) {
            if (!kept.contains(*it)) {
                problems << QStringLiteral("missing from the catalogue: ") + describe(*it);
            }
        }
        for (auto it = kept.begin(); it != kept.end(); ++it) {
            if (!fresh.contains(it.key())) {
                problems << QStringLiteral("no longer in the sources: ") + describe(it.key());
            } else if (fresh.value(it.key()).plural != it->plural) {
                problems << QStringLiteral("plural forms where the sources have none, or none "
                                           "where they count: ") +
                                describe(it.key());
            }
            if (!it->type.isEmpty()) {
                problems << it->type + QStringLiteral(": ") + describe(it.key());
            }
            problems << formProblems(it.key(), *it, 1);
        }
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    }

    // English keeps a catalogue for its plural forms alone: one form for 1,
    // one for any other number.
    void everyPluralTextHasItsEnglishForms() {
        QString error;
        const Catalogue english = readCatalogue(QStringLiteral(NITEIRU_ENGLISH_CATALOGUE), error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        const Catalogue fresh = freshCatalogue(error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QStringList problems;
        for (auto it = fresh.begin(); it != fresh.end(); ++it) {
            if (!it->plural) {
                continue;
            }
            if (!english.contains(it.key())) {
                problems << QStringLiteral("missing from the English catalogue: ") +
                                describe(it.key());
                continue;
            }
            problems << formProblems(it.key(), english.value(it.key()), 2);
        }
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    }
};

QTEST_GUILESS_MAIN(CatalogueTest)
#include "catalogue_test.moc"
