#pragma once

#include <QObject>

#include <memory>

class QAction;

namespace niteiru {

class ContextMenu;
class SearchView;

// The search window's matches out of the window, every one that reaches the
// threshold: "Copy the matches" (Ctrl+C in their list) puts them on the
// clipboard as tab-separated text, "Save the matches…" writes them as CSV;
// both in the list's own context menu (the right button, the Menu key or
// Shift+F10).
class MatchesExport : public QObject {
    Q_OBJECT

public:
    // `search` must outlive it; the save dialog opens over the list's window.
    explicit MatchesExport(SearchView& search);
    ~MatchesExport() override;

private:
    void copyMatches();
    void saveMatches();

    SearchView& m_search;
    QAction* m_copy;
    QAction* m_save;
    std::unique_ptr<ContextMenu> m_menu;
};

} // namespace niteiru
