// The built program in an X server of its own (Xvfb), driven with xdotool the
// way a user would, its window looked at through screenshots of the screen.

#include "core/tiles.h"
#include "picture_expectations.h"
#include "x11_screen.h"

#include <QElapsedTimer>
#include <QImage>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTest>

#include <sys/prctl.h>

#include <csignal>
#include <functional>
#include <optional>

using namespace niteiru;
using namespace niteiru::expected;

namespace {

constexpr int PollTimeoutMs = 5000;
constexpr int StartTimeoutMs = 15000;
constexpr int PollIntervalMs = 20;

const QString WindowTitle = QStringLiteral("画像の「似ている度」を計算する (平滑化処理を併用)");
constexpr QSize WindowSize(688, 502);

// Places inside the window's client area.
constexpr QPoint PaneTopLeft(4, 18);
constexpr QPoint Image2TopLeft(588, 28);
// The tile of list row i is drawn 35 pixels right of and 2 below the row's
// top-left corner; the rows start inside the list's 2-pixel border.
constexpr QPoint FirstRowTileTopLeft(374 + 35, 20 + 2);
constexpr int RowHeight = 44;
constexpr int WholeRowsInView = 10;
constexpr QPoint UpArrow(629 + 7, 380 + 5);
constexpr QPoint DownArrow(629 + 7, 380 + 17);
constexpr QPoint CheckBox2Indicator(548 + 8, 444 + 8);

QPoint rowCentre(int row) {
    return {374 + 80, 20 + RowHeight * row + RowHeight / 2};
}

constexpr QRgb Red = 0xffff0000;

QString describe(QRgb pixel) {
    return QStringLiteral("#%1").arg(pixel & 0xffffff, 6, 16, QChar('0'));
}

// The picture pane's grid: columns 0, 40, ..., 320 and lines 0, 40, ..., 440
// red all along; column 359 and line 479 red only where they cross the others.
QString gridDifference(const QImage& pane) {
    const auto check = [&pane](int x, int y, bool red) -> QString {
        if ((pane.pixel(x, y) == Red) == red) {
            return {};
        }
        return QStringLiteral("pane (%1, %2) shows %3, wanted %4red")
            .arg(x)
            .arg(y)
            .arg(describe(pane.pixel(x, y)), red ? QString() : QStringLiteral("not "));
    };
    for (int y = 0; y < PictureHeight; ++y) {
        for (int x = 0; x < PictureWidth - 1; x += TileSize) {
            if (QString difference = check(x, y, true); !difference.isEmpty()) {
                return difference;
            }
        }
        if (QString difference = check(PictureWidth - 1, y, y % TileSize == 0);
            !difference.isEmpty()) {
            return difference;
        }
    }
    for (int x = 0; x < PictureWidth; ++x) {
        for (int y = 0; y < PictureHeight - 1; y += TileSize) {
            if (QString difference = check(x, y, true); !difference.isEmpty()) {
                return difference;
            }
        }
        if (QString difference = check(x, PictureHeight - 1, x % TileSize == 0);
            !difference.isEmpty()) {
            return difference;
        }
    }
    return {};
}

// Ends the child together with this process, even when this one is killed.
void dieWithParent() {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
}

void stop(QProcess& process) {
    if (process.state() == QProcess::NotRunning) {
        return;
    }
    process.kill();
    process.waitForFinished(5000);
}

} // namespace

class E2eTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        startXServer();
        if (QTest::currentTestFailed()) {
            return;
        }
        startProgram();
        if (QTest::currentTestFailed()) {
            return;
        }
        waitForWindow();
    }

    void cleanupTestCase() {
        stop(m_program);
        m_screen.reset();
        stop(m_xServer);
    }

    void startsWithTileZeroSmoothedTwice() { QVERIFY2(waitUntilShown({}), qPrintable(m_mismatch)); }

    void paneGridIsRed() {
        const QString difference = poll([this]() -> QString {
            const QImage pane = grabWindow(QRect(PaneTopLeft, QSize(PictureWidth, PictureHeight)));
            if (pane.isNull()) {
                return QStringLiteral("the screen cannot be read");
            }
            return gridDifference(pane);
        });
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    void clickOnRowThreeSelectsItsTemplate() {
        QVERIFY2(click(rowCentre(3)), qPrintable(m_clickError));
        m_settings.selectedRow = 3;
        QVERIFY2(waitUntilShown(m_settings), qPrintable(m_mismatch));
    }

    void upArrowTwiceSmoothsFourTimes() {
        for (const int passes : {3, 4}) {
            QVERIFY2(click(UpArrow), qPrintable(m_clickError));
            m_settings.passes = passes;
            QVERIFY2(waitUntilShown(m_settings), qPrintable(m_mismatch));
        }
    }

    void untickingCheckBox2ShowsTheTileAsCaptured() {
        QVERIFY2(click(CheckBox2Indicator), qPrintable(m_clickError));
        m_settings.smoothTemplate = false;
        QVERIFY2(waitUntilShown(m_settings), qPrintable(m_mismatch));
    }

    void downArrowKeepsTheCapturedTile() {
        QVERIFY2(click(DownArrow), qPrintable(m_clickError));
        // The list's tiles show the new count; the template stays unsmoothed.
        m_settings.passes = 3;
        QVERIFY2(waitUntilShown(m_settings), qPrintable(m_mismatch));
    }

    void closingEndsTheProcessWithZero() {
        QVERIFY(m_screen->takesDeleteWindow(m_window));
        m_screen->sendDeleteWindow(m_window);
        QVERIFY2(m_program.waitForFinished(PollTimeoutMs), "the program is still running");
        QCOMPARE(m_program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(m_program.exitCode(), 0);
    }

private:
    void startXServer() {
        m_xServer.setProgram(QStringLiteral("Xvfb"));
        // -displayfd 1: the server picks a free display and writes its number to
        // standard output once it accepts connections.
        m_xServer.setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"),
                                QStringLiteral("-screen"), QStringLiteral("0"),
                                QStringLiteral("1024x768x24"), QStringLiteral("-dpi"),
                                QStringLiteral("96"), QStringLiteral("-nolisten"),
                                QStringLiteral("tcp"), QStringLiteral("-noreset")});
        m_xServer.setChildProcessModifier(dieWithParent);
        m_xServer.start();
        QVERIFY2(m_xServer.waitForStarted(StartTimeoutMs),
                 qPrintable(QStringLiteral("Xvfb does not start: ") + m_xServer.errorString()));

        QByteArray output;
        QElapsedTimer timer;
        timer.start();
        while (!output.contains('\n') && timer.elapsed() < StartTimeoutMs &&
               m_xServer.state() == QProcess::Running) {
            m_xServer.waitForReadyRead(PollIntervalMs);
            output += m_xServer.readAllStandardOutput();
        }
        QVERIFY2(output.contains('\n'),
                 qPrintable(QStringLiteral("Xvfb gives no display: ") +
                            QString::fromLocal8Bit(m_xServer.readAllStandardError())));
        m_display = ':' + output.trimmed();

        m_screen = x11::Screen::open(m_display);
        QVERIFY2(m_screen.has_value(),
                 qPrintable(QStringLiteral("cannot open display ") + m_display));
    }

    void startProgram() {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(m_display));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        // No session bus on the test's own display: without this, looking for
        // one would start a bus launcher, and the bus library keeps memory from
        // that attempt until exit, which the leak checker then reports.
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("disabled:"));
        for (const char* name :
             {"WAYLAND_DISPLAY", "XAUTHORITY", "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS",
              "QT_ENABLE_HIGHDPI_SCALING", "QT_FONT_DPI", "QT_QPA_PLATFORMTHEME"}) {
            environment.remove(QString::fromLatin1(name));
        }
        m_program.setProcessEnvironment(environment);
        m_program.setProcessChannelMode(QProcess::ForwardedChannels);
        m_program.setChildProcessModifier(dieWithParent);
        m_program.start(QStringLiteral(NITEIRU_PROGRAM), {});
        QVERIFY2(
            m_program.waitForStarted(StartTimeoutMs),
            qPrintable(QStringLiteral("the program does not start: ") + m_program.errorString()));
    }

    void waitForWindow() {
        QElapsedTimer timer;
        timer.start();
        while (m_window == 0 && timer.elapsed() < StartTimeoutMs) {
            m_window = m_screen->findWindowOf(m_program.processId());
            if (m_window == 0 && m_program.waitForFinished(PollIntervalMs)) {
                QFAIL(
                    qPrintable(QStringLiteral("the program ended with %1 before its window showed")
                                   .arg(m_program.exitCode())));
            }
        }
        QVERIFY2(m_window != 0, "no window of the program shows");
        QCOMPARE(m_screen->title(m_window), WindowTitle);
        m_windowRect = m_screen->geometry(m_window);
        QCOMPARE(m_windowRect.size(), WindowSize);
        QVERIFY(QRect(0, 0, 1024, 768).contains(m_windowRect));
    }

    [[nodiscard]] QImage grabWindow(const QRect& area) {
        return m_screen->grab(area.translated(m_windowRect.topLeft()));
    }

    // Calls `check` until it returns an empty string or the time is up; returns
    // its last answer. Stops early when the program ends.
    QString poll(const std::function<QString()>& check) {
        QElapsedTimer timer;
        timer.start();
        for (;;) {
            const QString answer = check();
            if (answer.isEmpty()) {
                return {};
            }
            if (timer.elapsed() > PollTimeoutMs) {
                return answer;
            }
            if (m_program.waitForFinished(PollIntervalMs)) {
                return answer +
                       QStringLiteral("; the program ended with %1").arg(m_program.exitCode());
            }
        }
    }

    // What Image2 and the tiles of the whole rows in view should show.
    QString shownDifference(const Settings& settings) {
        const QRect covered(FirstRowTileTopLeft.x(), FirstRowTileTopLeft.y(),
                            Image2TopLeft.x() + TileSize - FirstRowTileTopLeft.x(),
                            RowHeight * (WholeRowsInView - 1) + TileSize);
        const QImage shot = grabWindow(covered);
        if (shot.isNull()) {
            return QStringLiteral("the screen cannot be read");
        }
        const auto part = [&](QPoint topLeft) {
            return shot.copy(QRect(topLeft - covered.topLeft(), QSize(TileSize, TileSize)));
        };
        if (QString difference =
                firstDifference(part(Image2TopLeft), shownGray(templateFor(settings)));
            !difference.isEmpty()) {
            return QStringLiteral("Image2 ") + difference;
        }
        for (int row = 0; row < WholeRowsInView; ++row) {
            const QPoint tile = FirstRowTileTopLeft + QPoint(0, RowHeight * row);
            if (QString difference = firstDifference(part(tile), shownGray(tileFor(row, settings)));
                !difference.isEmpty()) {
                return QStringLiteral("tile of row %1 ").arg(row) + difference;
            }
        }
        return {};
    }

    bool waitUntilShown(const Settings& settings) {
        const QString difference = poll([&] { return shownDifference(settings); });
        m_mismatch =
            QStringLiteral("with row %1, %2 passes, tiles %3smoothed, template %4smoothed: ")
                .arg(settings.selectedRow)
                .arg(settings.passes)
                .arg(settings.smoothTiles ? QString() : QStringLiteral("not "),
                     settings.smoothTemplate ? QString() : QStringLiteral("not ")) +
            difference;
        return difference.isEmpty();
    }

    // A click of the left button at `place` in the window; on failure
    // m_clickError says why.
    bool click(QPoint place) {
        const QPoint target = place + m_windowRect.topLeft();
        QStringList arguments;
        // Waiting for a pointer that is already in place would never end.
        if (m_screen->pointer() != target) {
            arguments << QStringLiteral("mousemove") << QStringLiteral("--sync")
                      << QString::number(target.x()) << QString::number(target.y());
        }
        arguments << QStringLiteral("click") << QStringLiteral("1");
        m_clickError = xdotool(arguments);
        return m_clickError.isEmpty();
    }

    // Runs xdotool on the test's display; returns why it failed, or an empty string.
    QString xdotool(const QStringList& arguments) {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(m_display));
        environment.remove(QStringLiteral("XAUTHORITY"));
        process.setProcessEnvironment(environment);
        process.setChildProcessModifier(dieWithParent);
        process.start(QStringLiteral("xdotool"), arguments);
        const bool finished = process.waitForFinished(PollTimeoutMs);
        if (!finished) {
            stop(process);
        }
        if (finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0) {
            return {};
        }
        return QStringLiteral("xdotool %1 fails: %2 %3")
            .arg(arguments.join(QChar(' ')), process.errorString(),
                 QString::fromLocal8Bit(process.readAllStandardError()));
    }

    QProcess m_xServer;
    QProcess m_program;
    // Holds ":n" once the X server runs.
    QByteArray m_display;
    std::optional<x11::Screen> m_screen;
    x11::WindowId m_window = 0;
    // The window's client area on the screen, once it shows.
    QRect m_windowRect;
    // The settings in force after the steps so far.
    Settings m_settings;
    // Why the last waitUntilShown failed.
    QString m_mismatch;
    // Why the last click failed.
    QString m_clickError;
};

QTEST_GUILESS_MAIN(E2eTest)
#include "e2e_test.moc"
