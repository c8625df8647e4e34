#include "search_waiting.h"

#include <QCoreApplication>
#include <QTest>
#include <QThreadPool>

namespace niteiru::drive {

QString waitUntilRight(const std::function<QString()>& check) {
    QString wrong;
    const bool right = QTest::qWaitFor(
        [&] {
            wrong = check();
            return wrong.isEmpty();
        },
        SearchDeadline);
    return right ? QString() : wrong;
}

QString waitForTheSearchesToEnd() {
    if (!QThreadPool::globalInstance()->waitForDone(SearchDeadline)) {
        return QStringLiteral("a search still runs after %1 ms").arg(SearchDeadline);
    }
    // Each search that ended has posted its outcome; the events hand it over.
    QCoreApplication::processEvents();
    return {};
}

} // namespace niteiru::drive
