// Every text of the program given to tr() has a finished Japanese translation
// in the catalogue kept in the repository: the sources are read afresh with
// lupdate, and the catalogue must hold exactly their texts, each translated,
// with the same placeholders; a text that counts (%n) has its plural forms,
// each of them translated with the same placeholders.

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
    // The translation, or for a text that counts its plural forms.
    QStringList forms;
    // "unfinished", "vanished", "obsolete", or empty for a finished one.
    QString type;
    bool numerus = false;
};

// (context, source) -> message; a null map and `error` set when the file
// cannot be read.
using Catalogue = QMap<std::pair<QString, QString>, Message>;

// The text of the <translation> element the reader stands on, or its plural
// forms, which it holds as <numerusform> elements instead; the reader is left
// on its end.
QStringList readTranslation(QXmlStreamReader& xml) {
    QString text;
    QStringList forms;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isCharacters()) {
            text += xml.text();
        } else if (xml.isStartElement() && xml.name() == QLatin1String("numerusform")) {
            forms << xml.readElementText();
        } else if (xml.isStartElement()) {
            xml.skipCurrentElement();
        } else if (xml.isEndElement()) {
            break;
        }
    }
    return forms.isEmpty() ? QStringList{text} : forms;
}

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
                message.numerus =
                    xml.attributes().value(QLatin1String("numerus")) == QLatin1String("yes");
            } else if (xml.name() == QLatin1String("source")) {
                source = xml.readElementText();
            } else if (xml.name() == QLatin1String("translation")) {
                message.type = xml.attributes().value(QLatin1String("type")).toString();
                message.forms = readTranslation(xml);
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

} // namespace

class CatalogueTest : public QObject {
    Q_OBJECT

private slots:
    void everySourceTextHasAFinishedJapaneseTranslation() {
        QString error;
        const Catalogue kept = readCatalogue(QStringLiteral(NITEIRU_CATALOGUE), error);
        QVERIFY2(error.isEmpty(), qPrintable(error));

        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString freshPath = folder.filePath(QStringLiteral("fresh.ts"));
        QProcess lupdate;
        lupdate.setProcessChannelMode(QProcess::MergedChannels);
        lupdate.start(QStringLiteral(NITEIRU_LUPDATE),
                      {QStringLiteral("-silent"), QStringLiteral("-locations"),
                       QStringLiteral("none"), QStringLiteral("-source-language"),
                       QStringLiteral("en"), QStringLiteral("-target-language"),
                       QStringLiteral("ja"), QStringLiteral(NITEIRU_SOURCES), QStringLiteral("-ts"),
                       freshPath});
        QVERIFY2(lupdate.waitForFinished(60000), qPrintable(lupdate.errorString()));
        QVERIFY2(lupdate.exitStatus() == QProcess::NormalExit && lupdate.exitCode() == 0,
                 lupdate.readAll().constData());
        const Catalogue fresh = readCatalogue(freshPath, error);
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
            } else if (fresh.value(it.key()).numerus != it->numerus) {
                problems << QStringLiteral("plural forms where the sources have none, or none "
                                           "where they count: ") +
                                describe(it.key());
            }
            if (!it->type.isEmpty()) {
                problems << it->type + QStringLiteral(": ") + describe(it.key());
            }
            for (const QString& form : it->forms) {
                if (form.trimmed().isEmpty()) {
                    problems << QStringLiteral("empty translation: ") + describe(it.key());
                }
                if (placeholders(form) != placeholders(it.key().second)) {
                    problems << QStringLiteral("other placeholders in \"") + form +
                                    QStringLiteral("\" for ") + describe(it.key());
                }
            }
        }
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    }
};

QTEST_GUILESS_MAIN(CatalogueTest)
#include "catalogue_test.moc"
