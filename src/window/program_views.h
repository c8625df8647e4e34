#pragma once

#include "view_feed.h"

#include <memory>

namespace niteiru {

class DifferenceToolTip;
class ScoreMap;
class TemplateToolTip;
class TForm1;
class TListBox;

// The program's views beside the form's look, wired to the form's controls
// and fed by one ViewFeed: the rows' texts for assistive technology, the
// row's tool tip, the score map and the template's tool tip.
class ProgramViews {
public:
    // `inputs` gives what the rows are compared from now. The views must go
    // before the form's controls do.
    ProgramViews(TForm1& form, ViewFeed::Inputs inputs);
    ~ProgramViews();

    ProgramViews(const ProgramViews&) = delete;
    ProgramViews& operator=(const ProgramViews&) = delete;

private:
    TListBox& m_list;
    // The feed goes last: the views follow it to the end.
    ViewFeed m_feed;
    std::unique_ptr<DifferenceToolTip> m_differenceToolTip;
    std::unique_ptr<ScoreMap> m_scoreMap;
    std::unique_ptr<TemplateToolTip> m_templateToolTip;
};

} // namespace niteiru
