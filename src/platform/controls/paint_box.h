#pragma once

#include "canvas.h"
#include "event_binding.h"
#include "events.h"

#include <QWidget>

namespace niteiru {

enum TControlStyleFlag : unsigned {
    // The control paints every pixel of its area: nothing is erased beneath it.
    csOpaque = 0x1,
};

// A plain area that its OnPaint handler draws on.
class TPaintBox : public QWidget, public EventSource {
    Q_OBJECT

public:
    explicit TPaintBox(QWidget* parent = nullptr);

    TNotifyEvent OnPaint;

    [[nodiscard]] std::vector<EventSlot> events() override;

    [[nodiscard]] unsigned ControlStyle() const { return m_controlStyle; }
    void setControlStyle(unsigned style);

    // The surface OnPaint draws on; attached only during a paint.
    [[nodiscard]] TCanvas& Canvas() { return m_canvas; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    unsigned m_controlStyle = 0;
    TCanvas m_canvas;
};

} // namespace niteiru
