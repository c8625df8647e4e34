#pragma once

#include "drawing/pass_scores_plot.h"
#include "feed/view_feed.h"

#include <QCoreApplication>
#include <QWidget>

#include <optional>

#include <vector>

namespace niteiru {

// Every tile's score against the number of smoothing passes: one thin line a
// tile, the template's own line and the line under the pointer drawn
// strongly, the 0.9 line of the mark dashed, the pass count now dotted, and
// under the axis the number of marked tiles at each pass count. Its axes are
// those of a row's plot, so that the two read alike. The up and down arrow
// keys step the strong line through the tiles.
class EveryTileChart : public QWidget {
    Q_OBJECT

public:
    explicit EveryTileChart(QWidget* parent = nullptr);

    void setScores(AcrossPasses scores);
    [[nodiscard]] const AcrossPasses& scores() const { return m_scores; }

    // The row whose line is drawn strongly for the pointer; -1 for none.
    [[nodiscard]] int highlightedRow() const { return m_highlighted; }
    // The row whose line passes nearest `position`, within a few pixels; -1
    // for none.
    [[nodiscard]] int rowNear(QPoint position) const;
    // Where the score of `row` after `passes` passes is drawn.
    [[nodiscard]] QPointF pointOf(int row, int passes) const;
    // Where the marked count of `passes` passes is written.
    [[nodiscard]] QRect markedCountRect(int passes) const;

    // How much higher than a row's plot the plot stands, in eighths of it,
    // from 0 up to MostGrowth: twice as high lets its many lines stand well
    // apart; less lets its window stand above or below the main window's
    // settings on a small screen.
    static constexpr int MostGrowth = 8;
    void setGrowth(int eighths);
    [[nodiscard]] int growth() const { return m_growth; }

    // How many rows carry the mark after each pass count.
    [[nodiscard]] static std::vector<int> markedCounts(const AcrossPasses& scores);

    [[nodiscard]] QSize sizeHint() const override;

signals:
    void highlightedRowChanged(int row);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The frame and where it puts its parts in the plot's area.
    struct Drawing {
        PassScoresPlot plot;
        PassScoresPlot::Layout parts;
    };

    [[nodiscard]] int lastPasses() const;
    // The frame: a row's plot whose scores are the lowest at each pass count.
    [[nodiscard]] PassScoresPlot frame() const;
    // The frame laid out for the font, the size and the scores now: worked
    // out once after each change of them, for the paintings and the
    // pointer's moves in between.
    [[nodiscard]] const Drawing& drawing() const;
    // markedCountRect with the frame and its layout made once for all counts.
    [[nodiscard]] QRect markedCountRect(const PassScoresPlot& plot,
                                        const PassScoresPlot::Layout& parts, int passes) const;
    // The plot's area, above the marked counts.
    [[nodiscard]] QRect plotArea() const;
    void highlight(int row);
    void describe();

    AcrossPasses m_scores;
    int m_highlighted = -1;
    int m_growth = MostGrowth;
    mutable std::optional<Drawing> m_drawing;
};

// What the chart and its window say, in the user's language.
class EveryTileTexts {
    Q_DECLARE_TR_FUNCTIONS(niteiru::EveryTileTexts)

public:
    [[nodiscard]] static QString title();
    // The chart's values in words, for assistive technology.
    [[nodiscard]] static QString description(const AcrossPasses& scores);
    // A row's scores at no passes, now and at the most passes.
    [[nodiscard]] static QString rowSummary(const AcrossPasses& scores, int row);
    [[nodiscard]] static QString markedLabel();
    [[nodiscard]] static QString pointerInvitation();
};

} // namespace niteiru
