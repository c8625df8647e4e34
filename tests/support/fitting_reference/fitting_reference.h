#pragma once

// The fitting of a picture to the source picture's 360 × 480, computed the
// plain way: for each output pixel, the weighted sum over the source pixels
// around it in both directions at once, in double. It shares nothing with the
// program's separable, whole-number computation, so that it can check it.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace niteiru::test {

inline constexpr int FittedWidth = 360;
inline constexpr int FittedHeight = 480;

// How the picture is fitted: scaled to cover 360 × 480 and cut, or scaled to
// lie inside it with middle gray around it.
enum class ReferenceFit { cover, contain };
inline constexpr double ReferencePadding = 128;

// The gray level that each of the 360 × 480 output pixels should have, before
// rounding, for a `width` × `height` picture whose level at (x, y) is
// `levelAt(x, y)`. Exactly 360 × 480 is taken as it is. Any other size is
// scaled by s = max(360 / width, 480 / height) and cut at the centre, or to
// lie inside by s = min(360 / width, 480 / height); the output pixel (x, y)
// sits at u = (x + 0.5 + (width s - 360) / 2) / s - 0.5, v likewise, and
// takes the mean of the source levels weighted by max(0, 1 - |i - u| / r)
// max(0, 1 - |j - v| / r) with r = max(1, 1 / s), a source position outside
// the picture standing for the nearest edge pixel; inside, a pixel whose
// (u, v) lies more than half a pixel beyond the edge pixels is middle gray.
inline std::vector<double> referenceFit(int width, int height,
                                        const std::function<int(int, int)>& levelAt,
                                        ReferenceFit fit = ReferenceFit::cover) {
    std::vector<double> levels;
    levels.reserve(static_cast<std::size_t>(FittedWidth) * FittedHeight);
    if (width == FittedWidth && height == FittedHeight) {
        for (int y = 0; y < FittedHeight; ++y) {
            for (int x = 0; x < FittedWidth; ++x) {
                levels.push_back(levelAt(x, y));
            }
        }
        return levels;
    }
    const double sx = double(FittedWidth) / width;
    const double sy = double(FittedHeight) / height;
    const double s = fit == ReferenceFit::cover ? std::max(sx, sy) : std::min(sx, sy);
    const double offsetX = (width * s - FittedWidth) / 2;
    const double offsetY = (height * s - FittedHeight) / 2;
    const double r = std::max(1.0, 1.0 / s);
    const auto tent = [r](double distance) { return std::max(0.0, 1.0 - std::abs(distance) / r); };
    for (int y = 0; y < FittedHeight; ++y) {
        const double v = (y + 0.5 + offsetY) / s - 0.5;
        for (int x = 0; x < FittedWidth; ++x) {
            const double u = (x + 0.5 + offsetX) / s - 0.5;
            if (fit == ReferenceFit::contain &&
                (u < -0.5 || u >= width - 0.5 || v < -0.5 || v >= height - 0.5)) {
                levels.push_back(ReferencePadding);
                continue;
            }
            double sum = 0;
            double weights = 0;
            for (int j = int(std::floor(v - r)); j <= int(std::ceil(v + r)); ++j) {
                for (int i = int(std::floor(u - r)); i <= int(std::ceil(u + r)); ++i) {
                    const double weight = tent(i - u) * tent(j - v);
                    sum +=
                        weight * levelAt(std::clamp(i, 0, width - 1), std::clamp(j, 0, height - 1));
                    weights += weight;
                }
            }
            levels.push_back(sum / weights);
        }
    }
    return levels;
}

// The first output pixel whose level is not `wanted` rounded to the nearest
// whole level, as "(x, y): 12, wanted 13.2", or an empty string. Where the
// wanted level lies within a millionth of a half, double's rounding may fall
// either way, so either neighbour is taken.
inline std::string fittingMismatch(std::span<const std::uint8_t> levels,
                                   const std::vector<double>& wanted) {
    if (levels.size() != wanted.size()) {
        return std::to_string(levels.size()) + " levels, wanted " + std::to_string(wanted.size());
    }
    for (std::size_t k = 0; k < levels.size(); ++k) {
        const double level = wanted[k];
        const double nearest = std::floor(level + 0.5);
        const bool onAHalf = std::abs(level - std::floor(level) - 0.5) < 1e-6;
        const bool matches =
            levels[k] == nearest ||
            (onAHalf && (levels[k] == std::floor(level) || levels[k] == std::floor(level) + 1));
        if (!matches) {
            return "(" + std::to_string(k % FittedWidth) + ", " + std::to_string(k / FittedWidth) +
                   "): " + std::to_string(levels[k]) + ", wanted " + std::to_string(level);
        }
    }
    return {};
}

} // namespace niteiru::test
