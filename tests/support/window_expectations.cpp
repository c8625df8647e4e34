/*
 * Compares what the form shows with pictures redrawn from the core's results. settingsOf reads the
 * controls, the expected template and tiles are computed from those settings, and rowFor and
 * blankRowFor paint the rows as they should look. The check functions take an image of the list,
 * drawn anew or read off the screen, and go through the rows in view until one differs. The form
 * must not change between taking an image and checking it, as checkRows asks the form again for
 * its settings and the rows' places.
 */
#include "window_expectations.h"

#include "feed/view_feed.h"
#include "qt_geometry.h"

#include <QLocale>
#include <QPainter>
#include <QScreen>

namespace niteiru::expected {

QString decimalSeparator() {
    return QLocale().decimalPoint();
}

// The braces fill Settings by position: selected row, passes, the tiles' box, the template's box.
Settings settingsOf(TForm1& form) {
    return {form.ListBox1->ItemIndex(), form.UpDown1->Position(), form.CheckBox1->Checked(),
            form.CheckBox2->Checked()};
}

namespace {

QColor rowBackground(const TListBox& list, bool selected) {
    return list.palette().color(selected ? QPalette::Highlight : QPalette::Base);
}

} // namespace

QImage rowFor(TForm1& form, int index, int rowWidth, const Settings& settings, const TBitmap& templ,
              const TBitmap& picture) {
    const TListBox& list = *form.ListBox1;
    const bool selected = index == settings.selectedRow;
    const QColor text = list.palette().color(selected ? QPalette::HighlightedText : QPalette::Text);

    QImage row = blankRowFor(form, index, rowWidth, settings);
    QPainter painter(&row);
    // The tile starts at x = 35, between the number, right-aligned in x 5 to 22, and the result,
    // centred from x = 60 to the row's end: with rowWidth 200, within 60 to 199.
    painter.drawImage(35, 2, shownGray(tileFor(index, settings, picture)));
    painter.setFont(list.font());
    painter.setPen(text);
    painter.drawText(QRect(5, 0, 18, row.height()),
                     Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
                     QString::number(index));
    painter.drawText(QRect(60, 0, rowWidth - 60, row.height()),
                     Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine,
                     resultTextFor(index, settings, decimalSeparator(), templ, picture));
    return row;
}

QImage grabWidget(QWidget& widget) {
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QImage grabListView(TForm1& form) {
    return grabWidget(*form.ListBox1->viewport());
}

QImage listViewOnScreen(TForm1& form) {
    QWidget* view = form.ListBox1->viewport();
    // grabWindow counts from the corner of the form's window, so the viewport's corner is needed
    // in the form's coordinates.
    const QPoint origin = view->mapTo(&form, QPoint(0, 0));
    return form.screen()
        ->grabWindow(form.winId(), origin.x(), origin.y(), view->width(), view->height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

QList<int> rowsInView(TForm1& form) {
    const TListBox& list = *form.ListBox1;
    const QRect view = list.viewport()->rect();
    QList<int> rows;
    // Rows follow one another downwards, so the first one outside the view ends the search; an
    // empty list gives no rows.
    for (int index = list.TopIndex(); index < list.Count(); ++index) {
        if (!rowRect(form, index).intersects(view)) {
            break;
        }
        rows.append(index);
    }
    return rows;
}

QRect rowRect(TForm1& form, int index) {
    return toQRect(form.ListBox1->ItemRect(index));
}

QImage blankRowFor(TForm1& form, int index, int rowWidth, const Settings& settings) {
    const TListBox& list = *form.ListBox1;
    QImage row(rowWidth, list.ItemHeight(), QImage::Format_RGB32);
    row.fill(rowBackground(list, index == settings.selectedRow));
    return row;
}

QString rowDifference(TForm1& form, const QImage& view, int index, const QImage& wanted) {
    const QRect rect = rowRect(form, index);
    // `rect` is in the view's coordinates while `wanted` starts at the row's own corner, hence the
    // shift below. With a view 100 high and a row 44 high from y = 88, `inner` runs from 89 to 98
    // in the view and from 1 to 10 in `wanted`.
    const QRect inner = rect.intersected(view.rect()).adjusted(1, 1, -1, -1);
    return firstDifference(view.copy(inner), wanted.copy(inner.translated(-rect.topLeft())));
}

QString checkRows(TForm1& form, const QImage& view, int blankRow, const TBitmap& picture) {
    if (view.size() != form.ListBox1->viewport()->size()) {
        return QStringLiteral("the view shows no list");
    }
    const Settings settings = settingsOf(form);
    const TBitmap templ = templateFor(settings, picture);
    for (const int index : rowsInView(form)) {
        const QImage wanted = index == blankRow
                                  ? blankRowFor(form, index, view.width(), settings)
                                  : rowFor(form, index, view.width(), settings, templ, picture);
        const QString difference = rowDifference(form, view, index, wanted);
        if (!difference.isEmpty()) {
            return QStringLiteral("row %1 %2").arg(index).arg(difference);
        }
    }
    return {};
}

QString checkVisibleRows(TForm1& form, const TBitmap& picture) {
    return checkRows(form, grabListView(form), -1, picture);
}

QString checkRowsOnScreen(TForm1& form, int blankRow) {
    return checkRows(form, listViewOnScreen(form), blankRow);
}

TBitmap templateAsCompared(TForm1& form) {
    auto* feed = form.findChild<ViewFeed*>();
    // Row 0 serves for any row, as all are compared with one template; the scores by passes are
    // not needed here.
    const std::optional<RowFacts> facts =
        feed != nullptr ? feed->rowFacts(0, ViewFeed::PassScores::omitted) : std::nullopt;
    return facts ? facts->comparison.templ : TBitmap();
}

QString checkWindowMatchesSettings(TForm1& form, const TBitmap& picture) {
    // The template is checked before Image2 and the rows, so that a wrong one is reported as such
    // and not as a fault in what is drawn from it.
    const QImage wanted = shownGray(templateFor(settingsOf(form), picture));
    QString difference = firstDifference(shownGray(templateAsCompared(form)), wanted);
    if (!difference.isEmpty()) {
        return QStringLiteral("the template ") + difference;
    }
    difference = firstDifference(grabWidget(*form.Image2), wanted);
    if (!difference.isEmpty()) {
        return QStringLiteral("Image2 ") + difference;
    }
    return checkVisibleRows(form, picture);
}

} // namespace niteiru::expected
