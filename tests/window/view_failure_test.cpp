// Failures with the program's views open. With the score map on, a row's tool
// tip open, the rows browsed from the keyboard or the template's tool tip
// open, each allocation that one template selection makes, the views' own
// included, is set to fail in turn: the failure is caught where it happens,
// never by the application's last resort; one error box says so; the rows in
// view show the template that Image2 shows; and the window and the view go on.

#include "allocation_sweep.h"
#include "escaped_exceptions.h"
#include "form_driver.h"
#include "form_test_case.h"
#include "resource_seam_testing.h"
#include "text_expectations.h"
#include "window_expectations.h"
#include "window_layout.h"
#include "window_test_main.h"

#include "picture_tool_tip.h"
#include "unit1.h"

#include <QAction>
#include <QTest>

#include <functional>

using namespace niteiru;
namespace ex = niteiru::expected;

class ViewFailureTest : public drive::FormTestCase {
    Q_OBJECT

private:
    QAction* mapToggle() { return drive::scoreMapToggle(form()); }
    PictureToolTip* toolTip(const QString& name) { return form().findChild<PictureToolTip*>(name); }

    // Opens `view` where it is not open.
    void open(const QString& view) {
        if (view == "map") {
            if (!mapToggle()->isChecked()) {
                mapToggle()->trigger();
            }
        } else if (view == "row") {
            if (!toolTip(QStringLiteral("differenceToolTip"))->isVisible()) {
                drive::restPointer(*form().ListBox1->viewport(),
                                   QPoint(80, layout::RowHeight * 2 + layout::RowHeight / 2));
            }
        } else if (view == "browsing") {
            if (!toolTip(QStringLiteral("differenceToolTip"))->isVisible()) {
                form().ListBox1->setFocus();
                QTest::keyClick(form().ListBox1, Qt::Key_F1, Qt::ControlModifier);
            }
        } else if (!toolTip(QStringLiteral("templateToolTip"))->isVisible()) {
            drive::restPointer(*form().Image2, QPoint(20, 20));
        }
    }

    // The view shows what it should now.
    QString checkView(const QString& view) {
        if (view == "map") {
            const QString wanted =
                ex::scoreMapDescription(ex::settingsOf(form()), ex::decimalSeparator());
            const QString said = form().PaintBox1->accessibleDescription();
            return said == wanted ? QString() : QStringLiteral("the pane says %1").arg(said);
        }
        const QString name = view == "template" ? QStringLiteral("templateToolTip")
                                                : QStringLiteral("differenceToolTip");
        return toolTip(name)->isVisible() ? QString() : QStringLiteral("the tool tip is closed");
    }

    // Every row in view but at most one shows what the core computes for
    // the settings; the one may show its background alone.
    QString checkRowsShowTheNewTemplate() {
        const QImage view = ex::listViewOnScreen(form());
        const ex::Settings settings = ex::settingsOf(form());
        const TBitmap templ = ex::templateFor(settings);
        QStringList wrong;
        for (const int index : ex::rowsInView(form())) {
            const QString difference = ex::rowDifference(
                form(), view, index, ex::rowFor(form(), index, view.width(), settings, templ));
            if (!difference.isEmpty()) {
                wrong << QStringLiteral("row %1 %2").arg(index).arg(difference);
            }
        }
        return wrong.size() <= 1 ? QString() : wrong.join(QStringLiteral("; "));
    }

private slots:
    void initTestCase() { QCOMPARE(drive::takeEscapedExceptions(), QStringList()); }

    void cleanup() {
        resource_seam_testing::failNthAllocation(0);
        QCoreApplication::processEvents();
        QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
        closeForm();
        QCOMPARE(drive::takeEscapedExceptions(), QStringList());
    }

    void aSelectionFailingAnywhereIsCaughtWhereItHappens_data() {
        QTest::addColumn<QString>("view");
        QTest::newRow("the score map on") << "map";
        QTest::newRow("a row's tool tip open") << "row";
        QTest::newRow("browsing the rows") << "browsing";
        QTest::newRow("the template's tool tip open") << "template";
    }

    void aSelectionFailingAnywhereIsCaughtWhereItHappens() {
        QFETCH(QString, view);
        constexpr int PreviousRow = 3;
        constexpr int FailingRow = 8;
        constexpr int NextRow = 5;
        QVERIFY(openForm());
        drive::applySettings(form(), {PreviousRow, 2, true, true});
        open(view);
        QCOMPARE(checkView(view), QString());

        const long count = drive::allocationsOf([&] { drive::selectRow(form(), FailingRow); });
        drive::selectRow(form(), PreviousRow);
        drive::sweepAllocations(count, [&](long n) {
            open(view);
            const QImage rowsBefore = ex::listViewOnScreen(form());
            resource_seam_testing::failNthAllocation(n);
            drive::selectRow(form(), FailingRow);
            resource_seam_testing::failNthAllocation(0);

            QCOMPARE(drive::takeEscapedExceptions(), QStringList());
            // The rows show the template that Image2 shows: the new one,
            // drawn, or the previous one, untouched.
            const bool showsNew =
                ex::firstDifference(ex::grabWidget(*form().Image2),
                                    ex::shownGray(ex::templateFor(ex::settingsOf(form()))))
                    .isEmpty();
            const QString rows =
                showsNew ? checkRowsShowTheNewTemplate()
                         : ex::firstDifference(ex::listViewOnScreen(form()), rowsBefore);
            QCOMPARE(rows, QString());
            QCOMPARE(checkOneErrorBox(QStringLiteral("Out of system resources.")), QString());

            // The window and the view go on.
            drive::selectRow(form(), NextRow);
            QCOMPARE(ex::checkWindowMatchesSettings(form()), QString());
            open(view);
            QCOMPARE(checkView(view), QString());
            drive::selectRow(form(), PreviousRow);
        });
    }
};

NITEIRU_WINDOW_TEST_MAIN(ViewFailureTest)
#include "view_failure_test.moc"
