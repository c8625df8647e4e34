#pragma once

#include "feed/table_facts.h"

#include <QObject>
#include <QRect>

#include <optional>

class QAction;
class QFont;
class QFontMetrics;
class QPainter;
class QWidget;

namespace niteiru {

class ContextMenu;
class PaneDescription;
class ScoreMapLayer;
class ScoreMapLegend;
struct ScoreScale;
class TListBox;
class ViewFeed;

// How the score map draws over the picture: each tile tinted by its score on
// the shared colours spread over the range of the scores (scoreScaleFor), the
// number written again above the tint, each tile with "#" marked in its top
// right corner and the template's tile framed; asked to, each tile's score
// written under its number, in black on a white box that a projector shows
// plainly, in a font three quarters of the numbers'.
class ScoreMapPicture {
public:
    // The tint's opacity, of 255.
    static constexpr int TintAlpha = 140;

    ScoreMapPicture(const TableFacts& facts, const QFont& numbersFont, bool writeScores = false);

    // The font the scores are written in.
    [[nodiscard]] static QFont scoresFont(const QFont& numbersFont);
    // Where a tile's score is written: its box, centred at the foot of the tile.
    [[nodiscard]] static QRect scoreBox(const QRect& tile, const QFontMetrics& metrics,
                                        const QString& score);

    void paint(QPainter& painter) const;

private:
    const TableFacts& m_facts;
    const QFont& m_numbersFont;
    bool m_writeScores;
};

// The score map: off at start, when the picture pane draws as it always
// does; on, ScoreMapPicture over the pane, following every change of what
// the rows show. It is the first entry of the pane's and the list's context menus,
// and Ctrl+M toggles it from anywhere in the window. While it is on, the
// pane's description for assistive technology says what it shows.
class ScoreMap : public QObject {
    Q_OBJECT

public:
    // The map's layer and its legend, at `legendArea`, belong to `owner`,
    // its entry is in `owner`'s actions. It must go before the pane and the
    // description do.
    ScoreMap(QWidget& pane, ViewFeed& feed, QWidget& owner, const QRect& legendArea,
             PaneDescription& paneDescription);

    // Adds the map's entry to `menu`.
    void offerIn(ContextMenu& menu);

    // The legend of the tint, shown while the map is.
    [[nodiscard]] const QWidget& legend() const;

    // The entry that shows and hides the map.
    [[nodiscard]] QAction& toggle() const { return *m_toggle; }

private:
    void show(bool shown);
    void refresh();
    // What the pane says while the map shows `facts` tinted on `scale`.
    [[nodiscard]] QString description(const TableFacts& facts, const ScoreScale& scale) const;

    QWidget& m_pane;
    ViewFeed& m_feed;
    PaneDescription& m_paneDescription;
    QAction* m_toggle;
    QAction* m_writeScores;
    ScoreMapLayer* m_layer;
    ScoreMapLegend* m_legend;
};

} // namespace niteiru
