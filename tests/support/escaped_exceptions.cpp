/*
 * Gathers critical log lines that start with "An exception escaped" in one static list, which
 * watchForEscapes fills and takeEscapedExceptions empties. Lines logged before the first take are
 * missed, so take once before the code under test runs.
 */
#include "escaped_exceptions.h"

#include <QtGlobal>

#include <cstdio>

namespace niteiru::drive {

namespace {

QtMessageHandler previousHandler = nullptr;

QStringList& escaped() {
    static QStringList lines;
    return lines;
}

void watchForEscapes(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtCriticalMsg && message.startsWith(QLatin1String("An exception escaped"))) {
        escaped() << message;
    }
    if (previousHandler != nullptr) {
        previousHandler(type, context, message);
    } else {
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
    }
}

} // namespace

QStringList takeEscapedExceptions() {
    static const bool installed = [] {
        previousHandler = qInstallMessageHandler(watchForEscapes);
        return true;
    }();
    Q_UNUSED(installed);
    QStringList lines;
    // The swap leaves the list empty for the next call.
    lines.swap(escaped());
    return lines;
}

} // namespace niteiru::drive
