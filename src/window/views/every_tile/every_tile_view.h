#pragma once

#include <QObject>

#include <memory>

class QAction;
class QLabel;
class QWidget;

namespace niteiru {

class ContextMenu;
class EveryTileChart;
class ViewFeed;
class WindowPlacer;

// Every tile's scores across the pass counts in a tool window of the main
// window, opened by its action, which the menus offer; it follows every
// change of what the rows show while it is open, and tells the scores of the
// line under the pointer. Escape or its close button closes it. When a
// change cannot be shown, it keeps what it showed and says so, until a
// change is shown again.
class EveryTileView : public QObject {
    Q_OBJECT

public:
    // The window opens where `placer` puts it, beside `owner` where there is room.
    EveryTileView(ViewFeed& feed, QWidget& owner, std::shared_ptr<const WindowPlacer> placer);

    // Opens the window, or brings it forward with the focus when it is open.
    void show();
    [[nodiscard]] QAction& action() const { return *m_action; }
    // "Every tile across the passes" in `menu`.
    void offerIn(ContextMenu& menu);

    [[nodiscard]] QWidget& window() const { return *m_window; }
    [[nodiscard]] EveryTileChart& chart() const { return *m_chart; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();
    void tellRow(int row);

    ViewFeed& m_feed;
    std::shared_ptr<const WindowPlacer> m_placer;
    QWidget* m_window;
    EveryTileChart* m_chart;
    QLabel* m_failure;
    QLabel* m_rowText;
    QAction* m_action;
};

} // namespace niteiru
