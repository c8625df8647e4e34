#pragma once

#include "bitmap.h"

#include <QFont>
#include <QImage>
#include <QString>

#include <array>
#include <vector>

namespace niteiru::expected {

// The settings that decide what the window shows.
struct Settings {
    int selectedRow = 0;
    int passes = 2;
    bool smoothTiles = true;
    bool smoothTemplate = true;

    bool operator==(const Settings&) const = default;
};

// The built-in picture, read from the committed block rather than from the
// program's resources.
[[nodiscard]] const TBitmap& sourcePicture();

// A gray picture as a source picture: each gray level of `gray`
// (QImage::Format_Grayscale8) a pixel value over the linear gray colour
// table, as a picture file of its size becomes the picture.
[[nodiscard]] TBitmap sourcePictureOf(const QImage& gray);

// The gray levels that `picture` shows, as a gray image.
[[nodiscard]] QImage grayImageOf(const TBitmap& picture);

// The template and a tile as the window compares them, cut from `picture`.
[[nodiscard]] TBitmap templateFor(const Settings& settings,
                                  const TBitmap& picture = sourcePicture());
[[nodiscard]] TBitmap tileFor(int index, const Settings& settings,
                              const TBitmap& picture = sourcePicture());
[[nodiscard]] QString resultTextFor(int index, const Settings& settings, const QString& separator);
[[nodiscard]] QString resultTextFor(int index, const Settings& settings, const QString& separator,
                                    const TBitmap& templ, const TBitmap& picture = sourcePicture());

// A gray work bitmap as it shows: value v in gray 255 - v.
[[nodiscard]] QImage shownGray(const TBitmap& bitmap);

// Where a tile and the template differ, as the difference picture shows it:
// gray 255 - |tile value - template value| at each pixel.
[[nodiscard]] QImage differenceFor(const TBitmap& tile, const TBitmap& templ);

// The difference stretched so that the largest shows black: gray
// 255 - round(|d| * 255 / max |d|) at each pixel, all white when the two agree.
[[nodiscard]] QImage stretchedDifferenceFor(const TBitmap& tile, const TBitmap& templ);

// The four pictures of row `index`'s view, each pixel once: the template and
// the tile as compared, their difference plain and stretched.
[[nodiscard]] std::array<QImage, 4> rowViewPicturesFor(int index, const Settings& settings);

// Every pixel of `image` as a square block of `scale` pixels.
[[nodiscard]] QImage enlarged(const QImage& image, int scale);

// Every pixel of `wanted` as a square block of `block` pixels of `shot`,
// starting at `topLeft`: the first difference, or an empty string.
[[nodiscard]] QString checkBlocks(const QImage& shot, QPoint topLeft, int block,
                                  const QImage& wanted);

// The picture pane as it should look, drawn with plain QPainter calls: the
// picture, each tile outlined in red and its number, counted from
// `firstNumber`, centred in it in red in `font`.
[[nodiscard]] QImage paneFor(const QFont& font, int firstNumber = 0,
                             const TBitmap& picture = sourcePicture());

// The colour of a score on the program's scale: the colours at 0, 1/8, ...,
// 1 of the perceptually uniform dark purple to yellow scale, straight
// between them.
[[nodiscard]] QColor scaleColour(double score);

// The range of scores that the score map's colours run over: the scores' own,
// with the mark, each end moved out to the next multiple of 0.05 (a score
// within a billionth of one counts as on it), at least 0.1 wide.
struct ScaleRange {
    double low = 0.0;
    double high = 1.0;
};
[[nodiscard]] ScaleRange scaleRangeFor(const std::vector<double>& scores);
// The colour of `score` on the scale spread over `range`.
[[nodiscard]] QColor scaleColour(double score, const ScaleRange& range);

// Element i: tile i's score against the template under `settings`, each
// tile captured afresh.
[[nodiscard]] std::vector<double> scoresOfAllTiles(const Settings& settings,
                                                   const TBitmap& picture = sourcePicture());

// The pane with the score map over it under `settings`, drawn with plain
// QPainter calls outside the legend: each tile's inside tinted by its score,
// at 140 of 255, its number in red in `font` again above, a black triangle in
// the top right corner of each tile with "#", a black frame three pixels wide
// inside the template's tile. With `writeScores`, each tile's score with two
// decimals in black on a white box as wide as the text and a pixel more on
// each side, at the tile's foot a pixel above its grid line, centred, in
// `font` at three quarters of its pixel size (at least 8).
[[nodiscard]] QImage scoreMapFor(const QFont& font, const Settings& settings,
                                 bool writeScores = false);

// The first pixel where the two images differ, as "(x, y): #aarrggbb vs #aarrggbb",
// or an empty string when they are equal.
[[nodiscard]] QString firstDifference(const QImage& actual, const QImage& wanted);

} // namespace niteiru::expected
