// The built program on a real Wayland compositor: weston, headless with its
// software renderer, in a runtime folder of the test's own. What weston's
// screenshooter reads from the compositor's output holds the window's client
// area exactly as the window draws it on any other platform, and a request to
// end closes the window and ends the program with 0.

#include "processes.h"
#include "window_layout.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

using namespace niteiru::e2e;

namespace {

const QString SocketName = QStringLiteral("niteiru-test");
// The search in find only tries places where the whole picture fits, so this output must be at
// least as large as the window.
constexpr QSize OutputSize(1024, 768);

// Where `part` lies in `whole`, pixel for pixel, if it does.
std::optional<QPoint> find(const QImage& whole, const QImage& part) {
    // Compares whole pixel values, alpha included. Both pictures have been converted to
    // Format_RGB32, whose pixels always read as opaque, so only the colours can differ.
    const auto matchesAt = [&](int left, int top) {
        for (int y = 0; y < part.height(); ++y) {
            for (int x = 0; x < part.width(); ++x) {
                if (whole.pixel(left + x, top + y) != part.pixel(x, y)) {
                    return false;
                }
            }
        }
        return true;
    };
    // The bounds are inclusive: a part 1000 wide in an output 1024 wide is tried at left 0 to 24.
    // A part larger than the whole is never tried and gives nullopt.
    for (int top = 0; top + part.height() <= whole.height(); ++top) {
        for (int left = 0; left + part.width() <= whole.width(); ++left) {
            if (matchesAt(left, top)) {
                return QPoint(left, top);
            }
        }
    }
    return std::nullopt;
}

} // namespace

// Qt Test runs the slots in the order of their declaration, and they share one compositor and one
// program. The slot that ends the program therefore has to stay last.
class WaylandTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY(m_runtime.isValid());
        // A runtime folder must be its owner's alone, or Wayland clients refuse it.
        QVERIFY(QFile::setPermissions(m_runtime.path(),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        // The reference needs no compositor, so it comes first. A failed QVERIFY in a helper
        // returns only from that helper, hence the check of currentTestFailed after each call.
        makeReference();
        if (QTest::currentTestFailed()) {
            return;
        }
        startCompositor();
        if (QTest::currentTestFailed()) {
            return;
        }
        // The program connects to the compositor's socket as it starts, so this has to follow
        // startCompositor.
        const QString problem =
            start(m_program, QStringLiteral(NITEIRU_PROGRAM), {}, waylandEnvironment());
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }

    // Runs after a failed initTestCase too, so either process may not have been started. The
    // client goes before the compositor it is connected to.
    void cleanupTestCase() {
        stop(m_program);
        stop(m_compositor);
    }

    void showsTheClientAreaPixelForPixel() {
        QElapsedTimer timer;
        timer.start();
        QImage output;
        std::optional<QPoint> found;
        while (!found && timer.elapsed() < StartTimeoutMs) {
            // Checked on each turn, so that a program that has ended fails the test at once
            // instead of using up the whole timeout.
            QVERIFY2(
                m_program.state() == QProcess::Running,
                qPrintable(QStringLiteral("the program ended with %1").arg(m_program.exitCode())));
            output = screenshot();
            // A screenshot that cannot be read counts as not found yet, and the loop tries again.
            found = output.isNull() ? std::nullopt : find(output, m_reference);
            if (!found) {
                QTest::qWait(PollIntervalMs);
            }
        }
        if (!found && !output.isNull()) {
            // Saved outside m_runtime, which is deleted along with the test object.
            output.save(QDir::temp().filePath(QStringLiteral("niteiru-wayland-output.png")));
        }
        QVERIFY2(found, "the compositor's output never shows the window's client area; the last "
                        "output is in niteiru-wayland-output.png in the temporary folder");
    }

    void endsWithZeroWhenAskedToEnd() {
        m_program.terminate();
        QVERIFY2(m_program.waitForFinished(StartTimeoutMs), "the program is still running");
        // Comes before the exit code, which means something only after a normal exit. A process
        // killed by the signal itself would count as crashed.
        QCOMPARE(m_program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(m_program.exitCode(), 0);
    }

private:
    [[nodiscard]] QProcessEnvironment plainEnvironment() const {
        QProcessEnvironment environment = isolatedEnvironment();
        // Compositor and clients must agree on this folder: a client looks for the socket named by
        // WAYLAND_DISPLAY inside it.
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
        return environment;
    }

    [[nodiscard]] QProcessEnvironment waylandEnvironment() const {
        QProcessEnvironment environment = plainEnvironment();
        environment.insert(QStringLiteral("WAYLAND_DISPLAY"), SocketName);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
        return environment;
    }

    // The client area as the window draws it on Qt's offscreen platform.
    void makeReference() {
        QProcessEnvironment environment = plainEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        const QString file = m_runtime.filePath(QStringLiteral("reference.png"));
        QProcess helper;
        helper.setProcessEnvironment(environment);
        helper.setProcessChannelMode(QProcess::ForwardedChannels);
        helper.start(QStringLiteral(NITEIRU_WINDOW_PICTURE), {QStringLiteral("--inactive"), file});
        QVERIFY2(helper.waitForFinished(StartTimeoutMs) &&
                     helper.exitStatus() == QProcess::NormalExit && helper.exitCode() == 0,
                 "window_picture fails");
        // A missing or unreadable file gives a null image, which the size check below catches.
        // Without that check an empty reference would match at (0, 0) of any output.
        m_reference = QImage(file).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(m_reference.size(), niteiru::layout::WindowSize);
    }

    void startCompositor() {
        m_compositor.setProcessEnvironment(plainEnvironment());
        m_compositor.setChildProcessModifier(dieWithParent);
        // Sends weston's error output to the same log file, which the failure message below points
        // to.
        m_compositor.setProcessChannelMode(QProcess::MergedChannels);
        m_compositor.setStandardOutputFile(m_runtime.filePath(QStringLiteral("weston.log")));
        // --debug lets the screenshooter read the output; --no-config keeps the
        // user's weston.ini out of the test.
        m_compositor.start(
            QStringLiteral("weston"),
            {QStringLiteral("--backend=headless-backend.so"), QStringLiteral("--use-pixman"),
             QStringLiteral("--width=%1").arg(OutputSize.width()),
             QStringLiteral("--height=%1").arg(OutputSize.height()),
             QStringLiteral("--socket=") + SocketName, QStringLiteral("--idle-time=0"),
             QStringLiteral("--no-config"), QStringLiteral("--debug")});
        QVERIFY2(m_compositor.waitForStarted(StartTimeoutMs), "weston does not start");
        QElapsedTimer timer;
        timer.start();
        // A started process is not yet listening, so this waits for the socket's file. It stops
        // early if weston ends, and the check after it reports the failure.
        while (!QFile::exists(m_runtime.filePath(SocketName)) && timer.elapsed() < StartTimeoutMs &&
               m_compositor.state() == QProcess::Running) {
            QTest::qSleep(PollIntervalMs);
        }
        QVERIFY2(QFile::exists(m_runtime.filePath(SocketName)),
                 qPrintable(QStringLiteral("weston opens no socket; see ") +
                            m_runtime.filePath(QStringLiteral("weston.log"))));
    }

    // What the compositor's output shows now; a null image when it cannot be read.
    QImage screenshot() {
        const QDir folder(m_runtime.path());
        QProcess shooter;
        shooter.setProcessEnvironment(waylandEnvironment());
        // The screenshooter writes its file into its working directory, where the loop below
        // collects it.
        shooter.setWorkingDirectory(folder.path());
        shooter.setChildProcessModifier(dieWithParent);
        shooter.start(QStringLiteral("weston-screenshooter"), {});
        if (!shooter.waitForFinished(StartTimeoutMs) || shooter.exitCode() != 0) {
            stop(shooter);
            return {};
        }
        QImage shot;
        for (const QString& name :
             folder.entryList({QStringLiteral("wayland-screenshot-*.png")}, QDir::Files)) {
            shot = QImage(folder.filePath(name)).convertToFormat(QImage::Format_RGB32);
            // Removed once read, so that the next call does not pick up an old picture. Should
            // several match, the last one listed is returned.
            QFile::remove(folder.filePath(name));
        }
        return shot;
    }

    // Declared first and so destroyed last, after the processes that use the folder.
    QTemporaryDir m_runtime;
    QImage m_reference;
    QProcess m_compositor;
    QProcess m_program;
};

// The test itself needs no display: QImage works without a GUI application, and only the child
// processes open windows.
QTEST_GUILESS_MAIN(WaylandTest)
#include "wayland_test.moc"
