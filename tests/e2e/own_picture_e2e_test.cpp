// The built program under a window manager (openbox) in an X server of its
// own, opening a picture of the user's: dropped on the window from another
// program's window by a real drag, and chosen in the file dialog that Ctrl+O
// opens; read back from the screen and from the window's title.

#include "gray_bitmaps.h"
#include "picture_expectations.h"
#include "processes.h"
#include "tiles.h"
#include "window_layout.h"
#include "x11_session.h"

#include <QFileInfo>
#include <QImage>
#include <QPoint>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <vector>

using namespace niteiru;
using namespace niteiru::e2e;
using namespace niteiru::expected;
using namespace niteiru::layout;

namespace {

// The built-in picture with every gray level turned over: a picture of the
// right size that differs from the built-in one at every pixel.
QImage invertedBuiltInPicture() {
    const TBitmap& builtIn = sourcePicture();
    QImage inverted(builtIn.Width(), builtIn.Height(), QImage::Format_Grayscale8);
    for (int y = 0; y < inverted.height(); ++y) {
        for (int x = 0; x < inverted.width(); ++x) {
            inverted.scanLine(y)[x] = static_cast<uchar>(255 - test::colorAt(builtIn, x, y).red);
        }
    }
    return inverted;
}

} // namespace

class OwnPictureE2eTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY(m_folder.isValid());
        m_picture = m_folder.filePath(QStringLiteral("inverted.png"));
        m_gray = invertedBuiltInPicture();
        QVERIFY(m_gray.save(m_picture));
        // In the picture's folder, where the file dialog opens.
        QCOMPARE(m_session.start(/*withWindowManager=*/true, m_folder.path()), QString());
        QVERIFY2(m_session.windowManager().state() == QProcess::Running, "openbox does not run");
        QCOMPARE(poll([this] { return findWindow(); }, StartTimeoutMs), QString());
        QCOMPARE(poll([this] { return checkPane(builtInGray()); }), QString());
    }

    void aPictureDroppedOnTheWindowShows() {
        QCOMPARE(m_session.startClient(m_dragSource, QStringLiteral(NITEIRU_DRAG_SOURCE),
                                       {m_picture}, QProcess::ForwardedErrorChannel),
                 QString());
        QRect source;
        const auto sourceShows = [&] {
            const auto window = m_session.screen().managedWindowOf(m_dragSource.processId());
            source = window != 0 ? m_session.screen().geometry(window) : QRect();
            return source.isEmpty() ? QStringLiteral("no window of it is managed") : QString();
        };
        QCOMPARE(
            awaiting(QStringLiteral("the drag source's window"), poll(sourceShows, StartTimeoutMs)),
            QString());
        QCOMPARE(
            xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"),
                     QString::number(source.center().x()), QString::number(source.center().y()),
                     QStringLiteral("mousedown"), QStringLiteral("1")}),
            QString());
        QCOMPARE(awaitDragSource("dragging"), QString());
        // Out of the program's way, so that the drop lands on the program.
        // The drag follows the pointer in steps, as a hand moves it, each as
        // soon as the pointer has made the one before.
        const QPoint target = m_origin + PaneTopLeft + QPoint(180, 240);
        QStringList way;
        for (int step = 1; step <= 8; ++step) {
            const QPoint at = source.center() + (target - source.center()) * step / 8;
            way << QStringLiteral("mousemove") << QStringLiteral("--sync")
                << QString::number(at.x()) << QString::number(at.y());
        }
        QCOMPARE(xdotool(way), QString());
        // The button comes up once the program has told the drag it takes the file.
        QCOMPARE(awaitDragSource("taken"), QString());
        QCOMPARE(xdotool({QStringLiteral("mouseup"), QStringLiteral("1")}), QString());
        QCOMPARE(awaitDragSource("dropped"), QString());
        QCOMPARE(awaiting(QStringLiteral("the dropped picture in the pane"),
                          poll([this] { return checkPane(m_gray); })),
                 QString());
        QCOMPARE(awaiting(QStringLiteral("the dropped picture's name in the title"), poll([this] {
                              return checkTitleEndsWith(QStringLiteral(" - inverted.png"));
                          })),
                 QString());
        stop(m_dragSource);
    }

    void theBuiltInPictureComesBackByItsKey() {
        QCOMPARE(activate(), QString());
        QCOMPARE(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+shift+o")}), QString());
        QCOMPARE(awaiting(QStringLiteral("the built-in picture in the pane"),
                          poll([this] { return checkPane(builtInGray()); })),
                 QString());
    }

    void aPictureChosenAfterCtrlOShows() {
        QCOMPARE(activate(), QString());
        QCOMPARE(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+o")}), QString());
        // The dialog opens with its name field ready for typing, once the
        // window manager has made it the active window.
        QCOMPARE(awaiting(QStringLiteral("the file dialog to be the active window"), poll([this] {
                              const QString active =
                                  m_session.screen().title(m_session.screen().activeWindow());
                              return active == QStringLiteral("Open picture")
                                         ? QString()
                                         : QStringLiteral("the active window is ") + active;
                          })),
                 QString());
        // The name alone, in the folder where the dialog opens: a folder in
        // what is typed would have the dialog's completion offer the folder,
        // which Return may take before the rest of the name has come in.
        QCOMPARE(xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("5"),
                          QFileInfo(m_picture).fileName()}),
                 QString());
        QCOMPARE(xdotool({QStringLiteral("key"), QStringLiteral("Return")}), QString());
        QCOMPARE(awaiting(QStringLiteral("the chosen picture in the pane"),
                          poll([this] { return checkPane(m_gray); })),
                 QString());
        QCOMPARE(awaiting(QStringLiteral("the chosen picture's name in the title"), poll([this] {
                              return checkTitleEndsWith(QStringLiteral(" - inverted.png"));
                          })),
                 QString());
    }

private:
    QString xdotool(const QStringList& arguments) { return m_session.xdotool(arguments); }

    // Waits until the drag source has said `line` since it last said what
    // was awaited; says what it said otherwise.
    QString awaitDragSource(const char* line) {
        const QString wanted = QString::fromLatin1(line);
        return awaiting(
            QStringLiteral("the drag source to say ") + wanted, poll([&] {
                m_dragSource.waitForReadyRead(PollIntervalMs);
                m_dragSaid += QString::fromLocal8Bit(m_dragSource.readAllStandardOutput())
                                  .split(QChar('\n'), Qt::SkipEmptyParts);
                const qsizetype at = m_dragSaid.indexOf(wanted);
                if (at < 0) {
                    return QStringLiteral("it said %1").arg(m_dragSaid.join(QStringLiteral(", ")));
                }
                m_dragSaid.remove(0, at + 1);
                return QString();
            }));
    }

    QString click(QPoint inWindow) { return m_session.click(m_origin + inWindow); }

    // A click on the picture pane, which changes nothing, makes the window
    // active for the keys that follow; returns once the window manager has.
    QString activate() {
        if (QString problem = click(QPoint(10, 30)); !problem.isEmpty()) {
            return problem;
        }
        return m_session.awaitProgramActive();
    }

    static QImage builtInGray() {
        const TBitmap& builtIn = sourcePicture();
        QImage gray(builtIn.Width(), builtIn.Height(), QImage::Format_Grayscale8);
        for (int y = 0; y < gray.height(); ++y) {
            for (int x = 0; x < gray.width(); ++x) {
                gray.scanLine(y)[x] = test::colorAt(builtIn, x, y).red;
            }
        }
        return gray;
    }

    // Finds the program's window and where its client area lies.
    QString findWindow() {
        const auto window = m_session.screen().managedWindowOf(m_session.program().processId());
        if (window == 0) {
            return QStringLiteral("the program shows no managed window");
        }
        m_window = window;
        m_origin = m_session.screen().geometry(window).topLeft();
        return {};
    }

    QString checkTitleEndsWith(const QString& ending) {
        const QString title = m_session.screen().title(m_window);
        return title.endsWith(ending) ? QString() : QStringLiteral("the title is ") + title;
    }

    // The pane as the screen shows it: in each tile, a point away from its
    // number, its corner and its outline in `gray`'s colour there.
    QString checkPane(const QImage& gray) {
        const QImage screen = m_session.screen().grab(ScreenArea);
        if (screen.isNull()) {
            return QStringLiteral("the screen cannot be read");
        }
        const QPoint pane = m_origin + PaneTopLeft;
        for (int tile = 0; tile < TileCount; ++tile) {
            const QPoint corner(TileSize * (tile % TileColumns), TileSize * (tile / TileColumns));
            for (const QPoint inside : {corner + QPoint(6, 30), corner + QPoint(33, 9)}) {
                const int level = gray.constScanLine(inside.y())[inside.x()];
                const QRgb wanted = qRgb(level, level, level);
                const QRgb shown = screen.pixel(pane + inside) | 0xff000000u;
                if (shown != wanted) {
                    return QStringLiteral("tile %1 shows %2 at (%3, %4), not %5")
                        .arg(tile)
                        .arg(shown, 8, 16)
                        .arg(inside.x())
                        .arg(inside.y())
                        .arg(wanted, 8, 16);
                }
            }
        }
        return {};
    }

    QTemporaryDir m_folder;
    QString m_picture;
    QImage m_gray;
    X11Session m_session;
    QProcess m_dragSource;
    // What the drag source said after what was last awaited from it.
    QStringList m_dragSaid;
    x11::WindowId m_window = 0;
    QPoint m_origin;
};

QTEST_GUILESS_MAIN(OwnPictureE2eTest)
#include "own_picture_e2e_test.moc"
