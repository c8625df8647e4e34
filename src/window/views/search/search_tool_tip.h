#pragma once

#include "search/search_outcome.h"
#include "tool_tips/view_tool_tip.h"

#include <QPoint>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace niteiru {

// While the search shows, the pointer resting on the pane tells of the
// offset that puts the template's middle under it: the template and the
// picture's patch there as they are compared, their difference, the sum of
// absolute differences and the result, as a row's tool tip does. It follows
// the pointer and the searches, and closes when the pointer leaves the pane.
class SearchToolTip : public ViewToolTip {
    Q_OBJECT

public:
    using Outcome = std::function<std::shared_ptr<const SearchOutcome>()>;
    // Whether the search shows no outcome because the last one failed.
    using Failed = std::function<bool()>;
    using DecimalSeparator = std::function<std::string()>;

    // Must go before the pane does.
    SearchToolTip(QWidget& pane, ViewFeed& feed, QWidget& owner, Outcome outcome, Failed failed,
                  DecimalSeparator separator);

    // Whether it opens at all: only while the search shows.
    void setActive(bool active);
    // Pins the view of the offset whose template middle lies at
    // `panePosition`, at `place` on the screen; nothing without pinning.
    void pinOffsetAt(QPoint panePosition, QPoint place);
    // Makes the content afresh for a new search, its pinned views too.
    void refresh() override;

    // The offset whose template middle lies at `panePosition`, if any.
    [[nodiscard]] static std::optional<Offset> offsetAt(const SearchSurface& surface,
                                                        QPoint panePosition);

    // The view of the offset whose template middle lies at `panePosition`,
    // for the search of `outcome`; nothing off the offsets.
    [[nodiscard]] static std::optional<PicturePanel::Content>
    contentAt(const SearchOutcome& outcome, QPoint panePosition, const std::string& separator);

signals:
    // A new search is shown.
    void searchShown();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void pinAt(PinnedViews& pins, QPoint place) override;
    [[nodiscard]] bool openedByKeyboard() const override { return false; }

private:
    bool showOffsetAt(QPoint panePosition);

    QWidget& m_pane;
    Outcome m_outcome;
    Failed m_failed;
    DecimalSeparator m_separator;
    bool m_active = false;
    QPoint m_pointer;
};

} // namespace niteiru
