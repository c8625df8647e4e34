/*
 * Pairs the layout's labels and check boxes with their meanings and sets each meaning, translated,
 * on its widget. Nothing is set when the program's language is Japanese. The meanings are written
 * in English, which is also what is shown when no translation is found.
 */
#include "layout_texts.h"

#include "program_setup.h"
#include "ui_Form1.h"

#include <QCoreApplication>
#include <QLocale>

#include <utility>

namespace niteiru {

namespace {

// The meanings are the program's own texts; Japanese they are the layout's own.
const char* const Context = "niteiru::LayoutTexts";

// Translates when called, so the translator has to be installed before; a later change of language
// does not reach texts already set.
void explain(QWidget& widget, const char* meaning) {
    const QString text = QCoreApplication::translate(Context, meaning);
    widget.setToolTip(text);
    widget.setAccessibleDescription(text);
}

} // namespace

void explainLayoutTexts(Ui::Form1& layout) {
    // Asks for the language the program settles on from the user's preferences, not for the first
    // one the user prefers.
    if (programLanguage(QLocale().uiLanguages()) == QLatin1String("ja")) {
        return;
    }
    // The macro only marks a text for the translation tools and leaves it as it is; the lookup
    // happens in explain. The context written in each entry must stay equal to Context, or the
    // lookup misses and the English text appears. The numbers in the first meaning belong
    // together: 360 / 40 = 9 tiles across and 480 / 40 = 12 down make 108, so a change to one
    // calls for a change to the others.
    const std::pair<QWidget*, const char*> meanings[] = {
        {layout.Label1, QT_TRANSLATE_NOOP("niteiru::LayoutTexts",
                                          "The picture, 256 gray levels, 8 bits a pixel, 360 "
                                          "pixels wide and 480 high, cut into 108 numbered tiles "
                                          "of 40 by 40")},
        {layout.Label3, QT_TRANSLATE_NOOP("niteiru::LayoutTexts",
                                          "Meant as the template picture, the selected tile as "
                                          "it is compared")},
        {layout.Label4, QT_TRANSLATE_NOOP("niteiru::LayoutTexts",
                                          "The list shows the picture cut into equal tiles")},
        {layout.Label5,
         QT_TRANSLATE_NOOP("niteiru::LayoutTexts", "The tile you select is taken as the template")},
        {layout.Label6, QT_TRANSLATE_NOOP("niteiru::LayoutTexts",
                                          "Every tile in the list is compared with this template, "
                                          "and the result is shown beside the tile")},
        {layout.Label7, QT_TRANSLATE_NOOP("niteiru::LayoutTexts",
                                          "The result is a number from 0 to 1, the nearer to 1, "
                                          "the more alike")},
        {layout.Label8, QT_TRANSLATE_NOOP("niteiru::LayoutTexts",
                                          "The selected tile compared with itself should score 1, "
                                          "as the two are one picture")},
        {layout.Label9, QT_TRANSLATE_NOOP("niteiru::LayoutTexts", "Number of smoothing passes")},
        {layout.CheckBox1, QT_TRANSLATE_NOOP("niteiru::LayoutTexts",
                                             "Apply to the picture, smooth every tile before it "
                                             "is compared")},
        {layout.CheckBox2, QT_TRANSLATE_NOOP("niteiru::LayoutTexts",
                                             "Apply to the template, smooth the template before it "
                                             "is compared")},
    };
    // Each widget is dereferenced without a check, so the layout must have been set up before this
    // runs.
    for (const auto& [widget, meaning] : meanings) {
        explain(*widget, meaning);
    }
}

} // namespace niteiru
