#pragma once

#include <memory>

class QActionGroup;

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
class ViewFeed;
class ViewInputs;
class ViewPictures;

// The program's views and commands beside the form's look, wired to the
// form's controls and fed by one ViewFeed: the rows' texts for assistive
// technology, the row's tool tip, the score map, the template's tool tip,
// the user's own picture, and the scores, the search's best offsets and the
// views out of the window; the views pinned from the tool tips and every
// tile across the passes; the context menus of the pane, the list and the
// template that offer them.
//
// What is a child of the form belongs to the form and is held here by a
// plain pointer; everything else belongs to this object alone.
class ProgramViews {
public:
    // The views are computed from `inputs`, which the form sets at each
    // change. The views must go before the form's controls and `inputs` do.
    ProgramViews(TForm1& form, const ViewInputs& inputs);
    ~ProgramViews();

    ProgramViews(const ProgramViews&) = delete;
    ProgramViews& operator=(const ProgramViews&) = delete;

    [[nodiscard]] PictureCommands& pictureCommands() const { return *m_pictureCommands; }

private:
    void createViews();
    void createActions();
    void createMenus();

    TForm1& m_form;
    TListBox& m_list;
    ViewFeed* m_feed; // owned by the form
    std::unique_ptr<PaneDescription> m_paneDescription;
    std::unique_ptr<ContextMenu> m_paneMenu;
    std::unique_ptr<ContextMenu> m_listMenu;
    std::unique_ptr<ContextMenu> m_templateMenu;
    std::unique_ptr<DifferenceToolTip> m_differenceToolTip;
    std::unique_ptr<ScoreMap> m_scoreMap;
    std::unique_ptr<TemplateToolTip> m_templateToolTip;
    std::unique_ptr<SearchView> m_searchView;
    // The score map and the search tint the same pane: one at a time, or none.
    std::unique_ptr<QActionGroup> m_tints;
    PictureCommands* m_pictureCommands = nullptr; // owned by the form
    std::unique_ptr<ScoreExport> m_scoreExport;
    std::unique_ptr<ViewPictures> m_viewPictures;
    std::unique_ptr<BestOffsetsExport> m_bestOffsetsExport;
    std::unique_ptr<MatchesExport> m_matchesExport;
    EveryTileView* m_everyTile = nullptr; // owned by the form
    PinnedViews* m_pinnedViews = nullptr; // owned by the form
};

} // namespace niteiru
