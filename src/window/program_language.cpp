#include "program_language.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

namespace niteiru {

namespace {

// Where the compiled catalogues lie in the resources, and their base name.
const QString CatalogueFolder = QStringLiteral(":/niteiru/translations");
const QString CatalogueName = QStringLiteral("niteiru");

} // namespace

QString programLanguage(const QStringList& uiLanguages) {
    // The first of the user's languages that the program has decides.
    for (const QString& language : uiLanguages) {
        const QString code = language.section(QLatin1Char('-'), 0, 0).toLower();
        if (code == QLatin1String("ja") || code == QLatin1String("en")) {
            return code;
        }
    }
    return QStringLiteral("en");
}

void installProgramCatalogue(QCoreApplication& application) {
    const QString language = programLanguage(QLocale().uiLanguages());
    if (language == QLatin1String("en")) {
        return;
    }
    auto* translator = new QTranslator(&application); // owned by the application
    if (translator->load(CatalogueName + QLatin1Char('_') + language, CatalogueFolder)) {
        QCoreApplication::installTranslator(translator);
    } else {
        delete translator;
    }
}

} // namespace niteiru
