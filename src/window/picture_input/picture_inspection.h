#pragma once

#include <QByteArray>
#include <QSize>

#include <optional>
#include <string_view>

class QIODevice;

namespace niteiru {

// What a picture file's own header says, read before Qt's reader decodes it:
// the size it claims, and whether every pixel it promises lies in the file.
// Some of Qt's readers decode a file cut short, or a header that claims more
// than the file holds, into a picture whose missing pixels are whatever the
// memory held; others refuse a size before the program can say it is too
// large. The inspection tells both beforehand.
struct PictureInspection {
    enum class Verdict {
        whole,      // every pixel the header promises is in the file
        damaged,    // the header is broken, or pixels lie beyond the file
        unreadable, // sound, but of a kind that Qt's reader decodes wrongly
    };

    // The size the header claims, where the format says it before its
    // pixels; set whenever the header got that far, whatever the verdict.
    std::optional<QSize> claimedSize;
    Verdict verdict = Verdict::whole;
    // What was found, for a developer: "the rows run past the end of the
    // file". Empty when whole.
    std::string_view finding;

    [[nodiscard]] static PictureInspection whole(std::optional<QSize> size) {
        return {size, Verdict::whole, {}};
    }
    [[nodiscard]] static PictureInspection damaged(std::optional<QSize> size,
                                                   std::string_view finding) {
        return {size, Verdict::damaged, finding};
    }
    [[nodiscard]] static PictureInspection unreadable(std::optional<QSize> size,
                                                      std::string_view finding) {
        return {size, Verdict::unreadable, finding};
    }
};

// Inspects the picture in `device`, open for reading and not sequential, as
// the format that Qt's reader decided from its content (QImageReader::format():
// "bmp", "jpeg", "gif", "xbm", "tga", "png", "pbm", "pgm", "ppm", "xpm"); any
// other format gives an empty inspection, Whole. Leaves the device's position
// where it was.
[[nodiscard]] PictureInspection inspectPicture(QIODevice& device, const QByteArray& format);

// The size claimed by a file that none of Qt's readers takes, where its
// header is that of a format whose reader refuses a size larger than it
// reads (XBM, TGA); nothing otherwise. Leaves the device's position where it
// was.
[[nodiscard]] std::optional<QSize> sizeClaimedByUnreadFile(QIODevice& device);

} // namespace niteiru
