#pragma once

#include "bitmap.h"
#include "drawing/tool_tip_chart.h"

#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace niteiru {

// A tool tip window that shows bitmaps side by side, each at twice its size
// with every pixel a block of one colour (on a dense display the blocks grow
// further the same way, never blurred), a caption under each, a chart under
// them, and lines of text under all, in the tool tip's font and colours.
class PicturePanel : public QWidget {
    Q_OBJECT

public:
    static constexpr int PictureScale = 2;

    // Whether a line is drawn around a picture, just outside its pixels.
    enum class Edge { plain, outlined };

    struct Picture {
        Picture(TBitmap shown, QString shownCaption, QString spoken = {},
                Edge shownEdge = Edge::plain)
            : bitmap(std::move(shown)), caption(std::move(shownCaption)),
              spokenCaption(std::move(spoken)), edge(shownEdge) {}

        TBitmap bitmap;
        QString caption;
        // The caption as assistive technology speaks it; the caption when empty.
        QString spokenCaption;
        Edge edge = Edge::plain;
    };

    // What the tool tip shows, and what assistive technology reads of it: the
    // name, the description, each picture by its spoken caption and the chart.
    struct Content {
        QString name;
        std::vector<Picture> pictures;
        std::shared_ptr<const ToolTipChart> chart;
        QStringList lines;
        QString description;
    };

    // A tool tip window of its own, or the same drawing as a part of another
    // window, where it takes the focus and follows the pointer.
    enum class Role { toolTip, embedded };

    explicit PicturePanel(QWidget* parent = nullptr, Role role = Role::toolTip);

    // Takes the content, with copies of the pictures in their present state,
    // and fits the size; shown, it takes its place afresh for the new size
    // where it was last shown, so that it never grows over the pointer.
    void setContent(Content content);

    [[nodiscard]] const Content& content() const { return m_content; }
    [[nodiscard]] int pictureCount() const { return static_cast<int>(m_content.pictures.size()); }
    // The spoken caption of picture `index`; empty for an index without a picture.
    [[nodiscard]] QString spokenCaption(int index) const;
    // Where picture `index` is drawn, in the tool tip's coordinates; empty for
    // an index without a picture.
    [[nodiscard]] QRect pictureRect(int index) const;
    // The chart, null when there is none, and where it is drawn.
    [[nodiscard]] const ToolTipChart* chart() const { return m_content.chart.get(); }
    [[nodiscard]] QRect chartRect() const;

    // The pixel, in picture coordinates, that a picture shows at `position` in
    // the tool tip's coordinates; nothing off the pictures.
    [[nodiscard]] std::optional<QPoint> pixelAt(QPoint position) const;
    // Outlines one pixel in every picture that has it; nothing outlines none.
    // `spoken` is what assistive technology says of it: with the focus here,
    // the outlined pixel has the focus, so that each new one is read.
    void setMarkedPixel(std::optional<QPoint> pixel, const QString& spoken = {});
    [[nodiscard]] std::optional<QPoint> markedPixel() const { return m_markedPixel; }
    [[nodiscard]] QString markedPixelSpoken() const { return m_markedPixelSpoken; }
    // The pixels that can be outlined, each a part for assistive technology
    // after the pictures and the chart: none unless set.
    void setMarkablePixels(QSize pixels) { m_markablePixels = pixels; }
    [[nodiscard]] QSize markablePixels() const { return m_markablePixels; }

    // Shows the tool tip near the pointer at `globalPosition` (see
    // toolTipNearPointer), on the screen that holds the pointer, over none
    // of `keepClear` where the screen has room.
    void showNearPointer(QPoint globalPosition, std::vector<QRect> keepClear = {});
    // Shows the tool tip beside `globalArea` (see toolTipBeside), over none
    // of `keepClear` where the screen has room.
    void showBeside(const QRect& globalArea, std::vector<QRect> keepClear = {});

    // Room for widgets that a window embedding the drawing lays over it:
    // under the captions right of the chart and the lines, under all of
    // them, or right of the chart with the lines beside the pictures, which
    // makes the drawing shorter and the chart stand under the pictures
    // alone. None at first.
    enum class RoomSide { BesideTheChart, Below, BesideTheChartFactsBesideThePictures };
    void setRoom(QSize room, RoomSide side);
    // Where the room lies, in the drawing's coordinates; empty without room.
    [[nodiscard]] QRect roomRect() const;

    [[nodiscard]] QSize sizeHint() const override;

signals:
    // The left button was pressed on it.
    void pressed();
    // The pointer left it.
    void pointerLeft();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    [[nodiscard]] int columnWidth(int index) const;
    [[nodiscard]] int picturesWidth() const;
    [[nodiscard]] int picturesHeight() const;
    [[nodiscard]] bool factsBesideThePictures() const;
    [[nodiscard]] int linesWidth() const;
    [[nodiscard]] int linesLeft() const;
    // How wide the lines stand and how high, each wrapped at `width`.
    [[nodiscard]] int linesColumnWidth() const;
    [[nodiscard]] int linesHeight(int width) const;
    // How wide the chart stands with its name; 0 without a chart.
    [[nodiscard]] int chartWidth() const;
    [[nodiscard]] int captionTop() const;
    [[nodiscard]] int chartTop() const;
    [[nodiscard]] int linesTop() const;
    // The width and the bottom of what the content draws, without the room.
    [[nodiscard]] int contentWidth() const;
    [[nodiscard]] int contentBottom() const;
    // Where the tool tip of a size goes.
    using Placement = std::function<QRect(QSize size)>;
    void showPlaced(Placement placement);

    void paintMarkedPixel(QPainter& painter, const QRect& place, const TBitmap& bitmap) const;

    Role m_role;
    Content m_content;
    Placement m_placement;
    std::optional<QPoint> m_markedPixel;
    QString m_markedPixelSpoken;
    QSize m_markablePixels{0, 0};
    QSize m_room{0, 0};
    RoomSide m_roomSide = RoomSide::Below;
};

} // namespace niteiru
