#pragma once

#include <QString>
#include <QStringList>

class QCoreApplication;

namespace niteiru {

// The language of the program's own texts for a user who reads `uiLanguages`,
// most preferred first: "ja" or "en".
[[nodiscard]] QString programLanguage(const QStringList& uiLanguages);

// What the program sets up before its form is created: the catalogue of its
// own texts for the user's language (for English, only its plural forms), and
// Qt's own catalogue in the same language where the machine has it, which
// `application` keeps; and what assistive technology sees of the program's
// views.
void prepareProgram(QCoreApplication& application);

} // namespace niteiru
