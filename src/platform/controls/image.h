#pragma once

#include "bitmap.h"

#include <QString>
#include <QWidget>

namespace niteiru {

class TImage;

// The picture an image shows. Its bitmap is changed only through Bitmap(),
// which tells the image to show the new content at its next paint.
class TPicture {
public:
    class TBitmapReference {
    public:
        // The picture takes a copy of `source` in its present state.
        void Assign(const TBitmap& source);
        [[nodiscard]] const TBitmap& get() const { return m_picture.m_bitmap; }
        operator const TBitmap&() const { return get(); }

    private:
        friend class TPicture;
        explicit TBitmapReference(TPicture& picture) : m_picture(picture) {}
        TPicture& m_picture;
    };

    explicit TPicture(TImage& owner) : m_owner(owner) {}

    [[nodiscard]] TBitmapReference Bitmap() { return TBitmapReference(*this); }
    [[nodiscard]] const TBitmap& Bitmap() const { return m_bitmap; }

private:
    TImage& m_owner;
    TBitmap m_bitmap;
};

// Shows its picture at its top-left corner, at the picture's own size.
class TImage : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString PictureResource READ PictureResource WRITE setPictureResource)

public:
    explicit TImage(QWidget* parent = nullptr);

    [[nodiscard]] TPicture& Picture() { return m_picture; }
    [[nodiscard]] const TPicture& Picture() const { return m_picture; }

    // Loads the picture from a stored picture block in the resources; a block
    // that cannot be read throws EInvalidGraphic.
    void setPictureResource(const QString& path);
    [[nodiscard]] QString PictureResource() const { return m_pictureResource; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_pictureResource;
    TPicture m_picture{*this};
};

} // namespace niteiru
