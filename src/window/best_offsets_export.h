#pragma once

#include <QObject>

#include <memory>

class QAction;
class QTableWidget;

namespace niteiru {

class ContextMenu;
class SearchView;

// The search window's table of best offsets out of the window, whole:
// "Copy the best offsets" (Ctrl+C in the table) puts it on the clipboard as
// tab-separated text, "Save the best offsets…" writes it as CSV; both in the
// table's own context menu (the right button, the Menu key or Shift+F10).
class BestOffsetsExport : public QObject {
    Q_OBJECT

public:
    // `search` must outlive it; the save dialog opens over the table's window.
    explicit BestOffsetsExport(SearchView& search);
    ~BestOffsetsExport() override;

private:
    void copyBestOffsets();
    void saveBestOffsets();

    SearchView& m_search;
    QAction* m_copy;
    QAction* m_save;
    std::unique_ptr<ContextMenu> m_menu;
};

} // namespace niteiru
