#pragma once

#include <QObject>

#include <memory>

namespace niteiru {

class SearchView;
class TableExport;

// The search window's matches out of the window, every one that reaches the
// threshold: "Copy the matches" (Ctrl+C in their list) puts them on the
// clipboard as tab-separated text, "Save the matches…" writes them as CSV;
// both in the list's own context menu.
class MatchesExport : public QObject {
    Q_OBJECT

public:
    // `search` must outlive it; the save dialog opens over the list's window.
    explicit MatchesExport(SearchView& search);
    ~MatchesExport() override;

private:
    std::unique_ptr<TableExport> m_export;
};

} // namespace niteiru
