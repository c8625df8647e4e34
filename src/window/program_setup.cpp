#include "program_setup.h"

#include "picture_tool_tip_accessibility.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

#include <memory>

namespace niteiru {

namespace {

// Where the compiled catalogues lie in the resources, and their base name.
const QString CatalogueFolder = QStringLiteral(":/niteiru/translations");
const QString CatalogueName = QStringLiteral("niteiru");

void installCatalogue(QCoreApplication& application) {
    // English has a catalogue too, for its plural forms.
    const QString language = programLanguage(QLocale().uiLanguages());
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(CatalogueName + QLatin1Char('_') + language, CatalogueFolder)) {
        return;
    }
    translator->setParent(&application);
    QCoreApplication::installTranslator(translator.release()); // owned by the application
}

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

void prepareProgram(QCoreApplication& application) {
    installCatalogue(application);
    QAccessible::installFactory(pictureToolTipAccessibilityFactory);
}

} // namespace niteiru
