#pragma once

#include "search_outcome.h"

#include <QCoreApplication>
#include <QWidget>

#include <memory>
#include <string>

namespace niteiru {

// The scores through the best offset, along its row and along its column,
// from 40 offsets before it to 40 after: at no pass dashed in gray, at the
// pass count in blue, the 0.9 line of the mark dashed; so that a learner
// sees smoothing widen the peak. Its description says the scores at the
// offset and five offsets to either side, in words.
class SearchProfileChart : public QWidget {
    Q_OBJECT

public:
    // How far to either side the description looks.
    static constexpr int SpokenDistance = 5;

    explicit SearchProfileChart(QWidget* parent = nullptr);

    void setOutcome(std::shared_ptr<const SearchOutcome> outcome, std::string decimalSeparator);

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    [[nodiscard]] QString describe() const;

    std::shared_ptr<const SearchOutcome> m_outcome;
    std::string m_separator = ".";
};

} // namespace niteiru
