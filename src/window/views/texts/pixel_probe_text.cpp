/*
 * Writes out, line by line, how one pixel of the template, and of a tile if there is one, came to
 * its value. `ProbeSubject` gathers the pictures and pass counts from a row's or the table's
 * facts; the constructor of `PixelProbeText` has them probed and fills `m_lines` in reading order.
 * The values come from the probe, so this code only chooses and words the sentences.
 */
#include "texts/pixel_probe_text.h"

#include "smoothing.h"

#include <QLocale>

#include <cstddef>

namespace niteiru {

// The settings hold one pass count for both sides; a side that is not smoothed gets 0 here, which
// later makes its text say so.
ProbeSubject ProbeSubject::forRow(const RowFacts& facts) {
    const ComparisonSettings& settings = facts.settings;
    ProbeSubject subject;
    subject.capturedTemplate = facts.capturedTemplate;
    subject.templatePasses = settings.smoothTemplate ? settings.passes : 0;
    subject.row = facts.row;
    subject.capturedTile = facts.capturedTile;
    subject.tilePasses = settings.smoothTiles ? settings.passes : 0;
    subject.sad = facts.comparison.sad;
    return subject;
}

// Leaves `row` at -1, by which the text knows that there is no tile to compare with.
ProbeSubject ProbeSubject::forTemplate(const TableFacts& facts) {
    ProbeSubject subject;
    subject.capturedTemplate = facts.capturedTemplate;
    subject.templatePasses = facts.settings.smoothTemplate ? facts.settings.passes : 0;
    return subject;
}

// The template alone gets its values before and after smoothing; a row's view gets both sides,
// their difference, then the last pass of each.
PixelProbeText::PixelProbeText(const ProbeSubject& subject, QPoint pixel) {
    const QLocale locale;
    m_lines << tr("Pixel at column %1, row %2.").arg(pixel.x()).arg(pixel.y());
    const QString templateSide = tr("Template");
    if (subject.row < 0) {
        const SideProbe before = probeSide(subject.capturedTemplate, 0, pixel.x(), pixel.y());
        // Probed from the captured picture again, with its passes, so that the last pass can be
        // shown as well as the result.
        const SideProbe after =
            probeSide(subject.capturedTemplate, subject.templatePasses, pixel.x(), pixel.y());
        // With no passes the two probes would say the same, so one line is enough.
        if (after.passes > 0) {
            addSide(tr("Before smoothing"), before);
            addSide(tr("After %n passes", nullptr, after.passes), after);
        } else {
            addSide(templateSide, after);
        }
        addLastPass(templateSide, after);
        return;
    }
    const PixelProbe probe =
        probePixel(subject.capturedTile, subject.tilePasses, subject.capturedTemplate,
                   subject.templatePasses, pixel.x(), pixel.y());
    const QString tileSide = tr("Tile %1").arg(subject.row);
    addSide(templateSide, probe.templ);
    addSide(tileSide, probe.tile);
    // Guards the division: a sum of 0 has no shares. Otherwise a difference of 30 in a sum of 1200
    // gives 100.0 * 30 / 1200, written with two decimals as 2.50 in the form of the user's locale.
    if (subject.sad > 0) {
        const double percent = 100.0 * probe.difference / subject.sad;
        m_lines << tr("Difference %1, %2 percent of the sum %3.")
                       .arg(locale.toString(probe.difference))
                       .arg(locale.toString(percent, 'f', 2))
                       .arg(locale.toString(subject.sad));
    } else {
        m_lines << tr("Difference %1, and the sum is 0.").arg(locale.toString(probe.difference));
    }
    addLastPass(templateSide, probe.templ);
    addLastPass(tileSide, probe.tile);
}

QString PixelProbeText::invitation() {
    return tr("Point at a pixel, or use the arrow keys.");
}

void PixelProbeText::addSide(const QString& side, const SideProbe& probe) {
    m_lines
        << tr("%1, gray level %2, stored value %3.").arg(side).arg(probe.gray).arg(probe.stored);
}

// Three cases: a side without passes, a pixel on the outer ring, which has passes but no
// arithmetic to show, and a pixel with a last pass to write out.
void PixelProbeText::addLastPass(const QString& side, const SideProbe& probe) {
    const QLocale locale;
    if (probe.passes == 0) {
        m_lines << tr("%1 not smoothed.").arg(side);
        return;
    }
    if (!probe.lastPass) {
        m_lines << tr("%1, this pixel is on the outer ring, which no pass changes.").arg(side);
        return;
    }
    // Reached only when `lastPass` holds a value; both cases without one have returned above.
    const LastPassArithmetic& pass = *probe.lastPass;
    m_lines << tr("%1, stored values before its last pass.").arg(side);
    for (std::size_t row = 0; row < 3; ++row) {
        QStringList values;
        QStringList weights;
        for (std::size_t column = 0; column < 3; ++column) {
            // The nine values and the nine weights are stored row after row, so the same index
            // pairs them: row 1, column 2 is index 5 in both. Each line shows three values, then
            // their three weights.
            values << QString::number(pass.neighbourhood[row * 3 + column]);
            weights << QString::number(SmoothKernel[row * 3 + column]);
        }
        m_lines << tr("%1, weighted %2.")
                       .arg(values.join(QStringLiteral(", ")), weights.join(QStringLiteral(", ")));
    }
    m_lines << tr("Weighted sum %1.").arg(locale.toString(pass.weightedSum));
    m_lines << tr("Divided by %1 and cut toward zero, %2, gray level %3.")
                   .arg(SmoothDivisor)
                   .arg(pass.result)
                   .arg(probe.gray);
}

} // namespace niteiru
