// The score map on the picture pane: off at start, when the pane is exactly
// as it always is; toggled by its menu entry from the pane's and the list's
// context menus and by Ctrl+M; on, the pane with each tile tinted by the
// score its row shows, the template framed and the marked tiles marked, pixel
// for pixel against a drawing of its own, following every change; and said in
// words to assistive technology.

#include "form_driver.h"
#include "form_test_case.h"
#include "text_expectations.h"
#include "window_expectations.h"
#include "window_test_main.h"

#include "qt_geometry.h"
#include "score.h"
#include "score_map/score_map_legend.h"
#include "tiles.h"
#include "unit1.h"

#include <QAccessible>
#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>

#include <algorithm>
#include <functional>

using namespace niteiru;
namespace ex = niteiru::expected;

namespace {

using Toggle = std::function<void(TForm1&)>;

enum class Opened { ByMouse, ByKeyboard };

// Chooses the entry of the context menu that is open now: opened from the
// keyboard, its first entry is highlighted and Return alone chooses it.
void chooseTheMenuEntry(Opened opened) {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(menu != nullptr);
    // The map's entry comes first.
    QVERIFY(!menu->actions().isEmpty());
    QCOMPARE(menu->actions().front()->objectName(), QStringLiteral("showScoresOnThePicture"));
    if (opened == Opened::ByMouse) {
        QTest::keyClick(menu, Qt::Key_Down);
    }
    QTest::keyClick(menu, Qt::Key_Return);
    QTRY_VERIFY(QApplication::activePopupWidget() == nullptr);
}

} // namespace

Q_DECLARE_METATYPE(Toggle)
Q_DECLARE_METATYPE(niteiru::expected::Settings)
Q_DECLARE_METATYPE(niteiru::ScoreScale)

class ScoreMapTest : public drive::FormTestCase {
    Q_OBJECT

private:
    // The map's entry, among the window's actions.
    QAction* toggle() { return drive::scoreMapToggle(form()); }

    // What the window shows where the pane is: the pane and whatever lies over it.
    QImage paneShown() {
        return form()
            .grab(form().PaintBox1->geometry())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }

    ScoreMapLegend* legend() { return form().findChild<ScoreMapLegend*>(); }

    // The map as shown against a drawing of its own, the whole pane; the
    // legend beside it, over no control, its bar running from the colour of
    // the lowest score of the range to that of the highest.
    QString checkMap(const ex::Settings& settings) {
        const QString pane =
            ex::firstDifference(paneShown(), ex::scoreMapFor(form().PaintBox1->font(), settings));
        if (!pane.isEmpty()) {
            return QStringLiteral("the pane ") + pane;
        }
        ScoreMapLegend* shownLegend = legend();
        if (shownLegend == nullptr || !shownLegend->isVisible()) {
            return QStringLiteral("no legend shows");
        }
        for (const QWidget* control : form().findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (control != shownLegend && control->isVisible() &&
                control->geometry().intersects(shownLegend->geometry())) {
                return QStringLiteral("the legend covers ") + control->objectName();
            }
        }
        const ex::ScaleRange range = ex::scaleRangeFor(ex::scoresOfAllTiles(settings));
        const ScoreScale scale{range.low, range.high};
        const QRect bar = ScoreMapLegend::layout(shownLegend->font(), shownLegend->size(), scale,
                                                 ex::decimalSeparator().toStdString())
                              .bar;
        const QImage drawn = shownLegend->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QRgb start = drawn.pixel(bar.left(), bar.center().y()) | 0xff000000u;
        const QRgb end = drawn.pixel(bar.right(), bar.center().y()) | 0xff000000u;
        if (start != ex::scaleColour(0).rgb() || end != ex::scaleColour(1).rgb()) {
            return QStringLiteral("the legend's bar does not run over the whole scale");
        }
        const QString named =
            QAccessible::queryAccessibleInterface(shownLegend)->text(QAccessible::Name);
        const std::string separator = ex::decimalSeparator().toStdString();
        const QString low = QString::fromStdString(formatScore(range.low, separator));
        const QString high = QString::fromStdString(formatScore(range.high, separator));
        if (!named.contains(low) || !named.contains(high)) {
            return QStringLiteral("the legend is named %1").arg(named);
        }
        return {};
    }

    QString checkPaneAsAlways() {
        return ex::firstDifference(paneShown(), ex::paneFor(form().PaintBox1->font()));
    }

private slots:
    void init() { QVERIFY(openForm()); }

    void cleanup() { closeForm(); }

    void theMapIsOffAtStart() {
        QVERIFY(toggle() != nullptr);
        QVERIFY(!toggle()->isChecked());
        QCOMPARE(toggle()->shortcut(), QKeySequence(QStringLiteral("Ctrl+M")));
        QCOMPARE(checkPaneAsAlways(), QString());
        QCOMPARE(
            QAccessible::queryAccessibleInterface(form().PaintBox1)->text(QAccessible::Description),
            QString());
        QVERIFY(legend() == nullptr || !legend()->isVisible());
    }

    void theLegendsTextsNeverMeet_data() {
        QTest::addColumn<ScoreScale>("scale");
        QTest::addColumn<int>("pixels");
        QTest::addColumn<QString>("separator");
        QTest::newRow("the picture at start") << ScoreScale{0.75, 1.0} << 12 << ".";
        QTest::newRow("from the mark") << ScoreScale{0.9, 1.0} << 12 << ".";
        QTest::newRow("up to the mark") << ScoreScale{0.8, 0.9} << 12 << ".";
        QTest::newRow("the mark in the middle") << ScoreScale{0.85, 0.95} << 12 << ".";
        QTest::newRow("the whole scale") << ScoreScale{0.0, 1.0} << 12 << ".";
        QTest::newRow("the whole scale, a smaller font") << ScoreScale{0.0, 1.0} << 10 << ".";
        QTest::newRow("the mark one step from the top") << ScoreScale{0.3, 0.95} << 12 << ".";
        QTest::newRow("a decimal comma") << ScoreScale{0.55, 1.0} << 12 << ",";
    }

    // Every text of the legend lies in it, clear of the others and of the
    // bar; the ends' scores and the mark's written with the separator given.
    void theLegendsTextsNeverMeet() {
        QFETCH(ScoreScale, scale);
        QFETCH(int, pixels);
        QFETCH(QString, separator);
        // The pane's font, which the legend writes in, at its own size.
        QFont font = form().PaintBox1->font();
        font.setPixelSize(pixels);
        const QSize size = legend()->size();
        const ScoreMapLegend::Layout layout =
            ScoreMapLegend::layout(font, size, scale, separator.toStdString());
        QVERIFY(layout.labels.size() >= 3);
        QVERIFY(QRect(QPoint(0, 0), size).contains(layout.bar));
        for (std::size_t i = 0; i < layout.labels.size(); ++i) {
            const QRectF& place = layout.labels[i].place;
            QVERIFY2(QRectF(QPoint(0, 0), size).contains(place), qPrintable(layout.labels[i].text));
            QVERIFY2(!place.intersects(layout.bar), qPrintable(layout.labels[i].text));
            for (std::size_t j = i + 1; j < layout.labels.size(); ++j) {
                QVERIFY2(!place.intersects(layout.labels[j].place),
                         qPrintable(layout.labels[i].text + " meets " + layout.labels[j].text));
            }
        }
        const auto written = [&](const QString& text) {
            return std::any_of(layout.labels.begin(), layout.labels.end(),
                               [&](const ChartLabel& label) { return label.text == text; });
        };
        const auto score = [&](double value) {
            return QString::fromStdString(formatScore(value, separator.toStdString()));
        };
        QVERIFY2(written(score(MarkedFrom)), "the mark's score is not written");
        QVERIFY2(written(score(scale.low)) && written(score(scale.high)),
                 "the ends' scores are not written");
    }

    void theMapTogglesFromTheMenusAndTheKeyboard_data() {
        QTest::addColumn<Toggle>("toggle");
        QTest::newRow("Ctrl+M in the list") << Toggle(
            [](TForm1& f) { QTest::keyClick(f.ListBox1, Qt::Key_M, Qt::ControlModifier); });
        QTest::newRow("Ctrl+M in the pass count") << Toggle([](TForm1& f) {
            f.Edit1->setFocus();
            QTest::keyClick(f.Edit1, Qt::Key_M, Qt::ControlModifier);
        });
        QTest::newRow("Ctrl+M on a box") << Toggle([](TForm1& f) {
            f.CheckBox2->setFocus();
            QTest::keyClick(f.CheckBox2, Qt::Key_M, Qt::ControlModifier);
        });
        // The right button and the Menu key through the window, which makes
        // a context menu event of them as it does of the window system's.
        QTest::newRow("the pane's context menu") << Toggle([](TForm1& f) {
            QTest::mouseClick(f.windowHandle(), Qt::RightButton, {},
                              f.PaintBox1->mapTo(&f, QPoint(100, 100)));
            chooseTheMenuEntry(Opened::ByMouse);
        });
        QTest::newRow("the list's context menu") << Toggle([](TForm1& f) {
            QTest::mouseClick(f.windowHandle(), Qt::RightButton, {},
                              f.ListBox1->viewport()->mapTo(&f, QPoint(60, 100)));
            chooseTheMenuEntry(Opened::ByMouse);
        });
        // Of the Menu key the window system makes a context menu event for
        // the widget with the focus; the offscreen platform makes none.
        QTest::newRow("the Menu key in the list") << Toggle([](TForm1& f) {
            QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint(), QPoint());
            QApplication::sendEvent(f.ListBox1, &menuKey);
            chooseTheMenuEntry(Opened::ByKeyboard);
        });
        QTest::newRow("Shift+F10 in the list") << Toggle([](TForm1& f) {
            QTest::keyClick(f.ListBox1, Qt::Key_F10, Qt::ShiftModifier);
            chooseTheMenuEntry(Opened::ByKeyboard);
        });
    }

    void theMapTogglesFromTheMenusAndTheKeyboard() {
        QFETCH(Toggle, toggle);
        form().ListBox1->setFocus();
        QTRY_VERIFY(form().ListBox1->hasFocus());
        const ex::Settings settings = ex::settingsOf(form());
        toggle(form());
        QVERIFY(this->toggle()->isChecked());
        QCOMPARE(checkMap(settings), QString());
        // The right button changed no selection.
        QCOMPARE(ex::settingsOf(form()).selectedRow, settings.selectedRow);

        form().ListBox1->setFocus();
        toggle(form());
        QVERIFY(!this->toggle()->isChecked());
        QCOMPARE(checkPaneAsAlways(), QString());
    }

    void theMapShowsEveryTilesScore_data() {
        QTest::addColumn<ex::Settings>("settings");
        QTest::addColumn<QString>("locale");
        QTest::newRow("at start") << ex::Settings{} << "";
        QTest::newRow("a cell of the grid, 2 passes") << ex::Settings{12, 2, true, true} << "";
        QTest::newRow("no passes") << ex::Settings{40, 0, true, true} << "";
        QTest::newRow("20 passes on the tiles only") << ex::Settings{61, 20, true, false} << "";
        QTest::newRow("20 passes on the template only") << ex::Settings{61, 20, false, true} << "";
        QTest::newRow("the last tile, neither smoothed")
            << ex::Settings{107, 5, false, false} << "";
        QTest::newRow("a tile in the bottom left corner") << ex::Settings{100, 2, true, true} << "";
        QTest::newRow("a decimal comma") << ex::Settings{12, 2, true, true} << "de_DE";
    }

    // Each tile's tint is the score its row shows, whatever the settings;
    // the map follows each change in the drawing that shows it in the rows.
    void theMapShowsEveryTilesScore() {
        QFETCH(ex::Settings, settings);
        QFETCH(QString, locale);
        const drive::ChangedLocale inLocale(form(), locale);
        toggle()->trigger();
        drive::applySettings(form(), settings);
        QCOMPARE(checkMap(settings), QString());
        QCOMPARE(ex::checkVisibleRows(form()), QString());
    }

    void theScoresCanBeWrittenInTheTiles_data() {
        QTest::addColumn<QString>("locale");
        QTest::newRow("a full stop") << "";
        QTest::newRow("a decimal comma") << "fr_FR";
    }

    void theScoresCanBeWrittenInTheTiles() {
        QFETCH(QString, locale);
        const drive::ChangedLocale inLocale(form(), locale);
        const ex::Settings settings{12, 2, true, true};
        drive::applySettings(form(), settings);
        toggle()->trigger();
        drive::chooseFromContextMenu(form(), *form().PaintBox1, QPoint(100, 100),
                                     QStringLiteral("writeScoresInTheTiles"));
        QCOMPARE(ex::firstDifference(paneShown(), ex::scoreMapFor(form().PaintBox1->font(),
                                                                  settings, /*writeScores=*/true)),
                 QString());
        // They follow the rows, and leave with the map.
        const ex::Settings next{70, 5, false, true};
        drive::applySettings(form(), next);
        QCOMPARE(ex::firstDifference(paneShown(), ex::scoreMapFor(form().PaintBox1->font(), next,
                                                                  /*writeScores=*/true)),
                 QString());
        toggle()->trigger();
        QCOMPARE(checkPaneAsAlways(), QString());
    }

    void thePaneSaysWhatTheMapShows_data() {
        QTest::addColumn<ex::Settings>("settings");
        QTest::addColumn<QString>("locale");
        QTest::newRow("at start") << ex::Settings{} << "";
        QTest::newRow("a cell of the grid") << ex::Settings{12, 2, true, true} << "";
        QTest::newRow("neither smoothed") << ex::Settings{61, 7, false, false} << "";
        QTest::newRow("a decimal comma") << ex::Settings{20, 4, true, false} << "de_DE";
    }

    void thePaneSaysWhatTheMapShows() {
        QFETCH(ex::Settings, settings);
        QFETCH(QString, locale);
        const drive::ChangedLocale inLocale(form(), locale);
        drive::applySettings(form(), settings);
        toggle()->trigger();
        QAccessibleInterface* pane = QAccessible::queryAccessibleInterface(form().PaintBox1);
        const QString description = pane->text(QAccessible::Description);
        QCOMPARE(description, ex::scoreMapDescription(settings, ex::decimalSeparator()));
        QCOMPARE(ex::symbolSpokenAsAWord(description), QString());
        toggle()->trigger();
        QCOMPARE(pane->text(QAccessible::Description), QString());
    }
};

NITEIRU_WINDOW_TEST_MAIN(ScoreMapTest)
#include "score_map_test.moc"
