#pragma once

#include "picture_expectations.h"

#include <QPoint>
#include <QString>
#include <QStringList>

namespace niteiru::expected {

// What the search of the whole picture is made with: the rows' settings and
// the template's brightness offset in gray levels (no noise).
struct SearchSettings {
    Settings rows;
    int brightness = 0;

    bool operator==(const SearchSettings&) const = default;
};

// The ten best offsets by the sum of absolute differences as the search's
// window lists them, "x, y, score" with `separator`, best first and ties by
// y, then x: the template's stored values shifted by the brightness (clipped)
// and then smoothed when the template box is ticked, held against the
// picture's stored values, smoothed as one bitmap when the tiles' box is.
[[nodiscard]] QStringList listedBestFor(const SearchSettings& settings, const QString& separator);

// The name of the view of `offset` (its top left pixel), in English: the
// offset, the score with `separator`, and "marked" from 0.9.
[[nodiscard]] QString offsetViewName(const SearchSettings& settings, QPoint offset,
                                     const QString& separator);

} // namespace niteiru::expected
