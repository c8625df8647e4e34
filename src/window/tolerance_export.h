#pragma once

#include <QObject>

namespace niteiru {

class ToleranceWindow;

// The tolerance chart out of its window: "Copy the chart" puts its picture
// on the clipboard, "Save the chart…" writes it as PNG and "Save the
// curves…" writes its values as CSV (tolerance_sheet).
class ToleranceExport : public QObject {
    Q_OBJECT

public:
    // `window` must outlive it; the save dialogs open over it.
    explicit ToleranceExport(ToleranceWindow& window);

private:
    void copyChart();
    void saveChart();
    void saveCurves();

    ToleranceWindow& m_window;
};

} // namespace niteiru
