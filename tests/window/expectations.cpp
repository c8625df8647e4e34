/*
 * Opens a window for a test, reads its settings and checks the list's visible rows against rows
 * painted here. checkVisibleRows grabs the view once, derives the template from the settings, and
 * has rowFor draw each row from the expected tile and text. The two images are then compared pixel
 * by pixel.
 */
#include "expectations.h"

#include "window/controls/qt_geometry.h"

#include <QPainter>
#include <QTest>

namespace niteiru::expected {

std::unique_ptr<TForm1> openActiveForm() {
    auto form = std::make_unique<TForm1>();
    form->show();
    form->activateWindow();
    // On a timeout the form is destroyed here and the caller gets null.
    if (!QTest::qWaitForWindowActive(form.get())) {
        return nullptr;
    }
    return form;
}

Settings settingsOf(TForm1& form) {
    return {form.ListBox1->ItemIndex(), form.UpDown1->Position(), form.CheckBox1->Checked(),
            form.CheckBox2->Checked()};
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
    // The same format as rowFor's image, so the pixels compare like with like.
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
        // Rows run downwards, so the first one wholly outside the view ends the search.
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
