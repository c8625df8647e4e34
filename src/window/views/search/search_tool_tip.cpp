/*
 * Turns a pointer position on the pane into an offset of the search and shows what the search
 * found there. The pane's events arrive through an event filter, which opens, moves or closes the
 * window; the last position is kept in m_pointer, from which a refresh or a pin starts. The open
 * window and the pinned views build their content through the same static function, and fetch the
 * outcome anew each time, so both follow later searches.
 */
#include "search/search_tool_tip.h"

#include "difference.h"
#include "pinned/pinned_views.h"
#include "search/search_map.h"
#include "texts/core_text.h"
#include "texts/spoken_text.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QWidget>

namespace niteiru {

SearchToolTip::SearchToolTip(QWidget& pane, ViewFeed& feed, QWidget& owner, Outcome outcome,
                             Failed failed, DecimalSeparator separator)
    : ViewToolTip(feed, owner, QStringLiteral("searchToolTip")), m_pane(pane),
      m_outcome(std::move(outcome)), m_failed(std::move(failed)),
      m_separator(std::move(separator)) {
    m_pane.installEventFilter(this);
}

void SearchToolTip::setActive(bool active) {
    m_active = active;
    // Without tracking, Qt sends moves only while a button is held, and the window could not
    // follow the pointer.
    m_pane.setMouseTracking(active);
    if (!active) {
        // Once inactive, the event filter ignores the pane, so a later Leave would not close the
        // window.
        close();
    }
}

// Undoes the shift from an offset to its template's middle: with a shift of (8, 8), position (30,
// 20) gives offset (22, 12). Positions whose offset is off the surface give nothing.
std::optional<Offset> SearchToolTip::offsetAt(const SearchSurface& surface, QPoint panePosition) {
    const QPoint middle = SearchMapPicture::middleFromOffset(surface);
    const Offset offset{panePosition.x() - middle.x(), panePosition.y() - middle.y()};
    return surface.contains(offset) ? std::optional<Offset>(offset) : std::nullopt;
}

void SearchToolTip::refresh() {
    if (window().isVisible()) {
        showOffsetAt(m_pointer);
    }
    // Emitted even while the window is hidden, because pinned views refresh on this signal.
    emit searchShown();
}

std::optional<PicturePanel::Content> SearchToolTip::contentAt(const SearchOutcome& outcome,
                                                              QPoint panePosition,
                                                              const std::string& separator) {
    const std::optional<Offset> offset = offsetAt(outcome.sad, panePosition);
    // The patch, score and sum below are read only for an offset that the surface contains.
    if (!offset) {
        return std::nullopt;
    }
    const TBitmap patch = patchAt(outcome.sides, *offset);
    const double score = outcome.sad.score(*offset);
    const QString place = tr("Offset x %1, y %2").arg(offset->x).arg(offset->y);
    const QString result = isMarked(score) ? tr("%1, marked").arg(scoreText(score, separator))
                                           : scoreText(score, separator);

    PicturePanel::Content content;
    content.name = SpokenText::sentence(tr("%1, %2").arg(place, result));
    content.pictures.push_back({outcome.sides.templ, tr("Template")});
    content.pictures.push_back({patch, tr("Picture there")});
    content.pictures.push_back({differenceBitmap(patch, outcome.sides.templ), tr("Difference")});
    const QStringList facts{
        tr("Sum of absolute differences %1").arg(static_cast<qint64>(outcome.sad.value(*offset))),
        tr("Score %1").arg(result)};
    content.lines << content.name;
    for (const QString& fact : facts) {
        content.lines << SpokenText::sentence(fact);
    }
    content.description = SpokenText::sentences(facts);
    return content;
}

bool SearchToolTip::showOffsetAt(QPoint panePosition) {
    m_pointer = panePosition;
    return showContent([&]() -> std::optional<PicturePanel::Content> {
        const std::shared_ptr<const SearchOutcome> outcome = m_outcome();
        if (!outcome) {
            return std::nullopt;
        }
        return contentAt(*outcome, panePosition, m_separator());
    });
}

void SearchToolTip::pinOffsetAt(QPoint panePosition, QPoint place) {
    if (pins() != nullptr) {
        // Must be set before pinAt, which takes the position from m_pointer.
        m_pointer = panePosition;
        pinAt(*pins(), place);
    }
}

void SearchToolTip::pinAt(PinnedViews& pins, QPoint place) {
    // The pinned view keeps to its offset and follows the searches.
    PinnedView* view = pins.pin(
        [outcome = m_outcome, failed = m_failed, separator = m_separator,
         position = m_pointer]() -> Fetched<PinnedView::Shown> {
            const std::shared_ptr<const SearchOutcome> shown = outcome();
            if (!shown) {
                // No outcome passes on whether the last search failed; an outcome without this
                // offset returns an empty result instead.
                return {std::nullopt, failed()};
            }
            std::optional<PicturePanel::Content> content = contentAt(*shown, position, separator());
            if (!content) {
                return {};
            }
            return {PinnedView::Shown{std::move(*content), std::nullopt}};
        },
        place);
    if (view != nullptr) {
        // With the view as receiver, Qt drops the connection when the view is destroyed.
        connect(this, &SearchToolTip::searchShown, view, &PinnedView::refresh);
    }
}

bool SearchToolTip::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &m_pane || !m_active) {
        return false;
    }
    switch (event->type()) {
    case QEvent::ToolTip: {
        const auto* help = static_cast<QHelpEvent*>(event);
        if (showOffsetAt(help->pos())) {
            window().showNearPointer(help->globalPos(), keptClear());
        }
        // Consumed even when there is nothing to show, so the pane does not handle the event
        // itself. The other events are passed on.
        return true;
    }
    case QEvent::MouseMove:
        // A move only updates a window already open; opening it takes a ToolTip event.
        if (window().isVisible()) {
            const auto* move = static_cast<QMouseEvent*>(event);
            if (showOffsetAt(move->position().toPoint())) {
                window().showNearPointer(move->globalPosition().toPoint(), keptClear());
            }
        }
        break;
    case QEvent::Leave:
    case QEvent::MouseButtonPress:
        close();
        break;
    default:
        break;
    }
    return false;
}

} // namespace niteiru
