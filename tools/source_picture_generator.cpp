/*
 * Paints a 480 x 360 gray image of a window, turns it into the 360 x 480 picture and packs that as
 * a bitmap file behind a short prefix. The canvas starts as plain face gray and later painting
 * covers earlier painting, so backgrounds must come before the text and symbols on them. Crisp
 * edges are written pixel by pixel through set and fill. Disks, crosses and text instead go
 * through paintCovered, which counts the samples inside a shape and has blend mix the level in by
 * that count. The canvas is the only state the painters share.
 */
#include "source_picture_generator.h"

#include <array>
#include <cstddef>
#include <cstdlib>
#include <string_view>

namespace niteiru::tools {

namespace {

// The window as it stood on screen, before the quarter turn.
constexpr int ScreenWidth = SourcePictureHeight;
// Width and height are swapped against the picture: the screen is 480 wide and 360 high, and the
// turn in generateSourcePicture relies on this.
constexpr int ScreenHeight = SourcePictureWidth;

// Raised edges use Light or White on the upper left and Shadow or Black on the lower right; sunken
// ones swap Shadow and White.
constexpr std::uint8_t Black = 0;
constexpr std::uint8_t Shadow = 128;
constexpr std::uint8_t Face = 192;
constexpr std::uint8_t Light = 223;
constexpr std::uint8_t White = 255;

// Right and bottom lie just outside the box.
struct Box {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    // No + 1 is needed because right and bottom are exclusive.
    [[nodiscard]] int width() const { return right - left; }
    [[nodiscard]] int height() const { return bottom - top; }
    // A negative amount grows the box, which paintGrid uses to put its frame outside the cells.
    // Insetting by more than half the size turns the box inside out, and fill then draws nothing.
    [[nodiscard]] Box inset(int by) const { return {left + by, top + by, right - by, bottom - by}; }
};

// Holds one gray byte per pixel, row after row. Writes outside the canvas are dropped, but reads
// through at are not checked, so callers must keep those in range.
class GrayCanvas {
public:
    GrayCanvas(int width, int height, std::uint8_t level)
        : m_width(width), m_height(height),
          m_levels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), level) {}

    [[nodiscard]] int width() const { return m_width; }
    [[nodiscard]] int height() const { return m_height; }

    [[nodiscard]] std::uint8_t at(int x, int y) const { return m_levels[index(x, y)]; }

    void set(int x, int y, std::uint8_t level) {
        // Clipping here also covers fill, which writes through set.
        if (x < 0 || y < 0 || x >= m_width || y >= m_height)
            return;
        m_levels[index(x, y)] = level;
    }

    void fill(const Box& box, std::uint8_t level) {
        for (int y = box.top; y < box.bottom; ++y)
            for (int x = box.left; x < box.right; ++x)
                set(x, y, level);
    }

    // Mixes `level` into the pixel by `coverage` sixteenths, rounding to nearest.
    void blend(int x, int y, std::uint8_t level, int coverage) {
        // The bounds test must come before at, which would otherwise read outside the buffer.
        if (coverage <= 0 || x < 0 || y < 0 || x >= m_width || y >= m_height)
            return;
        // Adding 8, half the divisor, does the rounding. Black at coverage 4 over 192 gives (192 *
        // 12 + 0 + 8) / 16 = 144, and coverage 16 gives exactly `level`.
        const int mixed = (at(x, y) * (16 - coverage) + level * coverage + 8) / 16;
        m_levels[index(x, y)] = static_cast<std::uint8_t>(mixed);
    }

private:
    [[nodiscard]] std::size_t index(int x, int y) const {
        // Widening before the multiplication keeps the product out of int range limits.
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) +
               static_cast<std::size_t>(x);
    }

    int m_width;
    int m_height;
    std::vector<std::uint8_t> m_levels;
};

// Anti-aliased drawing samples each pixel 4 x 4 times. Sample positions are in
// eighths of a pixel, at the centres of the sixteen sub-squares.
constexpr int SubSamples = 4;

// Calls `inside` sixteen times per pixel with positions in eighths and blends by the number of
// hits, so shapes need only a yes-or-no test. The area may be larger than the shape, since pixels
// without hits stay untouched, but a smaller one cuts the shape off.
template <typename Inside>
void paintCovered(GrayCanvas& canvas, const Box& area, std::uint8_t level, Inside inside) {
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            int coverage = 0;
            for (int sy = 0; sy < SubSamples; ++sy)
                for (int sx = 0; sx < SubSamples; ++sx)
                    if (inside(8 * x + 2 * sx + 1, 8 * y + 2 * sy + 1))
                        ++coverage;
            canvas.blend(x, y, level, coverage);
        }
    }
}

// A disk around (centreX8, centreY8), all in eighths of a pixel.
void paintDisk(GrayCanvas& canvas, int centreX8, int centreY8, int radius8, std::uint8_t level) {
    // The division drops fractions, so the box gets a margin. With centre 1920 and radius 68 the
    // disk spans 231.5 to 248.5 pixels, and the box runs from 230 up to, but not including, 250.
    const Box area{(centreX8 - radius8) / 8 - 1, (centreY8 - radius8) / 8 - 1,
                   (centreX8 + radius8) / 8 + 2, (centreY8 + radius8) / 8 + 2};
    paintCovered(canvas, area, level, [=](int x8, int y8) {
        const int dx = x8 - centreX8;
        const int dy = y8 - centreY8;
        // Comparing squares avoids a square root and keeps the test exact in integers.
        return dx * dx + dy * dy <= radius8 * radius8;
    });
}

// Two crossed diagonal strokes, reaching `reach8` from the centre each way.
void paintCross(GrayCanvas& canvas, int centreX8, int centreY8, int reach8, int thickness8,
                std::uint8_t level) {
    const Box area{(centreX8 - reach8) / 8 - 1, (centreY8 - reach8) / 8 - 1,
                   (centreX8 + reach8) / 8 + 2, (centreY8 + reach8) / 8 + 2};
    paintCovered(canvas, area, level, [=](int x8, int y8) {
        const int dx = x8 - centreX8;
        const int dy = y8 - centreY8;
        // Cuts the strokes off at a square; without it they would run on to the edges of the
        // padded area.
        if (std::abs(dx) > reach8 || std::abs(dy) > reach8)
            return false;
        // The first test keeps samples near the falling diagonal, the second those near the rising
        // one. `thickness8` is the reach to either side measured along a row, so 9 makes a stroke
        // 18 eighths, or 2.25 pixels, wide there.
        return std::abs(dx - dy) <= thickness8 || std::abs(dx + dy) <= thickness8;
    });
}

// A 5 x 7 glyph, one row per entry, the leftmost column in bit 4.
using Glyph = std::array<std::uint8_t, 7>;

// Holds just the characters the window shows. Text with a new character needs a new case here, or
// that character comes out blank.
constexpr Glyph glyphFor(char c) {
    switch (c) {
    case 'C':
        return {0b01110, 0b10001, 0b10000, 0b10000, 0b10000, 0b10001, 0b01110};
    case 'D':
        return {0b11100, 0b10010, 0b10001, 0b10001, 0b10001, 0b10010, 0b11100};
    case 'E':
        return {0b11111, 0b10000, 0b10000, 0b11110, 0b10000, 0b10000, 0b11111};
    case 'G':
        return {0b01110, 0b10001, 0b10000, 0b10111, 0b10001, 0b10001, 0b01111};
    case 'I':
        return {0b01110, 0b00100, 0b00100, 0b00100, 0b00100, 0b00100, 0b01110};
    case 'L':
        return {0b10000, 0b10000, 0b10000, 0b10000, 0b10000, 0b10000, 0b11111};
    case 'R':
        return {0b11110, 0b10001, 0b10001, 0b11110, 0b10100, 0b10010, 0b10001};
    case '0':
        return {0b01110, 0b10001, 0b10011, 0b10101, 0b11001, 0b10001, 0b01110};
    case '1':
        return {0b00100, 0b01100, 0b00100, 0b00100, 0b00100, 0b00100, 0b01110};
    case '2':
        return {0b01110, 0b10001, 0b00001, 0b00010, 0b00100, 0b01000, 0b11111};
    case '4':
        return {0b00010, 0b00110, 0b01010, 0b10010, 0b11111, 0b00010, 0b00010};
    case '6':
        return {0b00110, 0b01000, 0b10000, 0b11110, 0b10001, 0b10001, 0b01110};
    case '7':
        return {0b11111, 0b00001, 0b00010, 0b00100, 0b01000, 0b01000, 0b01000};
    // The space in "CELL GRID" lands here and gets an all-zero glyph, which still takes up its
    // full advance.
    default:
        return {};
    }
}

constexpr int GlyphColumns = 5;
constexpr int GlyphRows = 7;
// The extra column is the gap between letters.
constexpr int GlyphAdvance = GlyphColumns + 1;

// Text with its top-left corner at (left, top), each glyph cell scaled by
// numerator / denominator pixels; the odd scales give the strokes soft edges.
void paintText(GrayCanvas& canvas, int left, int top, std::string_view text, std::uint8_t level,
               int numerator, int denominator) {
    // Counts the gap after the last character too, which paints nothing.
    const int cells = GlyphAdvance * static_cast<int>(text.size());
    // Rounds up so that a partly covered last pixel is kept: seven rows at 3 / 2 are 10.5 pixels,
    // and (21 + 1) / 2 gives 11.
    const Box area{left, top, left + (cells * numerator + denominator - 1) / denominator,
                   top + (GlyphRows * numerator + denominator - 1) / denominator};
    paintCovered(canvas, area, level, [=](int x8, int y8) {
        // Maps a sample back to its glyph cell. At 3 / 2 a cell is 12 eighths wide: offset 11
        // gives 22 / 24 = 0 and offset 13 gives 26 / 24 = 1, so the pixel they share is half in
        // each cell. The area starts at `left` and `top`, so offsets are never negative.
        const int column = (x8 - 8 * left) * denominator / (8 * numerator);
        const int row = (y8 - 8 * top) * denominator / (8 * numerator);
        // The rounded-up area can reach past the last cell, and this test keeps the lookups below
        // inside the glyph and the text.
        if (row >= GlyphRows || column >= cells)
            return false;
        const int inGlyph = column % GlyphAdvance;
        if (inGlyph >= GlyphColumns)
            return false;
        const Glyph glyph = glyphFor(text[static_cast<std::size_t>(column / GlyphAdvance)]);
        // Column 0 shifts by 4 to reach the leftmost bit, column 4 by 0.
        return ((glyph[static_cast<std::size_t>(row)] >> (GlyphColumns - 1 - inGlyph)) & 1) != 0;
    });
}

// A one-pixel ring: upper and left lines in `upperLeft`, lower and right lines
// (with the two far corners) in `lowerRight`.
void paintRing(GrayCanvas& canvas, const Box& box, std::uint8_t upperLeft,
               std::uint8_t lowerRight) {
    for (int x = box.left; x < box.right; ++x) {
        // The last column belongs to the right line, so the upper right corner takes `lowerRight`.
        canvas.set(x, box.top, x < box.right - 1 ? upperLeft : lowerRight);
        canvas.set(x, box.bottom - 1, lowerRight);
    }
    for (int y = box.top; y < box.bottom; ++y) {
        // Stopping one short keeps the lower left corner that the first loop gave to `lowerRight`.
        canvas.set(box.left, y, y < box.bottom - 1 ? upperLeft : lowerRight);
        canvas.set(box.right - 1, y, lowerRight);
    }
}

// The standard raised frame of buttons and windows, face filled.
void paintRaised(GrayCanvas& canvas, const Box& box) {
    // Works inwards: outer ring, inner ring, then the face from the third pixel on, so anything
    // drawn on the button must come afterwards.
    paintRing(canvas, box, Light, Black);
    paintRing(canvas, box.inset(1), White, Shadow);
    canvas.fill(box.inset(2), Face);
}

// A border `band` pixels wide whose upper and left bands meet the lower and
// right ones on the diagonals of the two far corners. The inside is left as is.
void paintBevel(GrayCanvas& canvas, const Box& box, int band, std::uint8_t upperLeft,
                std::uint8_t lowerRight) {
    const int w = box.width();
    const int h = box.height();
    for (int j = 0; j < h; ++j) {
        for (int i = 0; i < w; ++i) {
            const bool inBorder = i < band || j < band || i >= w - band || j >= h - band;
            if (!inBorder)
                continue;
            // The upper band gets one pixel shorter with each row. In a 20-pixel cell with band 2,
            // row 0 is upper up to i = 18 and row 1 up to i = 17; the left band shrinks the same
            // way, which gives the mitred corners.
            const bool upper = (j < band && i < w - 1 - j) || (i < band && j < h - 1 - i);
            canvas.set(box.left + i, box.top + j, upper ? upperLeft : lowerRight);
        }
    }
}

// The cells cover x from 20 to 460 and y from 100 to 340. With the 3-pixel frame around them they
// must stay clear of the panel, which ends at y = 88, and of the window's edge.
constexpr int CellSize = 20;
constexpr int CellBand = 2;
constexpr int CellColumns = 22;
constexpr int CellRows = 12;
constexpr int GridLeft = 20;
constexpr int GridTop = 100;
// The cell under the mouse button at the moment of the screenshot.
constexpr int PressedColumn = 7;
constexpr int PressedRow = 3;

void paintCell(GrayCanvas& canvas, int column, int row) {
    const Box cell{GridLeft + column * CellSize, GridTop + row * CellSize,
                   GridLeft + (column + 1) * CellSize, GridTop + (row + 1) * CellSize};
    // Counting from zero, this cell covers 160 to 180 both ways. It gets a flat face with
    // one-pixel shadow lines at the top and left in place of the raised bevel.
    if (column == PressedColumn && row == PressedRow) {
        canvas.fill(cell, Face);
        canvas.fill({cell.left, cell.top, cell.right, cell.top + 1}, Shadow);
        canvas.fill({cell.left, cell.top, cell.left + 1, cell.bottom}, Shadow);
        return;
    }
    canvas.fill(cell.inset(CellBand), Face);
    paintBevel(canvas, cell, CellBand, White, Shadow);
}

void paintGrid(GrayCanvas& canvas) {
    const Box grid{GridLeft, GridTop, GridLeft + CellColumns * CellSize,
                   GridTop + CellRows * CellSize};
    // The frame lies wholly outside the cells and has the dark side at the upper left, so the grid
    // looks sunken. paintBevel leaves the inside alone, and the cells fill it completely.
    paintBevel(canvas, grid.inset(-3), 3, Shadow, White);
    for (int row = 0; row < CellRows; ++row)
        for (int column = 0; column < CellColumns; ++column)
            paintCell(canvas, column, row);
}

void paintTitleBar(GrayCanvas& canvas) {
    const Box bar{4, 4, ScreenWidth - 4, 22};
    constexpr int darkest = 8;
    constexpr int lightest = 216;
    for (int x = bar.left; x < bar.right; ++x) {
        // Dividing by width - 1 makes the last column reach `lightest` exactly: at x = 475 the
        // step is 208 * 471 / 471 = 208, and 8 + 208 = 216. Multiplying first keeps the fraction
        // from being lost.
        const int level = darkest + (lightest - darkest) * (x - bar.left) / (bar.width() - 1);
        canvas.fill({x, bar.top, x + 1, bar.bottom}, static_cast<std::uint8_t>(level));
    }

    // The window icon: a small board of four raised cells.
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 2; ++column) {
            const Box cell{7 + 7 * column, 6 + 7 * row, 14 + 7 * column, 13 + 7 * row};
            canvas.fill(cell, Face);
            paintBevel(canvas, cell, 1, White, Shadow);
        }
    }

    // The white title sits at the dark end of the gradient, and its soft edges blend with the
    // gradient already painted there.
    paintText(canvas, 26, 8, "CELL GRID", White, 3, 2);

    // Places are counted from the bar's right end, so the buttons follow the window's width. The
    // first two touch, and a 2-pixel gap sets off the last.
    const Box minimize{bar.right - 52, 6, bar.right - 36, 20};
    const Box maximize{bar.right - 36, 6, bar.right - 20, 20};
    const Box close{bar.right - 18, 6, bar.right - 2, 20};
    paintRaised(canvas, minimize);
    paintRaised(canvas, maximize);
    paintRaised(canvas, close);
    canvas.fill({minimize.left + 4, minimize.bottom - 5, minimize.left + 10, minimize.bottom - 3},
                Black);
    paintRing(canvas, {maximize.left + 3, maximize.top + 2, maximize.left + 12, maximize.top + 11},
              Black, Black);
    // Thickens the top line of the outline to two pixels.
    canvas.fill({maximize.left + 3, maximize.top + 3, maximize.left + 12, maximize.top + 4}, Black);
    // Centre and size are in eighths: 60 and 52 put the centre 7.5 pixels right of and 6.5 below
    // the button's corner, and 26 reaches 3.25 pixels each way.
    paintCross(canvas, 8 * close.left + 60, 8 * close.top + 52, 26, 9, Black);
}

void paintCounter(GrayCanvas& canvas, const Box& box, std::string_view digits) {
    paintRing(canvas, box, Shadow, White);
    canvas.fill(box.inset(1), 24);
    // At 5 / 2, three digits take 18 * 5 / 2 = 45 pixels including the last gap, which fits the
    // 56-pixel box from an offset of 6.
    paintText(canvas, box.left + 6, box.top + 7, digits, 232, 5, 2);
}

void paintPanel(GrayCanvas& canvas) {
    const Box panel{12, 28, ScreenWidth - 12, 88};
    paintBevel(canvas, panel, 2, Shadow, White);

    paintCounter(canvas, {22, 42, 78, 74}, "264");
    // Mirrors the left counter: both stand 10 pixels in from the panel's side and are 56 wide.
    paintCounter(canvas, {panel.right - 66, 42, panel.right - 10, 74}, "017");

    const int middle = ScreenWidth / 2;
    const Box button{middle - 14, 44, middle + 14, 72};
    canvas.fill(button, Face);
    paintBevel(canvas, button, 2, White, Shadow);
    // The disks must go from back to front. The black one has a radius of 8.5 pixels and the gray
    // one 7.25, which leaves a dark rim of 1.25 pixels; the light spot is shifted 1.75 pixels up
    // and left.
    paintDisk(canvas, 8 * middle, 8 * 58, 68, Black);
    paintDisk(canvas, 8 * middle, 8 * 58, 58, 112);
    paintDisk(canvas, 8 * middle - 14, 8 * 58 - 14, 30, 236);
}

// Only the window's edges are painted as rings, since the canvas already starts as Face. Title
// bar, panel and grid occupy separate bands of rows, so their order among themselves does not
// matter.
GrayCanvas paintScreen() {
    GrayCanvas screen(ScreenWidth, ScreenHeight, Face);
    const Box window{0, 0, ScreenWidth, ScreenHeight};
    paintRing(screen, window, Light, Black);
    paintRing(screen, window.inset(1), White, Shadow);
    paintTitleBar(screen);
    paintPanel(screen);
    paintGrid(screen);
    return screen;
}

// Writes the lowest byte first whatever the byte order of the machine. In four bytes, 1078 (0x436)
// becomes 36 04 00 00.
void appendLittleEndian(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<std::uint8_t>((value >> (8 * i)) & 0xFFu));
}

} // namespace

std::vector<std::uint8_t> generateSourcePicture() {
    const GrayCanvas screen = paintScreen();
    // Turned clockwise: the screen's top edge becomes the picture's right edge.
    std::vector<std::uint8_t> picture;
    picture.reserve(static_cast<std::size_t>(SourcePictureWidth) * SourcePictureHeight);
    // Picture pixel (x, y) comes from screen column y and row 359 - x, so the screen's upper left
    // corner lands at (359, 0). The swapped dimensions keep both indices in range.
    for (int y = 0; y < SourcePictureHeight; ++y)
        for (int x = 0; x < SourcePictureWidth; ++x)
            picture.push_back(screen.at(y, SourcePictureWidth - 1 - x));
    return picture;
}

std::vector<std::uint8_t> generateSourcePictureBlock() {
    constexpr std::string_view className = "TBitmap";
    constexpr std::uint32_t headerSize = 14 + 40;
    constexpr std::uint32_t colours = 256;
    // 54 + 1024 = 1078; with 172800 pixel bytes the file comes to 173878 bytes.
    constexpr std::uint32_t pixelOffset = headerSize + 4 * colours;
    constexpr std::uint32_t pixelBytes = SourcePictureWidth * SourcePictureHeight;
    constexpr std::uint32_t fileSize = pixelOffset + pixelBytes;

    const std::vector<std::uint8_t> picture = generateSourcePicture();

    std::vector<std::uint8_t> block;
    // The exact final size: 1 + 7 + 4 + 173878 = 173890 bytes.
    block.reserve(1 + className.size() + 4 + fileSize);
    block.push_back(static_cast<std::uint8_t>(className.size()));
    block.insert(block.end(), className.begin(), className.end());
    // This length counts the bitmap file alone, without the prefix, so it equals the size field
    // inside the file header.
    appendLittleEndian(block, fileSize, 4);

    // From here to the pixel offset is the 14-byte file header. The offset counts from the 'B',
    // not from the start of the block.
    block.push_back('B');
    block.push_back('M');
    appendLittleEndian(block, fileSize, 4);
    appendLittleEndian(block, 0, 2);
    appendLittleEndian(block, 0, 2);
    appendLittleEndian(block, pixelOffset, 4);

    // The 40-byte info header. Its positive height marks the rows as bottom-up, which the pixel
    // loop at the end must match.
    appendLittleEndian(block, 40, 4);
    appendLittleEndian(block, SourcePictureWidth, 4);
    appendLittleEndian(block, SourcePictureHeight, 4);
    appendLittleEndian(block, 1, 2);
    // 8 bits per pixel, followed by 0 for no compression.
    appendLittleEndian(block, 8, 2);
    appendLittleEndian(block, 0, 4);
    appendLittleEndian(block, pixelBytes, 4);
    appendLittleEndian(block, 0, 4);
    appendLittleEndian(block, 0, 4);
    appendLittleEndian(block, colours, 4);
    appendLittleEndian(block, 0, 4);

    for (std::uint32_t g = 0; g < colours; ++g) {
        const auto level = static_cast<std::uint8_t>(g);
        // Entry g is gray g, so a pixel's level serves directly as its index. The fourth byte is
        // reserved.
        block.insert(block.end(), {level, level, level, 0});
    }

    // 360 bytes a row is a multiple of 4, so the rows carry no padding.
    for (int y = SourcePictureHeight - 1; y >= 0; --y) {
        // Each row is copied whole, left to right; only the order of the rows is reversed.
        const auto row = picture.begin() + static_cast<std::ptrdiff_t>(y) * SourcePictureWidth;
        block.insert(block.end(), row, row + SourcePictureWidth);
    }
    return block;
}

} // namespace niteiru::tools
