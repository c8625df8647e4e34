#include "expectations.h"

#include "core/errors.h"
#include "core/picture_block.h"
#include "core/score.h"
#include "core/smoothing.h"
#include "core/tiles.h"

#include <QFile>
#include <QPainter>

#include <span>

namespace niteiru::expected {

Settings settingsOf(TForm1& form) {
    return {form.ListBox1->ItemIndex(), form.UpDown1->Position(), form.CheckBox1->Checked(),
            form.CheckBox2->Checked()};
}

const TBitmap& sourcePicture() {
    static const TBitmap picture = [] {
        QFile file(QStringLiteral(NITEIRU_SOURCE_PICTURE));
        if (!file.open(QIODevice::ReadOnly)) {
            throw EInvalidGraphic("cannot open " NITEIRU_SOURCE_PICTURE);
        }
        const QByteArray block = file.readAll();
        return decodePictureBlock(std::span(reinterpret_cast<const std::uint8_t*>(block.data()),
                                            static_cast<std::size_t>(block.size())));
    }();
    return picture;
}

TBitmap templateFor(const Settings& settings) {
    TBitmap templ;
    makeGrayWorkBitmap(templ, TileSize, TileSize);
    captureTemplate(sourcePicture(), makeTileRects(), settings.selectedRow, settings.smoothTemplate,
                    settings.passes, templ);
    return templ;
}

TBitmap tileFor(int index, const Settings& settings) {
    TBitmap tile;
    makeGrayWorkBitmap(tile, TileSize, TileSize);
    captureTile(sourcePicture(), makeTileRects(), index, tile);
    if (settings.smoothTiles) {
        runSmoothingPasses(tile, settings.passes);
    }
    return tile;
}

QString resultTextFor(int index, const Settings& settings, const QString& separator) {
    return resultTextFor(index, settings, separator, templateFor(settings));
}

QString resultTextFor(int index, const Settings& settings, const QString& separator,
                      const TBitmap& templ) {
    const double score = similarityScore(tileFor(index, settings), templ);
    return QString::fromStdString(resultText(score, separator.toStdString()));
}

QImage shownGray(const TBitmap& bitmap) {
    QImage image(bitmap.Width(), bitmap.Height(), QImage::Format_RGB32);
    for (int y = 0; y < bitmap.Height(); ++y) {
        const std::uint8_t* row = bitmap.constScanLine(y);
        for (int x = 0; x < bitmap.Width(); ++x) {
            const int gray = 255 - row[x];
            image.setPixel(x, y, qRgb(gray, gray, gray));
        }
    }
    return image;
}

QString firstDifference(const QImage& actual, const QImage& wanted) {
    if (actual.size() != wanted.size()) {
        return QStringLiteral("size %1x%2 vs %3x%4")
            .arg(actual.width())
            .arg(actual.height())
            .arg(wanted.width())
            .arg(wanted.height());
    }
    for (int y = 0; y < actual.height(); ++y) {
        for (int x = 0; x < actual.width(); ++x) {
            const QRgb a = actual.pixel(x, y);
            const QRgb b = wanted.pixel(x, y);
            if (a != b) {
                return QStringLiteral("(%1, %2): %3 vs %4")
                    .arg(x)
                    .arg(y)
                    .arg(a, 8, 16, QLatin1Char('0'))
                    .arg(b, 8, 16, QLatin1Char('0'));
            }
        }
    }
    return {};
}

QImage rowFor(TForm1& form, int index, int rowWidth, const Settings& settings,
              const TBitmap& templ) {
    const TListBox& list = *form.ListBox1;
    const bool selected = index == settings.selectedRow;
    const QColor background = list.palette().color(selected ? QPalette::Highlight : QPalette::Base);
    const QColor text = list.palette().color(selected ? QPalette::HighlightedText : QPalette::Text);

    QImage row(rowWidth, list.ItemHeight(), QImage::Format_RGB32);
    row.fill(background);
    QPainter painter(&row);
    painter.drawImage(35, 2, shownGray(tileFor(index, settings)));
    painter.setFont(list.font());
    painter.setPen(text);
    painter.drawText(QRect(5, 0, 18, row.height()),
                     Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
                     QString::number(index));
    painter.drawText(QRect(60, 0, rowWidth - 60, row.height()),
                     Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine,
                     resultTextFor(index, settings, form.decimalSeparator(), templ));
    return row;
}

QImage grabWidget(QWidget& widget) {
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QImage grabListView(TForm1& form) {
    return grabWidget(*form.ListBox1->viewport());
}

QString checkVisibleRows(TForm1& form) {
    const QImage view = grabListView(form);
    const Settings settings = settingsOf(form);
    const TBitmap templ = templateFor(settings);
    TListBox& list = *form.ListBox1;
    for (int index = list.TopIndex(); index < list.Count(); ++index) {
        const QRect rect = toQRect(list.ItemRect(index)).intersected(view.rect());
        if (rect.isEmpty()) {
            break;
        }
        const QImage wanted = rowFor(form, index, view.width(), settings, templ);
        const QRect inner = QRect(1, 1, rect.width() - 2, rect.height() - 2);
        const QString difference = firstDifference(view.copy(rect).copy(inner), wanted.copy(inner));
        if (!difference.isEmpty()) {
            return QStringLiteral("row %1 %2").arg(index).arg(difference);
        }
    }
    return {};
}

} // namespace niteiru::expected
