#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class QWidget;

namespace niteiru {

// What the user chose in a file dialog, handled inside the application's
// handler, so that a file that cannot be read or written is said in the
// error box.
using ChosenFile = std::function<void(const QString& path)>;

// A dialog over `window` that asks which file to open; `chosen` runs once
// the user has chosen one, nothing runs when the dialog is cancelled.
void askWhichFileToOpen(QWidget& window, const QString& title, const QString& nameFilter,
                        ChosenFile chosen);

// A dialog over `window` that asks where to save, offering `suggestedName`
// in the folder last visited; a name without an extension gets
// `defaultSuffix`, and an existing file is replaced only when the user says so.
void askWhereToSave(QWidget& window, const QString& title, const QString& suggestedName,
                    const QString& nameFilter, const QString& defaultSuffix, ChosenFile chosen);

// Writes `content` as the whole of the file at `path`: the file is replaced
// only once everything is written, so that a failure leaves what was there.
// Throws std::runtime_error with a sentence that names the file.
void writeWholeFile(const QString& path, const QByteArray& content);

} // namespace niteiru
