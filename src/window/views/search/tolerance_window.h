#pragma once

#include "bitmap.h"
#include "search/offset_search.h"
#include "search/tolerance_chart.h"

#include <QWidget>

#include <memory>
#include <optional>
#include <string>

class QAction;
class QImage;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QProgressBar;

namespace niteiru {

class SpokenNotice;
class ToleranceRunner;
class WindowPlacer;

// The tolerance chart's own window, opened from the search's window: the
// disturbance the user picks swept across its whole range, or the part of it
// the user narrows it to, with the search's other settings, each measure's own place and best
// elsewhere drawn, and in words how far each keeps the place. The sweep runs off the interface
// thread; a change stops it and sweeps afresh, the last chart staying until
// the new one is ready.
class ToleranceWindow : public QWidget {
    Q_OBJECT

public:
    // How many values each sweep takes, both ends included.
    static constexpr int Steps = 41;

    // Belongs to `owner`, the main window; `searchWindow` is where it is
    // opened from, which it stands clear of where it can; `placer` says
    // where it opens.
    ToleranceWindow(QWidget& owner, const QWidget& searchWindow,
                    std::shared_ptr<const WindowPlacer> placer);
    ~ToleranceWindow() override;

    // What the search is made with now: swept again while the window shows.
    void follow(const TBitmap& picture, const SearchSettings& settings,
                const std::string& decimalSeparator);
    // Where the sweep runs from and to: the picked disturbance's whole range
    // until the user narrows it.
    [[nodiscard]] double sweptFrom() const;
    [[nodiscard]] double sweptTo() const;
    // Narrows the sweep to `from` … `to`, within the picked disturbance's
    // range, `from` below `to`, and sweeps afresh.
    void sweepBetween(double from, double to);

    // Shows the window clear of the main window's settings and sweeps.
    void open();
    // Hides it and stops a sweep.
    void close();

    // The chart and the words shown now.
    [[nodiscard]] const ToleranceChart& chart() const { return *m_chart; }
    [[nodiscard]] QString margins() const;
    // The chart drawn afresh, as large as it shows.
    [[nodiscard]] QImage chartPicture() const;
    // Whether a sweep runs or waits.
    [[nodiscard]] bool sweeping() const;

    // "Copy the chart", "Save the chart…" and "Save the curves…", which the
    // window's buttons and its context menu trigger.
    [[nodiscard]] QAction& copyChart() const { return *m_copyChart; }
    [[nodiscard]] QAction& saveChart() const { return *m_saveChart; }
    [[nodiscard]] QAction& saveCurves() const { return *m_saveCurves; }

signals:
    // A new chart is shown.
    void chartShown();

private:
    void sweep();
    // The ends' boxes set to the picked disturbance's whole range.
    void takeWholeRange();
    // Each end's box kept on its side of the other.
    void keepEndsApart();
    void showCurves(const ToleranceSweep& sweep, const ToleranceSweepResult& result);
    void place();
    [[nodiscard]] Disturbance picked() const;

    const QWidget& m_searchWindow;
    std::shared_ptr<const WindowPlacer> m_placer;
    QComboBox* m_disturbance;
    QDoubleSpinBox* m_from;
    QDoubleSpinBox* m_to;
    QProgressBar* m_progress;
    ToleranceChart* m_chart;
    QLabel* m_margins;
    SpokenNotice* m_notice;
    QAction* m_copyChart;
    QAction* m_saveChart;
    QAction* m_saveCurves;
    std::unique_ptr<ToleranceRunner> m_runner;
    TBitmap m_picture;
    std::optional<SearchSettings> m_settings;
    std::string m_separator = ".";
    // Whether a chart has been shown since the window opened: the first is
    // read with the picker, which has the focus then.
    bool m_chartShown = false;
    // What the last sweep asked for was made with.
    std::optional<ToleranceSweep> m_asked;
    TBitmap m_askedPicture;
};

// The swept disturbance's value in `settings`.
[[nodiscard]] double settingOf(const SearchSettings& settings, Disturbance disturbance);

} // namespace niteiru
