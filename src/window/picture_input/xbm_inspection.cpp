// An XBM file: C text, two lines that define the width and the height, then
// the bytes of the rows as hexadecimal numbers. Qt's reader takes the numbers
// line by line, in pieces of at most 299 characters, and makes a file that
// ends early into a picture whose missing rows are white; the inspection
// reads the lines the same way through the same device and counts the
// numbers.

#include "format_inspections.h"

#include <QIODevice>

#include <cstring>

namespace niteiru {

namespace {

// What one reading of a line holds at most, as in Qt's reader.
constexpr qint64 LineBuffer = 300;
// How far into a file the definitions may lie.
constexpr qint64 DefinitionsWithin = 4096;

struct Line {
    char text[LineBuffer + 1] = {};
    qint64 length = 0;
};

bool readLine(QIODevice& device, Line& line) {
    line.length = device.readLine(line.text, LineBuffer);
    if (line.length <= 0) {
        return false;
    }
    line.text[line.length] = '\0';
    return true;
}

// The number that a line "#define name_width 41" defines, or 0.
int definedNumber(const Line& line) {
    static constexpr char Define[] = "#define";
    if (std::strncmp(line.text, Define, sizeof Define - 1) != 0) {
        return 0;
    }
    const auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
    const auto isNameCharacter = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_' || c == '.';
    };
    qint64 at = sizeof Define - 1;
    while (line.text[at] != '\0' && isBlank(line.text[at])) {
        ++at;
    }
    while (line.text[at] != '\0' && isNameCharacter(line.text[at])) {
        ++at;
    }
    while (line.text[at] != '\0' && isBlank(line.text[at])) {
        ++at;
    }
    return QByteArray(line.text + at, static_cast<qsizetype>(line.length - 1 - at)).toInt();
}

struct XbmSize {
    int width = 0;
    int height = 0;
};

// The two definitions, after any lines of comment before them.
std::optional<XbmSize> readDefinitions(QIODevice& device) {
    Line line;
    qint64 read = 0;
    do {
        if (!readLine(device, line) || line.length >= LineBuffer - 1) {
            return std::nullopt;
        }
        read += line.length;
        if (read >= DefinitionsWithin) {
            return std::nullopt;
        }
    } while (line.text[0] != '#');
    XbmSize size;
    size.width = definedNumber(line);
    if (!readLine(device, line)) {
        return std::nullopt;
    }
    size.height = definedNumber(line);
    if (size.width <= 0 || size.height <= 0) {
        return std::nullopt;
    }
    return size;
}

bool isHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

PictureInspection inspectFromStart(QIODevice& device) {
    if (!device.seek(0)) {
        return PictureInspection::damaged(std::nullopt, "the file cannot be read");
    }
    const std::optional<XbmSize> size = readDefinitions(device);
    if (!size) {
        return PictureInspection::damaged(std::nullopt, "the width and the height are not defined");
    }
    const QSize claimed = claimedSize(size->width, size->height);
    const qint64 needed = qint64{size->height} * ((qint64{size->width} + 7) / 8);
    qint64 found = 0;
    Line line;
    const char* number = nullptr;
    while (number == nullptr) {
        if (!readLine(device, line)) {
            return PictureInspection::damaged(claimed, "the file holds no pixels");
        }
        number = std::strstr(line.text, "0x");
    }
    while (found < needed) {
        if (number != nullptr && number < line.text + line.length - 3) {
            if (!isHexDigit(number[2]) || !isHexDigit(number[3])) {
                return PictureInspection::damaged(
                    claimed, "a byte of the pixels is not a hexadecimal number");
            }
            ++found;
            number = std::strstr(number + 2, "0x");
        } else {
            if (!readLine(device, line)) {
                return PictureInspection::damaged(
                    claimed, "the file ends before the last byte of the pixels");
            }
            number = std::strstr(line.text, "0x");
        }
    }
    return PictureInspection::whole(claimed);
}

} // namespace

PictureInspection inspectXbm(QIODevice& device) {
    return inspectFromStart(device);
}

std::optional<QSize> xbmClaimedSize(QIODevice& device) {
    if (!device.seek(0)) {
        return std::nullopt;
    }
    const std::optional<XbmSize> size = readDefinitions(device);
    if (!size) {
        return std::nullopt;
    }
    return claimedSize(size->width, size->height);
}

} // namespace niteiru
