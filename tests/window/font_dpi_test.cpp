// The window drawn under a font-only DPI setting is the window drawn without
// it, pixel for pixel: the layout is in pixels, and so are its fonts. Each
// picture comes from a process of its own, since Qt reads these settings once
// at start.

#include "picture_expectations.h"
#include "window_layout.h"

#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

namespace {

constexpr int TimeoutMs = 30000;

// The window as drawn with `settings` ("NAME=value" entries) added to a plain
// environment; a null image, with `error` saying why, when it cannot be had.
QImage windowPicture(const QStringList& settings, const QString& file, QString& error) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"QT_ENABLE_HIGHDPI_SCALING", "QT_FONT_DPI", "QT_SCALE_FACTOR",
                             "QT_SCREEN_SCALE_FACTORS", "QT_QPA_PLATFORMTHEME"}) {
        environment.remove(QString::fromLatin1(name));
    }
    for (const QString& setting : settings) {
        environment.insert(setting.section(QChar('='), 0, 0), setting.section(QChar('='), 1));
    }
    QProcess helper;
    helper.setProcessEnvironment(environment);
    helper.start(QStringLiteral(NITEIRU_WINDOW_PICTURE), {file});
    if (!helper.waitForFinished(TimeoutMs) || helper.exitStatus() != QProcess::NormalExit ||
        helper.exitCode() != 0) {
        error = QStringLiteral("window_picture with %1 fails: %2 %3")
                    .arg(settings.join(QChar(' ')), helper.errorString(),
                         QString::fromLocal8Bit(helper.readAllStandardError()));
        helper.kill();
        helper.waitForFinished();
        return {};
    }
    return QImage(file).convertToFormat(QImage::Format_RGB32);
}

} // namespace

class FontDpiTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY(m_folder.isValid());
        QString error;
        m_plain = windowPicture({}, m_folder.filePath(QStringLiteral("plain.png")), error);
        QVERIFY2(!m_plain.isNull(), qPrintable(error));
        QCOMPARE(m_plain.size(), niteiru::layout::WindowSize);
    }

    void fontDpiChangesNoPixel_data() {
        QTest::addColumn<QStringList>("settings");
        QTest::newRow("144 dpi for fonts") << QStringList{
            QStringLiteral("QT_ENABLE_HIGHDPI_SCALING=0"), QStringLiteral("QT_FONT_DPI=144")};
        QTest::newRow("120 dpi for fonts") << QStringList{
            QStringLiteral("QT_ENABLE_HIGHDPI_SCALING=0"), QStringLiteral("QT_FONT_DPI=120")};
        QTest::newRow("72 dpi for fonts") << QStringList{
            QStringLiteral("QT_ENABLE_HIGHDPI_SCALING=0"), QStringLiteral("QT_FONT_DPI=72")};
    }

    void fontDpiChangesNoPixel() {
        QFETCH(QStringList, settings);
        QString error;
        const QImage picture =
            windowPicture(settings, m_folder.filePath(QTest::currentDataTag()) + ".png", error);
        QVERIFY2(!picture.isNull(), qPrintable(error));
        QCOMPARE(niteiru::expected::firstDifference(picture, m_plain), QString());
    }

private:
    QTemporaryDir m_folder;
    QImage m_plain;
};

QTEST_GUILESS_MAIN(FontDpiTest)
#include "font_dpi_test.moc"
