#pragma once

#include "bitmap.h"
#include "comparison_settings.h"
#include "row_comparison.h"
#include "tiles.h"

#include <QObject>

#include <optional>
#include <string>

namespace niteiru {

// What the program's views are computed from, as the form took it at its
// last change: the picture shown, its tiles, the template with the settings
// it was captured with (its row, the pass count, the two smoothing boxes)
// and the decimal separator of the user's locale. The form sets it once per
// change and every view follows `changed`, so that no view reads the
// controls itself and all of them show one and the same comparison.
class ViewInputs : public QObject {
    Q_OBJECT

public:
    struct Values {
        // Shares the pixels of the picture and the template that the form
        // shows: a copy costs nothing, and a new capture is a new bitmap.
        TBitmap picture;
        TileRects tileRects{};
        TBitmap templ;
        ComparisonSettings settings;
        std::string decimalSeparator;
    };

    explicit ViewInputs(QObject* parent = nullptr);

    // The inputs now; nothing before the form has its bitmaps.
    [[nodiscard]] const std::optional<Values>& values() const { return m_values; }
    // The inputs now as the rows are compared from them, referring to this
    // object's bitmaps: valid until the next change.
    [[nodiscard]] std::optional<RowComparisonInputs> rowComparisonInputs() const;
    // Takes `values` as the inputs now and raises `changed` once.
    void setValues(Values values);

signals:
    // The inputs changed; values() holds the new ones.
    void changed();

private:
    std::optional<Values> m_values;
};

} // namespace niteiru
