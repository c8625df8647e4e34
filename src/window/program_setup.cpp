#include "program_setup.h"

#include "drawing/picture_panel_accessibility.h"
#include "drawing/spoken_notice.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>

namespace niteiru {

namespace {

// Where the compiled catalogues lie in the resources, and their base name.
const QString CatalogueFolder = QStringLiteral(":/niteiru/translations");
const QString CatalogueName = QStringLiteral("niteiru");

// Installs the catalogue `name` of `language` from `folder`, if there is one.
void installCatalogue(QCoreApplication& application, const QString& name, const QString& language,
                      const QString& folder) {
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(name + QLatin1Char('_') + language, folder)) {
        return;
    }
    translator->setParent(&application);
    QCoreApplication::installTranslator(translator.release()); // owned by the application
}

void installCatalogues(QCoreApplication& application) {
    const QString language = programLanguage(QLocale().uiLanguages());
    // English has a catalogue too, for its plural forms.
    installCatalogue(application, CatalogueName, language, CatalogueFolder);
    // Qt's own texts (the file dialog's, the message boxes' buttons) speak
    // the program's language, never another of the user's; Qt's sources are
    // English already.
    if (language != QLatin1String("en")) {
        installCatalogue(application, QStringLiteral("qtbase"), language,
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    }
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
    installCatalogues(application);
    QAccessible::installFactory(pictureToolTipAccessibilityFactory);
    QAccessible::installFactory(spokenNoticeAccessibilityFactory);
}

} // namespace niteiru
