/*
 * Draws the score map over the picture pane, with the option of writing each score in its tile.
 * Two checkable actions hold the user's choices: one shows the map, the other adds the scores.
 * Either one, or a change reported by the feed, leads to refresh(), which reads the facts anew and
 * passes them to the spoken description, the legend and the layer. The layer stores them with the
 * writing choice and lets ScoreMapPicture do the drawing when Qt next paints it.
 */
#include "score_map/score_map.h"

#include "application.h"
#include "drawing/context_menu.h"
#include "drawing/score_scale.h"
#include "feed/view_feed.h"
#include "qt_geometry.h"
#include "score.h"
#include "score_map/score_map_legend.h"
#include "texts/core_text.h"
#include "texts/pane_description.h"
#include "texts/spoken_text.h"
#include "texts/table_texts.h"
#include "tiles.h"

#include <QAction>
#include <QFont>
#include <QFontMetrics>
#include <QMenu>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <string>

namespace niteiru {

namespace {

constexpr int MarkSize = 9;
constexpr int FrameWidth = 3;

} // namespace

// The layer over the pane that the map draws on; it lets the pointer through.
class ScoreMapLayer : public QWidget {
public:
    // Hidden until show() makes it visible. Its place is the pane's geometry at this moment, in
    // the coordinates of the pane's parent, so `owner` should be that parent and later layout
    // changes aren't followed.
    ScoreMapLayer(QWidget& owner, const QWidget& pane) : QWidget(&owner), m_pane(pane) {
        setObjectName(QStringLiteral("scoreMap"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setGeometry(pane.geometry());
        hide();
    }

    // What it draws from now on; nothing for nothing.
    void setFacts(std::optional<TableFacts> facts, bool writeScores) {
        m_facts = std::move(facts);
        m_writeScores = writeScores;
        update();
    }

protected:
    void paintEvent(QPaintEvent* /*event*/) override {
        if (!m_facts) {
            return;
        }
        QPainter painter(this);
        ScoreMapPicture(*m_facts, m_pane.font(), m_writeScores).paint(painter);
    }

private:
    const QWidget& m_pane;
    std::optional<TableFacts> m_facts;
    bool m_writeScores = false;
};

// The facts and the font are kept as references and must outlive this object; the layer makes one
// afresh for each paint.
ScoreMapPicture::ScoreMapPicture(const TableFacts& facts, const QFont& numbersFont,
                                 bool writeScores)
    : m_facts(facts), m_numbersFont(numbersFont), m_writeScores(writeScores) {}

// A font sized in points reports a pixel size of -1, so each kind is scaled in its own unit. 16
// pixels become 12, while 10 would become 7 and are raised to the floor of 8; 12 points become 9,
// and 7 points are raised to 6.
QFont ScoreMapPicture::scoresFont(const QFont& numbersFont) {
    QFont font = numbersFont;
    if (numbersFont.pixelSize() > 0) {
        font.setPixelSize(std::max(8, numbersFont.pixelSize() * 3 / 4));
    } else {
        font.setPointSizeF(std::max(6.0, numbersFont.pointSizeF() * 3 / 4));
    }
    return font;
}

QRect ScoreMapPicture::scoreBox(const QRect& tile, const QFontMetrics& metrics,
                                const QString& score) {
    // Two pixels wider than the text, one for each side. In a tile 50 wide, a text of 26 gives a
    // box of 28 that starts 11 pixels in. The box's last row lies two above the tile's bottom row.
    const QSize size(metrics.horizontalAdvance(score) + 2, metrics.height());
    // Clear of the grid's line along the tile's foot.
    return {tile.left() + (tile.width() - size.width()) / 2, tile.bottom() - 1 - size.height(),
            size.width(), size.height()};
}

void ScoreMapPicture::paint(QPainter& painter) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setFont(m_numbersFont);
    const TileRects rects = makeTileRects();
    // One scale for the whole table, fixed before the loop, so that equal scores get equal tints
    // in a drawing.
    const ScoreScale scale = scoreScaleFor(m_facts.scores);
    // Stops at whichever ends first, the scores or the tiles, which keeps both lookups in range.
    for (int tile = 0; tile < static_cast<int>(m_facts.scores.size()) && tile < TileCount; ++tile) {
        const TRect& rect = rects[static_cast<std::size_t>(tile)];
        const double score = m_facts.scores[static_cast<std::size_t>(tile)];
        // Inside the grid's lines, which stay as they are.
        const QRect inside(rect.Left + 1, rect.Top + 1, rect.width() - 1, rect.height() - 1);
        QColor tint = scale.color(score);
        tint.setAlpha(TintAlpha);
        // The order of drawing matters from here on: tint, mark, frame, number, score. Each later
        // step covers the earlier ones, so the opaque mark and frame aren't tinted and the writing
        // stays on top.
        painter.fillRect(inside, tint);
        if (isMarked(score)) {
            // A right triangle in the top right corner, a row of pixels at a
            // time so that its edge is crisp.
            for (int row = 0; row < MarkSize; ++row) {
                // Each row starts one pixel further right and is one pixel shorter, from 9 down to
                // 1, so the right edge stays straight.
                painter.fillRect(QRect(inside.right() + 1 - MarkSize + row, inside.top() + row,
                                       MarkSize - row, 1),
                                 Qt::black);
            }
        }
        if (tile == m_facts.settings.templateRow) {
            // The strips overlap at the corners, which does no harm because they are opaque.
            painter.fillRect(QRect(inside.topLeft(), QSize(inside.width(), FrameWidth)), Qt::black);
            painter.fillRect(
                QRect(inside.left(), inside.bottom() + 1 - FrameWidth, inside.width(), FrameWidth),
                Qt::black);
            painter.fillRect(QRect(inside.topLeft(), QSize(FrameWidth, inside.height())),
                             Qt::black);
            painter.fillRect(
                QRect(inside.right() + 1 - FrameWidth, inside.top(), FrameWidth, inside.height()),
                Qt::black);
        }
        // The number again, above the tint, where the pane wrote it.
        const QRect whole(rect.Left, rect.Top, rect.width(), rect.height());
        painter.setPen(Qt::red);
        painter.drawText(whole, Qt::AlignCenter | Qt::TextSingleLine, QString::number(tile));
        if (m_writeScores) {
            const QString text = scoreText(score, m_facts.decimalSeparator);
            // The smaller font must not outlast this tile: the numbers' font is set once before
            // the loop, so without the restore the next tile's number would be written small.
            painter.save();
            painter.setFont(scoresFont(m_numbersFont));
            const QRect box = scoreBox(whole, painter.fontMetrics(), text);
            // On the template's tile the box's lowest row covers the innermost row of the frame's
            // foot, because the box is painted later.
            painter.fillRect(box, Qt::white);
            painter.setPen(Qt::black);
            painter.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, text);
            painter.restore();
        }
    }
    painter.restore();
}

ScoreMap::ScoreMap(QWidget& pane, ViewFeed& feed, QWidget& owner, const QRect& legendArea,
                   PaneDescription& paneDescription)
    : m_pane(pane), m_feed(feed), m_paneDescription(paneDescription),
      m_toggle(new QAction(tr("Show scores on the picture"), this)), // owned by this
      m_writeScores(new QAction(tr("Write the scores in the tiles"), this)),
      m_layer(new ScoreMapLayer(owner, pane)),          // owned by `owner`
      m_legend(new ScoreMapLegend(owner, legendArea)) { // owned by `owner`
    m_toggle->setObjectName(QStringLiteral("showScoresOnThePicture"));
    m_legend->setFont(m_pane.font());
    m_toggle->setCheckable(true);
    m_toggle->setShortcut(QKeySequence(Qt::ControlModifier | Qt::Key_M));
    m_toggle->setShortcutContext(Qt::WindowShortcut);
    // Qt fires an action's shortcut only through a widget that holds the action, so this makes
    // Ctrl+M work even when no menu is open.
    owner.addAction(m_toggle);
    connect(m_toggle, &QAction::toggled, this,
            [this](bool shown) { TApplication::invokeHandler([&] { show(shown); }); });
    m_writeScores->setObjectName(QStringLiteral("writeScoresInTheTiles"));
    m_writeScores->setCheckable(true);
    // Matches the map being off at start. From then on the entry is enabled and disabled with the
    // map, but its tick is kept, so a map shown again writes the scores as before.
    m_writeScores->setEnabled(false);
    connect(m_toggle, &QAction::toggled, m_writeScores, &QAction::setEnabled);
    // A change of this choice needs no path of its own, since refresh() reads the tick each time.
    connect(m_writeScores, &QAction::toggled, this,
            [this] { TApplication::invokeHandler([&] { refresh(); }); });
    m_feed.followInputs(*this, [this] { refresh(); });
}

const QWidget& ScoreMap::legend() const {
    return *m_legend;
}

// On switching off, refresh() finds the action unchecked and returns early, so everything the map
// had set is emptied here. Without that the pane's description would go on speaking of a hidden
// map.
void ScoreMap::show(bool shown) {
    m_layer->setVisible(shown);
    refresh();
    if (!shown) {
        m_layer->setFacts(std::nullopt, false);
        m_legend->setScale(std::nullopt, {});
        m_paneDescription.setOverlay({});
    }
}

void ScoreMap::refresh() {
    // The feed may report changes while the map is off; this skips fetching facts that nobody
    // would see.
    if (!m_toggle->isChecked()) {
        return;
    }
    std::optional<TableFacts> facts = m_feed.tableFacts();
    // No facts means nothing to show: the description and legend are emptied here, and the empty
    // value clears the layer below.
    if (facts) {
        const ScoreScale scale = scoreScaleFor(facts->scores);
        m_paneDescription.setOverlay(description(*facts, scale));
        m_legend->setScale(scale, facts->decimalSeparator);
    } else {
        m_paneDescription.setOverlay({});
        m_legend->setScale(std::nullopt, {});
    }
    // The facts are moved, so this has to follow all other uses of them.
    m_layer->setFacts(std::move(facts), m_writeScores->isChecked());
}

QString ScoreMap::description(const TableFacts& facts, const ScoreScale& scale) const {
    const TableTexts texts(facts);
    const std::string& separator = facts.decimalSeparator;
    QStringList clauses{tr("scores on the picture"),
                        //: The range of scores that the tint's colours run over.
                        tr("tinted from %1 to %2")
                            .arg(scoreText(scale.low, separator), scoreText(scale.high, separator)),
                        texts.templateTile(), texts.markedCount()};
    // An empty text means there is no best other tile to name, so the clause is left out.
    if (const QString best = texts.bestOther(); !best.isEmpty()) {
        clauses << best;
    }
    return SpokenText::sentences(clauses);
}

// The actions belong to the map and are shared by each menu it is offered in, so a tick set in one
// shows in the others.
void ScoreMap::offerIn(ContextMenu& menu) {
    menu.addEntries(*this, [this](QMenu& entries, const ContextMenu::Place& /*place*/) {
        entries.addAction(m_toggle);
        entries.addAction(m_writeScores);
    });
}

} // namespace niteiru
