/*
 * Drives the form as a user would, through synthetic clicks and events, and waits for what they
 * cause. Helpers that open something modal or a popup poll until it appears and again until it is
 * gone, so the next step starts from a settled window. The QVERIFY family used here returns only
 * from the helper itself, so a caller runs on after a failure. ErrorBoxCloser works alongside on
 * its own timer.
 */
#include "form_driver.h"

#include "application.h"
#include "qt_geometry.h"

#include <QApplication>
#include <QFileDialog>
#include <QHelpEvent>
#include <QMenu>
#include <QMessageBox>
#include <QTest>

#include <algorithm>

namespace niteiru::drive {

std::unique_ptr<TForm1> openActiveForm() {
    auto form = std::make_unique<TForm1>();
    form->show();
    form->activateWindow();
    if (!QTest::qWaitForWindowActive(form.get())) {
        return nullptr;
    }
    return form;
}

// ItemRect is taken in the viewport's coordinates, so the click goes to the viewport and not to
// the list around it.
void clickRow(TForm1& form, int index) {
    const QRect rect = toQRect(form.ListBox1->ItemRect(index));
    QTest::mouseClick(form.ListBox1->viewport(), Qt::LeftButton, {}, rect.center());
}

void restPointer(QWidget& widget, QPoint at) {
    QHelpEvent event(QEvent::ToolTip, at, widget.mapToGlobal(at));
    QApplication::sendEvent(&widget, &event);
}

QAction* scoreMapToggle(TForm1& form) {
    for (QAction* action : form.actions()) {
        if (action->objectName() == QLatin1String("showScoresOnThePicture")) {
            return action;
        }
    }
    return nullptr;
}

QToolButton* arrow(TForm1& form, const char* name) {
    return form.UpDown1->findChild<QToolButton*>(QString::fromLatin1(name));
}

// At most one loop has work to do. Each ends only when Position reaches or passes the wanted
// count, so `passes` must lie within what the arrows can reach.
void setPassesWithArrows(TForm1& form, int passes) {
    while (form.UpDown1->Position() < passes) {
        arrow(form, "up")->click();
    }
    while (form.UpDown1->Position() > passes) {
        arrow(form, "down")->click();
    }
}

void selectRow(TForm1& form, int index) {
    form.ListBox1->setItemIndex(index);
    TApplication::invokeHandler([&form] { form.ListBox1Click(form.ListBox1); });
}

void applySettings(TForm1& form, const expected::Settings& settings) {
    setPassesWithArrows(form, settings.passes);
    for (auto [box, ticked] : {std::pair{form.CheckBox1, settings.smoothTiles},
                               std::pair{form.CheckBox2, settings.smoothTemplate}}) {
        if (box->Checked() != ticked) {
            box->click();
        }
    }
    // The row comes last, so that its handler runs with the pass count and both ticks already in
    // place.
    selectRow(form, settings.selectedRow);
}

void chooseFromContextMenu(TForm1& form, QWidget& area, QPoint position, const QString& entry,
                           const QString& submenu) {
    // The click goes to the native window, with the position mapped from `area` to the form, so
    // that Qt finds the widget under it as for a real click.
    QTest::mouseClick(form.windowHandle(), Qt::RightButton, {}, area.mapTo(&form, position));
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(menu != nullptr);
    const auto named = [](QMenu& holder, auto&& wanted) -> QAction* {
        const QList<QAction*> actions = holder.actions();
        const auto found = std::find_if(actions.begin(), actions.end(), wanted);
        return found != actions.end() ? *found : nullptr;
    };
    QMenu* holder = menu;
    if (!submenu.isEmpty()) {
        QAction* opener = named(*menu, [&](const QAction* action) {
            return action->menu() != nullptr && action->text() == submenu;
        });
        QVERIFY2(opener != nullptr, qPrintable(submenu));
        holder = opener->menu();
    }
    QAction* chosen =
        named(*holder, [&](const QAction* action) { return action->objectName() == entry; });
    QVERIFY2(chosen != nullptr, qPrintable(entry));
    // The popup closes before the action runs, so that a dialog the action opens does not come up
    // while the menu still holds the input.
    menu->close();
    chosen->trigger();
    QTRY_VERIFY(QApplication::activePopupWidget() == nullptr);
}

void acceptInFileDialog(const QString& path) {
    QFileDialog* dialog = nullptr;
    QTRY_VERIFY((dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) !=
                nullptr);
    dialog->selectFile(path);
    // QFileDialog makes accept protected, but it is a slot of QDialog and can be called by name.
    QMetaObject::invokeMethod(dialog, "accept");
    QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
}

ChangedLocale::ChangedLocale(TForm1& form, const QString& name) : m_form(form) {
    QLocale::setDefault(name.isEmpty() ? QLocale::system() : QLocale(name));
    QEvent change(QEvent::LocaleChange);
    // sendEvent returns after the form has handled the event, so the new locale is in effect once
    // the constructor ends.
    QApplication::sendEvent(&m_form, &change);
}

ChangedLocale::~ChangedLocale() {
    QLocale::setDefault(QLocale::system());
    QEvent change(QEvent::LocaleChange);
    QApplication::sendEvent(&m_form, &change);
}

ErrorBoxCloser::ErrorBoxCloser() {
    // A modal box runs its own event loop, in which this timer still fires; that is how a box gets
    // closed while the code that opened it waits.
    connect(&m_timer, &QTimer::timeout, this, [this] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            m_shown.append(box->text());
            m_critical = m_critical && box->icon() == QMessageBox::Critical &&
                         box->windowTitle() == Application()->Title();
            box->accept();
        }
    });
    m_timer.start(10);
}

// The checks go from no box, through a box left open and wrong texts, to a wrong icon or title,
// and only the first failure is reported. Two boxes fail even if both say `text`, since the whole
// list is compared.
QString ErrorBoxCloser::checkOneBox(const QString& text) {
    const bool closed = QTest::qWaitFor(
        [this] { return !m_shown.isEmpty() && QApplication::activeModalWidget() == nullptr; });
    QString difference;
    if (!closed) {
        difference = m_shown.isEmpty() ? QStringLiteral("no error box opened")
                                       : QStringLiteral("an error box stays open");
    } else if (m_shown != QStringList{text}) {
        difference = QStringLiteral("the boxes said: ") + m_shown.join(QStringLiteral(" | "));
    } else if (!m_critical) {
        difference = QStringLiteral("the box was no critical one with the application's title");
    }
    clear();
    return difference;
}

void ErrorBoxCloser::clear() {
    m_shown.clear();
    // The flag is and-ed with each box's result, so it has to start from true again.
    m_critical = true;
}

} // namespace niteiru::drive
