#pragma once

#include <QApplication>
#include <QString>
#include <QStringList>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace niteiru {

// The application object: start-up in three steps, and the default handler for
// exceptions that escape an event handler.
class TApplication : public QApplication {
    Q_OBJECT

public:
    TApplication(int& argc, char** argv);

    // Registers the font substitutions that the layout's family names rely on,
    // ends the event loop with the last window and keeps the style's metrics
    // at the layout's 96 dpi.
    void Initialize();

    // Creates the form; its construction runs its OnCreate handler. The first
    // form created becomes the main window. A form that cannot be built (its
    // stored picture unreadable, say) is reported in the error box and leaves
    // `reference` null.
    template <typename Form> void CreateForm(Form*& reference) {
        reference = nullptr;
        try {
            auto form = std::make_unique<Form>();
            reference = form.get();
            m_forms.push_back(std::move(form));
        } catch (...) {
            // No event loop may ever run to show a queued box, so it opens now.
            showErrorBoxNow(currentExceptionText());
        }
    }

    // Shows the main window and runs the event loop until it is closed; then
    // destroys the main window. Returns the exit code, 1 when there was no
    // window to show.
    int Run();

    // The application's title: the program file's name without folder and
    // extension.
    [[nodiscard]] QString Title() const;

    // Shows the message of the exception in flight in an error box. The box opens once the current
    // event has been handled, so that a failing paint cannot open boxes within itself; an identical
    // message that is already on screen is not shown twice.
    void HandleException();

    // Runs `handler`, passing whatever escapes it to HandleException.
    static void invokeHandler(const std::function<void()>& handler);

    // The last resort: every handler runs inside invokeHandler, so nothing
    // should reach here. What does is logged as a fault of the program and
    // shown like any other error.
    bool notify(QObject* receiver, QEvent* event) override;

private:
    // The error box text for a message: a "." is appended when the last
    // character sorts after ".".
    [[nodiscard]] static QString errorBoxText(const QString& message);
    // The error box text for the exception in flight.
    [[nodiscard]] static QString currentExceptionText();
    void showErrorBox(const QString& text);
    void showErrorBoxNow(const QString& text);

    // The forms in order of creation; the first is the main window.
    std::vector<std::unique_ptr<QWidget>> m_forms;
    // The text of the box that is waiting to open or on screen, if any.
    std::optional<QString> m_pendingOrShownText;
};

// The one application object, like the global the handlers are used to.
[[nodiscard]] TApplication* Application();

} // namespace niteiru
