#pragma once

#include "drawing/picture_panel.h"

#include <QImage>
#include <QObject>
#include <QString>

#include <functional>

class QMenu;
class QRect;
class QWidget;

namespace niteiru {

class ContextMenu;
class TListBox;
class ViewFeed;

// What a part of the window shows, drawn afresh into a picture `scale` times
// its size on a display of one device pixel per pixel: text is drawn sharp
// at that size, the pictures' pixels grow into blocks, never blurred.
[[nodiscard]] QImage windowPartAsPicture(QWidget& window, const QRect& part, int scale);
// The pane of `window` at `pane` as windowPartAsPicture draws it; when a
// `legend` of its tint is given (a part of the same window), that legend
// under it as the window shows it, so that the picture reads alone.
[[nodiscard]] QImage paneAsPicture(QWidget& window, const QRect& pane, const QWidget* legend,
                                   int scale);
// A tool tip's content as its window draws it, `scale` times its size.
[[nodiscard]] QImage toolTipAsPicture(PicturePanel::Content content, int scale);

// Every view can leave the window as a picture: the pane as it shows now
// (with the score map's or the search's tint and its legend when one is on)
// from the pane's context menu, a row's view from the list's, and the
// template's view from the template's picture and the list's; each copied to
// the clipboard or saved as PNG, at its size on the screen or at twice that
// for a projector.
class ViewPictures : public QObject {
    Q_OBJECT

public:
    // The legend of the tint over the pane now; null while none shows.
    using ShownLegend = std::function<const QWidget*()>;

    // The pane's picture is what `window` shows where `pane` is, with the
    // legend that `shownLegend` gives.
    ViewPictures(QWidget& window, QWidget& pane, TListBox& list, ViewFeed& feed,
                 ShownLegend shownLegend);

    void offerPaneIn(ContextMenu& menu);
    void offerRowViewIn(ContextMenu& listMenu);
    // Where the template view's entries go in a menu.
    enum class Entries { InMenu, InSubmenu };
    void offerTemplateViewIn(ContextMenu& menu, Entries where);

private:
    // Makes the picture at a scale; throws when there is nothing to draw.
    using Drawing = std::function<QImage(int scale)>;
    // Copy and save entries for the picture that `drawing` makes, saved
    // under `suggestedName` unless the user names another file.
    void addEntries(QMenu& menu, const Drawing& drawing, const QString& suggestedName);
    void save(const Drawing& drawing, int scale, const QString& suggestedName);

    QWidget& m_window;
    QWidget& m_pane;
    TListBox& m_list;
    ViewFeed& m_feed;
    ShownLegend m_shownLegend;
};

} // namespace niteiru
