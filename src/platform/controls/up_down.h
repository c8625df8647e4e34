#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>

class QToolButton;

namespace niteiru {

class TEdit;

// A pair of arrows that steps a position within Min .. Max and writes it into
// the edit it is associated with. The Up and Down keys step it while that edit
// has the keyboard focus. It never takes the focus itself: to assistive
// technology the edit is a spin button with the position as its value.
class TUpDown : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int Min READ Min WRITE setMin)
    Q_PROPERTY(int Max READ Max WRITE setMax)
    Q_PROPERTY(int Position READ Position WRITE setPosition)
    Q_PROPERTY(int Increment READ Increment WRITE setIncrement)
    Q_PROPERTY(bool Wrap READ Wrap WRITE setWrap)
    Q_PROPERTY(QString AssociateName READ AssociateName WRITE setAssociateName)

public:
    explicit TUpDown(QWidget* parent = nullptr);

    [[nodiscard]] int Min() const { return m_min; }
    void setMin(int min);
    [[nodiscard]] int Max() const { return m_max; }
    void setMax(int max);
    [[nodiscard]] int Increment() const { return m_increment; }
    void setIncrement(int increment) { m_increment = increment; }
    [[nodiscard]] bool Wrap() const { return m_wrap; }
    void setWrap(bool wrap) { m_wrap = wrap; }

    // The current position, a signed 16-bit value kept within Min .. Max.
    [[nodiscard]] std::int16_t Position() const { return m_position; }
    void setPosition(int position);

    // The edit that shows the position. The layout names it; the form binds the
    // name once every control exists.
    void setAssociate(TEdit* edit);
    [[nodiscard]] QString AssociateName() const { return m_associateName; }
    void setAssociateName(const QString& name) { m_associateName = name; }

    // One step up (+1) or down (-1), as a click on an arrow makes it.
    void step(int direction);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Takes a new position, shows it in the edit and, when it differs from
    // the old one, tells assistive technology.
    void moveTo(int position);
    void writeAssociate();
    void announcePosition();

    int m_min = 0;
    int m_max = 100;
    int m_increment = 1;
    bool m_wrap = false;
    std::int16_t m_position = 0;
    QString m_associateName;
    QPointer<TEdit> m_associate;
    QToolButton* m_upButton;
    QToolButton* m_downButton;
};

} // namespace niteiru
