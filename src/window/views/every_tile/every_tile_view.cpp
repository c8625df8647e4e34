/*
 * Keeps a tool window holding a chart and two labels in step with the feed. Opening the window, or
 * a change of the inputs while it is visible, leads to a refresh, which fetches the scores, hands
 * them to the chart and rewrites the row text. The chart's highlight signal rewrites the same text
 * between refreshes. A failed fetch changes nothing but the failure label.
 */
#include "every_tile/every_tile_view.h"

#include "drawing/context_menu.h"
#include "drawing/window_placement.h"
#include "every_tile/every_tile_chart.h"
#include "feed/view_feed.h"

#include <QAction>
#include <QBoxLayout>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QWidget>

#include <vector>

namespace niteiru {

// The initializers rely on the order in which the header declares the members: m_window comes
// before the chart and the labels, which take it as their parent.
EveryTileView::EveryTileView(ViewFeed& feed, QWidget& owner,
                             std::shared_ptr<const WindowPlacer> placer)
    : QObject(&owner), m_feed(feed), m_placer(std::move(placer)),
      m_window(new QWidget(&owner, Qt::Tool)), // owned by `owner`
      m_chart(new EveryTileChart(m_window)),
      m_failure(new QLabel(tr("The last change failed. The chart shows what it showed before."),
                           m_window)),
      m_rowText(new QLabel(m_window)),
      m_action(new QAction(EveryTileTexts::title(), this)) { // owned by this
    m_window->setObjectName(QStringLiteral("everyTileWindow"));
    m_window->setWindowTitle(EveryTileTexts::title());
    m_chart->setObjectName(QStringLiteral("everyTileChart"));
    m_chart->setFocusPolicy(Qt::StrongFocus);
    m_rowText->setObjectName(QStringLiteral("everyTileRow"));
    m_failure->setObjectName(QStringLiteral("everyTileFailure"));
    m_failure->hide();
    // Room for two lines of what they say, so that the window keeps its size
    // as the pointer moves; a longer line wraps.
    for (QLabel* label : {m_failure, m_rowText}) {
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setMinimumHeight(2 * label->fontMetrics().lineSpacing());
    }
    auto* layout = new QVBoxLayout(m_window); // owned by m_window
    // As large as what it shows, so that its frame is the main window's and
    // it stands where it is placed.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(m_chart, 1);
    layout->addWidget(m_failure);
    layout->addWidget(m_rowText);
    // A key press that the focused chart or a label ignores goes on to its parent, so the filter
    // on the window meets it there.
    m_window->installEventFilter(this);
    m_action->setObjectName(QStringLiteral("everyTileAcrossPasses"));
    connect(m_action, &QAction::triggered, this, &EveryTileView::show);
    connect(m_chart, &EveryTileChart::highlightedRowChanged, this, &EveryTileView::tellRow);
    // A hidden window skips the work and cannot open stale, because show() refreshes first.
    m_feed.followInputs(*this, [this] {
        if (m_window->isVisible()) {
            refresh();
        }
    });
    tellRow(-1);
}

void EveryTileView::show() {
    // Comes before the measuring below, since showing or hiding the failure label changes the
    // window's height.
    refresh();
    if (!m_window->isVisible()) {
        // As high as stands clear of the settings and the other windows.
        std::vector<QSize> sizes;
        // Element i of sizes is the window's size at growth MostGrowth - i, so the largest comes
        // first.
        for (int growth = EveryTileChart::MostGrowth; growth >= 0; --growth) {
            m_chart->setGrowth(growth);
            m_window->adjustSize();
            sizes.push_back(m_window->size());
        }
        // The result is used as an index into sizes: with MostGrowth 8, index 3 gives growth 5.
        // The loop left the chart at growth 0, so the chosen growth has to be set again.
        const auto chosen =
            static_cast<int>(m_placer->placeBesideOwnerPreferring(*m_window, sizes));
        m_chart->setGrowth(EveryTileChart::MostGrowth - chosen);
        m_window->adjustSize();
    }
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
    m_chart->setFocus(Qt::OtherFocusReason);
}

void EveryTileView::offerIn(ContextMenu& menu) {
    menu.addEntries(*this, [this](QMenu& entries, const ContextMenu::Place& /*place*/) {
        entries.addAction(m_action);
    });
}

void EveryTileView::refresh() {
    Fetched<AcrossPasses> fetched = m_feed.fetchEveryTileAcrossPasses();
    m_failure->setVisible(fetched.failed);
    if (fetched.failed) {
        return;
    }
    // No facts without a failure means there is nothing to show, so empty scores replace the old
    // ones.
    m_chart->setScores(fetched.facts ? std::move(*fetched.facts) : AcrossPasses{});
    // The highlighted row may be the same as before while its scores have changed, so its text is
    // written again here.
    tellRow(m_chart->highlightedRow());
}

void EveryTileView::tellRow(int row) {
    m_rowText->setText(row >= 0 ? EveryTileTexts::rowSummary(m_chart->scores(), row)
                                : EveryTileTexts::pointerInvitation());
}

bool EveryTileView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_window && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        m_window->close();
        // Ends the handling of Escape here; other events pass through untouched.
        return true;
    }
    return false;
}

} // namespace niteiru
