/*
 * Turns a score into a colour by blending the two nearest of nine anchor colours; ScoreScale first
 * stretches its own range of scores over 0 to 1, and scoreScaleFor takes that range from the
 * scores.
 */
#include "drawing/score_scale.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace niteiru {

namespace {

// Colours at 0, 1/8, 2/8, ..., 1 of a perceptually uniform scale; between
// them the colour runs straight from one to the next.
constexpr std::array<QRgb, 9> Anchors{0x440154, 0x472d7b, 0x3b528b, 0x2c728e, 0x21918c,
                                      0x28ae80, 0x5ec962, 0xaddc30, 0xfde725};

int between(int from, int to, double part) {
    return static_cast<int>(std::lround(from + (to - from) * part));
}

} // namespace

QColor scoreColor(double score) {
    const double position = std::clamp(score, 0.0, 1.0) * (Anchors.size() - 1);
    // Held to 7, so that a score of 1, at position 8, still has an anchor above it and blends
    // fully into the last. A score of 0.3 lies at 2.4: 0.4 of the way from anchor 2 to 3.
    const auto below = std::min(static_cast<std::size_t>(position), Anchors.size() - 2);
    const double part = position - static_cast<double>(below);
    const QRgb from = Anchors[below];
    const QRgb to = Anchors[below + 1];
    return {between(qRed(from), qRed(to), part), between(qGreen(from), qGreen(to), part),
            between(qBlue(from), qBlue(to), part)};
}

QColor ScoreScale::color(double score) const {
    // A range without width would divide by zero, so it splits the scores at low instead.
    if (high <= low) {
        return scoreColor(score < low ? 0.0 : 1.0);
    }
    return scoreColor((score - low) / (high - low));
}

ScoreScale scoreScaleFor(const std::vector<double>& scores) {
    const ScoreRange range = scoreRangeFor(scores);
    return {range.low, range.high};
}

} // namespace niteiru
