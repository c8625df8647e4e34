#pragma once

#include "picture_expectations.h"
#include "window/unit1.h"

#include <QImage>
#include <QString>

namespace niteiru::expected {

// The settings as the form's controls hold them now.
[[nodiscard]] Settings settingsOf(TForm1& form);

// The list row `index` as it should look, drawn with plain QPainter calls in
// the list's font and colours; `rowWidth` is the list's client width.
[[nodiscard]] QImage rowFor(TForm1& form, int index, int rowWidth, const Settings& settings,
                            const TBitmap& templ);

// What the list's view and a widget show when drawn now.
[[nodiscard]] QImage grabListView(TForm1& form);
[[nodiscard]] QImage grabWidget(QWidget& widget);

// What the screen shows of the list's view, as the last drawing left it
// (grabListView would draw the rows anew).
[[nodiscard]] QImage listViewOnScreen(TForm1& form);

// The part of `view`, an image of the list's view, where row `index` lies,
// without its outermost pixels, where the focus frame may run; empty when the
// row is out of view.
[[nodiscard]] QRect innerRowRect(TForm1& form, const QImage& view, int index);

// Every fully or partly visible row of `view` compared with rowFor, inside its
// innerRowRect. `blankRow` must show nothing but its background instead.
// Returns a description of the first mismatch, or an empty string.
[[nodiscard]] QString checkRows(TForm1& form, const QImage& view, int blankRow = -1);

// checkRows for the rows as drawn now, and as the screen shows them.
[[nodiscard]] QString checkVisibleRows(TForm1& form);
[[nodiscard]] QString checkRowsOnScreen(TForm1& form, int blankRow = -1);

// The template, Image2 and the rows in view against what the core computes for
// the form's settings. Returns a description of the first mismatch, or an
// empty string.
[[nodiscard]] QString checkWindowMatchesSettings(TForm1& form);

} // namespace niteiru::expected
