#pragma once

#include "core/bitmap.h"
#include "window/unit1.h"

#include <QImage>
#include <QString>

namespace niteiru::expected {

// The settings that decide what the window shows.
struct Settings {
    int selectedRow = 0;
    int passes = 2;
    bool smoothTiles = true;
    bool smoothTemplate = true;
};

// The settings as the form's controls hold them now.
[[nodiscard]] Settings settingsOf(TForm1& form);

// The built-in picture, read from the committed block rather than from the
// program's resources.
[[nodiscard]] const TBitmap& sourcePicture();

[[nodiscard]] TBitmap templateFor(const Settings& settings);
[[nodiscard]] TBitmap tileFor(int index, const Settings& settings);
[[nodiscard]] QString resultTextFor(int index, const Settings& settings, const QString& separator);
[[nodiscard]] QString resultTextFor(int index, const Settings& settings, const QString& separator,
                                    const TBitmap& templ);

// A gray work bitmap as it shows: value v in gray 255 - v.
[[nodiscard]] QImage shownGray(const TBitmap& bitmap);

// The first pixel where the two images differ, as "(x, y): #aarrggbb vs #aarrggbb",
// or an empty string when they are equal.
[[nodiscard]] QString firstDifference(const QImage& actual, const QImage& wanted);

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
