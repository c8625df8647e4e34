#pragma once

#include <QString>

class QWidget;

namespace niteiru {

// What the picture pane says to assistive technology: which picture it
// shows, when it is not the built-in one, then what the view over it shows
// (the score map or the search), when one is on. Nothing at all while
// neither has anything to say.
class PaneDescription {
public:
    explicit PaneDescription(QWidget& pane) : m_pane(pane) {}

    // Sentences, each ending in a full stop; empty for none.
    void setPicture(QString sentences);
    void setOverlay(QString sentences);

private:
    void apply();

    QWidget& m_pane;
    QString m_picture;
    QString m_overlay;
};

} // namespace niteiru
