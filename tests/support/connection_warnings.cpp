#include "connection_warnings.h"

#include <QRegularExpression>
#include <QTest>

#include <cstdio>
#include <cstdlib>

namespace niteiru::drive {

namespace {

// What Qt says when a connection by name cannot be made: no such signal or
// slot, arguments that do not match, a null object.
const QRegularExpression& connectionWarning() {
    static const QRegularExpression pattern(
        QStringLiteral(R"(^(QObject::connect|QMetaObject::connectSlotsByName)\b)"));
    return pattern;
}

QtMessageHandler previousHandler = nullptr;

void abortOnConnectionWarning(QtMsgType type, const QMessageLogContext& context,
                              const QString& message) {
    if (previousHandler != nullptr) {
        previousHandler(type, context, message);
    }
    if (type == QtWarningMsg && connectionWarning().match(message).hasMatch()) {
        std::fprintf(stderr, "a connection cannot be made: %s\n", qPrintable(message));
        std::abort();
    }
}

} // namespace

void failTestOnConnectionWarnings() {
    if (QTest::currentTestFunction() != nullptr) {
        QTest::failOnWarning(connectionWarning());
    }
}

void abortOnConnectionWarnings() {
    const QtMessageHandler previous = qInstallMessageHandler(abortOnConnectionWarning);
    if (previous != abortOnConnectionWarning) {
        previousHandler = previous;
    }
}

} // namespace niteiru::drive
