// Every text of the program given to tr() has a finished Japanese translation
// in the catalogue kept in the repository: the sources are read afresh with
// lupdate, and the catalogue must hold exactly their texts, each translated,
// with the same placeholders.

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
    QString translation;
    // "unfinished", "vanished", "obsolete", or empty for a finished one.
    QString type;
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
            } else if (xml.name() == QLatin1String("source")) {
                source = xml.readElementText();
            } else if (xml.name() == QLatin1String("translation")) {
                message.type = xml.attributes().value(QLatin1String("type")).toString();
                message.translation = xml.readElementText();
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
    static const QRegularExpression placeholder(QStringLiteral("%\\d+"));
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
            }
            if (!it->type.isEmpty()) {
                problems << it->type + QStringLiteral(": ") + describe(it.key());
            }
            if (it->translation.trimmed().isEmpty()) {
                problems << QStringLiteral("empty translation: ") + describe(it.key());
            }
            if (placeholders(it->translation) != placeholders(it.key().second)) {
                problems << QStringLiteral("other placeholders in \"") + it->translation +
                                QStringLiteral("\" for ") + describe(it.key());
            }
        }
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    }
};

QTEST_GUILESS_MAIN(CatalogueTest)
#include "catalogue_test.moc"
