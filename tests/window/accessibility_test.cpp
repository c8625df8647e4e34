// What the window shows to assistive technology: the roles, names, values and
// focus of its parts, read through the accessibility interfaces as a screen
// reader reads them. The events it sends only reach a real accessibility bus;
// tests/e2e/screen_reader_test.py follows them there.

#include "form_driver.h"
#include "form_test_case.h"
#include "window_expectations.h"
#include "window_test_main.h"

#include "application.h"
#include "unit1.h"

#include <QAccessible>
#include <QTest>
#include <QToolButton>

#include <functional>

using namespace niteiru;
namespace ex = niteiru::expected;

namespace {

using Action = std::function<void(TForm1&)>;

QAccessibleInterface* accessibleOf(QObject* object) {
    return QAccessible::queryAccessibleInterface(object);
}

} // namespace

Q_DECLARE_METATYPE(Action)

class AccessibilityTest : public drive::FormTestCase {
    Q_OBJECT

private slots:
    void init() { QVERIFY(openForm()); }

    void cleanup() { closeForm(); }

    void controlsAreNamedForAssistiveTechnology_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("name");
        QTest::newRow("picture pane") << "PaintBox1"
                                      << "pf8bit GrayScale (Width:360pixels / Height:480pixels)";
        QTest::newRow("tile list") << "ListBox1"
                                   << "Index Image Result";
        QTest::newRow("template") << "Image2"
                                  << "テンプレート画像のつもり";
        QTest::newRow("pass count") << "Edit1"
                                    << "平滑化の回数";
        QTest::newRow("up-down") << "UpDown1"
                                 << "平滑化の回数";
        QTest::newRow("tile box") << "CheckBox1"
                                  << "原画像に適用";
        QTest::newRow("template box") << "CheckBox2"
                                      << "テンプレートに適用";
    }

    void controlsAreNamedForAssistiveTechnology() {
        QFETCH(QString, control);
        QFETCH(QString, name);
        QAccessibleInterface* accessible =
            QAccessible::queryAccessibleInterface(form().findChild<QWidget*>(control));
        QVERIFY(accessible != nullptr);
        QCOMPARE(accessible->text(QAccessible::Name), name);
    }

    void rowsTellTheirNumberAndResult() {
        form().ListBox1->setTopIndex(10);
        clickRow(17);
        QCOMPARE(form().ListBox1->ItemIndex(), 17);
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(form().ListBox1);
        QCOMPARE(list->role(), QAccessible::List);
        QCOMPARE(list->childCount(), 108);
        const ex::Settings settings = ex::settingsOf(form());
        for (int row : {0, 17, 50, 107}) {
            // "0.93#" is read out as "17: 0.93 #", "0.87 " as "17: 0.87".
            const QString shown = ex::resultTextFor(row, settings, ".");
            const QString spoken = shown.endsWith('#') ? shown.chopped(1) + " #" : shown.chopped(1);
            QAccessibleInterface* item = list->child(row);
            QCOMPARE(item->role(), QAccessible::ListItem);
            QCOMPARE(item->text(QAccessible::Name), QString("%1: %2").arg(row).arg(spoken));
            QCOMPARE(item->state().selected, row == 17);
            QCOMPARE(list->indexOfChild(item), row);
        }
        QCOMPARE(list->child(17)->text(QAccessible::Name), QString("17: 1.00 #"));
        QCOMPARE(list->focusChild(), list->child(17));
    }
    void windowIsAFrameNamedByItsTitle() {
        QAccessibleInterface* window = accessibleOf(&form());
        QCOMPARE(window->role(), QAccessible::Window);
        QCOMPARE(window->text(QAccessible::Name), form().windowTitle());
        QVERIFY(window->state().active);
        QCOMPARE(window->parent()->role(), QAccessible::Application);
    }

    void passCountIsOneSpinButton() {
        QAccessibleInterface* spin = accessibleOf(form().Edit1);
        QCOMPARE(spin->role(), QAccessible::SpinBox);
        QCOMPARE(spin->text(QAccessible::Name), QString("平滑化の回数"));
        QCOMPARE(spin->text(QAccessible::Value), QString("2"));
        QVERIFY(spin->state().focusable);
        QVERIFY(spin->state().readOnly);
        QAccessibleValueInterface* value = spin->valueInterface();
        QVERIFY(value != nullptr);
        QCOMPARE(value->currentValue().toInt(), 2);
        QCOMPARE(value->minimumValue().toInt(), 0);
        QCOMPARE(value->maximumValue().toInt(), 20);
        QCOMPARE(value->minimumStepSize().toInt(), 1);
        QAccessibleTextInterface* text = spin->textInterface();
        QVERIFY(text != nullptr);
        QCOMPARE(text->text(0, text->characterCount()), QString("2"));
    }

    void spinButtonValueFollowsThePassCount_data() {
        QTest::addColumn<int>("start");
        QTest::addColumn<Action>("action");
        QTest::addColumn<int>("value");
        const Action upArrow = [](TForm1& f) { drive::arrow(f, "up")->click(); };
        const Action downArrow = [](TForm1& f) { drive::arrow(f, "down")->click(); };
        const Action upKey = [](TForm1& f) { QTest::keyClick(f.Edit1, Qt::Key_Up); };
        const Action downKey = [](TForm1& f) { QTest::keyClick(f.Edit1, Qt::Key_Down); };
        const auto setValue = [](int value) {
            return Action([value](TForm1& f) {
                accessibleOf(f.Edit1)->valueInterface()->setCurrentValue(value);
            });
        };
        QTest::newRow("up arrow") << 2 << upArrow << 3;
        QTest::newRow("down arrow") << 2 << downArrow << 1;
        QTest::newRow("Up key") << 2 << upKey << 3;
        QTest::newRow("Down key") << 2 << downKey << 1;
        QTest::newRow("Up at the maximum") << 20 << upKey << 20;
        QTest::newRow("down arrow at the minimum") << 0 << downArrow << 0;
        // Setting the value is the same as stepping to it, within 0 .. 20.
        QTest::newRow("value set") << 2 << setValue(12) << 12;
        QTest::newRow("value set above the maximum") << 2 << setValue(25) << 20;
    }

    void spinButtonValueFollowsThePassCount() {
        QFETCH(int, start);
        QFETCH(Action, action);
        QFETCH(int, value);
        form().UpDown1->setPosition(start);
        form().Edit1->setFocus();
        action(form());
        QAccessibleInterface* spin = accessibleOf(form().Edit1);
        QCOMPARE(spin->valueInterface()->currentValue().toInt(), value);
        QCOMPARE(spin->text(QAccessible::Value), QString::number(value));
        QCOMPARE(ex::settingsOf(form()).passes, value);
        QCOMPARE(form().Edit1->text(), QString::number(value));
    }

    void focusComingBackIsOnTheCurrentRow_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("key");
        QTest::newRow("Shift+Tab from the pass count") << "Edit1" << int{Qt::Key_Backtab};
        QTest::newRow("Tab from the last box") << "CheckBox2" << int{Qt::Key_Tab};
    }

    void focusComingBackIsOnTheCurrentRow() {
        QFETCH(QString, control);
        QFETCH(int, key);
        auto* from = form().findChild<QWidget*>(control);
        drive::selectRow(form(), 4);
        from->setFocus();
        QAccessibleInterface* list = accessibleOf(form().ListBox1);
        QCOMPARE(list->focusChild(), nullptr);
        QTest::keyClick(from, static_cast<Qt::Key>(key));
        QVERIFY(form().ListBox1->hasFocus());
        QCOMPARE(list->focusChild(), list->child(4));
        QVERIFY(list->child(4)->state().focused);
    }
};

NITEIRU_WINDOW_TEST_MAIN(AccessibilityTest)

#include "accessibility_test.moc"
