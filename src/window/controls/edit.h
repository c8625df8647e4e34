#pragma once

#include <QLineEdit>

namespace niteiru {

// A one-line text field that reports every change of its text.
class TEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit TEdit(QWidget* parent = nullptr);

signals:
    void OnChange(QObject* Sender);
};

} // namespace niteiru
