#pragma once

#include "view_feed.h"

#include <memory>

namespace niteiru {

class BestOffsetsExport;
class MatchesExport;
class ContextMenu;
class DifferenceToolTip;
class EveryTileView;
class PaneDescription;
class PictureCommands;
class PinnedViews;
class ScoreExport;
class ScoreMap;
class SearchView;
class TemplateToolTip;
class TForm1;
class TListBox;
class ViewPictures;

// The program's views and commands beside the form's look, wired to the
// form's controls and fed by one ViewFeed: the rows' texts for assistive
// technology, the row's tool tip, the score map, the template's tool tip,
// the user's own picture, and the scores, the search's best offsets and the
// views out of the window; the views pinned from the tool tips and every
// tile across the passes; the context menus of the pane, the list and the
// template that offer them.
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
    std::unique_ptr<PaneDescription> m_paneDescription;
    std::unique_ptr<ContextMenu> m_paneMenu;
    std::unique_ptr<ContextMenu> m_listMenu;
    std::unique_ptr<ContextMenu> m_templateMenu;
    std::unique_ptr<DifferenceToolTip> m_differenceToolTip;
    std::unique_ptr<ScoreMap> m_scoreMap;
    std::unique_ptr<TemplateToolTip> m_templateToolTip;
    std::unique_ptr<SearchView> m_searchView;
    PictureCommands* m_pictureCommands; // owned by the form
    std::unique_ptr<ScoreExport> m_scoreExport;
    std::unique_ptr<ViewPictures> m_viewPictures;
    std::unique_ptr<BestOffsetsExport> m_bestOffsetsExport;
    std::unique_ptr<MatchesExport> m_matchesExport;
    EveryTileView* m_everyTile; // owned by the form
    PinnedViews* m_pinnedViews; // owned by the form
};

} // namespace niteiru
