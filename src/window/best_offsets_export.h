#pragma once

#include <QObject>

#include <memory>

namespace niteiru {

class SearchView;
class TableExport;

// The search window's table of best offsets out of the window, whole:
// "Copy the best offsets" (Ctrl+C in the table) puts it on the clipboard as
// tab-separated text, "Save the best offsets…" writes it as CSV; both in the
// table's own context menu.
class BestOffsetsExport : public QObject {
    Q_OBJECT

public:
    // `search` must outlive it; the save dialog opens over the table's window.
    explicit BestOffsetsExport(SearchView& search);
    ~BestOffsetsExport() override;

private:
    std::unique_ptr<TableExport> m_export;
};

} // namespace niteiru
