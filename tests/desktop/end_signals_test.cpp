// The built program asked to end by the signals of a session ending or a
// terminal closing, once or twice close together: every time it closes its
// window as the user would and ends with 0, whenever the second request comes
// while it closes.

#include "processes.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <thread>

using namespace niteiru::e2e;

namespace {

constexpr int Runs = 20;
constexpr int EndTimeoutMs = 30000;

// Whether the kernel says that process `pid` catches SIGTERM, SIGHUP and
// SIGINT: the bits of the caught signals, in hexadecimal, on the line SigCgt
// of its status.
bool catchesEndSignals(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) {
        return false;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (!line.startsWith("SigCgt:")) {
            continue;
        }
        bool ok = false;
        const qulonglong caught = line.mid(7).trimmed().toULongLong(&ok, 16);
        const auto bit = [](int signal) { return qulonglong{1} << (signal - 1); };
        const qulonglong wanted = bit(SIGTERM) | bit(SIGHUP) | bit(SIGINT);
        return ok && (caught & wanted) == wanted;
    }
    return false;
}

// A descriptor of a process, through which signals reach it and no other.
// Through the system calls themselves: glibc 2.36 declares their wrappers
// without C linkage for C++.
class ProcessHandle {
public:
    explicit ProcessHandle(qint64 pid)
        : m_descriptor(static_cast<int>(::syscall(SYS_pidfd_open, static_cast<pid_t>(pid), 0))) {}
    ~ProcessHandle() {
        if (m_descriptor >= 0) {
            ::close(m_descriptor);
        }
    }
    ProcessHandle(const ProcessHandle&) = delete;
    ProcessHandle& operator=(const ProcessHandle&) = delete;

    [[nodiscard]] bool isValid() const { return m_descriptor >= 0; }
    // Does nothing once the process has ended.
    void send(int signal) const {
        ::syscall(SYS_pidfd_send_signal, m_descriptor, signal, nullptr, 0);
    }

private:
    int m_descriptor;
};

QString signalName(int signal) {
    switch (signal) {
    case SIGTERM:
        return QStringLiteral("TERM");
    case SIGHUP:
        return QStringLiteral("HUP");
    case SIGINT:
        return QStringLiteral("INT");
    default:
        return QString::number(signal);
    }
}

} // namespace

class EndSignalsTest : public QObject {
    Q_OBJECT

private slots:
    void everyRequestToEndEndsWithZero_data() {
        QTest::addColumn<int>("first");
        // 0 for none.
        QTest::addColumn<int>("second");
        QTest::newRow("TERM") << SIGTERM << 0;
        QTest::newRow("HUP") << SIGHUP << 0;
        QTest::newRow("INT") << SIGINT << 0;
        QTest::newRow("HUP then TERM") << SIGHUP << SIGTERM;
        QTest::newRow("TERM then TERM") << SIGTERM << SIGTERM;
        QTest::newRow("INT then HUP") << SIGINT << SIGHUP;
    }

    void everyRequestToEndEndsWithZero() {
        QFETCH(int, first);
        QFETCH(int, second);
        QProcessEnvironment environment = isolatedEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("QT_QPA_OFFSCREEN_NO_GLX"), QStringLiteral("1"));
        for (int run = 0; run < Runs; ++run) {
            // The second request comes 0 to 9.5 ms after the first, while the
            // window closes, and again every millisecond until the program has
            // ended, so that some come while it tears down after the window.
            const auto gap = std::chrono::microseconds(500 * run);
            const QString what =
                QStringLiteral("run %1, %2 then after %3 microseconds %4")
                    .arg(run)
                    .arg(signalName(first))
                    .arg(gap.count())
                    .arg(second == 0 ? QStringLiteral("nothing")
                                     : signalName(second) + QStringLiteral(" again and again"));
            QProcess program;
            const QString problem =
                start(program, QStringLiteral(NITEIRU_PROGRAM), {}, environment);
            QVERIFY2(problem.isEmpty(), qPrintable(problem));
            // Signals go through a descriptor of the process, which never
            // reaches another process that takes its number once it has gone.
            const ProcessHandle handle(program.processId());
            QVERIFY2(handle.isValid(), qPrintable(what + QStringLiteral(": no handle on it")));
            const QString ready = poll(
                [&] {
                    return catchesEndSignals(program.processId())
                               ? QString()
                               : QStringLiteral("the program never catches the end signals");
                },
                StartTimeoutMs, &program);
            QVERIFY2(ready.isEmpty(), qPrintable(what + QStringLiteral(": ") + ready));
            handle.send(first);
            if (second != 0) {
                // The spacing of the requests is what is tried here.
                std::this_thread::sleep_for(gap);
                handle.send(second);
            }
            QElapsedTimer waited;
            waited.start();
            while (!program.waitForFinished(1) && waited.elapsed() < EndTimeoutMs) {
                if (second != 0) {
                    handle.send(second);
                }
            }
            if (program.state() != QProcess::NotRunning) {
                stop(program);
                QFAIL(qPrintable(what + QStringLiteral(": the program is still running")));
            }
            QVERIFY2(program.exitStatus() == QProcess::NormalExit,
                     qPrintable(what + QStringLiteral(": the program was ended by a signal")));
            QVERIFY2(
                program.exitCode() == 0,
                qPrintable(what +
                           QStringLiteral(": the program ended with %1").arg(program.exitCode())));
        }
    }
};

QTEST_GUILESS_MAIN(EndSignalsTest)
#include "end_signals_test.moc"
