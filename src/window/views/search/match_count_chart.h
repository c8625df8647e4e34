#pragma once

#include <QWidget>

#include <cstddef>
#include <string>
#include <vector>

namespace niteiru {

// How many matches a search keeps at every threshold from 0 to 1: a step
// line over the threshold, the count up the side, both axes titled and
// ticked where their labels stay apart, the current threshold marked by an
// upright line.
class MatchCountChart : public QWidget {
    Q_OBJECT

public:
    explicit MatchCountChart(QWidget* parent);

    [[nodiscard]] QSize sizeHint() const override;

    // The counts at thresholds k / (counts.size() - 1); none shows empty axes.
    void setCounts(std::vector<std::size_t> counts, double threshold,
                   const std::string& decimalSeparator);

    // The count ticks for a largest count of `most`: multiples of a step of 1,
    // 2 or 5 times a power of ten, no more than `room` of them above 0.
    [[nodiscard]] static std::vector<std::size_t> countTicks(std::size_t most, int room);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<std::size_t> m_counts;
    double m_threshold = 0.0;
    std::string m_separator = ".";
};

} // namespace niteiru
