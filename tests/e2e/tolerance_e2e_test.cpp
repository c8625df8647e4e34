// The tolerance chart under a window manager (openbox), in the run's
// language: opened from the search's window by the keyboard, it stands wholly
// on the screen and over none of the main window's settings, and once its
// sweep is done it shows a panel a measure, each with its curves in their
// colour and the setting now where the axis puts it. The curves it saves, by the
// keyboard, are the command line's sweep. Another disturbance chosen in it by
// the keyboard, and a click on the main window's pass count, each draw
// another chart in its place, where the window stays. All of it read from the
// screen and from the files saved.

#include "processes.h"
#include "window_layout.h"
#include "x11_session.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

using namespace niteiru;
using namespace niteiru::e2e;
using namespace niteiru::layout;

namespace {

// A sweep of 41 steps, each a search of the whole picture by every measure,
// may take long on a busy machine or with sanitizers.
constexpr int SweepTimeoutMs = 150000;

// The measures' colours, as the legend shows them.
struct Curve {
    const char* measure;
    QRgb colour;
};
constexpr Curve Curves[] = {{"the sum of absolute differences", qRgb(0x1f, 0x5f, 0xb4)},
                            {"the sum of squared differences", qRgb(0xd9, 0x5f, 0x02)},
                            {"the correlation", qRgb(0x1b, 0x9e, 0x77)}};
// Pixels of its very colour that a curve across the plot leaves at least,
// even where the others run over it: a line 2 pixels wide and hundreds long.
constexpr int FewestCurvePixels = 40;

// A disturbance as the chart offers it and the command line takes it.
struct Swept {
    QString name;
    double least = 0.0;
    double neutral = 0.0;
    double most = 0.0;
};
const Swept Contrast{QStringLiteral("contrast"), 0.25, 1.0, 4.0};
const Swept Rotation{QStringLiteral("rotation"), -180.0, 0.0, 180.0};

QString rectText(const QRect& rect) {
    return QStringLiteral("(%1, %2, %3 by %4)")
        .arg(rect.x())
        .arg(rect.y())
        .arg(rect.width())
        .arg(rect.height());
}

QRgb opaque(const QImage& image, int x, int y) {
    return image.pixel(x, y) | 0xff000000u;
}

// The panels' frames in `image`, top to bottom: every box of at least 200
// by 60 pixels whose four sides are drawn in one dark colour, each a single
// line; the ticks below a panel may carry its sides further down.
std::vector<QRect> plotFrames(const QImage& image) {
    const auto dark = [](QRgb colour) { return qGray(colour) < 96; };
    const auto lineAcross = [&](int left, int right, int y, QRgb ink) {
        for (int x = left; x <= right; ++x) {
            if (opaque(image, x, y) != ink) {
                return false;
            }
        }
        return true;
    };
    std::vector<QRect> frames;
    for (int y = 0; y < image.height(); ++y) {
        int x = 0;
        while (x < image.width()) {
            const QRgb ink = opaque(image, x, y);
            int end = x + 1;
            while (end < image.width() && opaque(image, end, y) == ink) {
                ++end;
            }
            const int right = end - 1;
            const bool inside = std::any_of(frames.begin(), frames.end(), [&](const QRect& frame) {
                return frame.contains(x, y);
            });
            if (dark(ink) && end - x >= 200 && !inside) {
                for (int bottom = y + 1;
                     bottom < image.height() && opaque(image, x, bottom) == ink &&
                     opaque(image, right, bottom) == ink;
                     ++bottom) {
                    if (bottom - y + 1 >= 60 && lineAcross(x, right, bottom, ink)) {
                        frames.emplace_back(QPoint(x, y), QPoint(right, bottom));
                        break;
                    }
                }
            }
            x = end;
        }
    }
    return frames;
}

// How a value of the command line is written: to ten significant digits,
// or six decimals, never as minus zero.
QString written(double value, char format, int precision) {
    QString text = QString::number(value, format, precision);
    if (text.startsWith(QLatin1Char('-')) &&
        std::all_of(text.cbegin() + 1, text.cend(),
                    [](QChar c) { return c == QLatin1Char('0') || c == QLatin1Char('.'); })) {
        text.remove(0, 1);
    }
    return text;
}

// The lines the command line prints for the curves saved in `csv`, the
// sweep of `swept`: the value, then for each measure the own place's score
// and the best elsewhere, "none" where there is none. A record that does
// not hold the sweep's disturbance and a setting now of `current` gives
// a line that says so.
QStringList asCommandLineLines(const QByteArray& csv, const Swept& swept, double current) {
    QStringList records = QString::fromUtf8(csv).split(QStringLiteral("\r\n"));
    if (records.isEmpty() || !records.last().isEmpty()) {
        return {QStringLiteral("the curves do not end with a line break")};
    }
    records.removeLast();
    // The first names the fields.
    records.removeFirst();
    QStringList lines;
    for (const QString& record : records) {
        const QStringList fields = record.split(QLatin1Char(','));
        if (fields.size() != 15 || fields[0] != swept.name || fields[14].toDouble() != current) {
            lines << QStringLiteral("the record \"%1\"").arg(record);
            continue;
        }
        QString line = written(fields[1].toDouble(), 'g', 10);
        for (int measure = 0; measure < 3; ++measure) {
            const QString& own = fields[2 + 4 * measure];
            const QString& elsewhere = fields[3 + 4 * measure];
            line += QLatin1Char('\t') + written(own.toDouble(), 'f', 6) + QLatin1Char('\t') +
                    (elsewhere.isEmpty() ? QStringLiteral("none")
                                         : written(elsewhere.toDouble(), 'f', 6));
        }
        lines << line;
    }
    return lines;
}

} // namespace

class ToleranceE2eTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY(m_folder.isValid());
        // In the folder where the save dialog opens.
        QCOMPARE(m_session.start(/*withWindowManager=*/true, m_folder.path()), QString());
        QVERIFY2(waitFor(
                     [&] {
                         m_main = screen().managedWindowOf(pid());
                         return m_main != 0;
                     },
                     StartTimeoutMs),
                 "no window of the program is managed");
        QCOMPARE(m_session.awaitProgramActive(), QString());
    }

    void theChartOpensClearOfTheSettingsAndShowsTheSweep() {
        // The search's window by Ctrl+F; from its first box, the brightness,
        // past the noise, the contrast, the rotation and the scale to the
        // chart's button.
        QCOMPARE(activate(m_main), QString());
        const x11::WindowId search = openWindow({QStringLiteral("ctrl+f")});
        QVERIFY2(search != 0, "the search's window does not open after Ctrl+F");
        QCOMPARE(activate(search), QString());
        m_chart =
            openWindow({QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("Tab"),
                        QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("space")});
        QVERIFY2(m_chart != 0, "the chart's window does not open from the search's window");
        m_chartFrame = screen().frameGeometry(m_chart);
        QCOMPARE(checkPlaced(), QString());

        // The contrast is swept first.
        QCOMPARE(awaitChart(QImage(), Contrast, QStringLiteral("the chart of the contrast")),
                 QString());
        QCOMPARE(checkSavedCurves(Contrast, /*passes=*/2), QString());
    }

    void anotherDisturbanceDrawsAnotherChart() {
        QVERIFY2(m_chart != 0, "no chart's window to try");
        // The rotation after the contrast in the disturbance's box.
        const QImage before = plotPicture();
        QCOMPARE(activate(m_chart), QString());
        QCOMPARE(xdotool({QStringLiteral("key"), QStringLiteral("Down")}), QString());
        QCOMPARE(awaitChart(before, Rotation, QStringLiteral("the chart of the rotation")),
                 QString());
        QCOMPARE(checkStill(), QString());
        QCOMPARE(checkSavedCurves(Rotation, /*passes=*/2), QString());
    }

    void aClickOnThePassCountDrawsAnotherChart() {
        QVERIFY2(m_chart != 0, "no chart's window to try");
        const QImage before = plotPicture();
        const QImage passCount = grabMain(PassCountText);
        QCOMPARE(m_session.click(screen().geometry(m_main).topLeft() + UpArrow), QString());
        QCOMPARE(awaiting(QStringLiteral("the pass count to change"), poll([&] {
                              return grabMain(PassCountText) != passCount
                                         ? QString()
                                         : QStringLiteral("it shows what it showed");
                          })),
                 QString());
        QCOMPARE(awaitChart(before, Rotation,
                            QStringLiteral("the chart of the rotation after three passes")),
                 QString());
        QCOMPARE(checkStill(), QString());
        QCOMPARE(checkSavedCurves(Rotation, /*passes=*/3), QString());
    }

private:
    x11::Screen& screen() { return m_session.screen(); }
    qint64 pid() { return m_session.program().processId(); }
    QString xdotool(const QStringList& arguments) { return m_session.xdotool(arguments); }
    QString poll(const std::function<QString()>& check, int timeoutMs = PollTimeoutMs) {
        return e2e::poll(check, timeoutMs, &m_session.program());
    }

    // What `niteiru --tolerance` prints of `swept` across its range in the
    // chart's 41 steps at `passes`, the rest as the window starts: a line
    // each, or why it printed nothing.
    static QStringList commandLineSweep(const Swept& swept, int passes, QString* fault) {
        QProcess process;
        const QStringList arguments{QStringLiteral("--tolerance"), swept.name,
                                    QStringLiteral("--from"),      QString::number(swept.least),
                                    QStringLiteral("--to"),        QString::number(swept.most),
                                    QStringLiteral("--steps"),     QStringLiteral("41"),
                                    QStringLiteral("--passes"),    QString::number(passes)};
        if (QString failed = e2e::start(process, QStringLiteral(NITEIRU_PROGRAM), arguments,
                                        isolatedEnvironment(), QProcess::SeparateChannels);
            !failed.isEmpty()) {
            *fault = failed;
            return {};
        }
        if (!process.waitForFinished(SweepTimeoutMs) ||
            process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
            stop(process);
            *fault = QStringLiteral("niteiru %1 fails: %2")
                         .arg(arguments.join(QLatin1Char(' ')),
                              QString::fromLocal8Bit(process.readAllStandardError()));
            return {};
        }
        return QString::fromUtf8(process.readAllStandardOutput())
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    QImage grabMain(const QRect& area) {
        return screen()
            .grab(area.translated(screen().geometry(m_main).topLeft()))
            .convertToFormat(QImage::Format_RGB32);
    }

    QImage grabChartWindow() {
        return screen().grab(screen().geometry(m_chart)).convertToFormat(QImage::Format_RGB32);
    }

    // The panels as the screen shows them, from the top of the first to the
    // foot of the last, or a null image while they are not all found.
    QImage plotPicture() {
        const QImage window = grabChartWindow();
        const std::vector<QRect> frames = plotFrames(window);
        return frames.size() == std::size(Curves)
                   ? window.copy(frames.front().united(frames.back()).adjusted(1, 1, -1, -1))
                   : QImage();
    }

    QString activate(x11::WindowId window) { return m_session.activate(window); }

    // Sends `keys` to the active window and waits for a new window of the
    // program, managed and at rest; 0 when none comes.
    x11::WindowId openWindow(const QStringList& keys) {
        const std::vector<x11::WindowId> before = screen().managedWindowsOf(pid());
        if (QString failed = xdotool(QStringList{QStringLiteral("key")} << keys);
            !failed.isEmpty()) {
            qWarning("%s", qPrintable(failed));
            return 0;
        }
        QString problem;
        const x11::WindowId opened = m_session.awaitNewWindow(before, problem);
        if (opened == 0) {
            qWarning("after %s: %s", qPrintable(keys.join(QLatin1Char(' '))), qPrintable(problem));
        }
        return opened;
    }

    // The chart's window wholly on the screen and over none of the main
    // window's settings.
    QString checkPlaced() {
        const QRect frame = screen().frameGeometry(m_chart);
        if (!m_session.screenArea().contains(frame)) {
            return QStringLiteral("the chart's window at %1 leaves the screen")
                .arg(rectText(frame));
        }
        const QPoint origin = screen().geometry(m_main).topLeft();
        for (const QRect& setting : SettingsParts) {
            if (frame.intersects(setting.translated(origin))) {
                return QStringLiteral("the chart's window at %1 covers the setting at %2")
                    .arg(rectText(frame), rectText(setting.translated(origin)));
            }
        }
        qInfo("the chart's window stands at %s", qPrintable(rectText(frame)));
        return {};
    }

    // The chart's window where it opened.
    QString checkStill() {
        const QRect frame = screen().frameGeometry(m_chart);
        return frame == m_chartFrame ? QString()
                                     : QStringLiteral("the chart's window moved from %1 to %2")
                                           .arg(rectText(m_chartFrame), rectText(frame));
    }

    // Waits until the plot shows another picture than `before` with every
    // measure's curve in it, and checks that the upright mark of the setting
    // now stands where the axis of `swept` puts its neutral value.
    QString awaitChart(const QImage& before, const Swept& swept, const QString& what) {
        return awaiting(
            what, poll(
                      [&]() -> QString {
                          const QImage window = grabChartWindow();
                          const std::vector<QRect> frames = plotFrames(window);
                          if (frames.size() != std::size(Curves)) {
                              return QStringLiteral("%1 panels show, not one a measure")
                                  .arg(frames.size());
                          }
                          const QImage plots = window.copy(
                              frames.front().united(frames.back()).adjusted(1, 1, -1, -1));
                          if (plots == before) {
                              return QStringLiteral("the plot is as it was");
                          }
                          for (std::size_t panel = 0; panel < frames.size(); ++panel) {
                              const QImage plot = window.copy(frames[panel].adjusted(1, 1, -1, -1));
                              if (QString missing = missingCurve(plot, Curves[panel]);
                                  !missing.isEmpty()) {
                                  return missing;
                              }
                              if (QString mark = checkMark(window, frames[panel], swept);
                                  !mark.isEmpty()) {
                                  return mark;
                              }
                          }
                          return QString();
                      },
                      SweepTimeoutMs));
    }

    // Whether the panel `plot` lacks the curves of its measure, `curve`: an
    // empty string when it has them.
    static QString missingCurve(const QImage& plot, const Curve& curve) {
        int pixels = 0;
        for (int y = 0; y < plot.height(); ++y) {
            for (int x = 0; x < plot.width(); ++x) {
                pixels += opaque(plot, x, y) == curve.colour ? 1 : 0;
            }
        }
        if (pixels < FewestCurvePixels) {
            return QStringLiteral("%1 pixels of the colour of %2 in its panel")
                .arg(pixels)
                .arg(QString::fromLatin1(curve.measure));
        }
        return {};
    }

    // The column inside `frame` with most pixels of the frame's colour is
    // the dotted mark of the setting now: at the neutral value of `swept`,
    // its share of the plot's width from the left, to a pixel.
    static QString checkMark(const QImage& window, const QRect& frame, const Swept& swept) {
        const QRgb ink = opaque(window, frame.left(), frame.top());
        int markColumn = -1;
        int most = 0;
        for (int x = frame.left() + 1; x < frame.right(); ++x) {
            int pixels = 0;
            for (int y = frame.top() + 1; y < frame.bottom(); ++y) {
                pixels += opaque(window, x, y) == ink ? 1 : 0;
            }
            if (pixels > most) {
                most = pixels;
                markColumn = x;
            }
        }
        const double wanted = frame.left() + (swept.neutral - swept.least) /
                                                 (swept.most - swept.least) * (frame.width() - 1);
        if (markColumn < 0 || std::abs(markColumn - wanted) > 1.0) {
            return QStringLiteral("the setting now marked at x %1 of the plot, not at %2")
                .arg(markColumn - frame.left())
                .arg(wanted - frame.left());
        }
        return {};
    }

    // The curves saved by "Save the curves…", five keys on from the
    // disturbance's box, which has the focus in the chart's window when it
    // first becomes active and after each save, past the sweep's ends, "Copy
    // the chart" and "Save the chart…", and the save dialog's Return: the command line's
    // lines of the sweep of `swept` at `passes`, read as it prints them.
    QString checkSavedCurves(const Swept& swept, int passes) {
        const QString path = QDir(m_folder.path()).filePath(QStringLiteral("tolerance.csv"));
        QFile::remove(path);
        if (QString failed = activate(m_chart); !failed.isEmpty()) {
            return failed;
        }
        const x11::WindowId dialog =
            openWindow({QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("Tab"),
                        QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("space")});
        if (dialog == 0) {
            return QStringLiteral("no save dialog opens from \"Save the curves…\"");
        }
        // The dialog suggests tolerance.csv in the folder where it opens.
        if (QString failed = activate(dialog); !failed.isEmpty()) {
            return failed;
        }
        if (QString failed = xdotool({QStringLiteral("key"), QStringLiteral("Return")});
            !failed.isEmpty()) {
            return failed;
        }
        if (QString problem = awaiting(QStringLiteral("the curves saved at ") + path, poll([&] {
                                           return QFile::exists(path)
                                                      ? QString()
                                                      : QStringLiteral("there is no such file");
                                       }));
            !problem.isEmpty()) {
            return problem;
        }
        if (QString problem = awaiting(QStringLiteral("the save dialog to close"), poll([&] {
                                           const std::vector<x11::WindowId> windows =
                                               screen().managedWindowsOf(pid());
                                           return std::find(windows.begin(), windows.end(),
                                                            dialog) == windows.end()
                                                      ? QString()
                                                      : QStringLiteral("it still shows");
                                       }));
            !problem.isEmpty()) {
            return problem;
        }
        // The focus back from the button that opened the dialog to the
        // disturbance's box, the first in the window.
        if (QString failed = activate(m_chart); !failed.isEmpty()) {
            return failed;
        }
        if (QString failed = xdotool({QStringLiteral("key"), QStringLiteral("Tab")});
            !failed.isEmpty()) {
            return failed;
        }
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            return QStringLiteral("%1 cannot be read").arg(path);
        }
        const QStringList saved = asCommandLineLines(file.readAll(), swept, swept.neutral);
        QString fault;
        const QStringList wanted = commandLineSweep(swept, passes, &fault);
        if (wanted.size() != 41) {
            return fault.isEmpty() ? QStringLiteral("the command line printed %1 lines, not 41")
                                         .arg(wanted.size())
                                   : fault;
        }
        for (qsizetype line = 0; line < std::max(saved.size(), wanted.size()); ++line) {
            if (saved.value(line) != wanted.value(line)) {
                return QStringLiteral("line %1 of the curves saved reads \"%2\", the command "
                                      "line's \"%3\"")
                    .arg(line + 1)
                    .arg(saved.value(line), wanted.value(line));
            }
        }
        return {};
    }

    QTemporaryDir m_folder;
    X11Session m_session;
    x11::WindowId m_main = 0;
    x11::WindowId m_chart = 0;
    // Where the chart's window opened.
    QRect m_chartFrame;
};

QTEST_GUILESS_MAIN(ToleranceE2eTest)
#include "tolerance_e2e_test.moc"
