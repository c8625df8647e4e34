#pragma once

#include "picture_expectations.h"
#include "window/unit1.h"

#include <QImage>
#include <QString>

#include <memory>

namespace niteiru::expected {

// A new window, shown and active, as the tests start from; null when it never
// became active.
[[nodiscard]] std::unique_ptr<TForm1> openActiveForm();

// The settings as the form's controls hold them now.
[[nodiscard]] Settings settingsOf(TForm1& form);

// The list row `index` as it should look, drawn with plain QPainter calls in
// the list's font and colours; `rowWidth` is the list's client width.
[[nodiscard]] QImage rowFor(TForm1& form, int index, int rowWidth, const Settings& settings,
                            const TBitmap& templ);

// What the list's view shows now, and Image2.
[[nodiscard]] QImage grabListView(TForm1& form);
[[nodiscard]] QImage grabWidget(QWidget& widget);

// Every fully or partly visible row of the list compared with rowFor, leaving
// out each row's outermost pixels, where the focus frame may run. Returns a
// description of the first mismatch, or an empty string.
[[nodiscard]] QString checkVisibleRows(TForm1& form);

} // namespace niteiru::expected
