#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <functional>

// Starting, watching and ending the processes of an end-to-end test.
namespace niteiru::e2e {

// Deadlines for what a test waits for: generous, since a machine busy with
// other work, or a build with sanitizers, may take many seconds over a step.
inline constexpr int StartTimeoutMs = 60000;
inline constexpr int PollTimeoutMs = 30000;
inline constexpr int PollIntervalMs = 20;

// Ends the child together with this process, even when this one is killed.
void dieWithParent();

// Kills the process if it still runs.
void stop(QProcess& process);

// This process's environment without what would reach the user's session or
// change how the program looks: no display, scaling, font size or theme of the
// user's, and no session bus. Without that last one, looking for a bus would
// start a bus launcher, and the bus library keeps memory from that attempt
// until exit, which the leak checker then reports.
[[nodiscard]] QProcessEnvironment isolatedEnvironment();

// Starts `program` with `environment`, its output on this process's unless
// `channels` says otherwise, ending with this process; returns why it does
// not start, or an empty string.
[[nodiscard]] QString start(QProcess& process, const QString& program, const QStringList& arguments,
                            const QProcessEnvironment& environment,
                            QProcess::ProcessChannelMode channels = QProcess::ForwardedChannels);

// Calls `check` until it returns an empty string or the time is up; returns
// an empty string, or its last answer and that the time is up. Stops early,
// saying so, when `watched` ends.
[[nodiscard]] QString poll(const std::function<QString()>& check, int timeoutMs = PollTimeoutMs,
                           QProcess* watched = nullptr);

// What poll answers, with what was awaited before it when it is not empty.
[[nodiscard]] QString awaiting(const QString& what, const QString& answer);

// Calls `done` until it returns true or the time is up.
[[nodiscard]] bool waitFor(const std::function<bool()>& done, int timeoutMs = PollTimeoutMs);

} // namespace niteiru::e2e
