#pragma once

#include <QCheckBox>

namespace niteiru {

// A check box whose OnClick comes after its tick has changed.
class TCheckBox : public QCheckBox {
    Q_OBJECT

public:
    explicit TCheckBox(QWidget* parent = nullptr);

    [[nodiscard]] bool Checked() const { return isChecked(); }

signals:
    void OnClick(QObject* Sender);
};

} // namespace niteiru
