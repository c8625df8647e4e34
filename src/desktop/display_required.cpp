#include "display_required.h"

#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace niteiru {

namespace {

// What the handler says and hands on; a handler can reach no object.
QByteArray explanationWhenMissing;
QtMessageHandler previousHandler = nullptr;

void endWhenFatal(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type != QtFatalMsg) {
        previousHandler(type, context, message);
        return;
    }
    std::fwrite(explanationWhenMissing.constData(), 1,
                static_cast<std::size_t>(explanationWhenMissing.size()), stderr);
    std::fflush(stderr);
    // Half of the application object stands: nothing may be torn down.
    std::_Exit(1);
}

} // namespace

DisplayRequired::DisplayRequired(QByteArray explanation) {
    explanationWhenMissing = std::move(explanation);
    previousHandler = qInstallMessageHandler(endWhenFatal);
}

DisplayRequired::~DisplayRequired() {
    qInstallMessageHandler(previousHandler);
    explanationWhenMissing.clear();
}

} // namespace niteiru
