#pragma once

#include "table_facts.h"

#include <QObject>
#include <QRect>

#include <optional>

class QAction;
class QFont;
class QPainter;
class QWidget;

namespace niteiru {

class ScoreMapLayer;
class ScoreMapLegend;
struct ScoreScale;
class TListBox;
class ViewFeed;

// How the score map draws over the picture: each tile tinted by its score on
// the shared colours spread over the range of the scores (scoreScaleFor), the
// number written again above the tint, each tile with "#" marked in its top
// right corner and the template's tile framed.
class ScoreMapPicture {
public:
    // The tint's opacity, of 255.
    static constexpr int TintAlpha = 140;

    ScoreMapPicture(const TableFacts& facts, const QFont& numbersFont);

    void paint(QPainter& painter) const;

private:
    const TableFacts& m_facts;
    const QFont& m_numbersFont;
};

// The score map: off at start, when the picture pane draws as it always
// does; on, ScoreMapPicture over the pane, following every drawing of the
// rows. The pane and the list offer it in a context menu (the right button;
// in the list also the Menu key and Shift+F10), and Ctrl+M toggles it from
// anywhere in the window. While it is on, the pane's description for
// assistive technology says what it shows.
class ScoreMap : public QObject {
    Q_OBJECT

public:
    // The map's layer and its legend, at `legendArea`, belong to `owner`,
    // its entry is in `owner`'s actions. It must go before the pane and the
    // list do.
    ScoreMap(QWidget& pane, TListBox& list, ViewFeed& feed, QWidget& owner,
             const QRect& legendArea);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void show(bool shown);
    void refresh();
    // Opened from the keyboard, its first entry is highlighted, so that
    // Return acts at once.
    void openMenu(QPoint globalPosition, bool fromKeyboard);
    // What the pane says while the map shows `facts` tinted on `scale`.
    [[nodiscard]] QString description(const TableFacts& facts, const ScoreScale& scale) const;

    QWidget& m_pane;
    TListBox& m_list;
    ViewFeed& m_feed;
    QAction* m_toggle;
    ScoreMapLayer* m_layer;
    ScoreMapLegend* m_legend;
};

} // namespace niteiru
