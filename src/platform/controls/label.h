#pragma once

#include <QLabel>

namespace niteiru {

// A caption on the window's colour, left-aligned from its top. Wrapped text
// runs in lines as high as the font's pixel size, the pitch the layout's label
// heights were measured in.
class TLabel : public QLabel {
    Q_OBJECT

public:
    explicit TLabel(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace niteiru
