#include "program_views.h"

#include "difference_tool_tip.h"
#include "list_box.h"
#include "row_texts.h"
#include "score_map.h"
#include "template_tool_tip.h"
#include "unit1.h"

namespace niteiru {

namespace {

// The score map's legend stands where it hides nothing: under the settings,
// as wide as their column, down to the picture's bottom edge.
QRect scoreMapLegendArea(const TForm1& form) {
    const QRect pane = form.PaintBox1->geometry();
    const int top = form.CheckBox2->geometry().bottom() + 2;
    const int left = form.Label3->x();
    // The window's border is as wide on the right as the pane's margin on the left.
    const int right = form.width() - pane.left();
    return {left, top, right - left, pane.bottom() + 1 - top};
}

} // namespace

ProgramViews::ProgramViews(TForm1& form, ViewFeed::Inputs inputs)
    : m_list(*form.ListBox1), m_feed(m_list, std::move(inputs), &form) {
    m_feed.setObjectName(QStringLiteral("viewFeed"));
    m_list.setItemTextSource([this](int index) {
        const std::optional<RowFacts> facts = m_feed.rowFacts(index, ViewFeed::PassScores::Left);
        return facts ? RowTexts(*facts).name() : QString();
    });
    m_list.setItemDescriptionSource([this](int index) {
        const std::optional<RowFacts> facts = m_feed.rowFacts(index, ViewFeed::PassScores::Taken);
        return facts ? RowTexts(*facts).description() : QString();
    });
    m_differenceToolTip = std::make_unique<DifferenceToolTip>(m_list, m_feed, form);
    m_scoreMap =
        std::make_unique<ScoreMap>(*form.PaintBox1, m_list, m_feed, form, scoreMapLegendArea(form));
    m_templateToolTip = std::make_unique<TemplateToolTip>(*form.Image2, m_feed, form);
}

ProgramViews::~ProgramViews() {
    // The list outlives the feed that its rows' texts come from.
    m_list.setItemTextSource({});
    m_list.setItemDescriptionSource({});
}

} // namespace niteiru
