#pragma once

#include "bitmap.h"
#include "feed/row_facts.h"
#include "feed/table_facts.h"
#include "pixel_probe.h"

#include <QCoreApplication>
#include <QPoint>
#include <QStringList>

#include <cstdint>

namespace niteiru {

// What a pinned view probes: the template and, for a row's view, the row's
// tile, both as captured, with the passes each side had.
struct ProbeSubject {
    TBitmap capturedTemplate;
    int templatePasses = 0;
    // The row whose tile is compared; -1 when the template stands alone.
    int row = -1;
    TBitmap capturedTile;
    int tilePasses = 0;
    std::int32_t sad = 0;

    [[nodiscard]] static ProbeSubject forRow(const RowFacts& facts);
    [[nodiscard]] static ProbeSubject forTemplate(const TableFacts& facts);
};

// The arithmetic behind one pixel of a pinned view, in the user's language,
// one sentence a line, to be read on the screen and by a screen reader alike:
// the pixel's place, each side's gray level and stored value, their
// difference and its share of the sum, and each smoothed side's last pass at
// the pixel.
class PixelProbeText {
    Q_DECLARE_TR_FUNCTIONS(niteiru::PixelProbeText)

public:
    // Throws as probeSide does for a pixel outside the pictures.
    PixelProbeText(const ProbeSubject& subject, QPoint pixel);

    [[nodiscard]] QStringList lines() const { return m_lines; }

    // What the view says before any pixel is probed.
    [[nodiscard]] static QString invitation();

private:
    void addSide(const QString& side, const SideProbe& probe);
    void addLastPass(const QString& side, const SideProbe& probe);

    QStringList m_lines;
};

} // namespace niteiru
