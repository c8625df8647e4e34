#include "search/dft_correlation.h"

#include "search/loops/search_loops.h"
#include "search/search_threads.h"
#include "search/workspace.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>
#include <utility>
#include <vector>

namespace niteiru {

namespace {

using search_loops::DftBlockColumns;
using search_loops::DftJob;
using search_loops::KernelLoops;

// Double precision's unit roundoff.
constexpr double Epsilon = 0x1p-53;
// How far a twiddle may lie from the root of unity it stands for: each of its
// parts is worked out in extended precision and rounded once.
constexpr double TwiddleError = 0x1p-52;

// Rows the phases that go row by row take in one part.
constexpr int RowsAPart = 16;

int powerOfTwoAtLeast(int size) {
    int power = 2;
    while (power < size) {
        power *= 2;
    }
    return power;
}

int log2Of(int power) {
    int exponent = 0;
    while ((1 << exponent) < power) {
        ++exponent;
    }
    return exponent;
}

int roundedUp(int count, int multiple) {
    return (count + multiple - 1) / multiple * multiple;
}

int partsOf(int count, int each) {
    return (count + each - 1) / each;
}

// The twiddles of one length and where each index lies in reversed bits.
struct DftPlan {
    explicit DftPlan(int size) : length(size) {
        const auto half = static_cast<std::size_t>(size / 2);
        cosines.resize(half);
        sines.resize(half);
        for (std::size_t k = 0; k < half; ++k) {
            const long double angle = -2.0L * std::numbers::pi_v<long double> *
                                      static_cast<long double>(k) / static_cast<long double>(size);
            cosines[k] = static_cast<double>(std::cos(angle));
            sines[k] = static_cast<double>(std::sin(angle));
        }
        const int bits = log2Of(size);
        reversed.resize(static_cast<std::size_t>(size));
        for (int index = 0; index < size; ++index) {
            int mirrored = 0;
            for (int bit = 0; bit < bits; ++bit) {
                mirrored |= ((index >> bit) & 1) << (bits - 1 - bit);
            }
            reversed[static_cast<std::size_t>(index)] = mirrored;
        }
    }

    // Where the transform in reversed bits holds frequency `index`.
    [[nodiscard]] int placeOf(int index) const {
        return reversed[static_cast<std::size_t>(index & (length - 1))];
    }

    int length;
    std::vector<double> cosines;
    std::vector<double> sines;
    std::vector<int> reversed;
};

// Rows of complex numbers, each row padded to whole blocks of columns, in a
// workspace; what it holds is undefined until written. Each block of
// DftBlockColumns columns lies apart, row after row, each row its real parts
// then its imaginary ones: the transform along a block's rows then works
// within a few kilobytes of memory.
class ComplexRows {
public:
    ComplexRows(int rows, int columns)
        : m_rows(rows), m_columns(roundedUp(std::max(columns, 1), DftBlockColumns)) {}

    // The doubles that rows x columns take.
    [[nodiscard]] std::size_t doubles() const {
        return 2 * static_cast<std::size_t>(m_rows) * static_cast<std::size_t>(m_columns);
    }

    void placeIn(Workspace<double>& workspace) { m_values = workspace.take(doubles()); }

    [[nodiscard]] int columns() const { return m_columns; }
    [[nodiscard]] double& re(int row, int column) { return m_values[offsetOf(row, column)]; }
    [[nodiscard]] double& im(int row, int column) {
        return m_values[offsetOf(row, column) + DftBlockColumns];
    }
    [[nodiscard]] double re(int row, int column) const { return m_values[offsetOf(row, column)]; }
    [[nodiscard]] double im(int row, int column) const {
        return m_values[offsetOf(row, column) + DftBlockColumns];
    }

    // The transform along the rows of the block of columns from `block` *
    // DftBlockColumns on.
    [[nodiscard]] DftJob job(int block, const DftPlan& plan) {
        double* first = &re(0, block * DftBlockColumns);
        return {first,       first + DftBlockColumns, 2 * DftBlockColumns, DftBlockColumns,
                plan.length, plan.cosines.data(),     plan.sines.data()};
    }
    [[nodiscard]] int blocks() const { return m_columns / DftBlockColumns; }

    // The real parts of `row` in block `block`, its imaginary parts
    // DftBlockColumns further on.
    [[nodiscard]] double* blockRow(int row, int block) { return &re(row, block * DftBlockColumns); }

    // Zeros in rows [first, rows) of block `block`, which lie together.
    void clearRows(int first, int block) {
        if (first < m_rows) {
            std::fill_n(blockRow(first, block),
                        static_cast<std::size_t>(m_rows - first) * 2 * DftBlockColumns, 0.0);
        }
    }

    // Zeros in columns [first, columns()) of `row`.
    void clearRow(int row, int first = 0) {
        for (int column = first; column < m_columns && column % DftBlockColumns != 0; ++column) {
            re(row, column) = 0.0;
            im(row, column) = 0.0;
        }
        for (int block = (first + DftBlockColumns - 1) / DftBlockColumns; block < blocks();
             ++block) {
            std::fill_n(blockRow(row, block), 2 * DftBlockColumns, 0.0);
        }
    }

private:
    [[nodiscard]] std::size_t offsetOf(int row, int column) const {
        const auto block = static_cast<std::size_t>(column / DftBlockColumns);
        return (block * static_cast<std::size_t>(m_rows) + static_cast<std::size_t>(row)) * 2 *
                   DftBlockColumns +
               static_cast<std::size_t>(column % DftBlockColumns);
    }

    int m_rows;
    int m_columns;
    double* m_values = nullptr;
};

// Real values of `width` x `height` as complex numbers, columns 2k and 2k + 1
// the real and imaginary parts of column k, on rows [first, end) of `rows`
// rows, those past the values zero.
void packPairs(const std::uint8_t* values, std::ptrdiff_t stride, int width, int height,
               ComplexRows& packed, int first, int end) {
    const int pairs = (width + 1) / 2;
    for (int y = first; y < end; ++y) {
        if (y >= height) {
            packed.clearRow(y);
            continue;
        }
        const std::uint8_t* row = values + y * stride;
        for (int block = 0; block < packed.blocks(); ++block) {
            double* re = packed.blockRow(y, block);
            double* im = re + DftBlockColumns;
            for (int c = 0; c < DftBlockColumns; ++c) {
                const int k = block * DftBlockColumns + c;
                re[c] = k < pairs ? row[2 * k] : 0.0;
                im[c] = 2 * k + 1 < width ? row[2 * k + 1] : 0.0;
            }
        }
    }
}

// From the transform along the rows of packed column pairs, in reversed bits,
// the transforms of the real columns themselves for frequencies [first, end)
// up to half the length: with Z the pair's, A = (Z(v) + conj Z(-v)) / 2 is
// column 2k's and B = (Z(v) - conj Z(-v)) / 2i column 2k + 1's. Column x's
// goes to row x of `spectra` at column v; past the half, and on the rows past
// the columns, zeros. [first, end) is one block of columns.
void untangle(const ComplexRows& packed, int width, const DftPlan& plan, ComplexRows& spectra,
              int first, int end) {
    spectra.clearRows(width, first / DftBlockColumns);
    const int half = plan.length / 2;
    for (int k = 0; 2 * k < width; ++k) {
        const bool hasOdd = 2 * k + 1 < width;
        for (int v = first; v < end; ++v) {
            if (v > half) {
                spectra.re(2 * k, v) = spectra.im(2 * k, v) = 0.0;
                if (hasOdd) {
                    spectra.re(2 * k + 1, v) = spectra.im(2 * k + 1, v) = 0.0;
                }
                continue;
            }
            const int at = plan.placeOf(v);
            const int mirror = plan.placeOf(-v);
            const double zRe = packed.re(at, k);
            const double zIm = packed.im(at, k);
            const double mRe = packed.re(mirror, k);
            const double mIm = packed.im(mirror, k);
            spectra.re(2 * k, v) = 0.5 * (zRe + mRe);
            spectra.im(2 * k, v) = 0.5 * (zIm - mIm);
            if (hasOdd) {
                spectra.re(2 * k + 1, v) = 0.5 * (zIm + mIm);
                spectra.im(2 * k + 1, v) = 0.5 * (mRe - zRe);
            }
        }
    }
}

// The other way: real columns 2k (A) and 2k + 1 (B) of `spectra`, for
// frequencies [first, end) up to the half, as the packed pair A + iB at
// every frequency, in reversed bits: A(-v) = conj A(v), and so for B.
void retangle(const ComplexRows& spectra, int width, const DftPlan& plan, ComplexRows& packed,
              int first, int end) {
    const int half = plan.length / 2;
    const int pairs = (width + 1) / 2;
    for (int v = first; v < std::min(end, half + 1); ++v) {
        const bool mirrored = v > 0 && v < half;
        const int at = plan.placeOf(v);
        const int mirror = plan.placeOf(-v);
        for (int k = 0; k < pairs; ++k) {
            const double aRe = spectra.re(2 * k, v);
            const double aIm = spectra.im(2 * k, v);
            const double bRe = spectra.re(2 * k + 1, v);
            const double bIm = spectra.im(2 * k + 1, v);
            packed.re(at, k) = aRe - bIm;
            packed.im(at, k) = aIm + bRe;
            if (mirrored) {
                packed.re(mirror, k) = aRe + bIm;
                packed.im(mirror, k) = bRe - aIm;
            }
        }
        packed.clearRow(at, pairs);
        if (mirrored) {
            packed.clearRow(mirror, pairs);
        }
    }
}

// The picture's spectrum times the conjugate of the template's, in place.
void multiplyConjugate(ComplexRows& picture, const ComplexRows& templ, int rows, int block) {
    const int first = block * DftBlockColumns;
    for (int row = 0; row < rows; ++row) {
        double* pRe = &picture.re(row, first);
        double* pIm = &picture.im(row, first);
        for (int column = 0; column < DftBlockColumns; ++column) {
            const double a = pRe[column];
            const double b = pIm[column];
            const double c = templ.re(row, first + column);
            const double d = templ.im(row, first + column);
            pRe[column] = a * c + b * d;
            pIm[column] = b * c - a * d;
        }
    }
}

std::uint64_t squaresOf(const std::uint8_t* values, std::ptrdiff_t stride, int width, int height) {
    std::uint64_t sum = 0;
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = values + y * stride;
        for (int x = 0; x < width; ++x) {
            sum += std::uint64_t{row[x]} * row[x];
        }
    }
    return sum;
}

} // namespace

double dftErrorBound(double pictureNorm, double templateNorm, int columns, int rows) {
    const double stages = 3.0 * (log2Of(columns) + log2Of(rows) + 1);
    const double growth = stages * std::log1p(Epsilon) +
                          (stages + 1.0) * std::log1p(Epsilon * std::sqrt(5.0)) +
                          stages * std::log1p(TwiddleError);
    return 2.0 * pictureNorm * templateNorm * std::expm1(growth);
}

bool dftProductSums(const SearchOperands& operands, SearchKernel kernel, int threads,
                    std::uint64_t* sums) {
    const int width = operands.pictureWidth();
    const int height = operands.pictureHeight();
    const int templateWidth = operands.templateWidth();
    const int templateHeight = operands.templateHeight();
    const int across = operands.across();
    const int down = operands.down();
    const int columns = powerOfTwoAtLeast(width);
    const int rows = powerOfTwoAtLeast(height);
    if (static_cast<long long>(columns) * rows > MostDftPoints) {
        return false;
    }
    const double pictureNorm = std::sqrt(
        static_cast<double>(squaresOf(operands.picture(), operands.stride(), width, height)));
    const double templateNorm = std::sqrt(static_cast<double>(
        squaresOf(operands.templ(), templateWidth, templateWidth, templateHeight)));
    if (!(dftErrorBound(pictureNorm, templateNorm, columns, rows) < 0.5)) {
        return false;
    }

    const KernelLoops& loops = search_loops::kernelLoops(kernel);
    const DftPlan alongColumns(columns);
    const DftPlan alongRows(rows);
    const int frequencies = rows / 2 + 1;
    ComplexRows picturePairs(rows, (width + 1) / 2);
    ComplexRows templatePairs(rows, (templateWidth + 1) / 2);
    ComplexRows pictureSpectrum(columns, frequencies);
    ComplexRows templateSpectrum(columns, frequencies);
    Workspace<double> workspace(picturePairs.doubles() + templatePairs.doubles() +
                                pictureSpectrum.doubles() + templateSpectrum.doubles());
    for (ComplexRows* rowsOfSide :
         {&picturePairs, &templatePairs, &pictureSpectrum, &templateSpectrum}) {
        rowsOfSide->placeIn(workspace);
    }
    // The picture's pairs are done with once its spectrum is made.
    ComplexRows& sumPairs = picturePairs;

    const int rowParts = partsOf(rows, RowsAPart);
    const int frequencyParts = partsOf(frequencies, DftBlockColumns);
    const int spectrumBlocks = pictureSpectrum.blocks();
    const auto eitherSide = [](int part, int pictureParts, const auto& onPicture,
                               const auto& onTemplate) {
        if (part < pictureParts) {
            onPicture(part);
        } else {
            onTemplate(part - pictureParts);
        }
    };
    const auto rowsOfPart = [&](int part) {
        return std::pair{part * RowsAPart, std::min(rows, (part + 1) * RowsAPart)};
    };

    const std::vector<WorkPhase> phases = {
        // Both sides packed in pairs of columns.
        {2 * rowParts,
         [&](int part) {
             eitherSide(
                 part, rowParts,
                 [&](int p) {
                     const auto [first, end] = rowsOfPart(p);
                     packPairs(operands.picture(), operands.stride(), width, height, picturePairs,
                               first, end);
                 },
                 [&](int p) {
                     const auto [first, end] = rowsOfPart(p);
                     packPairs(operands.templ(), templateWidth, templateWidth, templateHeight,
                               templatePairs, first, end);
                 });
         }},
        // Along the columns.
        {picturePairs.blocks() + templatePairs.blocks(),
         [&](int part) {
             eitherSide(
                 part, picturePairs.blocks(),
                 [&](int block) { loops.forwardDft(picturePairs.job(block, alongRows)); },
                 [&](int block) { loops.forwardDft(templatePairs.job(block, alongRows)); });
         }},
        // The real columns' transforms, turned to lie along the rows.
        {2 * frequencyParts,
         [&](int part) {
             eitherSide(
                 part, frequencyParts,
                 [&](int p) {
                     untangle(picturePairs, width, alongRows, pictureSpectrum, p * DftBlockColumns,
                              (p + 1) * DftBlockColumns);
                 },
                 [&](int p) {
                     untangle(templatePairs, templateWidth, alongRows, templateSpectrum,
                              p * DftBlockColumns, (p + 1) * DftBlockColumns);
                 });
         }},
        // Along the rows.
        {2 * spectrumBlocks,
         [&](int part) {
             eitherSide(
                 part, spectrumBlocks,
                 [&](int block) { loops.forwardDft(pictureSpectrum.job(block, alongColumns)); },
                 [&](int block) { loops.forwardDft(templateSpectrum.job(block, alongColumns)); });
         }},
        // The product of the spectra, and back along the rows.
        {spectrumBlocks,
         [&](int block) {
             multiplyConjugate(pictureSpectrum, templateSpectrum, columns, block);
             loops.inverseDft(pictureSpectrum.job(block, alongColumns));
         }},
        // The offsets' real columns paired again, every frequency.
        {frequencyParts,
         [&](int part) {
             retangle(pictureSpectrum, across, alongRows, sumPairs, part * DftBlockColumns,
                      (part + 1) * DftBlockColumns);
         }},
        // Back along the columns.
        {partsOf((across + 1) / 2, DftBlockColumns),
         [&](int block) { loops.inverseDft(sumPairs.job(block, alongRows)); }},
        // The sums, rounded; the transforms each multiplied by their length.
        {partsOf(down, RowsAPart),
         [&](int part) {
             const double scale = 1.0 / (static_cast<double>(columns) * rows);
             // The sums are whole and at least 0, so a value below 0 can only
             // be 0 to within the bound.
             const auto rounded = [scale](double value) {
                 const double sum = value * scale;
                 return sum <= 0.0 ? std::uint64_t{0} : static_cast<std::uint64_t>(sum + 0.5);
             };
             for (int y = part * RowsAPart; y < std::min(down, (part + 1) * RowsAPart); ++y) {
                 std::uint64_t* row =
                     sums + static_cast<std::size_t>(y) * static_cast<std::size_t>(across);
                 for (int k = 0; 2 * k < across; ++k) {
                     row[2 * k] = rounded(sumPairs.re(y, k));
                     if (2 * k + 1 < across) {
                         row[2 * k + 1] = rounded(sumPairs.im(y, k));
                     }
                 }
             }
         }},
    };
    runPhases(threads, phases);
    return true;
}

} // namespace niteiru
