#include "search_expectations.h"

#include "bitmaps/gray_bitmaps.h"
#include "gray_work_bitmap.h"
#include "score.h"
#include "smoothing.h"
#include "tiles.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <tuple>
#include <vector>

namespace niteiru::expected {

namespace {

constexpr int Side = TileSize;

struct Ranked {
    std::int64_t sad;
    int y;
    int x;
    bool operator<(const Ranked& other) const {
        return std::tie(sad, y, x) < std::tie(other.sad, other.y, other.x);
    }
};

// The stored values of `bitmap`, row by row.
std::vector<int> storedValues(const TBitmap& bitmap) {
    std::vector<int> values;
    for (int y = 0; y < bitmap.Height(); ++y) {
        const std::uint8_t* line = bitmap.constScanLine(y);
        values.insert(values.end(), line, line + bitmap.Width());
    }
    return values;
}

std::vector<Ranked> bestTen(const SearchSettings& settings) {
    TBitmap picture;
    makeGrayWorkBitmap(picture, PictureWidth, PictureHeight);
    for (int y = 0; y < PictureHeight; ++y) {
        std::uint8_t* line = picture.ScanLine(y);
        for (int x = 0; x < PictureWidth; ++x) {
            line[x] = static_cast<std::uint8_t>(255 - test::colorAt(sourcePicture(), x, y).red);
        }
    }
    const Settings& rows = settings.rows;
    if (rows.smoothTiles) {
        runSmoothingPasses(picture, rows.passes);
    }
    TBitmap templ = templateFor({rows.selectedRow, 0, false, false});
    for (int y = 0; y < Side; ++y) {
        std::uint8_t* line = templ.ScanLine(y);
        for (int x = 0; x < Side; ++x) {
            line[x] = static_cast<std::uint8_t>(std::clamp(line[x] - settings.brightness, 0, 255));
        }
    }
    if (rows.smoothTemplate) {
        runSmoothingPasses(templ, rows.passes);
    }
    const std::vector<int> values = storedValues(picture);
    const std::vector<int> model = storedValues(templ);
    std::int64_t modelSum = 0;
    for (const int value : model) {
        modelSum += value;
    }
    // Sums over every rectangle from the top left, so that each patch's sum
    // comes at once: the difference of two sums is never more than the sum
    // of absolute differences, which leaves most offsets out unsummed.
    const int stride = PictureWidth + 1;
    std::vector<std::int64_t> sums(static_cast<std::size_t>(stride * (PictureHeight + 1)), 0);
    for (int y = 0; y < PictureHeight; ++y) {
        for (int x = 0; x < PictureWidth; ++x) {
            sums[static_cast<std::size_t>((y + 1) * stride + x + 1)] =
                values[static_cast<std::size_t>(y * PictureWidth + x)] +
                sums[static_cast<std::size_t>(y * stride + x + 1)] +
                sums[static_cast<std::size_t>((y + 1) * stride + x)] -
                sums[static_cast<std::size_t>(y * stride + x)];
        }
    }
    const auto sumAt = [&](int x, int y) { return sums[static_cast<std::size_t>(y * stride + x)]; };
    std::vector<Ranked> best;
    for (int y = 0; y + Side <= PictureHeight; ++y) {
        for (int x = 0; x + Side <= PictureWidth; ++x) {
            const std::int64_t patchSum =
                sumAt(x + Side, y + Side) - sumAt(x, y + Side) - sumAt(x + Side, y) + sumAt(x, y);
            // Offsets come by y, then x: one that only ties the tenth comes after it.
            if (best.size() == 10 && std::llabs(patchSum - modelSum) >= best.back().sad) {
                continue;
            }
            std::int64_t sad = 0;
            for (int row = 0; row < Side; ++row) {
                const int* patch = values.data() + (y + row) * PictureWidth + x;
                const int* own = model.data() + row * Side;
                for (int column = 0; column < Side; ++column) {
                    sad += std::abs(patch[column] - own[column]);
                }
            }
            const Ranked ranked{sad, y, x};
            if (best.size() < 10 || ranked < best.back()) {
                best.insert(std::upper_bound(best.begin(), best.end(), ranked), ranked);
                best.resize(std::min<std::size_t>(best.size(), 10));
            }
        }
    }
    return best;
}

} // namespace

QStringList listedBestFor(const SearchSettings& settings, const QString& separator) {
    // Sweeps ask for the same few searches again and again.
    static std::map<std::tuple<int, int, bool, bool, int>, std::vector<Ranked>> known;
    const Settings& rows = settings.rows;
    const auto key = std::tuple(rows.selectedRow, rows.passes, rows.smoothTiles,
                                rows.smoothTemplate, settings.brightness);
    auto found = known.find(key);
    if (found == known.end()) {
        found = known.emplace(key, bestTen(settings)).first;
    }
    QStringList cells;
    for (const Ranked& ranked : found->second) {
        const double score = similarityScore(static_cast<std::int32_t>(ranked.sad), Side, Side);
        cells << QStringLiteral("%1, %2, %3")
                     .arg(ranked.x)
                     .arg(ranked.y)
                     .arg(QString::fromStdString(formatScore(score, separator.toStdString())));
    }
    return cells;
}

} // namespace niteiru::expected
