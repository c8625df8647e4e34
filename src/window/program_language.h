#pragma once

#include <QString>
#include <QStringList>

class QCoreApplication;

namespace niteiru {

// The language of the program's own texts for a user who reads `uiLanguages`,
// most preferred first: "ja" or "en".
[[nodiscard]] QString programLanguage(const QStringList& uiLanguages);

// Installs the catalogue of the program's own texts for the user's language
// into `application`, which keeps it; nothing for English, in which the texts
// are written. Called before the form is created.
void installProgramCatalogue(QCoreApplication& application);

} // namespace niteiru
