/*
 * Makes three number boxes for gain, turn and scale, reports each change through one callback, and
 * copies their values into the search settings on request. The boxes themselves hold the values;
 * no second copy is kept here.
 */
#include "search/template_disturbance_boxes.h"

#include "search/template_sampling.h"

#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QWidget>

namespace niteiru {

namespace {

QDoubleSpinBox* disturbanceBox(QWidget& window, const char* name, double least, double most,
                               double neutral, double step, int decimals) {
    // Decimals are set before range and value, because the box rounds both to the decimals in
    // force.
    auto* box = new QDoubleSpinBox(&window); // owned by the window
    box->setObjectName(QString::fromLatin1(name));
    box->setDecimals(decimals);
    box->setRange(least, most);
    box->setSingleStep(step);
    // Set before the constructor connects the signal, so filling in the neutral value does not run
    // `changed`.
    box->setValue(neutral);
    // The search follows each value typed, not only the last one.
    box->setKeyboardTracking(true);
    return box;
}

} // namespace

TemplateDisturbanceBoxes::TemplateDisturbanceBoxes(QWidget& window, std::function<void()> changed)
    : QObject(&window), m_contrast(disturbanceBox(window, "templateContrast", LeastContrastGain,
                                                  MostContrastGain, 1.0, 0.05, 2)),
      m_turn(
          disturbanceBox(window, "templateTurn", -MostTurnDegrees, MostTurnDegrees, 0.0, 1.0, 1)),
      m_scale(disturbanceBox(window, "templateScale", LeastTemplateScale, MostTemplateScale, 1.0,
                             0.05, 2)) {
    m_contrast->setAccessibleName(tr("Template contrast, gain"));
    m_turn->setAccessibleName(tr("Template rotation, degrees counterclockwise"));
    m_scale->setAccessibleName(tr("Template scale, times its size"));
    for (QDoubleSpinBox* box : {m_contrast, m_turn, m_scale}) {
        connect(box, &QDoubleSpinBox::valueChanged, this, [changed] { changed(); });
    }
}

// The row labels are the accessible names given in the constructor, so changing one changes both
// what is read and what is spoken.
void TemplateDisturbanceBoxes::addRowsTo(QFormLayout& form) const {
    for (QDoubleSpinBox* box : {m_contrast, m_turn, m_scale}) {
        form.addRow(box->accessibleName(), box);
    }
}

// Writes just these three fields and leaves the rest of `settings` as the caller filled it.
void TemplateDisturbanceBoxes::applyTo(SearchSettings& settings) const {
    settings.contrastGain = m_contrast->value();
    settings.turnDegrees = m_turn->value();
    settings.scale = m_scale->value();
}

} // namespace niteiru
