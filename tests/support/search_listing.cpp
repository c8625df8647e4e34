/*
 * Finds the ten offsets with the smallest SAD and words them, and words the view of a single
 * offset, without running the search itself. Settings are first turned into two flat arrays of
 * stored values, which the ranking and the single sums read. Both public functions share one cache
 * of these arrays, and the ranked lists have a second cache under the same key. Only numbers are
 * cached; the text is made anew on each call, so the separator may change between calls.
 */
#include "search_listing.h"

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

// A smaller value is a better match. Ties fall to the smaller y, then the smaller x, which is also
// the order in which bestTen scans, so an offset found later never beats an earlier one with the
// same SAD.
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
        // Only Width() values are taken from each line, so the result has no gaps between rows and
        // y * width + x finds a pixel.
        values.insert(values.end(), line, line + bitmap.Width());
    }
    return values;
}

// The stored values of the picture and of the template as they are held
// against each other.
struct Sides {
    std::vector<int> picture;
    std::vector<int> templ;
};

// Builds the picture as a single bitmap, so that smoothing runs across the borders between tiles.
// The template is asked for with no passes and both boxes off, because the brightness has to go in
// before its smoothing.
Sides sidesFor(const SearchSettings& settings) {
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
            // Stored values are 255 - gray, so a lighter template means smaller values: 100 with a
            // brightness of 30 becomes 70, and 10 is clipped to 0. Clipping first matters, as the
            // smoothing would otherwise average other values.
            line[x] = static_cast<std::uint8_t>(std::clamp(line[x] - settings.brightness, 0, 255));
        }
    }
    if (rows.smoothTemplate) {
        runSmoothingPasses(templ, rows.passes);
    }
    return {storedValues(picture), storedValues(templ)};
}

// The whole block must lie on the picture, with x from 0 to PictureWidth - Side and y from 0 to
// PictureHeight - Side; nothing here checks it.
std::int64_t sadAt(const Sides& sides, int x, int y) {
    std::int64_t sad = 0;
    for (int row = 0; row < Side; ++row) {
        const int* patch = sides.picture.data() + (y + row) * PictureWidth + x;
        const int* own = sides.templ.data() + row * Side;
        for (int column = 0; column < Side; ++column) {
            sad += std::abs(patch[column] - own[column]);
        }
    }
    return sad;
}

std::vector<Ranked> bestTen(const Sides& sides) {
    const std::vector<int>& values = sides.picture;
    const std::vector<int>& model = sides.templ;
    std::int64_t modelSum = 0;
    for (const int value : model) {
        modelSum += value;
    }
    // Sums over every rectangle from the top left, so that each patch's sum
    // comes at once: the difference of two sums is never more than the sum
    // of absolute differences, which leaves most offsets out unsummed.
    const int stride = PictureWidth + 1;
    // The extra row and column stay 0, so patches at the top and left edges need no special case.
    std::vector<std::int64_t> sums(static_cast<std::size_t>(stride * (PictureHeight + 1)), 0);
    for (int y = 0; y < PictureHeight; ++y) {
        for (int x = 0; x < PictureWidth; ++x) {
            // The sums above and to the left both hold the rectangle they share, so it is taken
            // off once. For the values 1 2 over 3 4, the last entry is 4 + 3 + 4 - 1 = 10.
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
                // The list is sorted, so its last entry is the tenth best. If that has a SAD of
                // 500 and the two sums differ by 600, this offset's SAD is at least 600 and it
                // cannot enter.
                continue;
            }
            const Ranked ranked{sadAt(sides, x, y), y, x};
            if (best.size() < 10 || ranked < best.back()) {
                // Inserting at the upper bound keeps the list sorted; an eleventh entry, the
                // worst, is then cut off.
                best.insert(std::upper_bound(best.begin(), best.end(), ranked), ranked);
                best.resize(std::min<std::size_t>(best.size(), 10));
            }
        }
    }
    return best;
}

using Key = std::tuple<int, int, bool, bool, int>;

// Must hold every setting that changes the two sides, or two different searches would share one
// cached result.
Key keyOf(const SearchSettings& settings) {
    const Settings& rows = settings.rows;
    return {rows.selectedRow, rows.passes, rows.smoothTiles, rows.smoothTemplate,
            settings.brightness};
}

// Sweeps ask for the same few searches again and again.
const Sides& knownSides(const SearchSettings& settings) {
    // Entries are never removed, and a std::map leaves existing ones in place when it grows, so
    // the returned references stay valid. Nothing locks the map, so calls must not overlap on
    // several threads.
    static std::map<Key, Sides> known;
    auto found = known.find(keyOf(settings));
    if (found == known.end()) {
        found = known.emplace(keyOf(settings), sidesFor(settings)).first;
    }
    return found->second;
}

// The sum fits 32 bits: a 40 by 40 tile gives at most 1600 * 255 = 408000.
QString scoreText(std::int64_t sad, const QString& separator) {
    const double score = similarityScore(static_cast<std::int32_t>(sad), Side, Side);
    return QString::fromStdString(formatScore(score, separator.toStdString()));
}

} // namespace

QStringList listedBestFor(const SearchSettings& settings, const QString& separator) {
    static std::map<Key, std::vector<Ranked>> known;
    auto found = known.find(keyOf(settings));
    if (found == known.end()) {
        found = known.emplace(keyOf(settings), bestTen(knownSides(settings))).first;
    }
    QStringList cells;
    for (const Ranked& ranked : found->second) {
        cells << QStringLiteral("%1, %2, %3")
                     .arg(ranked.x)
                     .arg(ranked.y)
                     .arg(scoreText(ranked.sad, separator));
    }
    return cells;
}

// Sums just the one offset, which therefore need not be among the ten best but must lie where
// sadAt can read a whole block.
QString offsetViewName(const SearchSettings& settings, QPoint offset, const QString& separator) {
    const std::int64_t sad = sadAt(knownSides(settings), offset.x(), offset.y());
    const QString score = scoreText(sad, separator);
    // The mark is decided from the score itself and not from its formatted text, so rounding in
    // the text cannot change it.
    const bool marked = isMarked(similarityScore(static_cast<std::int32_t>(sad), Side, Side));
    return QStringLiteral("Offset x %1, y %2, %3%4.")
        .arg(offset.x())
        .arg(offset.y())
        .arg(score, marked ? QStringLiteral(", marked") : QString());
}

} // namespace niteiru::expected
