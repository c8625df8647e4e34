#pragma once

#include <QString>
#include <QStringList>

class QCoreApplication;

namespace niteiru {

// The language of the program's own texts for a user who reads `uiLanguages`,
// most preferred first: "ja" or "en".
[[nodiscard]] QString programLanguage(const QStringList& uiLanguages);

// What the program sets up before its form is created: the catalogue of its
// own texts for the user's language (nothing for English, in which they are
// written), which `application` keeps, and what assistive technology sees of
// the program's views.
void prepareProgram(QCoreApplication& application);

} // namespace niteiru
