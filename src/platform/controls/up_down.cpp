/*
 * Holds a 16-bit position that two arrow buttons, or the Up and Down keys of an associated edit,
 * move by one increment. Setters clamp to the range, while steps may wrap around it; both end in
 * moveTo, which stores the position, writes it into the edit and announces a change. The keys
 * arrive through an event filter on the edit, which keeps the focus throughout.
 */
#include "up_down.h"

#include "edit.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QToolButton>

#include <algorithm>
#include <limits>

namespace niteiru {

namespace {

QToolButton* makeArrowButton(QWidget* parent, Qt::ArrowType arrow, const QString& name) {
    auto* button = new QToolButton(parent); // owned by parent
    button->setObjectName(name);
    button->setArrowType(arrow);
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoRepeat(true);
    return button;
}

std::int16_t toPosition(int value) {
    // Values beyond 16 bits stop at the nearest limit: 40000 becomes 32767, where a bare cast
    // would give -25536.
    return static_cast<std::int16_t>(std::clamp<int>(
        value, std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max()));
}

} // namespace

TUpDown::TUpDown(QWidget* parent)
    : QWidget(parent), m_upButton(makeArrowButton(this, Qt::UpArrow, QStringLiteral("up"))),
      m_downButton(makeArrowButton(this, Qt::DownArrow, QStringLiteral("down"))) {
    setFocusPolicy(Qt::NoFocus);
    m_upButton->setAccessibleName(tr("Up"));
    m_downButton->setAccessibleName(tr("Down"));
    connect(m_upButton, &QToolButton::clicked, this, [this] { step(+1); });
    connect(m_downButton, &QToolButton::clicked, this, [this] { step(-1); });
}

void TUpDown::setMin(int min) {
    m_min = min;
    // Setting the position again pulls it into the changed range.
    setPosition(m_position);
}

void TUpDown::setMax(int max) {
    m_max = max;
    setPosition(m_position);
}

void TUpDown::setPosition(int position) {
    // The limits may be given in either order: a minimum of 10 and a maximum of 0 allow 0 to 10.
    const int low = std::min(m_min, m_max);
    const int high = std::max(m_min, m_max);
    moveTo(std::clamp(position, low, high));
}

void TUpDown::step(int direction) {
    const int low = std::min(m_min, m_max);
    const int high = std::max(m_min, m_max);
    int next = m_position + direction * m_increment;
    if (next > high) {
        // Wrapping goes to the far end itself and drops the excess: in 0 to 10 with an increment
        // of 3, a step up from 9 gives 0, or 10 without wrapping.
        next = m_wrap ? low : high;
    } else if (next < low) {
        next = m_wrap ? high : low;
    }
    moveTo(next);
}

void TUpDown::moveTo(int position) {
    const std::int16_t previous = m_position;
    m_position = toPosition(position);
    // The text is written even when the position stays the same, so it replaces whatever the edit
    // held. It comes before the announcement, so a listener finds the new text.
    writeAssociate();
    if (m_position != previous) {
        announcePosition();
    }
}

void TUpDown::setAssociate(TEdit* edit) {
    // The previous edit is released first, or its arrow keys would go on passing through this
    // filter.
    if (m_associate != nullptr) {
        m_associate->removeEventFilter(this);
        m_associate->setAssociatedUpDown(nullptr);
    }
    m_associate = edit;
    if (m_associate != nullptr) {
        m_associate->installEventFilter(this);
        m_associate->setAssociatedUpDown(this);
        writeAssociate();
    }
}

void TUpDown::writeAssociate() {
    if (m_associate != nullptr) {
        m_associate->setText(QString::number(m_position));
    }
}

void TUpDown::announcePosition() {
    // The edit and this up-down are one spin button to assistive technology,
    // and the edit is the part that has the focus.
    if (m_associate != nullptr && QAccessible::isActive()) {
        QAccessibleValueChangeEvent event(m_associate.data(), int{m_position});
        QAccessible::updateAccessibility(&event);
    }
}

bool TUpDown::eventFilter(QObject* watched, QEvent* event) {
    // The type comes first: while the edit is being destroyed its events still
    // pass here, and it must not be looked at as an edit any more.
    if (event->type() == QEvent::KeyPress && watched == m_associate.data()) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
            step(key->key() == Qt::Key_Up ? +1 : -1);
            // The key is used up here and does not reach the edit.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TUpDown::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int upperHeight = height() / 2;
    m_upButton->setGeometry(0, 0, width(), upperHeight);
    // The lower button takes the odd pixel: a height of 21 is split into 10 and 11.
    m_downButton->setGeometry(0, upperHeight, width(), height() - upperHeight);
}

} // namespace niteiru
