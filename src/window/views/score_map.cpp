/*
 * Lays a tinted score map over the picture pane and keeps its legend and spoken description in
 * step. The checkable action is the switch: toggling it runs show(), and refresh() then fetches
 * the table's facts from the feed and hands them to the description, the legend and the layer. The
 * layer keeps its own facts and has ScoreMapPicture draw them at the next paint. Row drawings call
 * refresh() too, which does nothing while the action is unchecked.
 */
#include "score_map.h"

#include "application.h"
#include "context_menu.h"
#include "core_text.h"
#include "pane_description.h"
#include "qt_geometry.h"
#include "score.h"
#include "score_map_legend.h"
#include "score_scale.h"
#include "spoken_text.h"
#include "table_texts.h"
#include "tiles.h"
#include "view_feed.h"

#include <QAction>
#include <QFont>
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
    // The pane's geometry is copied once, here, so the layer doesn't follow a later move or
    // resize. It is relative to the pane's parent, and so matches the pane on screen when `owner`
    // is that parent.
    ScoreMapLayer(QWidget& owner, const QWidget& pane) : QWidget(&owner), m_pane(pane) {
        setObjectName(QStringLiteral("scoreMap"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setGeometry(pane.geometry());
        hide();
    }

    // What it draws from now on; nothing for nothing.
    void setFacts(std::optional<TableFacts> facts) {
        m_facts = std::move(facts);
        update();
    }

protected:
    void paintEvent(QPaintEvent* /*event*/) override {
        if (!m_facts) {
            return;
        }
        QPainter painter(this);
        ScoreMapPicture(*m_facts, m_pane.font()).paint(painter);
    }

private:
    const QWidget& m_pane;
    std::optional<TableFacts> m_facts;
};

// Holds both arguments by reference, so they must live until painting is done.
ScoreMapPicture::ScoreMapPicture(const TableFacts& facts, const QFont& numbersFont)
    : m_facts(facts), m_numbersFont(numbersFont) {}

void ScoreMapPicture::paint(QPainter& painter) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setFont(m_numbersFont);
    const TileRects rects = makeTileRects();
    // Taken from all the scores before the first tile is drawn, so every tile is tinted on one
    // scale.
    const ScoreScale scale = scoreScaleFor(m_facts.scores);
    // Bounded by both the scores and the tile rectangles, so a shorter list leaves the remaining
    // tiles untouched.
    for (int tile = 0; tile < static_cast<int>(m_facts.scores.size()) && tile < TileCount; ++tile) {
        const TRect& rect = rects[static_cast<std::size_t>(tile)];
        const double score = m_facts.scores[static_cast<std::size_t>(tile)];
        // Inside the grid's lines, which stay as they are.
        const QRect inside(rect.Left + 1, rect.Top + 1, rect.width() - 1, rect.height() - 1);
        QColor tint = scale.color(score);
        tint.setAlpha(TintAlpha);
        painter.fillRect(inside, tint);
        if (isMarked(score)) {
            // A right triangle in the top right corner, a row of pixels at a
            // time so that its edge is crisp.
            for (int row = 0; row < MarkSize; ++row) {
                // Row 0 is 9 pixels wide and row 8 is 1 pixel wide, and each ends at the right
                // edge of the inside.
                painter.fillRect(QRect(inside.right() + 1 - MarkSize + row, inside.top() + row,
                                       MarkSize - row, 1),
                                 Qt::black);
            }
        }
        if (tile == m_facts.settings.templateRow) {
            // Four strips painted wholly within the tile's inside, so the frame doesn't spill onto
            // the grid's lines or a neighbour.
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
        painter.setPen(Qt::red);
        painter.drawText(QRect(rect.Left, rect.Top, rect.width(), rect.height()),
                         Qt::AlignCenter | Qt::TextSingleLine, QString::number(tile));
    }
    painter.restore();
}

ScoreMap::ScoreMap(QWidget& pane, ViewFeed& feed, QWidget& owner, const QRect& legendArea,
                   PaneDescription& paneDescription)
    : m_pane(pane), m_feed(feed), m_paneDescription(paneDescription),
      m_toggle(new QAction(tr("Show scores on the picture"), this)), // owned by this
      m_layer(new ScoreMapLayer(owner, pane)),                       // owned by `owner`
      m_legend(new ScoreMapLegend(owner, legendArea)) {              // owned by `owner`
    m_toggle->setObjectName(QStringLiteral("showScoresOnThePicture"));
    m_legend->setFont(m_pane.font());
    m_toggle->setCheckable(true);
    m_toggle->setShortcut(QKeySequence(Qt::ControlModifier | Qt::Key_M));
    m_toggle->setShortcutContext(Qt::WindowShortcut);
    // A shortcut works only through a widget the action belongs to; adding it to `owner` is what
    // makes Ctrl+M act in the window.
    owner.addAction(m_toggle);
    // The inner lambda captures `shown` by reference, so it has to run before this slot returns.
    connect(m_toggle, &QAction::toggled, this,
            [this](bool shown) { TApplication::invokeHandler([&] { show(shown); }); });
    m_feed.followRowDrawings(*this, [this] { refresh(); });
}

// The action is already in its new state when it emits toggled, so refresh() fills the map on
// switching on and returns at once on switching off. That is why the layer, legend and overlay
// text are cleared separately here.
void ScoreMap::show(bool shown) {
    m_layer->setVisible(shown);
    refresh();
    if (!shown) {
        m_layer->setFacts(std::nullopt);
        m_legend->setScale(std::nullopt, {});
        m_paneDescription.setOverlay({});
    }
}

void ScoreMap::refresh() {
    if (!m_toggle->isChecked()) {
        return;
    }
    // Without facts the overlay text and legend are emptied, and the layer receives the empty
    // value too, so no old tint stays on the picture.
    std::optional<TableFacts> facts = m_feed.tableFacts();
    if (facts) {
        const ScoreScale scale = scoreScaleFor(facts->scores);
        m_paneDescription.setOverlay(description(*facts, scale));
        m_legend->setScale(scale, facts->settings.decimalSeparator);
    } else {
        m_paneDescription.setOverlay({});
        m_legend->setScale(std::nullopt, {});
    }
    // Comes last because the facts are moved away; the scale and description must be made from
    // them first.
    m_layer->setFacts(std::move(facts));
}

QString ScoreMap::description(const TableFacts& facts, const ScoreScale& scale) const {
    const TableTexts texts(facts);
    const std::string& separator = facts.settings.decimalSeparator;
    QStringList clauses{tr("scores on the picture"),
                        //: The range of scores that the tint's colours run over.
                        tr("tinted from %1 to %2")
                            .arg(scoreText(scale.low, separator), scoreText(scale.high, separator)),
                        texts.templateTile(), texts.markedCount()};
    // The best other tile is named only when there is a text for it, which avoids an empty clause
    // in the sentence.
    if (const QString best = texts.bestOther(); !best.isEmpty()) {
        clauses << best;
    }
    return SpokenText::sentences(clauses);
}

void ScoreMap::offerIn(ContextMenu& menu) {
    menu.addEntries(*this, [this](QMenu& entries, const ContextMenu::Place& /*place*/) {
        // The menu shows the same action that the shortcut triggers, so its tick agrees with the
        // map's state.
        entries.addAction(m_toggle);
    });
}

} // namespace niteiru
