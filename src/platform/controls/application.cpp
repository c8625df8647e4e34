/*
 * Carries the program from start-up to its exit code and turns escaped exceptions into error
 * boxes. Initialize sets fonts and metrics, and Run shows the first form, then destroys the forms
 * once the event loop ends. An exception caught in invokeHandler, or failing that in notify, goes
 * to HandleException, which takes its text and queues a box. m_pendingOrShownText remembers that
 * text so that an identical message is dropped meanwhile.
 */
#include "application.h"

#include "control_accessibility.h"

#include <QFileInfo>
#include <QFont>
#include <QMessageBox>
#include <QMetaEnum>
#include <QTimer>
#include <QWidget>

namespace niteiru {

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
    installControlAccessibility();
}

TApplication* Application() {
    return qobject_cast<TApplication*>(QCoreApplication::instance());
}

void TApplication::Initialize() {
    // The layout names the fonts it was designed with; these metric-compatible
    // families stand in for them.
    QFont::insertSubstitutions(QStringLiteral("Arial"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo")});
    QFont::insertSubstitutions(QStringLiteral("ＭＳ ゴシック"),
                               {QStringLiteral("IPAGothic"), QStringLiteral("IPAexGothic")});
    setQuitOnLastWindowClosed(true);
    // The style measures its frames, arrows and scroll bars at 96 dpi, as the
    // layout's pixels are, whatever font DPI the user sets.
    setAttribute(Qt::AA_Use96Dpi);
}

int TApplication::Run() {
    // A form whose construction threw was not stored, so the list can be empty even after
    // CreateForm.
    if (m_forms.empty()) {
        return 1;
    }
    m_forms.front()->show();
    const int exitCode = exec();
    // The forms go while the application still exists, last created first.
    while (!m_forms.empty()) {
        m_forms.pop_back();
    }
    return exitCode;
}

QString TApplication::Title() const {
    const QString name = QFileInfo(applicationFilePath()).completeBaseName();
    if (name.isEmpty()) {
        return applicationName();
    }
    // The first character keeps its case and the rest is lowered: "myTOOL" becomes "mytool".
    return name.left(1) + name.mid(1).toLower();
}

QString TApplication::errorBoxText(const QString& message) {
    // "Disk full" gains a period, as "l" sorts after it; "Stop!" and "Done." stay as they are, and
    // so does an empty message.
    if (!message.isEmpty() && message.back() > QLatin1Char('.')) {
        return message + QLatin1Char('.');
    }
    return message;
}

void TApplication::HandleException() {
    showErrorBox(currentExceptionText());
}

QString TApplication::currentExceptionText() {
    try {
        // Rethrows the exception being handled to learn its type, so this may only be called from
        // within a catch block; elsewhere a bare throw terminates the program.
        throw;
    } catch (const std::exception& error) {
        return errorBoxText(QString::fromUtf8(error.what()));
    } catch (...) {
        return errorBoxText(QStringLiteral("Unknown error"));
    }
}

void TApplication::invokeHandler(const std::function<void()>& handler) {
    try {
        handler();
    } catch (...) {
        if (TApplication* application = Application()) {
            application->HandleException();
        } else {
            // With no application object there is nothing to show a box, so the caller gets the
            // exception.
            throw;
        }
    }
}

void TApplication::showErrorBox(const QString& text) {
    if (text == m_pendingOrShownText) {
        return;
    }
    m_pendingOrShownText = text;
    // A zero timer fires only after control is back in an event loop.
    QTimer::singleShot(0, this, [this, text] { showErrorBoxNow(text); });
}

void TApplication::showErrorBoxNow(const QString& text) {
    // Set here as well, because CreateForm calls this directly without going through showErrorBox.
    m_pendingOrShownText = text;
    QMessageBox box(QMessageBox::Critical, Title(), text, QMessageBox::Ok, activeWindow());
    box.setObjectName(QStringLiteral("errorBox"));
    box.exec();
    m_pendingOrShownText.reset();
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        // It has passed through Qt's dispatch, which does not expect it.
        qCritical("An exception escaped the handling of a %s event for %s: %s",
                  event != nullptr ? QMetaEnum::fromType<QEvent::Type>().valueToKey(event->type())
                                   : "null",
                  receiver != nullptr ? receiver->metaObject()->className() : "nothing",
                  qPrintable(currentExceptionText()));
        HandleException();
        return false;
    }
}

} // namespace niteiru
