#pragma once

#include "picture_expectations.h"
#include "unit1.h"

#include <QImage>
#include <QList>
#include <QString>

namespace niteiru::expected {

// The decimal separator of the user's locale, which the rows write.
[[nodiscard]] QString decimalSeparator();

// The settings as the form's controls hold them now.
[[nodiscard]] Settings settingsOf(TForm1& form);

// The list row `index` as it should look, drawn with plain QPainter calls in
// the list's font and colours; `rowWidth` is the list's client width; its
// tile cut from `picture`.
[[nodiscard]] QImage rowFor(TForm1& form, int index, int rowWidth, const Settings& settings,
                            const TBitmap& templ, const TBitmap& picture = sourcePicture());

// What the list's view and a widget show when drawn now.
[[nodiscard]] QImage grabListView(TForm1& form);
[[nodiscard]] QImage grabWidget(QWidget& widget);

// What the screen shows of the list's view, as the last drawing left it
// (grabListView would draw the rows anew).
[[nodiscard]] QImage listViewOnScreen(TForm1& form);

// The rows the list's view shows now, whole or in part, top to bottom.
[[nodiscard]] QList<int> rowsInView(TForm1& form);

// Where row `index` lies in the list's view.
[[nodiscard]] QRect rowRect(TForm1& form, int index);

// Row `index` as it shows with nothing drawn on it but its background.
[[nodiscard]] QImage blankRowFor(TForm1& form, int index, int rowWidth, const Settings& settings);

// Row `index` of `view`, an image of the list's view, against `wanted`, an
// image of that row alone, leaving out the row's outermost pixels, where the
// focus frame may run. Returns a description of the first mismatch, or an
// empty string.
[[nodiscard]] QString rowDifference(TForm1& form, const QImage& view, int index,
                                    const QImage& wanted);

// Every row in view compared with rowFor, as rowDifference does; `blankRow`
// must show nothing but its background instead. Returns a description of the
// first mismatch, or an empty string.
[[nodiscard]] QString checkRows(TForm1& form, const QImage& view, int blankRow = -1,
                                const TBitmap& picture = sourcePicture());

// checkRows for the rows as drawn now, and as the screen shows them.
[[nodiscard]] QString checkVisibleRows(TForm1& form, const TBitmap& picture = sourcePicture());
[[nodiscard]] QString checkRowsOnScreen(TForm1& form, int blankRow = -1);

// The template that the rows are compared with now, as the views' feed hands
// it out; an empty bitmap when there is none.
[[nodiscard]] TBitmap templateAsCompared(TForm1& form);

// The template, Image2 and the rows in view against what the core computes for
// the form's settings, cut from `picture`. Returns a description of the first
// mismatch, or an empty string.
[[nodiscard]] QString checkWindowMatchesSettings(TForm1& form,
                                                 const TBitmap& picture = sourcePicture());

} // namespace niteiru::expected
