#include "search_expectations.h"

#include "gray_bitmaps.h"
#include "search/gaussian_noise.h"
#include "search/picture_disturbance.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <tuple>

namespace niteiru::expected {

namespace {

constexpr int Width = 360;
constexpr int Height = 480;
constexpr int Side = 40;
constexpr int Columns = Width / Side;

// One 3 x 3 pass over a `width` x `height` block of values: the centre
// twice, the eight neighbours once, the sum divided by 10 and cut; the outer
// ring kept.
std::vector<int> smoothed(std::vector<int> values, int width, int height, int passes) {
    for (int pass = 0; pass < passes; ++pass) {
        std::vector<int> next = values;
        for (int y = 1; y + 1 < height; ++y) {
            for (int x = 1; x + 1 < width; ++x) {
                int sum = values[static_cast<std::size_t>(y * width + x)];
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        sum += values[static_cast<std::size_t>((y + dy) * width + x + dx)];
                    }
                }
                next[static_cast<std::size_t>(y * width + x)] = sum / 10;
            }
        }
        values = std::move(next);
    }
    return values;
}

int clippedLevel(long level) {
    return static_cast<int>(std::clamp<long>(level, 0, 255));
}

QImage grayImage(const std::vector<int>& values, int width) {
    const int height = static_cast<int>(values.size()) / width;
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int gray = 255 - values[static_cast<std::size_t>(y * width + x)];
            image.setPixel(x, y, qRgb(gray, gray, gray));
        }
    }
    return image;
}

} // namespace

SearchReference::SearchReference(const SearchAsked& asked, const TBitmap& picture) {
    const Settings& settings = asked.settings;
    std::vector<int> clean(static_cast<std::size_t>(Width * Height));
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            clean[static_cast<std::size_t>(y * Width + x)] = 255 - test::colorAt(picture, x, y).red;
        }
    }
    m_picture = clean;
    if (asked.noise > 0) {
        GaussianNoise noise(NoiseSeed);
        for (int& value : m_picture) {
            value = 255 - clippedLevel(255 - value + std::lround(asked.noise * noise.next()));
        }
    }
    if (settings.smoothTiles) {
        m_picture = smoothed(std::move(m_picture), Width, Height, settings.passes);
    }
    const int left = Side * (settings.selectedRow % Columns);
    const int top = Side * (settings.selectedRow / Columns);
    for (int y = 0; y < Side; ++y) {
        for (int x = 0; x < Side; ++x) {
            const int value = clean[static_cast<std::size_t>((top + y) * Width + left + x)];
            m_template.push_back(255 - clippedLevel(255 - value + asked.brightness));
        }
    }
    if (settings.smoothTemplate) {
        m_template = smoothed(std::move(m_template), Side, Side, settings.passes);
    }
}

std::uint32_t SearchReference::sad(QPoint at) const {
    std::uint32_t sum = 0;
    for (int y = 0; y < Side; ++y) {
        const int* patch = m_picture.data() + (at.y() + y) * Width + at.x();
        const int* model = m_template.data() + y * Side;
        for (int x = 0; x < Side; ++x) {
            sum += static_cast<std::uint32_t>(std::abs(patch[x] - model[x]));
        }
    }
    return sum;
}

double SearchReference::sadScore(QPoint at) const {
    return static_cast<double>(1.0L - static_cast<long double>(sad(at)) / (Side * Side * 255));
}

std::uint64_t SearchReference::ssd(QPoint at) const {
    std::uint64_t sum = 0;
    for (int y = 0; y < Side; ++y) {
        for (int x = 0; x < Side; ++x) {
            const int difference =
                m_picture[static_cast<std::size_t>((at.y() + y) * Width + at.x() + x)] -
                m_template[static_cast<std::size_t>(y * Side + x)];
            sum += static_cast<std::uint64_t>(difference * difference);
        }
    }
    return sum;
}

double SearchReference::ssdScore(QPoint at) const {
    return static_cast<double>(1.0L - static_cast<long double>(ssd(at)) /
                                          (static_cast<long double>(Side * Side) * 255 * 255));
}

double SearchReference::zncc(QPoint at) const {
    double patchMean = 0;
    double templateMean = 0;
    for (int y = 0; y < Side; ++y) {
        for (int x = 0; x < Side; ++x) {
            patchMean += m_picture[static_cast<std::size_t>((at.y() + y) * Width + at.x() + x)];
            templateMean += m_template[static_cast<std::size_t>(y * Side + x)];
        }
    }
    patchMean /= Side * Side;
    templateMean /= Side * Side;
    double product = 0;
    double patchSquares = 0;
    double templateSquares = 0;
    for (int y = 0; y < Side; ++y) {
        for (int x = 0; x < Side; ++x) {
            const double p =
                m_picture[static_cast<std::size_t>((at.y() + y) * Width + at.x() + x)] - patchMean;
            const double t = m_template[static_cast<std::size_t>(y * Side + x)] - templateMean;
            product += p * t;
            patchSquares += p * p;
            templateSquares += t * t;
        }
    }
    return patchSquares == 0 || templateSquares == 0
               ? 0.0
               : product / std::sqrt(patchSquares * templateSquares);
}

const std::vector<std::uint32_t>& SearchReference::sadSurface() const {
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
    return grayImage(m_template, Side);
}

QImage SearchReference::patchShown(QPoint at) const {
    std::vector<int> patch;
    for (int y = 0; y < Side; ++y) {
        for (int x = 0; x < Side; ++x) {
            patch.push_back(m_picture[static_cast<std::size_t>((at.y() + y) * Width + at.x() + x)]);
        }
    }
    return grayImage(patch, Side);
}

QImage SearchReference::differenceShown(QPoint at) const {
    std::vector<int> difference;
    for (int y = 0; y < Side; ++y) {
        for (int x = 0; x < Side; ++x) {
            difference.push_back(
                std::abs(m_picture[static_cast<std::size_t>((at.y() + y) * Width + at.x() + x)] -
                         m_template[static_cast<std::size_t>(y * Side + x)]));
        }
    }
    return grayImage(difference, Side);
}

} // namespace niteiru::expected
