// The built program in an X server of its own (Xvfb), driven with xdotool the
// way a user would, its window looked at through screenshots of the screen.

#include "picture_expectations.h"
#include "processes.h"
#include "score.h"
#include "tiles.h"
#include "window_layout.h"
#include "x11_session.h"

#include <QImage>
#include <QList>
#include <QMap>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QSize>
#include <QString>
#include <QTest>

#include <functional>
#include <string>
#include <utility>

using namespace niteiru;
using namespace niteiru::e2e;
using namespace niteiru::expected;
using namespace niteiru::layout;

namespace {

const QString WindowTitle = QStringLiteral("画像の「似ている度」を計算する (平滑化処理を併用)");

// The tile of the first row in view, in the window's client area.
constexpr QPoint FirstRowTileTopLeft = layout::ListViewTopLeft + layout::TileInRow;

constexpr QRgb Red = 0xffff0000;
// Where a row writes its result, from the row's left edge, and how wide.
constexpr int ResultLeft = 60;
constexpr int ResultWidth = 76;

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

} // namespace

class E2eTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QCOMPARE(m_session.start(/*withWindowManager=*/false), QString());
        waitForWindow();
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
        QVERIFY2(click(TemplateBoxTick), qPrintable(m_clickError));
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
        QVERIFY(m_session.screen().takesDeleteWindow(m_window));
        m_session.screen().sendDeleteWindow(m_window);
        QProcess& program = m_session.program();
        QVERIFY2(program.waitForFinished(PollTimeoutMs), "the program is still running");
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
    }

private:
    void waitForWindow() {
        x11::Screen& screen = m_session.screen();
        const QString problem = e2e::poll(
            [&] {
                m_window = screen.findWindowOf(m_session.program().processId());
                return m_window == 0 ? QStringLiteral("no window of the program shows") : QString();
            },
            StartTimeoutMs, &m_session.program());
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        QCOMPARE(screen.title(m_window), WindowTitle);
        m_windowRect = screen.geometry(m_window);
        QCOMPARE(m_windowRect.size(), WindowSize);
        QVERIFY(ScreenArea.contains(m_windowRect));
    }

    [[nodiscard]] QImage grabWindow(const QRect& area) {
        return m_session.screen().grab(area.translated(m_windowRect.topLeft()));
    }

    // Calls `check` until it returns an empty string or the time is up.
    QString poll(const std::function<QString()>& check) {
        return e2e::poll(check, PollTimeoutMs, &m_session.program());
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

    // Where row `row` in view writes its result, inside its focus frame.
    static QRect resultArea(int row) {
        return {ListViewTopLeft.x() + ResultLeft, ListViewTopLeft.y() + RowHeight * row + 2,
                ResultWidth, RowHeight - 4};
    }

    // The rows' results as the screen shows them, without knowing how the
    // font draws them: rows that should read alike look alike, rows that
    // should read apart look apart, and a row whose result changed since the
    // last look shows other pixels than it did then. The selected row, on
    // its own background, is left out.
    QString scoresDifference(const Settings& settings) {
        const TBitmap templ = templateFor(settings);
        QList<std::pair<std::string, QImage>> shown;
        for (int row = 0; row < WholeRowsInView; ++row) {
            const std::string text =
                resultText(similarityScore(tileFor(row, settings), templ), ".");
            shown.append({text, grabWindow(resultArea(row))});
            if (shown.back().second.isNull()) {
                return QStringLiteral("the screen cannot be read");
            }
        }
        for (int row = 0; row < WholeRowsInView; ++row) {
            if (row == settings.selectedRow) {
                continue;
            }
            for (int other = row + 1; other < WholeRowsInView; ++other) {
                if (other == settings.selectedRow) {
                    continue;
                }
                const bool alike = shown[row].first == shown[other].first;
                if ((shown[row].second == shown[other].second) != alike) {
                    return QStringLiteral("rows %1 and %2 should read %3 and %4")
                        .arg(row)
                        .arg(other)
                        .arg(QString::fromStdString(shown[row].first),
                             QString::fromStdString(shown[other].first));
                }
            }
            const auto before = m_results.find(row);
            if (before != m_results.end() && before->first != shown[row].first &&
                before->second == shown[row].second) {
                return QStringLiteral("row %1 still reads %2, not %3")
                    .arg(row)
                    .arg(QString::fromStdString(before->first),
                         QString::fromStdString(shown[row].first));
            }
        }
        m_shownResults = shown;
        return {};
    }

    bool waitUntilShown(const Settings& settings) {
        const QString difference = poll([&] {
            if (QString tiles = shownDifference(settings); !tiles.isEmpty()) {
                return tiles;
            }
            return scoresDifference(settings);
        });
        if (difference.isEmpty()) {
            m_results.clear();
            for (int row = 0; row < m_shownResults.size(); ++row) {
                if (row != settings.selectedRow) {
                    m_results.insert(row, m_shownResults[row]);
                }
            }
        }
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
        m_clickError = m_session.click(place + m_windowRect.topLeft());
        return m_clickError.isEmpty();
    }

    X11Session m_session;
    x11::WindowId m_window = 0;
    // The window's client area on the screen, once it shows.
    QRect m_windowRect;
    // The settings in force after the steps so far.
    Settings m_settings;
    // Why the last waitUntilShown failed.
    QString m_mismatch;
    // Why the last click failed.
    QString m_clickError;
    // What the rows in view read and looked like at the last look, and at
    // the last one that the settings before were seen in, the selected row
    // left out.
    QList<std::pair<std::string, QImage>> m_shownResults;
    QMap<int, std::pair<std::string, QImage>> m_results;
};

QTEST_GUILESS_MAIN(E2eTest)
#include "e2e_test.moc"
