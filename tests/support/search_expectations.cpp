/*
 * Works out by brute force what a search of the whole picture should give. The constructor
 * prepares both sides, the picture with its noise and smoothing and the template with its
 * brightness and smoothing, and they stay unchanged from then on. Sums, scores and shown images
 * are derived from these two sides, one offset at a time. Ranking and counting go through a table
 * of SADs that is filled on first use, in row order, so the SAD of an offset is found at y *
 * SearchOffsetsWide + x.
 */
#include "search_expectations.h"

#include "gray_bitmaps.h"
#include "search/gaussian_noise.h"
#include "search/picture_disturbance.h"
#include "search_reference.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <tuple>

namespace niteiru::expected {

namespace {

using test::Values;

constexpr int Side = test::SearchedSize;
// Tiles are numbered row by row, nine to a row with a side of 40: tile 11 has remainder 2 and
// quotient 1, so its block starts at x 80, y 40.
constexpr int Columns = 360 / Side;

int clippedLevel(long level) {
    return static_cast<int>(std::clamp<long>(level, 0, 255));
}

QImage grayImage(const Values& values) {
    const int width = test::widthOf(values);
    const int height = test::heightOf(values);
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int gray = 255 - test::valueAt(values, x, y);
            image.setPixel(x, y, qRgb(gray, gray, gray));
        }
    }
    return image;
}

Offset offsetOf(QPoint at) {
    return {at.x(), at.y()};
}

} // namespace

SearchReference::SearchReference(const SearchAsked& asked, const TBitmap& picture) {
    const Settings& settings = asked.settings;
    // The template is cut from this noise-free copy, so neither the noise nor the smoothing of the
    // picture reaches it.
    const Values clean = test::storedValuesOf(picture);
    m_picture = clean;
    if (asked.noise > 0) {
        GaussianNoise noise(NoiseSeed);
        for (std::vector<int>& row : m_picture) {
            for (int& value : row) {
                // Noise is added to the gray level and clipped before it is stored again. A value
                // of 10 with noise of 12.5 gives gray 245 + 13 = 258, clipped to 255 and stored as
                // 0. Each pixel draws the next number, so another loop order would give pixels
                // other noise.
                value = 255 - clippedLevel(255 - value + std::lround(asked.noise * noise.next()));
            }
        }
    }
    if (settings.smoothTiles) {
        m_picture = test::referenceSmoothed(std::move(m_picture), settings.passes);
    }
    m_template =
        test::mapped(test::blockOf(clean, Side * (settings.selectedRow % Columns),
                                   Side * (settings.selectedRow / Columns)),
                     [&](int value) { return 255 - clippedLevel(255 - value + asked.brightness); });
    if (settings.smoothTemplate) {
        m_template = test::referenceSmoothed(std::move(m_template), settings.passes);
    }
}

std::uint32_t SearchReference::sad(QPoint at) const {
    return static_cast<std::uint32_t>(test::referenceSad(m_picture, m_template, offsetOf(at)));
}

double SearchReference::sadScore(QPoint at) const {
    // For a side of 40 the largest sum is 1600 * 255 = 408000, which scores 0, while a sum of 0
    // scores 1.
    return static_cast<double>(1.0L - static_cast<long double>(sad(at)) / (Side * Side * 255));
}

std::uint64_t SearchReference::ssd(QPoint at) const {
    return static_cast<std::uint64_t>(test::referenceSsd(m_picture, m_template, offsetOf(at)));
}

double SearchReference::ssdScore(QPoint at) const {
    return static_cast<double>(1.0L - static_cast<long double>(ssd(at)) /
                                          (static_cast<long double>(Side * Side) * 255 * 255));
}

double SearchReference::zncc(QPoint at) const {
    return test::referenceZncc(m_picture, m_template, offsetOf(at));
}

const std::vector<std::uint32_t>& SearchReference::sadSurface() const {
    // An empty table means that it is not worked out yet. The fill changes a mutable member from a
    // const method, so threads that share an object must not make this first call together.
    if (m_sads.empty()) {
        m_sads.reserve(static_cast<std::size_t>(SearchOffsetsWide * SearchOffsetsHigh));
        for (int y = 0; y < SearchOffsetsHigh; ++y) {
            for (int x = 0; x < SearchOffsetsWide; ++x) {
                m_sads.push_back(sad(QPoint(x, y)));
            }
        }
    }
    return m_sads;
}

std::vector<double> SearchReference::everySadScore() const {
    std::vector<double> scores;
    for (const std::uint32_t sum : sadSurface()) {
        scores.push_back(
            static_cast<double>(1.0L - static_cast<long double>(sum) / (Side * Side * 255)));
    }
    return scores;
}

std::vector<QPoint> SearchReference::bestBySad(int count) const {
    const std::vector<std::uint32_t>& sads = sadSurface();
    std::vector<QPoint> all;
    for (int y = 0; y < SearchOffsetsHigh; ++y) {
        for (int x = 0; x < SearchOffsetsWide; ++x) {
            all.emplace_back(x, y);
        }
    }
    // With y and x in the key no two offsets compare equal, so the order is fully determined
    // although std::partial_sort is not stable.
    const auto key = [&](QPoint p) {
        return std::tuple(sads[static_cast<std::size_t>(p.y() * SearchOffsetsWide + p.x())], p.y(),
                          p.x());
    };
    const auto kept = std::min<std::size_t>(static_cast<std::size_t>(count), all.size());
    std::partial_sort(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(kept), all.end(),
                      [&](QPoint a, QPoint b) { return key(a) < key(b); });
    all.resize(kept);
    return all;
}

int SearchReference::sharingTheBestSad() const {
    const std::vector<std::uint32_t>& sads = sadSurface();
    const std::uint32_t best = *std::min_element(sads.begin(), sads.end());
    return static_cast<int>(std::count(sads.begin(), sads.end(), best));
}

QImage SearchReference::templateShown() const {
    return grayImage(m_template);
}

QImage SearchReference::patchShown(QPoint at) const {
    return grayImage(test::blockOf(m_picture, at.x(), at.y()));
}

QImage SearchReference::differenceShown(QPoint at) const {
    Values difference = test::blockOf(m_picture, at.x(), at.y());
    for (int y = 0; y < Side; ++y) {
        for (int x = 0; x < Side; ++x) {
            int& value = difference[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
            // The difference takes the place of a stored value, so equal pixels come out white: 50
            // against 30 gives 20, shown as gray 235.
            value = std::abs(value - test::valueAt(m_template, x, y));
        }
    }
    return grayImage(difference);
}

} // namespace niteiru::expected
