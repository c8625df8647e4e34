#pragma once

#include "table_facts.h"

#include <QObject>

#include <functional>
#include <optional>

namespace niteiru {

class PictureToolTip;
class TListBox;

// Opens the template's view (TemplateView) in a tool tip while the pointer
// rests on the template's picture, or beside the picture on Ctrl+Shift+F1 from
// anywhere in the window, and keeps it true: every drawing of the rows makes
// it afresh. It closes when the pointer leaves the picture; opened from the
// keyboard, at the next key, click or change of the focus, Escape doing
// nothing else.
class TemplateToolTip : public QObject {
    Q_OBJECT

public:
    // Every row against the template now, or nothing when there is none.
    using Source = std::function<std::optional<TableFacts>()>;

    // The tool tip window is a child of `owner`. This object must go before
    // the picture and the list do.
    TemplateToolTip(QWidget& picture, TListBox& list, Source source, QWidget& owner);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Shows the view made afresh; hides the tool tip when there is none.
    bool showView();
    void openFromTheKeyboard();
    void close();

    QWidget& m_picture;
    Source m_source;
    PictureToolTip* m_window;
    // Whether the keyboard opened it: then the window's keys close it.
    bool m_byKeyboard = false;
};

} // namespace niteiru
