// The sizes that PNG, PBM, PGM, PPM and XPM files claim in their first
// bytes. Their readers refuse every file cut short, but refuse a size larger
// than they read before it can be said to be too large.

#include "format_inspections.h"

#include <cctype>
#include <cstdint>

namespace niteiru {

namespace {

// A whole number of at most ten digits from `at`, the place after it kept in
// `at`; nothing where no digit is.
std::optional<qint64> decimalAt(const QByteArray& text, qsizetype& at) {
    qint64 value = 0;
    int digits = 0;
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) != 0) {
        if (digits < 10) {
            value = value * 10 + (text[at] - '0');
        }
        ++digits;
        ++at;
    }
    if (digits == 0) {
        return std::nullopt;
    }
    return digits > 10 ? LargestClaimedSide : value;
}

PictureInspection sized(std::optional<qint64> width, std::optional<qint64> height) {
    if (!width || !height || *width <= 0 || *height <= 0) {
        return {};
    }
    return PictureInspection::whole(claimedSize(*width, *height));
}

} // namespace

PictureInspection inspectPngSize(const PictureBytes& bytes) {
    // The signature, then the header chunk: its length, "IHDR", the width
    // and the height.
    const QByteArray start = bytes.read(0, 24);
    if (start.size() < 24 || start.mid(12, 4) != "IHDR") {
        return {};
    }
    return sized(bigEndian(start, 16, 4), bigEndian(start, 20, 4));
}

PictureInspection inspectPortableAnymapSize(const PictureBytes& bytes) {
    // "P1" to "P6", then the width and the height, each after white space
    // and comments that run to the end of their line.
    const QByteArray start = bytes.read(0, 4096);
    qsizetype at = 2;
    const auto passSpace = [&start, &at] {
        while (at < start.size()) {
            if (start[at] == '#') {
                while (at < start.size() && start[at] != '\n' && start[at] != '\r') {
                    ++at;
                }
            } else if (std::isspace(static_cast<unsigned char>(start[at])) != 0) {
                ++at;
            } else {
                return;
            }
        }
    };
    passSpace();
    const std::optional<qint64> width = decimalAt(start, at);
    passSpace();
    const std::optional<qint64> height = decimalAt(start, at);
    return sized(width, height);
}

PictureInspection inspectXpmSize(const PictureBytes& bytes) {
    // The first string of the array: "width height colours characters".
    const QByteArray start = bytes.read(0, 4096);
    qsizetype at = start.indexOf('"');
    if (at < 0) {
        return {};
    }
    ++at;
    const auto passBlanks = [&start, &at] {
        while (at < start.size() && (start[at] == ' ' || start[at] == '\t')) {
            ++at;
        }
    };
    passBlanks();
    const std::optional<qint64> width = decimalAt(start, at);
    passBlanks();
    const std::optional<qint64> height = decimalAt(start, at);
    return sized(width, height);
}

} // namespace niteiru
