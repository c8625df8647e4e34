#pragma once

#include "bitmap.h"

#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <vector>

namespace niteiru {

// A tool tip window that shows bitmaps side by side, each at twice its size
// with every pixel a block of one colour (on a dense display the blocks grow
// further the same way, never blurred), a caption under each, and lines of
// text under them all, in the tool tip's font and colours.
class PictureToolTip : public QWidget {
    Q_OBJECT

public:
    static constexpr int PictureScale = 2;

    struct Picture {
        TBitmap bitmap;
        QString caption;
    };

    explicit PictureToolTip(QWidget* parent = nullptr);

    // Takes copies of the pictures in their present state and fits the size.
    // Assistive technology reads the lines as the tool tip's description and
    // each picture by its caption.
    void setContent(std::vector<Picture> pictures, QStringList lines);

    [[nodiscard]] int pictureCount() const { return static_cast<int>(m_pictures.size()); }
    // The caption of picture `index`; empty for an index without a picture.
    [[nodiscard]] QString caption(int index) const;

    // Where picture `index` is drawn, in the tool tip's coordinates; empty for
    // an index without a picture.
    [[nodiscard]] QRect pictureRect(int index) const;

    // Shows the tool tip below and right of the pointer at `globalPosition`,
    // as tool tips open, kept on its screen.
    void showNearPointer(QPoint globalPosition);
    // Shows the tool tip beside `globalArea`, right of it where it fits, else
    // left of it, top edges level, kept on its screen.
    void showBeside(const QRect& globalArea);

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    [[nodiscard]] int picturesHeight() const;
    [[nodiscard]] int captionTop() const;
    [[nodiscard]] int linesTop() const;
    void showAt(QPoint globalTopLeft, QPoint anchor);

    std::vector<Picture> m_pictures;
    QStringList m_lines;
};

} // namespace niteiru
