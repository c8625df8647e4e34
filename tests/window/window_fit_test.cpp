// The program's own windows, in the language the test runs in: each as large
// as what it shows, no more than the smallest screen it is made for, with
// every text whole; and where they open on a screen with room: beside the
// main window, over none of its settings, apart from one another.

#include "form_driver.h"
#include "form_test_case.h"
#include "window_test_main.h"

#include "drawing/picture_panel.h"
#include "every_tile/every_tile_chart.h"
#include "list_box.h"
#include "pinned/pinned_view.h"
#include "qt_geometry.h"
#include "search/search_profile_chart.h"
#include "unit1.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QTableWidget>
#include <QTest>

#include <cstdint>
#include <functional>

using namespace niteiru;
namespace ex = niteiru::expected;

Q_DECLARE_METATYPE(niteiru::expected::Settings)

namespace {

// The smallest screen the windows are made for.
constexpr QSize SmallestScreen(1024, 768);
// How much larger than the parts it shows a pinned view may be: room for
// its margins and for other pixels' longer numbers, not for an empty half.
constexpr double MostToSpare = 1.25;

std::int64_t areaOf(QSize size) {
    return std::int64_t{size.width()} * size.height();
}

QString sizeText(QSize size) {
    return QStringLiteral("%1 by %2").arg(size.width()).arg(size.height());
}

QString rectText(const QRect& rect) {
    return QStringLiteral("%1, %2, %3 by %4")
        .arg(rect.x())
        .arg(rect.y())
        .arg(rect.width())
        .arg(rect.height());
}

// Where `label` writes its text, and whether all of it fits there.
QString checkLabel(const QLabel& label) {
    const QRect room = label.contentsRect();
    const QFontMetrics metrics = label.fontMetrics();
    if (label.wordWrap()) {
        const int needed = label.heightForWidth(label.width());
        return needed <= label.height() ? QString()
                                        : QStringLiteral("needs %1 pixels of height, has %2")
                                              .arg(needed)
                                              .arg(label.height());
    }
    const QRect text = metrics.boundingRect(room, int(label.alignment()), label.text());
    return room.width() >= text.width() && room.height() >= text.height()
               ? QString()
               : QStringLiteral("needs %1, has %2")
                     .arg(sizeText(text.size()), sizeText(room.size()));
}

// The first text in `window` that does not fit where it is written: a
// label's, a button's, a table's head or cell; or an empty string.
QString checkTextsWhole(QWidget& window) {
    for (const QLabel* label : window.findChildren<QLabel*>()) {
        if (!label->isVisibleTo(&window) || label->text().isEmpty()) {
            continue;
        }
        if (const QString cut = checkLabel(*label); !cut.isEmpty()) {
            return QStringLiteral("\"%1\" %2").arg(label->text(), cut);
        }
    }
    for (const QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        if (button->isVisibleTo(&window) && !button->text().isEmpty() &&
            (button->width() < button->sizeHint().width() ||
             button->height() < button->sizeHint().height())) {
            return QStringLiteral("\"%1\" needs %2, has %3")
                .arg(button->text(), sizeText(button->sizeHint()), sizeText(button->size()));
        }
    }
    for (const QTableWidget* table : window.findChildren<QTableWidget*>()) {
        const QHeaderView& head = *table->horizontalHeader();
        const QFontMetrics metrics = head.fontMetrics();
        for (int column = 0; column < table->columnCount(); ++column) {
            const QString text = table->horizontalHeaderItem(column)->text();
            // A head's text stands between the section's edges and a margin.
            if (metrics.horizontalAdvance(text) + 8 > head.sectionSize(column)) {
                return QStringLiteral("the head \"%1\" is cut").arg(text);
            }
            for (int row = 0; row < table->rowCount(); ++row) {
                const QTableWidgetItem* item = table->item(row, column);
                if (item != nullptr && table->fontMetrics().horizontalAdvance(item->text()) + 6 >
                                           table->columnWidth(column)) {
                    return QStringLiteral("the cell \"%1\" is cut").arg(item->text());
                }
            }
        }
    }
    return {};
}

// Every chart label inside `area` and over no other.
QString checkChartLabels(const std::vector<ChartLabel>& labels, const QRect& area) {
    for (std::size_t i = 0; i < labels.size(); ++i) {
        if (!QRectF(area).contains(labels[i].place)) {
            return QStringLiteral("\"%1\" leaves the chart").arg(labels[i].text);
        }
        for (std::size_t j = i + 1; j < labels.size(); ++j) {
            if (labels[i].place.intersects(labels[j].place)) {
                return QStringLiteral("\"%1\" over \"%2\"").arg(labels[i].text, labels[j].text);
            }
        }
    }
    return {};
}

void movePointer(QWidget& widget, QPoint at) {
    QMouseEvent move(QEvent::MouseMove, at, widget.mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&widget, &move);
}

} // namespace

class WindowFitTest : public drive::FormTestCase {
    Q_OBJECT

private:
    QList<PinnedView*> pinnedViews() {
        QList<PinnedView*> shown;
        for (PinnedView* view : form().findChildren<PinnedView*>()) {
            if (view->isVisible()) {
                shown << view;
            }
        }
        return shown;
    }

    PinnedView* pinRow(int row) {
        form().ListBox1->ensureVisible(row);
        const int before = static_cast<int>(pinnedViews().size());
        drive::chooseFromContextMenu(form(), *form().ListBox1->viewport(),
                                     toQRect(form().ListBox1->ItemRect(row)).center(),
                                     QStringLiteral("pinRowView"));
        const QList<PinnedView*> views = pinnedViews();
        return views.size() == before + 1 ? views.last() : nullptr;
    }

    PinnedView* pinTemplate() {
        const int before = static_cast<int>(pinnedViews().size());
        drive::chooseFromContextMenu(form(), *form().Image2, QPoint(10, 10),
                                     QStringLiteral("pinTemplateView"));
        const QList<PinnedView*> views = pinnedViews();
        return views.size() == before + 1 ? views.last() : nullptr;
    }

    QWidget* openEveryTile() {
        drive::chooseFromContextMenu(form(), *form().Image2, QPoint(10, 10),
                                     QStringLiteral("everyTileAcrossPasses"));
        auto* window = form().findChild<QWidget*>(QStringLiteral("everyTileWindow"));
        return window != nullptr && QTest::qWaitFor([window] { return window->isVisible(); })
                   ? window
                   : nullptr;
    }

    QWidget* openSearch() {
        QTest::keyClick(form().ListBox1, Qt::Key_F, Qt::ControlModifier);
        auto* window = form().findChild<QWidget*>(QStringLiteral("searchPanel"));
        return window != nullptr && QTest::qWaitFor([window] { return window->isVisible(); })
                   ? window
                   : nullptr;
    }

    // The settings that no window covers, on the screen.
    std::vector<QRect> settingsOnScreen() {
        std::vector<QRect> rects;
        for (QWidget* setting : std::initializer_list<QWidget*>{
                 form().Label9, form().Edit1, form().UpDown1, form().CheckBox1, form().CheckBox2}) {
            rects.emplace_back(setting->mapToGlobal(QPoint(0, 0)), setting->size());
        }
        return rects;
    }

    // Where `window` stands, framed, against the main window: wholly on the
    // main window's screen and over none of its settings.
    QString checkPlaced(const QWidget& window) {
        const QRect frame = window.frameGeometry();
        if (!form().screen()->availableGeometry().contains(frame)) {
            return QStringLiteral("%1 leaves the screen").arg(rectText(frame));
        }
        for (const QRect& setting : settingsOnScreen()) {
            if (frame.intersects(setting)) {
                return QStringLiteral("%1 covers the setting at %2")
                    .arg(rectText(frame), rectText(setting));
            }
        }
        return {};
    }

    // The probe of `view` telling the pixel in the middle of its pictures,
    // whose text is the longest.
    static void probeTheMiddle(PinnedView& view) {
        auto& pictures = *view.findChild<PicturePanel*>(QStringLiteral("pinnedPictures"));
        movePointer(pictures, pictures.pictureRect(0).topLeft() +
                                  QPoint(20, 20) * PicturePanel::PictureScale);
    }

    // A pinned view's size against what it shows: its pictures with their
    // chart and lines, as a tool tip of the same content is large, the
    // probe's text as it reads now and its buttons.
    static QString checkPinnedSize(PinnedView& view) {
        auto& pictures = *view.findChild<PicturePanel*>(QStringLiteral("pinnedPictures"));
        PicturePanel alone;
        alone.setContent(pictures.content());
        const auto& probe = *view.findChild<QLabel*>(QStringLiteral("probeText"));
        const QSize text =
            probe.fontMetrics()
                .boundingRect(QRect(0, 0, probe.width(), 0),
                              Qt::TextWordWrap | int(probe.alignment()), probe.text())
                .size();
        std::int64_t parts = areaOf(alone.sizeHint()) + areaOf(text);
        for (const QAbstractButton* button : view.findChildren<QAbstractButton*>()) {
            parts += areaOf(button->sizeHint());
        }
        if (static_cast<double>(areaOf(view.size())) > MostToSpare * static_cast<double>(parts)) {
            return QStringLiteral("%1 for parts of %2 and %3")
                .arg(sizeText(view.size()), sizeText(alone.sizeHint()), sizeText(text));
        }
        return {};
    }

private slots:
    void init() {
        QVERIFY(openForm());
        // Where the layout puts it, on the first screen.
        form().move(192, 107);
        QTRY_COMPARE(form().pos(), QPoint(192, 107));
    }

    void cleanup() {
        for (PinnedView* view : form().findChildren<PinnedView*>()) {
            delete view;
        }
        closeForm();
    }

    // Probing the pixel with the longest text, a pinned view is little
    // larger than its pictures and that text, and every text is whole.
    void aPinnedViewIsAsLargeAsWhatItShows_data() {
        QTest::addColumn<bool>("ofTheTemplate");
        QTest::addColumn<ex::Settings>("settings");
        QTest::newRow("a row, both smoothed") << false << ex::Settings{0, 2, true, true};
        QTest::newRow("a row, not smoothed") << false << ex::Settings{12, 0, false, false};
        QTest::newRow("the template, smoothed") << true << ex::Settings{0, 3, true, true};
        QTest::newRow("the template, not smoothed") << true << ex::Settings{5, 3, true, false};
    }

    void aPinnedViewIsAsLargeAsWhatItShows() {
        QFETCH(bool, ofTheTemplate);
        QFETCH(ex::Settings, settings);
        drive::applySettings(form(), settings);
        PinnedView* view = ofTheTemplate ? pinTemplate() : pinRow(9);
        QVERIFY(view != nullptr);
        QCOMPARE(checkTextsWhole(*view), QString());
        const QSize before = view->size();
        probeTheMiddle(*view);
        QTRY_VERIFY(view->probedPixel().has_value());
        // The room was there from the start.
        QCOMPARE(view->size(), before);
        QCOMPARE(checkTextsWhole(*view), QString());
        QCOMPARE(checkPinnedSize(*view), QString());
        const QSize framed = view->frameGeometry().size();
        QVERIFY2(framed.width() <= SmallestScreen.width() &&
                     framed.height() <= SmallestScreen.height(),
                 qPrintable(sizeText(framed)));
    }

    // Every tile across the passes and the search's window fit the smallest
    // screen with their frames, every text whole, their charts' labels
    // inside them and apart.
    void theChartsWindowsFitTheSmallestScreen() {
        drive::applySettings(form(), ex::Settings{7, 3, true, true});
        QWidget* everyTile = openEveryTile();
        QVERIFY(everyTile != nullptr);
        QWidget* search = openSearch();
        QVERIFY(search != nullptr);
        auto* profile = search->findChild<SearchProfileChart*>();
        QVERIFY(profile != nullptr);
        QTRY_VERIFY(!profile->layout().labels.empty() &&
                    profile->accessibleDescription().size() > 0);
        for (QWidget* window : {everyTile, search}) {
            const QSize framed = window->frameGeometry().size();
            QVERIFY2(framed.width() <= SmallestScreen.width() &&
                         framed.height() <= SmallestScreen.height(),
                     qPrintable(window->objectName() + QLatin1Char(' ') + sizeText(framed)));
            QCOMPARE(checkTextsWhole(*window), QString());
        }
        QCOMPARE(checkChartLabels(profile->layout().labels, profile->rect()), QString());
        auto* chart = everyTile->findChild<EveryTileChart*>();
        QVERIFY(chart != nullptr);
        for (int passes = 0; passes <= 20; ++passes) {
            const QRect count = chart->markedCountRect(passes);
            QVERIFY(chart->rect().contains(count));
            QVERIFY(passes == 0 || !count.intersects(chart->markedCountRect(passes - 1)));
        }
        // The row's text has room to the end of the longest it says.
        auto* rowText = everyTile->findChild<QLabel*>(QStringLiteral("everyTileRow"));
        rowText->setText(EveryTileTexts::rowSummary(chart->scores(), 107));
        QCOMPARE(checkLabel(*rowText), QString());
    }

    // On a screen with room, the main window where it opens: the views
    // stand beside it, the first two pinned ones wholly off it, all of them
    // wholly on the screen and over none of its settings, and no two pinned
    // views over one another.
    void theViewsOpenBesideTheWindowAndApart() {
        const QRect free = form().screen()->availableGeometry();
        if (free.width() < 1600 || free.height() < 1000) {
            QSKIP("a screen with room beside the window; ctest runs this on a large one");
        }
        PinnedView* first = pinRow(3);
        QVERIFY(first != nullptr);
        QCOMPARE(checkPlaced(*first), QString());
        QVERIFY2(!first->frameGeometry().intersects(form().frameGeometry()),
                 qPrintable(rectText(first->frameGeometry())));
        PinnedView* second = pinRow(9);
        QVERIFY(second != nullptr);
        PinnedView* templ = pinTemplate();
        QVERIFY(templ != nullptr);
        for (PinnedView* view : {first, second, templ}) {
            QCOMPARE(checkPlaced(*view), QString());
        }
        QVERIFY2(!first->frameGeometry().intersects(second->frameGeometry()),
                 qPrintable(rectText(first->frameGeometry()) + QStringLiteral(" and ") +
                            rectText(second->frameGeometry())));
        for (QWidget* window : {openEveryTile(), openSearch()}) {
            QVERIFY(window != nullptr);
            QCOMPARE(checkPlaced(*window), QString());
        }
    }
};

NITEIRU_WINDOW_TEST_MAIN(WindowFitTest)
#include "window_fit_test.moc"
