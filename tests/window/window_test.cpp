/*
 * Drives the program's main window as a user would, with clicks, keys and arrow buttons, and
 * checks the result against pictures, texts and scores computed separately from the window's
 * current settings. The form is opened before each test or data row and closed after it, so no
 * selection or pass count carries over. Most tests change something and then call
 * ex::checkWindowMatchesSettings, which returns an empty string when all agrees; others compare
 * grabbed images pixel by pixel. Event binding is tried on a small form of its own, whose layout
 * names can be made wrong on purpose.
 */
#include "form_driver.h"
#include "form_test_case.h"
#include "gray_bitmaps.h"
#include "window_expectations.h"
#include "window_layout.h"
#include "window_test_main.h"

#include "application.h"
#include "check_box.h"
#include "errors.h"
#include "event_binding.h"
#include "form.h"
#include "list_box.h"
#include "qt_geometry.h"
#include "smoothing.h"
#include "unit1.h"

#include <QScrollBar>
#include <QTest>

#include <memory>

using namespace niteiru;
namespace ex = niteiru::expected;
namespace drive = niteiru::drive;

namespace {

// qRgb sets the alpha to 255, as QImage::pixel returns it for an opaque image, so the two can be
// compared directly.
QRgb red() {
    return qRgb(255, 0, 0);
}

// A form with a box and a list, whose events a layout may name.
class BoxForm : public TForm {
public:
    // The members' initializers have run by now, so box and list exist. The object names serve
    // both findChild and the refusal texts, and a handler can be bound only under the name it is
    // added with here.
    BoxForm() {
        box->setObjectName(QStringLiteral("CheckBox9"));
        list->setObjectName(QStringLiteral("ListBox9"));
        handlers.add(QStringLiteral("BoxClick"), this, &BoxForm::BoxClick);
        handlers.add(QStringLiteral("FormCreate"), this, &BoxForm::FormCreate);
    }
    void BoxClick(QObject*) { ++clicks; }
    // Empty because the test asks only whether OnCreate was bound, never what it does.
    void FormCreate(QObject*) {}

    TCheckBox* box = new TCheckBox(this); // owned by the form
    TListBox* list = new TListBox(this);  // owned by the form
    HandlerTable handlers;
    int clicks = 0;
};

} // namespace

// Qt Test runs the private slots as tests and takes one ending in _data as the table for its
// namesake; setPasses stands outside that section because it is a helper.
class WindowTest : public drive::FormTestCase {
    Q_OBJECT

private:
    void setPasses(int passes) { drive::setPassesWithArrows(form(), passes); }

private slots:
    void init() {
        boxes().clear();
        QVERIFY(openForm());
    }

    void cleanup() { closeForm(); }

    // An empty text means that the text is not checked, as for the paint box, the image, the list
    // and the up-down.
    void layout_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("text");
        // Positions are those of the client area, inside the 4-pixel border.
        QTest::newRow("Label1") << "Label1" << QRect(4, 4, 288, 15)
                                << "pf8bit GrayScale (Width:360pixels / Height:480pixels)";
        QTest::newRow("PaintBox1") << "PaintBox1" << QRect(4, 18, 360, 480) << QString();
        QTest::newRow("Label2") << "Label2" << QRect(372, 4, 127, 15)
                                << "Index  Image       Result";
        QTest::newRow("Image2") << "Image2" << QRect(588, 28, 40, 40) << QString();
        QTest::newRow("Label3") << "Label3" << QRect(540, 4, 144, 12) << "テンプレート画像のつもり";
        QTest::newRow("Label9") << "Label9" << QRect(540, 356, 72, 12) << "平滑化の回数";
        QTest::newRow("ListBox1") << "ListBox1" << QRect(372, 18, 161, 480) << QString();
        QTest::newRow("Edit1") << "Edit1" << QRect(572, 380, 57, 23) << "2";
        QTest::newRow("UpDown1") << "UpDown1" << QRect(629, 380, 15, 23) << QString();
        QTest::newRow("CheckBox1") << "CheckBox1" << QRect(548, 420, 129, 17) << "原画像に適用";
        QTest::newRow("CheckBox2")
            << "CheckBox2" << QRect(548, 444, 129, 17) << "テンプレートに適用";
    }

    void layout() {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        QFETCH(QString, text);
        auto* control = form().findChild<QWidget*>(name);
        QVERIFY(control != nullptr);
        QCOMPARE(control->geometry(), geometry);
        if (!text.isEmpty()) {
            // Reading "text" as a property lets one line serve labels, the edit and the check
            // boxes. A control without that property gives an empty string and so fails against
            // the expected text.
            QCOMPARE(control->property("text").toString(), text);
        }
    }

    // An empty refusal means that binding must succeed. The third row names a handler that exists
    // but takes only a QObject*, which does not fit OnDrawItem, and expects the same wording as
    // for a missing one. The fourth names a registered handler, so that only the event can be at
    // fault.
    void theLayoutBindsEachEventToTheHandlerItNames_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QByteArray>("event");
        QTest::addColumn<QString>("handler");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("a handler the form has")
            << "CheckBox9" << QByteArray("OnClick") << "BoxClick" << QString();
        QTest::newRow("a handler the form lacks")
            << "CheckBox9" << QByteArray("OnClick") << "BoxKlick"
            << "CheckBox9.OnClick: the form has no handler BoxKlick for it";
        QTest::newRow("a handler of another kind")
            << "ListBox9" << QByteArray("OnDrawItem") << "BoxClick"
            << "ListBox9.OnDrawItem: the form has no handler BoxClick for it";
        QTest::newRow("an event the control lacks")
            << "CheckBox9" << QByteArray("OnPaint") << "FormCreate"
            << "CheckBox9.OnPaint: the control has no such event";
    }

    // A name in the layout that matches nothing stops the form from being
    // built, saying which; it binds nothing at all.
    void theLayoutBindsEachEventToTheHandlerItNames() {
        QFETCH(QString, control);
        QFETCH(QByteArray, event);
        QFETCH(QString, handler);
        QFETCH(QString, refusal);
        BoxForm probe;
        // Two valid bindings are set up first, so that a refusal has something it could wrongly
        // leave bound. The row's own entry then goes on top: "BoxKlick" replaces the box's
        // "BoxClick", while a row for the list leaves the box's valid entry in place.
        probe.setProperty("OnCreate", QStringLiteral("FormCreate"));
        probe.box->setProperty("OnClick", QStringLiteral("BoxClick"));
        probe.findChild<QWidget*>(control)->setProperty(event.constData(), handler);
        QString refused;
        try {
            bindEvents(probe, probe.handlers);
        } catch (const EReadError& error) {
            refused = QString::fromUtf8(error.what());
        }
        QCOMPARE(refused, refusal);
        // With "BoxKlick" the form's own OnCreate names a good handler, yet it must stay unbound,
        // and the click below must count 0 instead of 1.
        QCOMPARE(bool(probe.OnCreate), refusal.isEmpty());
        probe.box->click();
        QCOMPARE(probe.clicks, refusal.isEmpty() ? 1 : 0);
        // Holds in every row: three of them never name this event, and the one that does is
        // refused.
        QVERIFY(!probe.list->OnDrawItem);
    }

    void windowSettings() {
        QCOMPARE(form().windowTitle(),
                 QString("画像の「似ている度」を計算する (平滑化処理を併用)"));
        QCOMPARE(form().size(), layout::WindowSize);
        QVERIFY(!form().Image1->isVisible());
        QCOMPARE(form().font().family(), QString("Arial"));
        // QFontInfo tells the size of the font actually matched, while font() would only repeat
        // what was asked for.
        QCOMPARE(QFontInfo(form().font()).pixelSize(), 12);
        QCOMPARE(form().Label4->font().family(), QString("ＭＳ ゴシック"));
        QVERIFY(form().Edit1->isReadOnly());
        QCOMPARE(form().UpDown1->focusPolicy(), Qt::NoFocus);
        // The Tab key visits the list, the edit and the two boxes, in that order.
        QWidget* next = form().ListBox1;
        // The casts give the list one element type; without them the mixed pointer types could not
        // be deduced.
        for (QWidget* expected :
             {static_cast<QWidget*>(form().Edit1), static_cast<QWidget*>(form().CheckBox1),
              static_cast<QWidget*>(form().CheckBox2)}) {
            // Steps off the current control before testing, since that one would itself end the
            // loop. The loop then passes over what Tab skips here: widgets that take no focus,
            // such as the up-down, and hidden ones.
            next = next->nextInFocusChain();
            while (next->focusPolicy() == Qt::NoFocus || !next->isVisible()) {
                next = next->nextInFocusChain();
            }
            QCOMPARE(next, expected);
        }
    }

    void startUpState() {
        // One row for each 40-pixel tile of the 360 by 480 picture: 9 across times 12 down is 108,
        // numbered 0 to 107.
        QCOMPARE(form().ListBox1->Count(), 108);
        QCOMPARE(form().ListBox1->ItemIndex(), 0);
        QVERIFY(form().ListBox1->hasFocus());
        QCOMPARE(form().Edit1->text(), QString("2"));
        QCOMPARE(form().UpDown1->Position(), 2);
        QVERIFY(form().CheckBox1->Checked());
        QVERIFY(form().CheckBox2->Checked());
        QCOMPARE(ex::checkWindowMatchesSettings(form()), QString());
    }

    // Each row must be in view at its topIndex to be clicked. Ten whole rows fit, so from 0 the
    // last whole one is 9, and from 98 it is 107, the end of the list.
    void clickingARowMakesItTheTemplate_data() {
        QTest::addColumn<int>("topIndex");
        QTest::addColumn<int>("row");
        QTest::newRow("row 3 from the top") << 0 << 3;
        QTest::newRow("last whole row in view") << 0 << 9;
        QTest::newRow("row 57 after scrolling") << 50 << 57;
        QTest::newRow("row 107 at the end") << 98 << 107;
    }

    void clickingARowMakesItTheTemplate() {
        QFETCH(int, topIndex);
        QFETCH(int, row);
        form().ListBox1->verticalScrollBar()->setValue(topIndex);
        // Confirms that the scroll bar counts rows, not pixels, and that the value was not
        // clamped; otherwise the click would aim at a row elsewhere.
        QCOMPARE(form().ListBox1->TopIndex(), topIndex);
        // The count is shared with the lambda because the event keeps the lambda after this
        // function has returned, until cleanup() closes the form; a captured reference would
        // dangle.
        const auto clicks = std::make_shared<int>(0);
        drive::followEvent(form().ListBox1->OnClick, [clicks](QObject*) { ++*clicks; });
        clickRow(row);
        // Exactly one, so a click that both selects and reports a selection must not raise the
        // event twice.
        QCOMPARE(*clicks, 1);
        QCOMPARE(form().ListBox1->ItemIndex(), row);
        QCOMPARE(ex::checkWindowMatchesSettings(form()), QString());
        // The template's own row, treated like the template, scores 1.00#.
        QCOMPARE(ex::resultTextFor(row, ex::settingsOf(form()), "."), QString("1.00#"));
    }

    void upDownStaysWithinItsRange() {
        setPasses(20);
        QCOMPARE(form().Edit1->text(), QString("20"));
        // At the limit a further step must neither pass 20 nor wrap round to 0; the second half
        // asks the same of 0 in the other direction. The edit is checked each time as well, since
        // it shows the position separately.
        drive::arrow(form(), "up")->click();
        QCOMPARE(form().UpDown1->Position(), 20);
        QCOMPARE(form().Edit1->text(), QString("20"));
        QCOMPARE(ex::checkWindowMatchesSettings(form()), QString());

        setPasses(0);
        drive::arrow(form(), "down")->click();
        QCOMPARE(form().UpDown1->Position(), 0);
        QCOMPARE(form().Edit1->text(), QString("0"));
        QCOMPARE(ex::checkWindowMatchesSettings(form()), QString());
    }

    void theLayoutsPassCountGoesAsFarAsTheSmoothing() {
        // The layout holds the up-down's range; the views' scores across the
        // passes and the command line go as far as the core's smoothing.
        QCOMPARE(form().UpDown1->Min(), 0);
        // The two limits are set in different places, so raising one alone fails here before a
        // view computes fewer passes than the window offers.
        QCOMPARE(form().UpDown1->Max(), MostSmoothingPasses);
    }

    void arrowKeysInTheEditStepTheCount() {
        // From the starting count of 2, one Up gives 3 and two Downs give 1, which stays clear of
        // both limits so that every key press shows.
        form().Edit1->setFocus();
        QTest::keyClick(form().Edit1, Qt::Key_Up);
        QCOMPARE(form().UpDown1->Position(), 3);
        QCOMPARE(form().Edit1->text(), QString("3"));
        QTest::keyClick(form().Edit1, Qt::Key_Down);
        QTest::keyClick(form().Edit1, Qt::Key_Down);
        QCOMPARE(form().Edit1->text(), QString("1"));
        QCOMPARE(ex::checkWindowMatchesSettings(form()), QString());
        // Typing cannot change the count.
        QTest::keyClicks(form().Edit1, "9");
        QCOMPARE(form().Edit1->text(), QString("1"));
    }

    void ticksWithNoPassesChangeNoPixel() {
        // Clicking a row gives the list the focus, so this has to come before the focus is moved
        // to the box and the reference pictures are taken.
        clickRow(13);
        setPasses(0);
        // The boxes take the focus when clicked; give it to them first so that
        // the list's focus frame is the same in every picture.
        form().CheckBox1->setFocus();
        const QImage list = ex::grabListView(form());
        const QImage templ = ex::grabWidget(*form().Image2);
        // Starting from both ticked, the three clicks give tiles off, then both off, then tiles on
        // again with the template off. With the start, that covers all four combinations.
        for (TCheckBox* box : {form().CheckBox1, form().CheckBox2, form().CheckBox1}) {
            QTest::mouseClick(box, Qt::LeftButton);
            QCOMPARE(ex::firstDifference(ex::grabListView(form()), list), QString());
            QCOMPARE(ex::firstDifference(ex::grabWidget(*form().Image2), templ), QString());
        }
    }

    void untickingTheTemplateBoxShowsTheTileAsCaptured() {
        clickRow(22);
        QTest::mouseClick(form().CheckBox2, Qt::LeftButton);
        QVERIFY(!form().CheckBox2->Checked());
        // Only the expected settings are changed, not the window: zero passes gives the captured
        // tile, while the window still stands at 2 passes with the box unticked. The box alone
        // must have switched the smoothing off.
        ex::Settings raw = ex::settingsOf(form());
        raw.passes = 0;
        QCOMPARE(ex::firstDifference(ex::grabWidget(*form().Image2),
                                     ex::shownGray(ex::templateFor(raw))),
                 QString());
        QCOMPARE(ex::checkWindowMatchesSettings(form()), QString());
        // Ticked again: smoothed by the count once, never twice over.
        QTest::mouseClick(form().CheckBox2, Qt::LeftButton);
        QCOMPARE(ex::checkWindowMatchesSettings(form()), QString());
    }

    void rowLook() {
        // Relies on the start-up state, with row 0 selected and the list focused; without the
        // focus there would be no frame to find at the corner.
        const QImage view = ex::grabListView(form());
        const QPalette palette = form().ListBox1->palette();
        // Row 0 is selected: highlight in its margins; row 1 is not.
        QCOMPARE(view.pixel(30, 20), palette.color(QPalette::Highlight).rgb());
        // Column 30 lies left of the tile, which begins at 35, so the row's background shows
        // there.
        QCOMPARE(view.pixel(30, layout::RowHeight + 20), palette.color(QPalette::Base).rgb());
        // The focus frame inverts the selected row's edge, dot by dot.
        const QRgb highlight = palette.color(QPalette::Highlight).rgb();
        // The mask flips red, green and blue and leaves the alpha alone: 0xff000080 would become
        // 0xffffff7f. The next pixel keeps the highlight, which shows that the frame is dotted.
        QCOMPARE(view.pixel(0, 0), highlight ^ 0x00ffffffu);
        QCOMPARE(view.pixel(1, 0), highlight);
        // The tile sits at (35, 2) of its row, pixel for pixel.
        const QImage tile = ex::shownGray(ex::tileFor(1, ex::settingsOf(form())));
        // Row 1 is used because it is not selected, and its tile lies one row height below the
        // place it has in row 0.
        const QPoint tileTopLeft = layout::TileInRow + QPoint(0, layout::RowHeight);
        QCOMPARE(ex::firstDifference(view.copy(QRect(tileTopLeft, tile.size())), tile), QString());
        // Ten whole rows and 36 pixels of an eleventh are in view.
        QCOMPARE(view.height(), layout::ListViewHeight);
    }

    void thePaneShowsThePictureWithItsGrid() {
        const QImage pane = ex::grabWidget(*form().PaintBox1);
        QCOMPARE(pane.size(), QSize(360, 480));
        for (int y = 0; y < 480; ++y) {
            for (int x : {0, 40, 320}) {
                QCOMPARE(pane.pixel(x, y), red());
            }
            // Lines run along the left and top of each tile, and the next one to the right would
            // be at 360, outside the pane. The last column is therefore red only where a
            // horizontal line crosses it, at 0, 40, 80 and so on; the bottom row is checked alike.
            QCOMPARE(pane.pixel(359, y) == red(), y % 40 == 0);
        }
        for (int x = 0; x < 360; ++x) {
            for (int y : {0, 40, 440}) {
                QCOMPARE(pane.pixel(x, y), red());
            }
            QCOMPARE(pane.pixel(x, 479) == red(), x % 40 == 0);
        }
        // (20, 5) is inside tile 0, clear of its outline and above the area searched for its
        // number, so the bare picture shows there.
        const TRgb picture = test::colorAt(ex::sourcePicture(), 20, 5);
        QCOMPARE(pane.pixel(20, 5), qRgb(picture.red, picture.green, picture.blue));

        // Each number stands in red inside its own tile, around the centre.
        for (int tile = 0; tile < 108; ++tile) {
            const QRect centre(40 * (tile % 9) + 8, 40 * (tile / 9) + 12, 24, 16);
            int redPixels = 0;
            // QRect's bottom() and right() are the last pixels inside, hence the <=: for tile 13,
            // y runs from 52 to 67.
            for (int y = centre.top(); y <= centre.bottom(); ++y) {
                for (int x = centre.left(); x <= centre.right(); ++x) {
                    redPixels += pane.pixel(x, y) == red() ? 1 : 0;
                }
            }
            QVERIFY2(redPixels >= 6, qPrintable(QString("tile %1").arg(tile)));
        }

        // The whole pane against a drawing of its own, pixel for pixel: the
        // picture, the outlines and each tile's number in the pane's font. The
        // drawing tells the numbers apart: numbered from 1, it is not the pane.
        QCOMPARE(ex::firstDifference(pane, ex::paneFor(form().PaintBox1->font())), QString());
        QVERIFY(!ex::firstDifference(pane, ex::paneFor(form().PaintBox1->font(), 1)).isEmpty());

        // Nothing else changes the pane, and painting it again gives the same.
        clickRow(5);
        // Row, count and tiles box all leave their starting values before the second grab, so a
        // pane that depended on any of them would differ.
        setPasses(7);
        QTest::mouseClick(form().CheckBox1, Qt::LeftButton);
        QCOMPARE(ex::firstDifference(ex::grabWidget(*form().PaintBox1), pane), QString());
    }

    void theDecimalSeparatorFollowsTheLocale() {
        QCOMPARE(ex::decimalSeparator(), QString("."));
        QCOMPARE(ex::checkVisibleRows(form()), QString());
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        QEvent change(QEvent::LocaleChange);
        // Changing the default locale does not repaint the form; the event does. The test delivers
        // it directly, so the rows can be checked at once.
        QApplication::sendEvent(&form(), &change);
        QCOMPARE(ex::decimalSeparator(), QString(","));
        QCOMPARE(ex::checkVisibleRows(form()), QString());
        // cleanup() does not reset the locale, so it is put back here. The event is sent again to
        // show that the rows follow the change back too; it can be reused because sendEvent does
        // not take ownership.
        QLocale::setDefault(QLocale::system());
        QApplication::sendEvent(&form(), &change);
        QCOMPARE(ex::checkVisibleRows(form()), QString());
    }
};

NITEIRU_WINDOW_TEST_MAIN(WindowTest)
#include "window_test.moc"
