/*
 * Asks for file names without blocking and writes files whole. Both dialogs come from one helper
 * that ties the choice to the caller's function; each then sets its own mode and opens. Writing is
 * separate from asking, so the function handed in decides what is done with the path.
 */
#include "file_dialogs.h"

#include "application.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QSaveFile>

#include <stdexcept>

namespace niteiru {

namespace {

// The dialog deletes itself once closed; its owner is the window.
QFileDialog* makeDialog(QWidget& window, const QString& title, const QString& nameFilter,
                        ChosenFile chosen) {
    auto* dialog = new QFileDialog(&window, title, QString(), nameFilter);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // With the dialog as context, the connection and the function it holds go away with the
    // dialog.
    QObject::connect(dialog, &QFileDialog::fileSelected, dialog,
                     [chosen = std::move(chosen)](const QString& path) {
                         TApplication::invokeHandler([&] { chosen(path); });
                     });
    return dialog;
}

} // namespace

void askWhichFileToOpen(QWidget& window, const QString& title, const QString& nameFilter,
                        ChosenFile chosen) {
    QFileDialog* dialog = makeDialog(window, title, nameFilter, std::move(chosen));
    dialog->setObjectName(QStringLiteral("openFileDialog"));
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    // Returns at once, with the dialog modal to its window; the caller goes on before anything is
    // chosen.
    dialog->open();
}

void askWhereToSave(QWidget& window, const QString& title, const QString& suggestedName,
                    const QString& nameFilter, const QString& defaultSuffix, ChosenFile chosen) {
    QFileDialog* dialog = makeDialog(window, title, nameFilter, std::move(chosen));
    dialog->setObjectName(QStringLiteral("saveFileDialog"));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setDefaultSuffix(defaultSuffix);
    dialog->selectFile(suggestedName);
    dialog->open();
}

void writeWholeFile(const QString& path, const QByteArray& content) {
    QSaveFile file(path);
    // The steps stop at the first failure. The bytes go to a temporary file that only commit puts
    // in the place of the old one, so a short write never reaches commit and the old file stays.
    const bool written =
        file.open(QIODevice::WriteOnly) && file.write(content) == content.size() && file.commit();
    if (!written) {
        // Put together while the file object still stands, as it holds the reason for the failure.
        const QString message =
            //: %1 is the file's name, %2 why it failed, as the system says it.
            QCoreApplication::translate("niteiru::FileDialogs", "\"%1\" cannot be saved: %2")
                .arg(QFileInfo(path).fileName(), file.errorString());
        throw std::runtime_error(message.toStdString());
    }
}

} // namespace niteiru
