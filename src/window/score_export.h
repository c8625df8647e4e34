#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QAction;

namespace niteiru {

class ContextMenu;
class TListBox;
class ViewFeed;

// The scores out of the window: "Copy scores" (Ctrl+C in the list) puts
// every row on the clipboard as tab-separated text, "Save scores…" writes
// them as CSV with the picture's name and the settings; both in the list's
// context menu.
class ScoreExport : public QObject {
    Q_OBJECT

public:
    // The name of the picture shown now, for the CSV's picture column.
    using PictureName = std::function<QString()>;

    ScoreExport(QWidget& window, TListBox& list, ViewFeed& feed, PictureName pictureName);

    void offerIn(ContextMenu& listMenu);

private:
    void copyScores();
    void saveScores();

    QWidget& m_window;
    ViewFeed& m_feed;
    PictureName m_pictureName;
    QAction* m_copy;
    QAction* m_save;
};

} // namespace niteiru
