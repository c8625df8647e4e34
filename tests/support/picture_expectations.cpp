/*
 * Works out, from a Settings value and a picture, the texts and images that the tests compare with
 * the window. templateFor and tileFor cut and smooth the gray tiles; the result texts, row views
 * and score map are all built from these two. Cutting, smoothing and scoring are called from other
 * headers, while the colours and the drawing are redone here pixel by pixel or with a plain
 * QPainter. firstDifference then compares an expected image with a real one and puts the first
 * mismatch into words.
 */
#include "picture_expectations.h"

#include "errors.h"
#include "gray_bitmaps.h"
#include "gray_work_bitmap.h"
#include "palette.h"
#include "picture_block.h"
#include "score.h"
#include "smoothing.h"
#include "tiles.h"

#include <QFile>
#include <QFontMetrics>
#include <QLocale>
#include <QPainter>
#include <QRegion>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <span>

namespace niteiru::expected {

const TBitmap& sourcePicture() {
    // Read and decoded at the first call and shared afterwards. If opening or decoding throws, the
    // static stays uninitialised and the next call tries again.
    static const TBitmap picture = [] {
        QFile file(QStringLiteral(NITEIRU_SOURCE_PICTURE));
        if (!file.open(QIODevice::ReadOnly)) {
            throw EInvalidGraphic("cannot open " NITEIRU_SOURCE_PICTURE);
        }
        const QByteArray block = file.readAll();
        return decodePictureBlock(std::span(reinterpret_cast<const std::uint8_t*>(block.data()),
                                            static_cast<std::size_t>(block.size())));
    }();
    return picture;
}

// Entry g of the palette is the gray g, so the bytes of `gray` can be copied over as palette
// indices without conversion. `gray` must hold one byte per pixel; the copy goes row by row
// because QImage may pad its rows.
TBitmap sourcePictureOf(const QImage& gray) {
    TLogPalette linear;
    linear.palVersion = 0x300;
    linear.palNumEntries = 256;
    for (int g = 0; g < 256; ++g) {
        const auto level = static_cast<std::uint8_t>(g);
        linear.palPalEntry[static_cast<std::size_t>(g)] = {level, level, level, 0};
    }
    TBitmap picture = TBitmap::create8bit(gray.width(), gray.height(), CreatePalette(linear));
    for (int y = 0; y < gray.height(); ++y) {
        std::copy_n(gray.constScanLine(y), gray.width(), picture.ScanLine(y));
    }
    return picture;
}

QImage grayImageOf(const TBitmap& picture) {
    QImage gray(picture.Width(), picture.Height(), QImage::Format_Grayscale8);
    for (int y = 0; y < gray.height(); ++y) {
        for (int x = 0; x < gray.width(); ++x) {
            // Red alone stands for the level, which is exact only where the picture's colours are
            // grays.
            gray.scanLine(y)[x] = test::colorAt(picture, x, y).red;
        }
    }
    return gray;
}

TBitmap templateFor(const Settings& settings, const TBitmap& picture) {
    TBitmap templ;
    makeGrayWorkBitmap(templ, TileSize, TileSize);
    captureTemplate(picture, makeTileRects(), settings.selectedRow, settings.smoothTemplate,
                    settings.passes, templ);
    return templ;
}

// The tile is always captured plain and smoothed afterwards, with the same pass count that
// templateFor hands to captureTemplate.
TBitmap tileFor(int index, const Settings& settings, const TBitmap& picture) {
    TBitmap tile;
    makeGrayWorkBitmap(tile, TileSize, TileSize);
    captureTile(picture, makeTileRects(), index, tile);
    if (settings.smoothTiles) {
        runSmoothingPasses(tile, settings.passes);
    }
    return tile;
}

// Makes the template anew at each call; the overload below takes one ready-made, which saves work
// when many rows share the same settings.
QString resultTextFor(int index, const Settings& settings, const QString& separator) {
    return resultTextFor(index, settings, separator, templateFor(settings));
}

QString resultTextFor(int index, const Settings& settings, const QString& separator,
                      const TBitmap& templ, const TBitmap& picture) {
    const double score = similarityScore(tileFor(index, settings, picture), templ);
    return QString::fromStdString(resultText(score, separator.toStdString()));
}

QImage shownGray(const TBitmap& bitmap) {
    QImage image(bitmap.Width(), bitmap.Height(), QImage::Format_RGB32);
    for (int y = 0; y < bitmap.Height(); ++y) {
        const std::uint8_t* row = bitmap.constScanLine(y);
        for (int x = 0; x < bitmap.Width(); ++x) {
            // Work bitmaps are shown inverted: a stored 0 becomes white, and a stored 200 becomes
            // gray 55.
            const int gray = 255 - row[x];
            image.setPixel(x, y, qRgb(gray, gray, gray));
        }
    }
    return image;
}

QImage differenceFor(const TBitmap& tile, const TBitmap& templ) {
    QImage image(tile.Width(), tile.Height(), QImage::Format_RGB32);
    for (int y = 0; y < tile.Height(); ++y) {
        for (int x = 0; x < tile.Width(); ++x) {
            // Equal pixels come out white and the greatest difference black. With 40 in the tile
            // and 100 in the template the difference is 60, shown as gray 195.
            const int gray = 255 - std::abs(tile.constScanLine(y)[x] - templ.constScanLine(y)[x]);
            image.setPixel(x, y, qRgb(gray, gray, gray));
        }
    }
    return image;
}

// Scales the differences so that the largest one becomes black. The first pass finds the largest,
// reading the differences back from the plain image, where all three channels are equal and qGray
// returns them unchanged. With a largest of 60, a difference of 20 becomes 20 * 255 / 60 = 85,
// shown as gray 170.
QImage stretchedDifferenceFor(const TBitmap& tile, const TBitmap& templ) {
    const QImage plain = differenceFor(tile, templ);
    int largest = 0;
    for (int y = 0; y < plain.height(); ++y) {
        for (int x = 0; x < plain.width(); ++x) {
            largest = std::max(largest, 255 - qGray(plain.pixel(x, y)));
        }
    }
    QImage image(plain.size(), QImage::Format_RGB32);
    for (int y = 0; y < plain.height(); ++y) {
        for (int x = 0; x < plain.width(); ++x) {
            const double difference = 255 - qGray(plain.pixel(x, y));
            // Identical tiles have a largest difference of 0; they stay all white instead of
            // dividing by zero.
            const int stretched =
                largest == 0 ? 0 : static_cast<int>(std::floor(difference * 255 / largest + 0.5));
            image.setPixel(x, y, qRgb(255 - stretched, 255 - stretched, 255 - stretched));
        }
    }
    return image;
}

// Integer division repeats each pixel as a block without blending: at scale 3, columns 6 to 8 all
// read source column 2.
QImage enlarged(const QImage& image, int scale) {
    QImage blocks(image.size() * scale, QImage::Format_RGB32);
    for (int y = 0; y < blocks.height(); ++y) {
        for (int x = 0; x < blocks.width(); ++x) {
            blocks.setPixel(x, y, image.pixel(x / scale, y / scale));
        }
    }
    return blocks;
}

QString checkBlocks(const QImage& shot, QPoint topLeft, int block, const QImage& wanted) {
    const QRect blocks(topLeft, wanted.size() * block);
    // QImage::copy would fill the part outside the picture with blank pixels, and the result would
    // read as a colour mismatch; the check reports the wrong place or size instead.
    if (!shot.rect().contains(blocks)) {
        return QStringLiteral("%1 x %2 pixels at (%3, %4) reach outside the %5 x %6 picture")
            .arg(blocks.width())
            .arg(blocks.height())
            .arg(blocks.x())
            .arg(blocks.y())
            .arg(shot.width())
            .arg(shot.height());
    }
    return firstDifference(shot.copy(blocks), enlarged(wanted, block));
}

std::array<QImage, 4> rowViewPicturesFor(int index, const Settings& settings) {
    const TBitmap templ = templateFor(settings);
    const TBitmap tile = tileFor(index, settings);
    return {shownGray(templ), shownGray(tile), differenceFor(tile, templ),
            stretchedDifferenceFor(tile, templ)};
}

QImage paneFor(const QFont& font, int firstNumber, const TBitmap& picture) {
    QImage pane(picture.Width(), picture.Height(), QImage::Format_RGB32);
    for (int y = 0; y < pane.height(); ++y) {
        for (int x = 0; x < pane.width(); ++x) {
            const TRgb colour = test::colorAt(picture, x, y);
            pane.setPixel(x, y, qRgb(colour.red, colour.green, colour.blue));
        }
    }
    QPainter painter(&pane);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setFont(font);
    // A cosmetic pen: each outline runs along the tile's left and top edges and
    // just past its right and bottom ones, on the next tile's outline.
    painter.setPen(QPen(Qt::red, 0));
    for (int tile = 0; tile < TileCount; ++tile) {
        // Tiles are numbered along the rows: the remainder gives the column and the quotient the
        // row.
        const QRect rect(TileSize * (tile % TileColumns), TileSize * (tile / TileColumns), TileSize,
                         TileSize);
        painter.drawRect(rect);
        painter.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine,
                         QString::number(firstNumber + tile));
    }
    return pane;
}

QColor scaleColour(double score) {
    static const QRgb anchors[] = {0x440154, 0x472d7b, 0x3b528b, 0x2c728e, 0x21918c,
                                   0x28ae80, 0x5ec962, 0xaddc30, 0xfde725};
    const double position = std::clamp(score, 0.0, 1.0) * 8;
    // A score of 1 gives position 8; held to stretch 7 with a part of 1, it yields the last anchor
    // and reads nothing past the array.
    const int below = std::min(static_cast<int>(position), 7);
    const double part = position - below;
    const QRgb from = anchors[below];
    const QRgb to = anchors[below + 1];
    const auto mix = [part](int a, int b) {
        return static_cast<int>(std::lround(a + (b - a) * part));
    };
    return {mix(qRed(from), qRed(to)), mix(qGreen(from), qGreen(to)), mix(qBlue(from), qBlue(to))};
}

// Finds the range that the map's colours span, widened outwards to whole steps. Both ends start at
// MarkedFrom, so the range takes it in even when all scores lie on one side of it, or when there
// are none.
ScaleRange scaleRangeFor(const std::vector<double>& scores) {
    double lowest = MarkedFrom;
    double highest = MarkedFrom;
    for (const double score : scores) {
        lowest = std::min(lowest, score);
        highest = std::max(highest, score);
    }
    // In twentieths, the steps of 0.05.
    int low = std::max(0, static_cast<int>(std::floor(lowest * 20 + 1e-9)));
    // The lower end rounds down and the upper end up: 0.42 and 0.87 give steps 8 and 18, so 0.4 to
    // 0.9. The 1e-9 keeps a score that sits on a step from slipping to the next one through
    // rounding error.
    int high = std::min(20, static_cast<int>(std::ceil(highest * 20 - 1e-9)));
    // At least two steps are kept, so scaleColour never divides by zero. At the top the range
    // grows downwards: low and high both at 20 become 18 and 20, that is 0.9 to 1.
    if (high - low < 2) {
        high = std::min(20, low + 2);
        low = high - 2;
    }
    return {low / 20.0, high / 20.0};
}

QColor scaleColour(double score, const ScaleRange& range) {
    // Within 0.4 to 0.9, a score of 0.65 becomes 0.5, the middle of the scale. Scores outside the
    // range take the colour of the nearer end, since the other overload clamps.
    return scaleColour((score - range.low) / (range.high - range.low));
}

std::vector<double> scoresOfAllTiles(const Settings& settings, const TBitmap& picture) {
    // One template serves all tiles; the scores are in tile order, so a tile's number is its
    // index.
    const TBitmap templ = templateFor(settings, picture);
    std::vector<double> scores;
    for (int tile = 0; tile < TileCount; ++tile) {
        scores.push_back(similarityScore(tileFor(tile, settings, picture), templ));
    }
    return scores;
}

// Paints over the plain pane in layers, tile by tile: tint, corner mark, selection frame, number,
// then the score. The order matters, as each layer may cover the ones before it.
QImage scoreMapFor(const QFont& font, const Settings& settings, bool writeScores) {
    QImage map = paneFor(font);
    QPainter painter(&map);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setFont(font);
    const std::vector<double> scores = scoresOfAllTiles(settings);
    const ScaleRange range = scaleRangeFor(scores);
    for (int tile = 0; tile < TileCount; ++tile) {
        const QRect rect(TileSize * (tile % TileColumns), TileSize * (tile / TileColumns), TileSize,
                         TileSize);
        // Leaves out the tile's left column and top row, where its red outline runs; the right and
        // bottom outlines already lie on the neighbouring tiles.
        const QRect inside = rect.adjusted(1, 1, 0, 0);
        const double score = scores[static_cast<std::size_t>(tile)];
        QColor tint = scaleColour(score, range);
        tint.setAlpha(140);
        painter.fillRect(inside, tint);
        if (scoreMarker(score) == '#') {
            for (int row = 0; row < 9; ++row) {
                // The triangle's rows shorten from nine pixels to one.
                painter.fillRect(QRect(inside.right() - 8 + row, inside.top() + row, 9 - row, 1),
                                 Qt::black);
            }
        }
        if (tile == settings.selectedRow) {
            // Taking the inset rectangle away leaves a frame three pixels wide, which the region
            // hands out as rectangles that do not overlap.
            const QRegion frame = QRegion(inside) - QRegion(inside.adjusted(3, 3, -3, -3));
            for (const QRect& part : frame) {
                painter.fillRect(part, Qt::black);
            }
        }
        // The tint has covered the number that paneFor drew, so it is written again on top in full
        // red.
        painter.setPen(Qt::red);
        painter.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, QString::number(tile));
        if (writeScores) {
            QFont small = font;
            // Three quarters of the pane's size, but no less than 8: 12 pixels give 9. A font
            // sized in points reports a pixel size of -1 and so ends up at 8.
            small.setPixelSize(std::max(8, font.pixelSize() * 3 / 4));
            const QFontMetrics metrics(small);
            // The decimal point comes from the default locale at the time of the call, so the map
            // must be made while the locale under test is still set.
            const QString text = QString::fromStdString(formatScore(
                scores[static_cast<std::size_t>(tile)], QLocale().decimalPoint().toStdString()));
            const int width = metrics.horizontalAdvance(text) + 2;
            const QRect box(rect.left() + (rect.width() - width) / 2,
                            rect.bottom() - 1 - metrics.height(), width, metrics.height());
            painter.fillRect(box, Qt::white);
            painter.setPen(Qt::black);
            painter.setFont(small);
            painter.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, text);
            // Back to the full size for the next tile's number.
            painter.setFont(font);
        }
    }
    return map;
}

// Sizes are compared first, so the loops can read both images at the same coordinates. The pixels
// go row by row from the top, and both colours are reported as eight hex digits, the actual one
// first.
QString firstDifference(const QImage& actual, const QImage& wanted) {
    if (actual.size() != wanted.size()) {
        return QStringLiteral("size %1x%2 vs %3x%4")
            .arg(actual.width())
            .arg(actual.height())
            .arg(wanted.width())
            .arg(wanted.height());
    }
    for (int y = 0; y < actual.height(); ++y) {
        for (int x = 0; x < actual.width(); ++x) {
            // Screens may leave the alpha byte unset; only the colour counts.
            const QRgb a = actual.pixel(x, y) | 0xff000000u;
            const QRgb b = wanted.pixel(x, y) | 0xff000000u;
            if (a != b) {
                return QStringLiteral("(%1, %2): %3 vs %4")
                    .arg(x)
                    .arg(y)
                    .arg(a, 8, 16, QLatin1Char('0'))
                    .arg(b, 8, 16, QLatin1Char('0'));
            }
        }
    }
    return {};
}

} // namespace niteiru::expected
