// The language of the program's own texts follows the first of the user's
// languages that the program has.

#include "program_setup.h"

#include <QTest>

// Gives programLanguage the lists directly, in the user's order of preference, so the result does
// not hang on the machine's own settings. The region is dropped: "ja-JP" gives "ja".
class LanguageTest : public QObject {
    Q_OBJECT

private slots:
    void theLanguageComesFromTheUsersLanguages_data() {
        QTest::addColumn<QStringList>("uiLanguages");
        QTest::addColumn<QString>("language");
        QTest::newRow("Japanese") << QStringList{"ja-JP"} << "ja";
        QTest::newRow("Japanese first") << QStringList{"ja", "en-US"} << "ja";
        QTest::newRow("English first") << QStringList{"en-GB", "ja-JP"} << "en";
        // A language the program lacks is passed over, and the search goes on to the next.
        QTest::newRow("German, then Japanese") << QStringList{"de-DE", "ja-JP"} << "ja";
        // With no match, or an empty list, English is the fallback.
        QTest::newRow("French only") << QStringList{"fr-FR"} << "en";
        QTest::newRow("none") << QStringList{} << "en";
    }

    void theLanguageComesFromTheUsersLanguages() {
        QFETCH(QStringList, uiLanguages);
        QFETCH(QString, language);
        QCOMPARE(niteiru::programLanguage(uiLanguages), language);
    }
};

QTEST_GUILESS_MAIN(LanguageTest)
#include "language_test.moc"
