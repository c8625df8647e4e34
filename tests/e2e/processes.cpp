/*
 * Launches child processes that die with their launcher, and reports waiting as text: an empty
 * string means success, anything else says what went wrong. poll is the one loop behind this;
 * waitFor feeds it a yes-or-no condition, and awaiting puts what was awaited before its answer.
 */
#include "processes.h"

#include <QElapsedTimer>
#include <QThread>

#include <sys/prctl.h>

#include <csignal>

namespace niteiru::e2e {

// Runs in the child between fork and exec, so it must stay a bare system call; the setting
// outlives the exec. Linux sends the signal when the thread that forked ends, not only the whole
// process.
void dieWithParent() {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
}

void stop(QProcess& process) {
    if (process.state() == QProcess::NotRunning) {
        return;
    }
    // kill only sends the signal; the wait lets QProcess collect the exit, for five seconds at
    // most.
    process.kill();
    process.waitForFinished(5000);
}

QProcessEnvironment isolatedEnvironment() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("disabled:"));
    for (const char* name :
         {"DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY", "QT_QPA_PLATFORM", "QT_SCALE_FACTOR",
          "QT_SCREEN_SCALE_FACTORS", "QT_ENABLE_HIGHDPI_SCALING", "QT_FONT_DPI",
          "QT_QPA_PLATFORMTHEME", "QT_WAYLAND_SHELL_INTEGRATION"}) {
        environment.remove(QString::fromLatin1(name));
    }
    return environment;
}

QString start(QProcess& process, const QString& program, const QStringList& arguments,
              const QProcessEnvironment& environment, QProcess::ProcessChannelMode channels) {
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(channels);
    process.setChildProcessModifier(dieWithParent);
    process.start(program, arguments);
    if (process.waitForStarted(StartTimeoutMs)) {
        return {};
    }
    return program + QStringLiteral(" does not start: ") + process.errorString();
}

QString poll(const std::function<QString()>& check, int timeoutMs, QProcess* watched) {
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        const QString answer = check();
        if (answer.isEmpty()) {
            return answer;
        }
        // Tested after the check, so even a timeout of 0 asks once. Whole seconds are reported:
        // 1500 ms reads as 1 s.
        if (timer.elapsed() > timeoutMs) {
            return answer + QStringLiteral(", still after %1 s").arg(timeoutMs / 1000);
        }
        if (watched == nullptr) {
            QThread::msleep(PollIntervalMs);
        } else if (watched->waitForFinished(PollIntervalMs)) {
            return answer + QStringLiteral("; the program ended with %1").arg(watched->exitCode());
        }
    }
}

QString awaiting(const QString& what, const QString& answer) {
    return answer.isEmpty() ? answer : QStringLiteral("waiting for %1: %2").arg(what, answer);
}

bool waitFor(const std::function<bool()>& done, int timeoutMs) {
    return poll([&] { return done() ? QString() : QStringLiteral("not yet"); }, timeoutMs)
        .isEmpty();
}

} // namespace niteiru::e2e
