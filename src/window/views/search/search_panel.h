#pragma once

#include "search/search_outcome.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <string>

class QLabel;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace niteiru {

class SearchProfileChart;
class TemplateDisturbanceBoxes;
class WindowPlacer;

// The search's own window beside the main window: what throws the measure
// off (a brightness offset added to the template, noise on the picture),
// the best offsets of the three measures side by side with their ties, what
// smoothing the picture as one does to the template's own place, and the
// scores through the best offset.
class SearchPanel : public QWidget {
    Q_OBJECT

public:
    // `changed` runs whenever the brightness or the noise changes; `placer`
    // places it.
    SearchPanel(QWidget& owner, std::shared_ptr<const WindowPlacer> placer,
                std::function<void()> changed);

    [[nodiscard]] int brightness() const;
    [[nodiscard]] int noise() const;
    // The template's contrast, turn and scale.
    [[nodiscard]] const TemplateDisturbanceBoxes& templateDisturbance() const {
        return *m_disturbance;
    }
    // The button that opens the tolerance chart.
    [[nodiscard]] QPushButton& toleranceButton() const { return *m_toleranceButton; }

    // The table of the best offsets of each measure.
    [[nodiscard]] QTableWidget& bestOffsets() const { return *m_best; }

    // Shows `outcome`; its scores written with `decimalSeparator`.
    void setOutcome(std::shared_ptr<const SearchOutcome> outcome,
                    const std::string& decimalSeparator);
    // Shows no outcome, and says that the last search failed, until the
    // next outcome.
    void showFailure();

    // Puts `widget` under what the window shows, as its own.
    void addBelow(QWidget& widget);

    // Stands beside the owner's window where there is room, wholly on the
    // screen and over none of its settings (see WindowPlacer).
    void placeBesideOwner();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // A label's height follows what it says, so that it is never cut.
    static void fitHeight(QLabel& label);

    std::shared_ptr<const WindowPlacer> m_placer;
    QSpinBox* m_brightness;
    QSpinBox* m_noise;
    TemplateDisturbanceBoxes* m_disturbance;
    QPushButton* m_toleranceButton;
    QTableWidget* m_best;
    QLabel* m_ties;
    QLabel* m_ownPlace;
    SearchProfileChart* m_profile;
};

} // namespace niteiru
