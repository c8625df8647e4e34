#include "score_map.h"

#include "application.h"
#include "core_text.h"
#include "list_box.h"
#include "qt_geometry.h"
#include "score.h"
#include "score_scale.h"
#include "spoken_text.h"
#include "table_texts.h"
#include "tiles.h"
#include "view_feed.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFont>
#include <QKeyEvent>
#include <QLocale>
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

ScoreMapPicture::ScoreMapPicture(const TableFacts& facts, const QFont& numbersFont)
    : m_facts(facts), m_numbersFont(numbersFont) {}

void ScoreMapPicture::paint(QPainter& painter) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setFont(m_numbersFont);
    const TileRects rects = makeTileRects();
    for (int tile = 0; tile < static_cast<int>(m_facts.scores.size()) && tile < TileCount; ++tile) {
        const TRect& rect = rects[static_cast<std::size_t>(tile)];
        const double score = m_facts.scores[static_cast<std::size_t>(tile)];
        // Inside the grid's lines, which stay as they are.
        const QRect inside(rect.Left + 1, rect.Top + 1, rect.width() - 1, rect.height() - 1);
        QColor tint = scoreColor(score);
        tint.setAlpha(TintAlpha);
        painter.fillRect(inside, tint);
        if (isMarked(score)) {
            // A right triangle in the top right corner, a row of pixels at a
            // time so that its edge is crisp.
            for (int row = 0; row < MarkSize; ++row) {
                painter.fillRect(QRect(inside.right() + 1 - MarkSize + row, inside.top() + row,
                                       MarkSize - row, 1),
                                 Qt::black);
            }
        }
        if (tile == m_facts.settings.templateRow) {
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
    paintLegend(painter);
    painter.restore();
}

QRect ScoreMapPicture::legendArea(int templateRow) {
    const QRect bottomLeft(4, 444, 140, 32);
    const TileRects rects = makeTileRects();
    if (templateRow < 0 || templateRow >= TileCount) {
        return bottomLeft;
    }
    const TRect& tile = rects[static_cast<std::size_t>(templateRow)];
    const bool hidden =
        bottomLeft.intersects(QRect(tile.Left, tile.Top, tile.width(), tile.height()));
    return hidden ? bottomLeft.translated(PictureWidth - 8 - bottomLeft.width(), 0) : bottomLeft;
}

void ScoreMapPicture::paintLegend(QPainter& painter) const {
    const QRect area = legendArea(m_facts.settings.templateRow);
    painter.fillRect(area, QColor(255, 255, 255, 220));
    painter.setPen(Qt::black);
    painter.drawRect(area.adjusted(0, 0, -1, -1));
    // The scale from 0 to 1, one column a step, between its two ends' labels,
    // and the mark under it.
    const QRect bar(area.left() + 16, area.top() + 5, 100, 8);
    for (int x = 0; x < bar.width(); ++x) {
        painter.fillRect(QRect(bar.left() + x, bar.top(), 1, bar.height()),
                         scoreColor(double(x) / (bar.width() - 1)));
    }
    const int mark = bar.left() + static_cast<int>(MarkedFrom * (bar.width() - 1));
    painter.drawLine(mark, bar.top() - 2, mark, bar.bottom() + 3);
    const QRect row(area.left(), bar.center().y() - 8, area.width(), 16);
    painter.drawText(QRect(area.left(), row.top(), bar.left() - area.left() - 3, row.height()),
                     Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("0"));
    painter.drawText(QRect(bar.right() + 4, row.top(), area.right() - bar.right(), row.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("1"));
    painter.drawText(QRect(mark - 30, bar.bottom() + 3, 60, area.bottom() - bar.bottom() - 3),
                     Qt::AlignHCenter | Qt::AlignTop,
                     scoreText(MarkedFrom, m_facts.settings.decimalSeparator));
}

ScoreMap::ScoreMap(QWidget& pane, TListBox& list, ViewFeed& feed, QWidget& owner)
    : m_pane(pane), m_list(list), m_feed(feed),
      m_toggle(new QAction(tr("Show scores on the picture"), this)), // owned by this
      m_layer(new ScoreMapLayer(owner, pane)) {                      // owned by `owner`
    m_toggle->setObjectName(QStringLiteral("showScoresOnThePicture"));
    m_toggle->setCheckable(true);
    m_toggle->setShortcut(QKeySequence(Qt::ControlModifier | Qt::Key_M));
    m_toggle->setShortcutContext(Qt::WindowShortcut);
    owner.addAction(m_toggle);
    connect(m_toggle, &QAction::toggled, this,
            [this](bool shown) { TApplication::invokeHandler([&] { show(shown); }); });
    m_pane.installEventFilter(this);
    m_list.installEventFilter(this);
    m_list.viewport()->installEventFilter(this);
    m_feed.followRowDrawings(*this, [this] { refresh(); });
}

void ScoreMap::show(bool shown) {
    m_layer->setVisible(shown);
    refresh();
    if (!shown) {
        m_layer->setFacts(std::nullopt);
        m_pane.setAccessibleDescription({});
    }
}

void ScoreMap::refresh() {
    if (!m_toggle->isChecked()) {
        return;
    }
    std::optional<TableFacts> facts = m_feed.tableFacts();
    m_pane.setAccessibleDescription(facts ? description(*facts) : QString());
    m_layer->setFacts(std::move(facts));
}

QString ScoreMap::description(const TableFacts& facts) const {
    const TableTexts texts(facts);
    QStringList clauses{tr("scores on the picture"), texts.templateTile(), texts.markedCount()};
    if (const QString best = texts.bestOther(); !best.isEmpty()) {
        clauses << best;
    }
    return SpokenText::sentences(clauses);
}

void ScoreMap::openMenu(QPoint globalPosition, bool fromKeyboard) {
    auto* menu = new QMenu(&m_pane); // deletes itself once closed
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(m_toggle);
    menu->popup(globalPosition);
    if (fromKeyboard) {
        menu->setActiveAction(m_toggle);
    }
}

bool ScoreMap::eventFilter(QObject* watched, QEvent* event) {
    const bool onList = watched == &m_list || watched == m_list.viewport();
    if (watched != &m_pane && !onList) {
        return false;
    }
    if (event->type() == QEvent::ContextMenu) {
        auto* menuEvent = static_cast<QContextMenuEvent*>(event);
        QPoint place = menuEvent->globalPos();
        if (onList && menuEvent->reason() == QContextMenuEvent::Keyboard) {
            // From the keyboard: at the current row, where the eye is.
            place = m_list.viewport()->mapToGlobal(
                toQRect(m_list.ItemRect(std::max(m_list.CaretIndex(), m_list.TopIndex())))
                    .center());
        }
        openMenu(place, menuEvent->reason() == QContextMenuEvent::Keyboard);
        return true;
    }
    if (onList && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier) {
            QContextMenuEvent menuEvent(QContextMenuEvent::Keyboard, QPoint(), QPoint());
            return eventFilter(&m_list, &menuEvent);
        }
    }
    return false;
}

} // namespace niteiru
