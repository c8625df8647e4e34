#pragma once

// What the search of the whole picture should find, worked out here from the
// definitions, pixel by pixel: the picture's stored values (255 - gray) with
// the noise's numbers scaled, rounded half away from zero and added to its
// gray levels row by row from the top left, then smoothed as one bitmap when
// the tiles' box is ticked; the template's tile taken from the picture
// without noise, made lighter by the brightness, then smoothed when the
// template's box is ticked. Only the noise's numbers come from the core; the
// sums, the correlation and the smoothing are the search's shared reference
// (tests/core/search_reference.h), which the core's tests hold the surfaces
// against.

#include "picture_expectations.h"

#include <QImage>
#include <QPoint>

#include <cstdint>
#include <vector>

namespace niteiru::expected {

// Offsets where the template lies wholly on the picture, each way.
inline constexpr int SearchOffsetsWide = 360 - 40 + 1;
inline constexpr int SearchOffsetsHigh = 480 - 40 + 1;

// What a search is made with: the rows' settings and the search's own.
struct SearchAsked {
    Settings settings;
    int brightness = 0;
    int noise = 0;
};

class SearchReference {
public:
    explicit SearchReference(const SearchAsked& asked, const TBitmap& picture = sourcePicture());

    // At offset `at`, its top left pixel: the sum of absolute and of squared
    // differences and their scores, 1 - sum / most; the zero-mean normalised
    // cross-correlation, 0 where either side is flat.
    [[nodiscard]] std::uint32_t sad(QPoint at) const;
    [[nodiscard]] double sadScore(QPoint at) const;
    [[nodiscard]] std::uint64_t ssd(QPoint at) const;
    [[nodiscard]] double ssdScore(QPoint at) const;
    [[nodiscard]] double zncc(QPoint at) const;

    // Every offset's score by its SAD, row by row.
    [[nodiscard]] std::vector<double> everySadScore() const;
    // The `count` best offsets by their SAD, then by y, then by x.
    [[nodiscard]] std::vector<QPoint> bestBySad(int count) const;
    // How many offsets share the best SAD.
    [[nodiscard]] int sharingTheBestSad() const;

    // The template, the picture's patch at `at` and their difference as
    // shown: gray 255 - value, and 255 - |difference|.
    [[nodiscard]] QImage templateShown() const;
    [[nodiscard]] QImage patchShown(QPoint at) const;
    [[nodiscard]] QImage differenceShown(QPoint at) const;

private:
    // Every offset's SAD, worked out on first asking.
    [[nodiscard]] const std::vector<std::uint32_t>& sadSurface() const;

    // Stored values, row by row.
    std::vector<std::vector<int>> m_picture;
    std::vector<std::vector<int>> m_template;
    mutable std::vector<std::uint32_t> m_sads;
};

} // namespace niteiru::expected
