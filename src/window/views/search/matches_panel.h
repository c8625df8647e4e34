#pragma once

#include "search/found_matches.h"
#include "search/search_surface.h"

#include <QWidget>

#include <memory>
#include <optional>
#include <string>

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QSlider;
class QTabWidget;
class QTableWidget;

namespace niteiru {

class MatchCountChart;
class SpokenNotice;
class TemplateChoice;
class WindowPlacer;

// The search's second window, opened from the first, for its own template
// and its matches: which template the search takes; the measure the tint,
// the rings, the profile and the matches go by; the threshold a match must reach and how far two
// matches may overlap; the matches, best first, with their sub-pixel
// places; the candidates dropped as near duplicates and by which match; why
// the offset under the pointer is or is not a match; and how the count of
// matches falls as the threshold rises.
class MatchesPanel : public QWidget {
    Q_OBJECT

public:
    // The threshold and the overlap limit the window starts with.
    static constexpr int DefaultThresholdHundredths = 95;
    static constexpr int DefaultOverlapHundredths = 30;
    // How many matches, and dropped candidates, the lists hold at most.
    static constexpr int MostListed = 500;

    // A window of its own over `owner`'s, placed by `placer`.
    MatchesPanel(QWidget& owner, std::shared_ptr<const WindowPlacer> placer);

    // Stands beside `window` (the search's first window) where there is room,
    // wholly on the screen and over none of the main window's settings.
    void placeBeside(const QWidget& window);

    [[nodiscard]] TemplateChoice& templateChoice() const { return *m_template; }
    [[nodiscard]] SearchMeasure measure() const;
    // The threshold, in hundredths as set, and the overlap limit.
    [[nodiscard]] double threshold() const;
    [[nodiscard]] double overlapLimit() const;

    [[nodiscard]] QTableWidget& matchesTable() const { return *m_matches; }

    // Shows `found` (none: no matches yet), its numbers with `decimalSeparator`.
    void setFound(std::shared_ptr<const FoundMatches> found, const std::string& decimalSeparator);
    [[nodiscard]] const std::shared_ptr<const FoundMatches>& found() const { return m_found; }

    // Says why the candidate at `offset` is or is not a match; nothing for none.
    void explain(std::optional<Offset> offset);

    // "16 matches at 0.85 or more.", or empty while there are none to tell.
    [[nodiscard]] QString countSentence() const;
    // Why the candidate at `offset` is or is not a match, in a sentence.
    [[nodiscard]] QString reasonAt(Offset offset) const;

signals:
    // The template or the measure has changed.
    void searchChanged();
    // The overlap limit has changed.
    void overlapChanged();
    // The threshold has changed.
    void thresholdChanged();
    // The window has been shown or hidden.
    void shownChanged(bool shown);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    std::shared_ptr<const WindowPlacer> m_placer;
    void showMatches();
    [[nodiscard]] QString number(double value, int decimals) const;
    [[nodiscard]] QString ruleText() const;
    // Writes the count sentence and tells it to assistive technology.
    void tellCount(const QString& count);

    TemplateChoice* m_template;
    QComboBox* m_measure;
    QSlider* m_thresholdSlider;
    QDoubleSpinBox* m_threshold;
    QDoubleSpinBox* m_overlap;
    QLabel* m_count;
    QTabWidget* m_lists;
    QTableWidget* m_matches;
    QTableWidget* m_dropped;
    QLabel* m_rule;
    QLabel* m_reason;
    MatchCountChart* m_chart;
    QLabel* m_gap;
    SpokenNotice* m_notice;
    std::shared_ptr<const FoundMatches> m_found;
    std::string m_separator = ".";
};

} // namespace niteiru
