/*
 * Draws parts of the window and unshown tool tips into images, and puts entries into context menus
 * that copy such an image or save it as PNG. Each offer method registers a callback that adds the
 * entries together with a drawing function, and the picture is made only when an entry is
 * triggered. Row and template drawings ask the feed for their facts at that moment and throw when
 * there are none. Callbacks and drawings reach the window, pane, list and feed through references,
 * so these must outlive the object that holds them.
 */
#include "view_pictures.h"

#include "application.h"
#include "contents/difference_view.h"
#include "contents/template_view.h"
#include "drawing/context_menu.h"
#include "feed/view_feed.h"
#include "file_dialogs.h"
#include "list_box.h"
#include "qt_geometry.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImageWriter>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

#include <algorithm>
#include <stdexcept>

namespace niteiru {

namespace {

// The larger of the two scales that addEntries offers; the entry texts and object names say
// "twice", so they must change with it.
constexpr int ProjectorScale = 2;
// Between the pane and its legend under it.
constexpr int LegendGap = 4;

// The pixmap gets `scale` device pixels for each logical pixel, and its ratio lets the widget
// paint in its usual coordinates. A part of 100 by 50 at scale 2 becomes an image of 200 by 100
// pixels with the same layout.
QImage renderedAt(QWidget& widget, const QRect& part, int scale) {
    QPixmap picture(part.size() * scale);
    picture.setDevicePixelRatio(scale);
    picture.fill(Qt::transparent);
    // The part's top left corner lands at the picture's origin, wherever the part lies in the
    // widget.
    widget.render(&picture, QPoint(), QRegion(part),
                  QWidget::DrawWindowBackground | QWidget::DrawChildren);
    // RGB32 has no alpha channel, so the picture leaves here opaque.
    QImage image = picture.toImage().convertToFormat(QImage::Format_RGB32);
    // A PNG states no device pixel ratio; the picture is as large as it is.
    image.setDevicePixelRatio(1);
    return image;
}

// The whole PNG is made in memory, so a failed encoding throws before any file is written.
QByteArray asPng(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image)) {
        throw std::runtime_error(
            QCoreApplication::translate("niteiru::ViewPictures", "The picture cannot be made: %1")
                .arg(writer.errorString())
                .toStdString());
    }
    return bytes;
}

// A row's or the template's view, for a name of a file.
QString rowViewFileName(int row) {
    return QStringLiteral("tile-%1-view.png").arg(row);
}

} // namespace

QImage windowPartAsPicture(QWidget& window, const QRect& part, int scale) {
    return renderedAt(window, part, scale);
}

// Both rectangles are read in the window's coordinates, which geometry() gives only for direct
// children of the window. At scale 2, a pane of 300 by 200 and a legend of 120 by 20 give 600 by
// 400 and 240 by 40, so the whole is 600 wide and 400 + 8 + 40 = 448 high.
QImage paneAsPicture(QWidget& window, const QRect& pane, const QWidget* legend, int scale) {
    QImage picture = renderedAt(window, pane, scale);
    if (legend == nullptr) {
        return picture;
    }
    const QImage key = renderedAt(window, legend->geometry(), scale);
    QImage whole(std::max(picture.width(), key.width()),
                 picture.height() + LegendGap * scale + key.height(), QImage::Format_RGB32);
    // A new QImage holds undefined pixels; the fill covers the gap and the strip beside the
    // narrower of the two pictures.
    whole.fill(window.palette().color(QPalette::Window));
    QPainter painter(&whole);
    painter.drawImage(QPoint(0, 0), picture);
    painter.drawImage(QPoint(0, picture.height() + LegendGap * scale), key);
    return whole;
}

QImage toolTipAsPicture(PicturePanel::Content content, int scale) {
    PicturePanel toolTip;
    // Set before rect() is read below, so that a size the panel takes from its content counts.
    toolTip.setContent(std::move(content));
    return renderedAt(toolTip, toolTip.rect(), scale);
}

ViewPictures::ViewPictures(QWidget& window, QWidget& pane, TListBox& list, ViewFeed& feed,
                           ShownLegend shownLegend)
    : m_window(window), m_pane(pane), m_list(list), m_feed(feed),
      m_shownLegend(std::move(shownLegend)) {}

void ViewPictures::offerPaneIn(ContextMenu& menu) {
    menu.addEntries(*this, [this](QMenu& entries, const ContextMenu::Place& /*place*/) {
        addEntries(
            entries,
            [this](int scale) {
                // The legend is asked for when the picture is made, not when the menu is filled,
                // so it matches the tint of that moment.
                return paneAsPicture(m_window, m_pane.geometry(), m_shownLegend(), scale);
            },
            QStringLiteral("picture.png"));
    });
}

void ViewPictures::offerRowViewIn(ContextMenu& listMenu) {
    listMenu.addEntries(*this, [this](QMenu& entries, const ContextMenu::Place& place) {
        // A menu opened from the keyboard has no pointer position to tell the row, so the caret's
        // row counts.
        const int row = place.fromKeyboard ? m_list.CaretIndex() : m_list.ItemAtPos(place.position);
        // No row there means no submenu at all.
        if (row < 0 || row >= m_list.Count()) {
            return;
        }
        QMenu* submenu = entries.addMenu(tr("View of tile %1").arg(row));
        addEntries(
            *submenu,
            [this, row](int scale) {
                // The row was fixed when the menu was filled, but its facts are fetched now and
                // may be gone. The throw comes before the clipboard changes or a dialog opens.
                std::optional<RowFacts> facts =
                    m_feed.rowFacts(row, ViewFeed::PassScores::included);
                if (!facts) {
                    throw std::runtime_error(
                        tr("The view of tile %1 cannot be made.").arg(row).toStdString());
                }
                // The facts are local to this call, so moving them out leaves the drawing fit to
                // run again.
                return toolTipAsPicture(DifferenceView(std::move(*facts)).content(), scale);
            },
            rowViewFileName(row));
    });
}

void ViewPictures::offerTemplateViewIn(ContextMenu& menu, Entries where) {
    menu.addEntries(*this, [this, where](QMenu& entries, const ContextMenu::Place& /*place*/) {
        QMenu* target =
            where == Entries::InSubmenu ? entries.addMenu(tr("View of the template")) : &entries;
        addEntries(
            *target,
            [this](int scale) {
                std::optional<TableFacts> facts = m_feed.tableFacts();
                if (!facts) {
                    throw std::runtime_error(
                        tr("The view of the template cannot be made.").toStdString());
                }
                return toolTipAsPicture(TemplateView(std::move(*facts)).content(), scale);
            },
            QStringLiteral("template-view.png"));
    });
}

// Adds the two copy entries, then the two save entries. The object names do not depend on the
// view, so entries of several views under one menu share them and are told apart only by their
// submenu.
void ViewPictures::addEntries(QMenu& menu, const Drawing& drawing, const QString& suggestedName) {
    for (const int scale : {1, ProjectorScale}) {
        QAction* copy =
            menu.addAction(scale == 1 ? tr("Copy picture") : tr("Copy picture at twice the size"));
        copy->setObjectName(scale == 1 ? QStringLiteral("copyPicture")
                                       : QStringLiteral("copyPictureTwiceTheSize"));
        // The drawing is captured by value because the reference passed in may end before the
        // entry is triggered.
        connect(copy, &QAction::triggered, this, [drawing, scale] {
            TApplication::invokeHandler(
                [&] { QGuiApplication::clipboard()->setImage(drawing(scale)); });
        });
    }
    for (const int scale : {1, ProjectorScale}) {
        QAction* save = menu.addAction(scale == 1 ? tr("Save picture…")
                                                  : tr("Save picture at twice the size…"));
        save->setObjectName(scale == 1 ? QStringLiteral("savePicture")
                                       : QStringLiteral("savePictureTwiceTheSize"));
        connect(save, &QAction::triggered, this, [this, drawing, scale, suggestedName] {
            // The local action `save` hides the method of that name, hence the explicit `this->`.
            TApplication::invokeHandler([&] { this->save(drawing, scale, suggestedName); });
        });
    }
}

void ViewPictures::save(const Drawing& drawing, int scale, const QString& suggestedName) {
    // Drawn now, as the view is when the user asks, not when the dialog closes.
    const QByteArray png = asPng(drawing(scale));
    // The callback holds its own copy of the bytes, so it can write them after this method has
    // returned.
    askWhereToSave(m_window, tr("Save picture"), suggestedName, tr("PNG pictures (*.png)"),
                   QStringLiteral("png"),
                   [png](const QString& path) { writeWholeFile(path, png); });
}

} // namespace niteiru
