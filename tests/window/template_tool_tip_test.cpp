// The template's tool tip: the template before and after its smoothing, each
// pixel a block, the ring that smoothing never changes outlined outside its
// pixels; the spread of all the tiles' scores, how many carry the mark and the
// best tile but the template's own, against the core, in the language the
// test runs in; kept true while it is open.

#include "form_driver.h"
#include "form_test_case.h"
#include "text_expectations.h"
#include "window_expectations.h"
#include "window_test_main.h"

#include "drawing/picture_panel.h"
#include "tiles.h"
#include "unit1.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include <algorithm>

using namespace niteiru;
namespace ex = niteiru::expected;

Q_DECLARE_METATYPE(niteiru::expected::Settings)

class TemplateToolTipTest : public drive::FormTestCase {
    Q_OBJECT

private:
    PicturePanel* toolTip() {
        return form().findChild<PicturePanel*>(QStringLiteral("templateToolTip"));
    }

    void hover() { drive::restPointer(*form().Image2, QPoint(20, 20)); }

    // The tool tip against the core under `settings`.
    QString checkToolTip(const ex::Settings& settings) {
        PicturePanel* tip = toolTip();
        if (tip == nullptr || !tip->isVisible()) {
            return QStringLiteral("no tool tip shows");
        }
        const QString separator = ex::decimalSeparator();
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(tip);
        if (accessible->role() != QAccessible::ToolTip ||
            accessible->text(QAccessible::Name) != ex::templateToolTipName(settings)) {
            return QStringLiteral("named %1").arg(accessible->text(QAccessible::Name));
        }
        const QString description = ex::templateToolTipDescription(settings, separator);
        if (accessible->text(QAccessible::Description) != description) {
            return QStringLiteral("described as %1, not %2")
                .arg(accessible->text(QAccessible::Description), description);
        }
        // Smoothed, the template before and after; else the template alone.
        const QStringList captions = ex::templateToolTipCaptions(settings);
        const auto pictures = static_cast<int>(captions.size());
        if (accessible->childCount() != pictures + 1) {
            return QStringLiteral("%1 parts, not %2")
                .arg(accessible->childCount())
                .arg(pictures + 1);
        }
        for (int i = 0; i < pictures; ++i) {
            if (accessible->child(i)->text(QAccessible::Name) != captions[i]) {
                return QStringLiteral("the pictures are not %1").arg(captions.join(" | "));
            }
        }
        QAccessibleInterface* chart = accessible->child(pictures);
        const QString spread = ex::histogramDescription(settings, separator);
        if (chart->role() != QAccessible::Chart ||
            chart->text(QAccessible::Name) != ex::histogramName() ||
            chart->text(QAccessible::Description) != spread) {
            return QStringLiteral("the chart says %1, not %2")
                .arg(chart->text(QAccessible::Description), spread);
        }

        const QImage shot = tip->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QRgb ink = tip->palette().color(QPalette::ToolTipText).rgb();
        const auto outlined = [&](int picture) {
            const QRect edge = tip->pictureRect(picture).adjusted(-1, -1, 1, 1);
            for (const QPoint point :
                 {edge.topLeft(), edge.topRight(), edge.bottomLeft(), edge.bottomRight(),
                  QPoint(edge.center().x(), edge.top()), QPoint(edge.left(), edge.center().y())}) {
                if (shot.pixel(point) != ink) {
                    return false;
                }
            }
            return true;
        };
        if (pictures == 1) {
            // Nothing was smoothed: no ring to point out.
            if (ex::checkBlocks(shot, tip->pictureRect(0).topLeft(), 2,
                                ex::shownGray(ex::templateFor(settings))) != QString()) {
                return QStringLiteral("the template is not shown as it is");
            }
            return outlined(0) ? QStringLiteral("the unsmoothed template is outlined") : QString();
        }
        ex::Settings captured = settings;
        captured.passes = 0;
        const QImage wanted[] = {ex::shownGray(ex::templateFor(captured)),
                                 ex::shownGray(ex::templateFor(settings))};
        for (int i = 0; i < 2; ++i) {
            const QRect place = tip->pictureRect(i);
            const QString difference = ex::checkBlocks(shot, place.topLeft(), 2, wanted[i]);
            if (!difference.isEmpty()) {
                return QStringLiteral("picture %1: ").arg(i) + difference;
            }
        }
        // A line round the smoothed template, just outside its pixels.
        if (!outlined(1)) {
            return QStringLiteral("the smoothed template has no outline");
        }
        if (outlined(0)) {
            return QStringLiteral("the template before smoothing is outlined too");
        }
        return {};
    }

private slots:
    void init() { QVERIFY(openForm()); }

    void cleanup() { closeForm(); }

    void restingOnTheTemplateShowsItAndTheSpreadOfScores_data() {
        QTest::addColumn<ex::Settings>("settings");
        QTest::addColumn<QString>("locale");
        QTest::newRow("at start") << ex::Settings{} << "";
        QTest::newRow("a cell of the grid, one pass") << ex::Settings{12, 1, true, true} << "";
        QTest::newRow("twenty passes on both") << ex::Settings{48, 20, true, true} << "";
        QTest::newRow("the template unticked") << ex::Settings{48, 20, true, false} << "";
        QTest::newRow("no passes") << ex::Settings{100, 0, true, true} << "";
        QTest::newRow("a decimal comma") << ex::Settings{12, 3, false, true} << "de_DE";
    }

    void restingOnTheTemplateShowsItAndTheSpreadOfScores() {
        QFETCH(ex::Settings, settings);
        QFETCH(QString, locale);
        const drive::ChangedLocale inLocale(form(), locale);
        drive::applySettings(form(), settings);
        hover();
        QCOMPARE(checkToolTip(settings), QString());
    }

    // From the keyboard: beside the template's picture, from anywhere in the
    // window; the next key closes it, Escape doing nothing else.
    void ctrlShiftF1OpensItBesideTheTemplate_data() {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("closingKey");
        QTest::newRow("from the list, closed by Escape") << "ListBox1" << int(Qt::Key_Escape);
        QTest::newRow("from the pass count, closed by Up") << "Edit1" << int(Qt::Key_Up);
    }

    void ctrlShiftF1OpensItBesideTheTemplate() {
        QFETCH(QString, focus);
        QFETCH(int, closingKey);
        auto* widget = form().findChild<QWidget*>(focus);
        widget->setFocus();
        QTRY_VERIFY(widget->hasFocus());
        const ex::Settings before = ex::settingsOf(form());
        QTest::keyClick(widget, Qt::Key_F1, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(checkToolTip(before), QString());
        const QRect picture(form().Image2->mapToGlobal(QPoint(0, 0)), form().Image2->size());
        QVERIFY(!toolTip()->geometry().intersects(picture));

        QTest::keyClick(widget, static_cast<Qt::Key>(closingKey));
        QVERIFY(!toolTip()->isVisible());
        // Escape closed it alone; another key went on to do what it does.
        QCOMPARE(ex::settingsOf(form()).passes, before.passes + (closingKey == Qt::Key_Up ? 1 : 0));
    }

    // The window pushed past the right edge of the rightmost screen, so that
    // the edge cuts the template's picture: its tool tip opens on that
    // screen, beside the picture and wholly on the screen. (ctest runs this
    // on two screens too.)
    void itOpensOnTheScreenOfThePicture() {
        const QList<QScreen*> screens = QGuiApplication::screens();
        const QScreen* rightmost = *std::max_element(
            screens.begin(), screens.end(), [](const QScreen* a, const QScreen* b) {
                return a->geometry().right() < b->geometry().right();
            });
        const QRect free = rightmost->availableGeometry();
        QWidget& picture = *form().Image2;
        QVERIFY(picture.width() > 20);
        const QPoint wanted(free.right() - 9, free.top() + free.height() / 3);
        form().move(form().pos() + wanted - picture.mapToGlobal(QPoint(0, 0)));
        QTRY_COMPARE(picture.mapToGlobal(QPoint(0, 0)), wanted);
        form().ListBox1->setFocus();
        QTest::keyClick(form().ListBox1, Qt::Key_F1, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(toolTip() != nullptr && toolTip()->isVisible());
        const QRect tip = toolTip()->geometry();
        QVERIFY2(free.contains(tip), qPrintable(QStringLiteral("the tool tip at %1, %2, %3 by %4")
                                                    .arg(tip.x())
                                                    .arg(tip.y())
                                                    .arg(tip.width())
                                                    .arg(tip.height())));
        QVERIFY(!tip.intersects(QRect(wanted, picture.size())));
    }

    // Whatever changes the rows changes the open tool tip with them; the
    // pointer leaving the picture closes it.
    void theToolTipStaysTrueWhileOpen() {
        hover();
        QCOMPARE(checkToolTip(ex::settingsOf(form())), QString());
        drive::arrow(form(), "up")->click();
        QCOMPARE(checkToolTip(ex::settingsOf(form())), QString());
        form().CheckBox2->click();
        QCOMPARE(checkToolTip(ex::settingsOf(form())), QString());
        drive::selectRow(form(), 30);
        QCOMPARE(checkToolTip(ex::settingsOf(form())), QString());
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(form().Image2, &leave);
        QVERIFY(!toolTip()->isVisible());
    }
};

NITEIRU_WINDOW_TEST_MAIN(TemplateToolTipTest)
#include "template_tool_tip_test.moc"
