// What the window shows to assistive technology: the roles, names, values and
// focus of its parts, read through the accessibility interfaces as a screen
// reader reads them. The events it sends only reach a real accessibility bus;
// tests/e2e/screen_reader_test.py follows them there.

#include "form_driver.h"
#include "form_test_case.h"
#include "window_expectations.h"
#include "window_test_main.h"

#include "application.h"
#include "gray_work_bitmap.h"
#include "text_expectations.h"
#include "texts/row_texts.h"
#include "tile_comparison.h"
#include "tiles.h"
#include "unit1.h"

#include <QAccessible>
#include <QApplication>
#include <QLocale>
#include <QTest>
#include <QToolButton>

#include <functional>

using namespace niteiru;
namespace ex = niteiru::expected;

namespace {

using Action = std::function<void(TForm1&)>;

// The interface belongs to Qt's cache, so callers must not delete it. Asking twice for the same
// object gives the same pointer, which lets the tests compare interfaces by address. A null object
// gives null.
QAccessibleInterface* accessibleOf(QObject* object) {
    return QAccessible::queryAccessibleInterface(object);
}

} // namespace

// Test data columns store their values by meta-type, so a type used in addColumn and QFETCH has to
// be known to that system.
Q_DECLARE_METATYPE(Action)
Q_DECLARE_METATYPE(niteiru::expected::Settings)

class AccessibilityTest : public drive::FormTestCase {
    Q_OBJECT

private slots:
    // Qt Test runs init and cleanup around each data row as well as each plain test, so a
    // selection, caret or pass count set by one row does not reach the next.
    void init() { QVERIFY(openForm()); }

    void cleanup() { closeForm(); }

    void controlsAreNamedForAssistiveTechnology_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("name");
        // The controls are found by object name. The expected names are the layout's own Japanese
        // texts, whatever language the test runs in, and the pass count and its up-down share one
        // name.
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
        // An unknown control name ends here too: findChild then gives null, and so does the query
        // for its interface.
        QVERIFY(accessible != nullptr);
        QCOMPARE(accessible->text(QAccessible::Name), name);
    }

    void rowsTellTheirNumberAndResult() {
        // Scrolling to row 10 first brings row 17 near the top of the list, where it can be
        // clicked.
        form().ListBox1->setTopIndex(10);
        clickRow(17);
        QCOMPARE(form().ListBox1->ItemIndex(), 17);
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(form().ListBox1);
        QCOMPARE(list->role(), QAccessible::List);
        QCOMPARE(list->childCount(), 108);
        const ex::Settings settings = ex::settingsOf(form());
        // The first row, the selected one, one from the middle and the last. With the list
        // scrolled, row 0 lies above the view, so a row must have its interface and texts without
        // being on screen.
        for (int row : {0, 17, 50, 107}) {
            // "0.93#" is read out as "Tile 17: 0.93, marked", "0.87 " as "Tile 17: 0.87".
            QAccessibleInterface* item = list->child(row);
            QCOMPARE(item->role(), QAccessible::ListItem);
            QCOMPARE(item->text(QAccessible::Name),
                     ex::rowName(ex::rowNumbersFor(row, settings), "."));
            QCOMPARE(item->state().selected, row == 17);
            // The way back from item to index must agree with child(), or a reader would announce
            // the wrong position.
            QCOMPARE(list->indexOfChild(item), row);
        }
        // This compares pointers, so child(17) has to hand out the same interface for the row each
        // time it is asked.
        QCOMPARE(list->focusChild(), list->child(17));
    }

    void rowsAreWrittenForAVoice_data() {
        QTest::addColumn<ex::Settings>("settings");
        QTest::addColumn<QString>("locale");
        QTest::newRow("at start") << ex::Settings{} << "C";
        QTest::newRow("twenty passes on both") << ex::Settings{48, 20, true, true} << "C";
        QTest::newRow("the tiles alone smoothed") << ex::Settings{12, 7, true, false} << "C";
        QTest::newRow("neither smoothed") << ex::Settings{99, 3, false, false} << "C";
        // Only this row has a separator other than a point: a score is then written like 0,93.
        QTest::newRow("a decimal comma") << ex::Settings{30, 2, true, true} << "de_DE";
    }

    // Every row's name and description, as a screen reader speaks them: the
    // numbers in words where the row shows a symbol, in the user's language
    // and with the separators of the user's locale.
    void rowsAreWrittenForAVoice() {
        QFETCH(ex::Settings, settings);
        QFETCH(QString, locale);
        // Setting the default locale sends no event by itself, so the form is told of the change
        // by hand. This comes before decimalSeparator is read below, which takes the new default.
        QLocale::setDefault(QLocale(locale));
        QEvent change(QEvent::LocaleChange);
        QApplication::sendEvent(&form(), &change);
        drive::applySettings(form(), settings);
        const QString separator = ex::decimalSeparator();
        QAccessibleInterface* list = accessibleOf(form().ListBox1);
        for (int row = 0; row < TileCount; ++row) {
            // The expected numbers come from the settings of the data row, not from the controls,
            // so settings that applySettings failed to bring into the form would show up as wrong
            // texts.
            const ex::RowNumbers numbers = ex::rowNumbersFor(row, settings);
            const QString name = list->child(row)->text(QAccessible::Name);
            const QString description = list->child(row)->text(QAccessible::Description);
            QCOMPARE(name, ex::rowName(numbers, separator));
            QCOMPARE(description, ex::rowDescription(numbers, separator));
            // The function returns the symbol it finds, so a failure prints the offending
            // character instead of a bare true or false.
            QCOMPARE(ex::symbolSpokenAsAWord(name + description), QString());
        }
        QLocale::setDefault(QLocale::system());
        QApplication::sendEvent(&form(), &change);
    }

    // A pair exactly at the limit of the mark, which the picture may not hold.
    void aPairExactlyAtTheLimitSaysSo() {
        // 800 pixels differ by 26 and 800 by 25: 40,800 in all.
        TBitmap tile;
        // The template is never written to after it is made. The total expected below fits a
        // template whose pixels are all 0, where the tile's values 26 and 25 are the differences
        // themselves.
        TBitmap templ;
        makeGrayWorkBitmap(tile, TileSize, TileSize);
        makeGrayWorkBitmap(templ, TileSize, TileSize);
        for (int y = 0; y < TileSize; ++y) {
            for (int x = 0; x < TileSize; ++x) {
                // The upper half gets 26 and the lower half 25: 800 × 26 + 800 × 25 = 20,800 +
                // 20,000 = 40,800. That is a tenth of 1,600 × 255 = 408,000, the most that two
                // tiles of 8-bit pixels can differ by.
                tile.ScanLine(y)[x] = static_cast<std::uint8_t>(y < TileSize / 2 ? 26 : 25);
            }
        }
        // The facts are filled in by hand, so that RowTexts can be tested on a pair of tiles that
        // does not come from the picture. Row 3 is set against template row 4, since a row that is
        // its own template would be another case.
        RowFacts facts;
        facts.row = 3;
        facts.settings.templateRow = 4;
        facts.comparison = compareTile(tile, templ, ".");
        facts.decimalSeparator.assign(1, '.');
        facts.settings.smoothTiles = facts.settings.smoothTemplate = true;
        // Element p is the score after p passes. These values are chosen freely and rise to 0.95
        // at two passes before they fall again; the expected texts below get the same list.
        facts.scoresByPasses = {0.89, 0.9, 0.95, 0.91, 0.88};
        // Makes sure that the pair really lies at the limit before its wording is judged; one gray
        // level more or less in a single pixel would miss it.
        QCOMPARE(facts.comparison.sad, 40'800);

        // The members not set here keep their defaults, 1600 pixels and both sides smoothed, which
        // agree with the facts above.
        ex::RowNumbers numbers;
        numbers.row = 3;
        numbers.sad = 40'800;
        numbers.score = facts.comparison.score;
        numbers.scoresByPasses = facts.scoresByPasses;
        const RowTexts texts(facts);
        QCOMPARE(texts.name(), ex::rowName(numbers, "."));
        QCOMPARE(texts.description(), ex::rowDescription(numbers, "."));
        QCOMPARE(ex::symbolSpokenAsAWord(texts.name() + texts.description()), QString());
    }

    void rowStatesFollowTheSelectionAndTheCaret_data() {
        QTest::addColumn<bool>("listFocused");
        QTest::addColumn<int>("caret");
        // A caret of -1 stands for none of its own: the focus is then expected on the selected
        // row.
        QTest::newRow("the list focused") << true << -1;
        QTest::newRow("another control focused") << false << -1;
        QTest::newRow("the list focused, the caret on another row") << true << 6;
        QTest::newRow("another control focused, the caret on another row") << false << 6;
    }

    // The selected row is the template's; the focused one carries the caret,
    // and only while the list has the focus.
    void rowStatesFollowTheSelectionAndTheCaret() {
        QFETCH(bool, listFocused);
        QFETCH(int, caret);
        TListBox& list = *form().ListBox1;
        drive::selectRow(form(), 4);
        (listFocused ? static_cast<QWidget*>(&list) : form().CheckBox1)->setFocus();
        // The focus may arrive only once events have been handled, so this waits for it instead of
        // checking once.
        QTRY_COMPARE(list.hasFocus(), listFocused);
        list.setCaretIndex(caret);
        // With caret 6 the focus is expected on row 6 while row 4 stays selected; with -1 both
        // fall on row 4.
        const int focusedRow = caret >= 0 ? caret : 4;
        QAccessibleInterface* accessible = accessibleOf(&list);
        // Row 3 is neither selected nor focused in any of the cases, row 4 is the selected one,
        // and row 6 is where the caret goes when it is moved.
        for (int row : {3, 4, 6}) {
            const QAccessible::State state = accessible->child(row)->state();
            QCOMPARE(bool(state.selected), row == 4);
            QCOMPARE(bool(state.focused), listFocused && row == focusedRow);
            QVERIFY(state.selectable);
            QVERIFY(state.focusable);
        }
        // Without the list's focus there must be no focused child at all, even though the caret
        // still has its row.
        QCOMPARE(accessible->focusChild(), listFocused ? accessible->child(focusedRow) : nullptr);
        // Moving the caret must not select: another selection would change the template, and with
        // it every result.
        QCOMPARE(list.ItemIndex(), 4);
    }
    void layoutTextsAreExplainedInTheUsersLanguage_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("meaning");
        // The counts fit together: 360 / 40 = 9 tiles across and 480 / 40 = 12 down make 108. The
        // sentences use words and commas where the layout has symbols, because they are spoken as
        // well as shown.
        QTest::newRow("the pane's caption")
            << "Label1"
            << "The picture, 256 gray levels, 8 bits a pixel, 360 pixels wide and 480 high, cut "
               "into 108 numbered tiles of 40 by 40";
        QTest::newRow("over the template")
            << "Label3"
            << "Meant as the template picture, the selected tile as it is compared";
        QTest::newRow("the list") << "Label4"
                                  << "The list shows the picture cut into equal tiles";
        QTest::newRow("the selection") << "Label5"
                                       << "The tile you select is taken as the template";
        QTest::newRow("the comparison") << "Label6"
                                        << "Every tile in the list is compared with this "
                                           "template, and the result is shown beside the tile";
        QTest::newRow("the result")
            << "Label7"
            << "The result is a number from 0 to 1, the nearer to 1, the more alike";
        QTest::newRow("the template's own row")
            << "Label8"
            << "The selected tile compared with itself should score 1, as the two are one "
               "picture";
        QTest::newRow("the pass count") << "Label9"
                                        << "Number of smoothing passes";
        QTest::newRow("the tile box")
            << "CheckBox1"
            << "Apply to the picture, smooth every tile before it is compared";
        QTest::newRow("the template box")
            << "CheckBox2"
            << "Apply to the template, smooth the template before it is compared";
    }

    // The layout's texts are Japanese in every language: a user of another
    // language reads what each means in a tool tip and hears it as its
    // description; a Japanese user gets nothing added.
    void layoutTextsAreExplainedInTheUsersLanguage() {
        QFETCH(QString, control);
        QFETCH(QString, meaning);
        // The test's environment decides which outcome is expected; anything but "ja", an unset
        // variable included, counts as a language that needs the explanations.
        const bool japanese = qgetenv("NITEIRU_EXPECTED_LANGUAGE") == "ja";
        auto* widget = form().findChild<QWidget*>(control);
        QVERIFY(widget != nullptr);
        QCOMPARE(widget->toolTip(), japanese ? QString() : meaning);
        QCOMPARE(accessibleOf(widget)->text(QAccessible::Description),
                 japanese ? QString() : meaning);
        // Checks the expected sentence itself. Outside Japanese it has just been found equal to
        // the spoken description, so this covers what is heard.
        QCOMPARE(ex::symbolSpokenAsAWord(meaning), QString());
    }

    void windowIsAFrameNamedByItsTitle() {
        QAccessibleInterface* window = accessibleOf(&form());
        QCOMPARE(window->role(), QAccessible::Window);
        QCOMPARE(window->text(QAccessible::Name), form().windowTitle());
        QVERIFY(window->state().active);
        // The form is a top-level window, so the next thing above it in the accessibility tree is
        // the application.
        QCOMPARE(window->parent()->role(), QAccessible::Application);
    }

    // Edit1 and UpDown1 are two widgets, but a reader should meet one spin box. Edit1 therefore
    // has to carry the role, the name, the range 0 to 20 and the value, which is 2 when the form
    // opens.
    void passCountIsOneSpinButton() {
        QAccessibleInterface* spin = accessibleOf(form().Edit1);
        QCOMPARE(spin->role(), QAccessible::SpinBox);
        QCOMPARE(spin->text(QAccessible::Name), QString("平滑化の回数"));
        QCOMPARE(spin->text(QAccessible::Value), QString("2"));
        QVERIFY(spin->state().focusable);
        // Read-only concerns typing into the field; the value can still be changed by the arrows,
        // the keys and the value interface, as the next test does.
        QVERIFY(spin->state().readOnly);
        QAccessibleValueInterface* value = spin->valueInterface();
        QVERIFY(value != nullptr);
        QCOMPARE(value->currentValue().toInt(), 2);
        QCOMPARE(value->minimumValue().toInt(), 0);
        QCOMPARE(value->maximumValue().toInt(), 20);
        QCOMPARE(value->minimumStepSize().toInt(), 1);
        QAccessibleTextInterface* text = spin->textInterface();
        QVERIFY(text != nullptr);
        // The number can be read in three ways, as the value text, through the value interface and
        // through the text interface, and all must give 2.
        QCOMPARE(text->text(0, text->characterCount()), QString("2"));
    }

    // Each row names a starting count, one way of changing it and the count that must follow. The
    // actions are stored as functions, since the form they act on is handed to them only when the
    // test runs.
    void spinButtonValueFollowsThePassCount_data() {
        QTest::addColumn<int>("start");
        QTest::addColumn<Action>("action");
        QTest::addColumn<int>("value");
        const Action upArrow = [](TForm1& f) { drive::arrow(f, "up")->click(); };
        const Action downArrow = [](TForm1& f) { drive::arrow(f, "down")->click(); };
        const Action upKey = [](TForm1& f) { QTest::keyClick(f.Edit1, Qt::Key_Up); };
        const Action downKey = [](TForm1& f) { QTest::keyClick(f.Edit1, Qt::Key_Down); };
        // The inner function copies `value`, because it is called long after setValue has
        // returned.
        const auto setValue = [](int value) {
            return Action([value](TForm1& f) {
                accessibleOf(f.Edit1)->valueInterface()->setCurrentValue(value);
            });
        };
        QTest::newRow("up arrow") << 2 << upArrow << 3;
        QTest::newRow("down arrow") << 2 << downArrow << 1;
        QTest::newRow("Up key") << 2 << upKey << 3;
        QTest::newRow("Down key") << 2 << downKey << 1;
        // At either end a further step must leave the count as it is: 20 stays 20, and 0 stays 0
        // below.
        QTest::newRow("Up at the maximum") << 20 << upKey << 20;
        QTest::newRow("down arrow at the minimum") << 0 << downArrow << 0;
        // Setting the value is the same as stepping to it, within 0 .. 20.
        QTest::newRow("value set") << 2 << setValue(12) << 12;
        // A value beyond the range is brought to the nearest end and not refused: 25 gives 20, not
        // the earlier 2.
        QTest::newRow("value set above the maximum") << 2 << setValue(25) << 20;
    }

    void spinButtonValueFollowsThePassCount() {
        QFETCH(int, start);
        QFETCH(Action, action);
        QFETCH(int, value);
        // The start is set on the up-down directly, so that only the action under test goes
        // through the spin button.
        form().UpDown1->setPosition(start);
        form().Edit1->setFocus();
        action(form());
        QAccessibleInterface* spin = accessibleOf(form().Edit1);
        // Assistive technology, the settings and the visible field must all agree afterwards; a
        // change that reached only some of them would leave the spoken count different from the
        // one used.
        QCOMPARE(spin->valueInterface()->currentValue().toInt(), value);
        QCOMPARE(spin->text(QAccessible::Value), QString::number(value));
        QCOMPARE(ex::settingsOf(form()).passes, value);
        QCOMPARE(form().Edit1->text(), QString::number(value));
    }

    void focusComingBackIsOnTheCurrentRow_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("key");
        // Shift+Tab reaches a widget as the key Backtab. The column holds int, and test data must
        // match its column's type exactly, hence the conversion here and the cast back in the
        // test.
        QTest::newRow("Shift+Tab from the pass count") << "Edit1" << int{Qt::Key_Backtab};
        // Tab from the last control has to wrap round to the list, just as Shift+Tab from the pass
        // count steps back to it.
        QTest::newRow("Tab from the last box") << "CheckBox2" << int{Qt::Key_Tab};
    }

    void focusComingBackIsOnTheCurrentRow() {
        QFETCH(QString, control);
        QFETCH(int, key);
        auto* from = form().findChild<QWidget*>(control);
        drive::selectRow(form(), 4);
        from->setFocus();
        QAccessibleInterface* list = accessibleOf(form().ListBox1);
        // Row 4 is selected but the list lacks the focus, so no child has it yet. Without this
        // check the one after the key press could pass on a state that was there all along.
        QCOMPARE(list->focusChild(), nullptr);
        QTest::keyClick(from, static_cast<Qt::Key>(key));
        QVERIFY(form().ListBox1->hasFocus());
        // The focus must return to the selected row 4, not to the first row or to the list as a
        // whole.
        QCOMPARE(list->focusChild(), list->child(4));
        QVERIFY(list->child(4)->state().focused);
    }
};

// Unlike a test without a window, this one needs the full application before the form can be
// opened.
NITEIRU_WINDOW_TEST_MAIN(AccessibilityTest)

#include "accessibility_test.moc"
