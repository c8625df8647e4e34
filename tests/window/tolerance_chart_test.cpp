// The template's contrast, rotation and scale in the search's window, and
// the tolerance chart opened from there: the boxes change the search, the
// curves are the core's sweep (saved as CSV and read back), a change during a
// sweep leaves the newest chart, and the words say where each measure keeps
// the template's own place.

#include "form_driver.h"
#include "form_test_case.h"
#include "picture_expectations.h"
#include "search_waiting.h"
#include "window_test_main.h"

#include "drawing/picture_panel.h"
#include "score.h"
#include "search/every_measure.h"
#include "search/offset_search.h"
#include "search/tolerance_chart.h"
#include "search/tolerance_sweep.h"
#include "search/tolerance_window.h"
#include "unit1.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

namespace ex = niteiru::expected;
namespace drive = niteiru::drive;
using niteiru::Disturbance;
using niteiru::SearchMeasure;
using niteiru::ToleranceWindow;

namespace {

// Works the search window and the tolerance chart through their own widgets, then compares what
// they show, say or save with results the test gets by calling the core's search and sweep
// directly. A test first switches the search on with a fixed template row, then where needed opens
// the chart, picks what is swept and polls until that sweep is the one on show. The helpers return
// an empty string for success and otherwise the difference, so a failing comparison prints its
// reason. The expected settings are built apart from the form and have to match what the form was
// given, or the comparisons mean nothing. Helpers that touch the chart's window count on its
// having been opened before.
constexpr int TemplateRow = 40;

// What the form searches with at start with the template of row 40 and the
// template's boxes at `gain`, `turn` and `scale`: two passes on both sides.
niteiru::SearchSettings formSettings(double gain = 1.0, double turn = 0.0, double scale = 1.0,
                                     int brightness = 0) {
    // Passes and smoothing come from a default ex::Settings, the same defaults that searchShown()
    // applies to the form, so the two sides stay in step if the defaults change. The measure is
    // left at its default; callers that compare one measure set it on a copy.
    niteiru::SearchSettings settings;
    settings.templateRow = TemplateRow;
    settings.passes = ex::Settings{}.passes;
    settings.smoothPicture = ex::Settings{}.smoothTiles;
    settings.smoothTemplate = ex::Settings{}.smoothTemplate;
    settings.contrastGain = gain;
    settings.turnDegrees = turn;
    settings.scale = scale;
    settings.brightness = brightness;
    return settings;
}

// Formats with a point as the separator, so the texts compared with it match only while the form
// writes scores with a point too.
QString scoreText(double score) {
    return QString::fromStdString(niteiru::formatScore(score, "."));
}

// The records of `csv`, fields apart at commas and records ended by CR LF;
// none of this chart's fields needs quotes, so a quote is a fault.
QList<QStringList> csvRecords(const QByteArray& csv, QString* fault) {
    // On a fault the result is empty and `fault` says why; on success `fault` is left untouched,
    // so the caller has to pass it in empty. An empty file fails the first check as well.
    const QString text = QString::fromUtf8(csv);
    if (!text.endsWith(QStringLiteral("\r\n"))) {
        *fault = QStringLiteral("the last record is not ended by CR LF");
        return {};
    }
    if (text.contains(QLatin1Char('"'))) {
        *fault = QStringLiteral("a quoted field");
        return {};
    }
    QList<QStringList> records;
    // The text ends with CR LF, so the split leaves an empty piece at the end: "a,b", "c,d" and ""
    // for two records. That piece is dropped, or it would count as a record.
    QStringList lines = text.split(QStringLiteral("\r\n"));
    lines.removeLast();
    for (const QString& line : lines) {
        // The pairs went with the split, so a CR or LF still here stands alone.
        if (line.contains(QLatin1Char('\n')) || line.contains(QLatin1Char('\r'))) {
            *fault = QStringLiteral("a bare line break");
            return {};
        }
        // Empty fields are kept, which holds the later columns in place where a step has no best
        // score elsewhere.
        records << line.split(QLatin1Char(','));
    }
    return records;
}

// Whether the own place scores above everything elsewhere.
bool keeps(const niteiru::MeasureTolerance& tolerance) {
    // A tie loses the place: 0.95 against 0.95 elsewhere is not kept. With no score elsewhere to
    // compare, it is kept.
    return !tolerance.bestElsewhere || tolerance.ownScore > *tolerance.bestElsewhere;
}

QString degrees(double value) {
    // The sign is taken off and said as a word, since the chart's description may hold no hyphen:
    // -18 becomes "minus 18 degrees", 0 stays "0 degrees".
    const QString magnitude = QString::number(std::abs(value));
    return value < 0 ? QStringLiteral("minus %1 degrees").arg(magnitude)
                     : QStringLiteral("%1 degrees").arg(magnitude);
}

} // namespace

// The ends a sweep is narrowed to; none for its whole range.
using SweptEnds = std::optional<std::pair<double, double>>;

// QTest carries table columns in a QVariant, which needs these types declared. The alias SweptEnds
// is needed too: the comma inside the pair's type would split the macro's argument in two.
Q_DECLARE_METATYPE(Disturbance)
Q_DECLARE_METATYPE(SweptEnds)

class ToleranceChartTest : public drive::FormTestCase {
    Q_OBJECT

private:
    QAction* toggle() { return formAction(QLatin1String("searchTheWholePicture")); }
    // Null if the form has no spin box of that object name; theTemplateBoxesChangeTheSearch checks
    // for that before it uses the three boxes.
    QDoubleSpinBox* box(const char* name) {
        return form().findChild<QDoubleSpinBox*>(QString::fromLatin1(name));
    }
    // Null while the form has no such child. openChart() reports that; the other helpers use the
    // pointer unchecked, so they may run only after openChart() succeeded.
    ToleranceWindow* chartWindow() {
        return form().findChild<ToleranceWindow*>(QStringLiteral("toleranceWindow"));
    }

    // The search on with the template of row 40, and its outcome shown.
    bool searchShown() {
        // The row is applied before the search is switched on, so the search starts with the
        // wanted template. Triggering flips the action: a second call on the same form would
        // switch the search off and return false.
        ex::Settings settings;
        settings.selectedRow = TemplateRow;
        drive::applySettings(form(), settings);
        toggle()->trigger();
        return toggle()->isChecked() && drive::waitForTheSearchesToEnd().isEmpty();
    }

    // Opens the chart from the search's window, sweeping `disturbance`, and
    // waits for its chart: the first difference, or an empty string.
    QString openChart(Disturbance disturbance) {
        // May be called again while the window is open, as the test that goes through the
        // disturbances does; a later call then just changes what is picked.
        auto* open = form().findChild<QPushButton*>(QStringLiteral("openToleranceChart"));
        if (open == nullptr) {
            return QStringLiteral("no button opens the chart");
        }
        open->click();
        ToleranceWindow* window = chartWindow();
        if (window == nullptr || !window->isVisible()) {
            return QStringLiteral("the chart's window does not show");
        }
        auto* picker = window->findChild<QComboBox*>(QStringLiteral("toleranceDisturbance"));
        // The picker's entries are found by the enumerator's number, not by their words, so the
        // test does not depend on the language or the order of the entries. An entry not found
        // would leave nothing picked.
        picker->setCurrentIndex(picker->findData(static_cast<int>(disturbance)));
        return waitForChart(disturbance);
    }

    // Waits until the chart shows a sweep of `disturbance` (from `from` to
    // `to` where given) and no sweep runs.
    QString waitForChart(Disturbance disturbance, std::optional<double> from = std::nullopt,
                         std::optional<double> to = std::nullopt) {
        // Polls rather than waiting for a signal, so it also succeeds if the wanted chart was
        // already there before the call.
        return drive::waitUntilRight([&]() -> QString {
            const ToleranceWindow* window = chartWindow();
            // Asked first because the previous chart stays up while the next sweep runs: its
            // curves could match what is wanted and still be about to be replaced.
            if (window->sweeping()) {
                return QStringLiteral("a sweep still runs");
            }
            const std::optional<niteiru::ToleranceCurves>& curves = window->chart().curves();
            // The ends are compared exactly, so callers have to give values that the spin boxes
            // hold without rounding. An end not given is not compared, though the message below
            // then names the range's own end for it.
            if (!curves || curves->sweep.disturbance != disturbance ||
                (from && curves->sweep.from != *from) || (to && curves->sweep.to != *to)) {
                return QStringLiteral("the chart shows no sweep of disturbance %1 from %2 to %3")
                    .arg(static_cast<int>(disturbance))
                    .arg(from.value_or(niteiru::rangeOf(disturbance).least))
                    .arg(to.value_or(niteiru::rangeOf(disturbance).most));
            }
            return {};
        });
    }

    // The sweep narrowed to `from` … `to` by the window's boxes, as typed.
    QString narrow(Disturbance disturbance, double from, double to) {
        auto* fromBox = chartWindow()->findChild<QDoubleSpinBox*>(QStringLiteral("toleranceFrom"));
        auto* toBox = chartWindow()->findChild<QDoubleSpinBox*>(QStringLiteral("toleranceTo"));
        if (fromBox == nullptr || toBox == nullptr) {
            return QStringLiteral("no boxes for the sweep's ends");
        }
        // The two values arrive one after the other, so a sweep with one new end and one old may
        // begin in between, such as -180 to 45 on the way to -45 to 45. Waiting for both ends
        // keeps such a chart from being taken for the wanted one.
        toBox->setValue(to);
        fromBox->setValue(from);
        return waitForChart(disturbance, from, to);
    }

    // The curves saved through the window's "Save the curves…".
    QByteArray savedCurves() {
        // The folder is deleted when this returns, so the file is read whole before that. Any
        // failure gives an empty array, which csvRecords() then reports as a record not ended by
        // CR LF.
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("curves.csv"));
        // Has to come back while the dialog is still open, since the waiting below and the choice
        // of the file happen after it.
        chartWindow()->saveCurves().trigger();
        QFileDialog* dialog = nullptr;
        if (!QTest::qWaitFor(
                [&] {
                    // The cast gives null while no modal widget is up or another kind of widget
                    // is, so the wait goes on until a file dialog is the active one.
                    return (dialog = qobject_cast<QFileDialog*>(
                                QApplication::activeModalWidget())) != nullptr;
                },
                drive::SearchDeadline)) {
            qWarning("no save dialog opened");
            return {};
        }
        // Stands in for the user's choice: the signal hands over the path without the dialog's own
        // fields being filled, and rejecting then closes the dialog without choosing a second
        // time. The file is opened right after, so it has to be written by then.
        emit dialog->fileSelected(path);
        QMetaObject::invokeMethod(dialog, "reject");
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            qWarning("nothing saved at %s", qPrintable(path));
            return {};
        }
        return file.readAll();
    }

private slots:
    // Qt Test runs init() and cleanup() round every row of a data table as well, so no row sees
    // settings or windows left by the row before.
    void init() { QVERIFY(openForm()); }
    void cleanup() { closeForm(); }

    void theTemplateBoxesChangeTheSearch_data() {
        QTest::addColumn<double>("gain");
        QTest::addColumn<double>("turn");
        QTest::addColumn<double>("scale");
        // The first three rows move one box off its neutral value and leave the others there, so a
        // box that changed the wrong setting would show; the last row checks them together.
        QTest::newRow("contrast") << 1.5 << 0.0 << 1.0;
        QTest::newRow("rotation") << 1.0 << -12.0 << 1.0;
        QTest::newRow("scale") << 1.0 << 0.0 << 1.1;
        QTest::newRow("all three") << 0.8 << 7.0 << 0.95;
    }
    void theTemplateBoxesChangeTheSearch() {
        QFETCH(double, gain);
        QFETCH(double, turn);
        QFETCH(double, scale);
        QVERIFY(searchShown());
        QVERIFY(box("templateContrast") && box("templateTurn") && box("templateScale"));
        // Nothing is waited for between the boxes. The polling further down passes over lists from
        // searches begun with some of the values still old.
        box("templateContrast")->setValue(gain);
        box("templateTurn")->setValue(turn);
        box("templateScale")->setValue(scale);
        const niteiru::SearchSettings settings = formSettings(gain, turn, scale);
        auto* table = form().findChild<QTableWidget*>(QStringLiteral("bestOffsets"));
        for (const SearchMeasure measure : niteiru::EveryMeasure) {
            niteiru::SearchSettings measured = settings;
            measured.measure = measure;
            const niteiru::SearchSurface surface =
                niteiru::searchPicture(ex::sourcePicture(), measured);
            // Starts below -1, the least a correlation can be, so the first offset scored replaces
            // it.
            double best = -2.0;
            for (int y = 0; y < surface.height(); ++y) {
                for (int x = 0; x < surface.width(); ++x) {
                    best = std::max(best, surface.score({x, y}));
                }
            }
            const int column = static_cast<int>(niteiru::measureIndex(measure));
            // The list leads with an offset of the best score, which the
            // core gives that offset too.
            QCOMPARE(drive::waitUntilRight([&]() -> QString {
                         // The cell may be missing while the list is being filled; that counts as
                         // not right yet and is asked again, not as a failure.
                         const QTableWidgetItem* first = table->item(0, column);
                         const QStringList fields = first != nullptr
                                                        ? first->text().split(QStringLiteral(", "))
                                                        : QStringList();
                         if (fields.size() != 3) {
                             return QStringLiteral("column %1 leads with nothing").arg(column);
                         }
                         const niteiru::Offset at{fields[0].toInt(), fields[1].toInt()};
                         const QString wanted = scoreText(best);
                         // Scores are compared as the text shown, since the list holds no more
                         // digits than that. Several offsets can share the best text, so the test
                         // does not ask for a certain one: it asks that the offset listed really
                         // scores the best value in the core's surface.
                         if (fields[2] != wanted || scoreText(surface.score(at)) != wanted) {
                             return QStringLiteral("column %1 leads with \"%2\", the best scores "
                                                   "%3, that offset %4")
                                 .arg(column)
                                 .arg(first->text(), wanted, scoreText(surface.score(at)));
                         }
                         return {};
                     }),
                     QString());
        }
        // The pointer's view of the template's own place scores it as the
        // core's search with the boxes' settings does.
        const niteiru::Offset own = niteiru::ownOffset(settings);
        // The tool tip is held to the score of the absolute differences, whatever measure the
        // settings carry by default.
        niteiru::SearchSettings sad = settings;
        sad.measure = SearchMeasure::sad;
        const double ownScore = niteiru::searchPicture(ex::sourcePicture(), sad).score(own);
        // The tool tip is expected to name the offset 20 pixels left of and above the pointer:
        // with the own place at 100, 60 the pointer rests at 120, 80 and the tip says x 100, y 60.
        drive::restPointer(*form().PaintBox1, QPoint(own.x + 20, own.y + 20));
        auto* tip = form().findChild<niteiru::PicturePanel*>(QStringLiteral("searchToolTip"));
        QVERIFY(tip != nullptr);
        QTRY_VERIFY(tip->isVisible());
        // The mark follows the score itself, not its rounded text: a score a little under 0.9 has
        // no mark even if it is written as 0.9.
        QCOMPARE(tip->accessibleName(),
                 QStringLiteral("Offset x %1, y %2, %3%4.")
                     .arg(own.x)
                     .arg(own.y)
                     .arg(scoreText(ownScore),
                          ownScore >= 0.9 ? QStringLiteral(", marked") : QString()));
    }

    void theCurvesAreTheCoresSweep_data() {
        QTest::addColumn<Disturbance>("disturbance");
        // The step where the disturbance leaves the template as it is, or -1.
        QTest::addColumn<int>("neutralStep");
        QTest::addColumn<SweptEnds>("narrowed");
        const SweptEnds whole;
        QTest::newRow("contrast") << Disturbance::contrast << 8 << whole;
        // 41 steps leave 40 gaps, so from -180 to 180 a step is 9 degrees and step 20 lands on 0.
        // Narrowed to -45 and 45 a step is 2.25 degrees and step 20 is 0 again.
        QTest::newRow("rotation") << Disturbance::rotation << 20 << whole;
        QTest::newRow("scale") << Disturbance::scale << -1 << whole;
        QTest::newRow("brightness") << Disturbance::brightness << 20 << whole;
        QTest::newRow("noise") << Disturbance::noise << 0 << whole;
        QTest::newRow("rotation from -45 to 45")
            << Disturbance::rotation << 20 << SweptEnds({-45.0, 45.0});
        // A step is 2.0 / 40 = 0.05, so the neutral contrast of 1 is step 10: 0.5 + 10 * 0.05.
        QTest::newRow("contrast from 0.5 to 2.5")
            << Disturbance::contrast << 10 << SweptEnds({0.5, 2.5});
        // A step is 0.4 gray levels, so 0 falls between steps 17 and 18, at -0.2 and 0.2, which
        // both round to 0. No one step is the neutral one, and the row leaves that check out.
        QTest::newRow("brightness from -7 to 9")
            << Disturbance::brightness << -1 << SweptEnds({-7, 9});
    }
    void theCurvesAreTheCoresSweep() {
        QFETCH(Disturbance, disturbance);
        QFETCH(int, neutralStep);
        QFETCH(SweptEnds, narrowed);
        QVERIFY(searchShown());
        QCOMPARE(openChart(disturbance), QString());
        // The whole range has been swept and shown by now, so this also checks that new ends
        // replace a finished chart.
        if (narrowed) {
            QCOMPARE(narrow(disturbance, narrowed->first, narrowed->second), QString());
            // Its axis runs between the ends, its ticks round values there.
            const niteiru::ToleranceChart::Layout layout = chartWindow()->chart().layout();
            QCOMPARE(layout.xLow, narrowed->first);
            QCOMPARE(layout.xHigh, narrowed->second);
            QVERIFY(layout.xTicks.size() >= 3);
            for (const double tick : layout.xTicks) {
                QVERIFY2(narrowed->first <= tick && tick <= narrowed->second,
                         qPrintable(QString::number(tick)));
            }
        }

        QString fault;
        // The fault and then the number of records are checked before any record is indexed: a
        // failing QCOMPARE returns from the test, so a short or unreadable file never reaches the
        // indexing below.
        const QList<QStringList> records = csvRecords(savedCurves(), &fault);
        QCOMPARE(fault, QString());
        QCOMPARE(records.size(), 1 + 41);
        QCOMPARE(
            records.front(),
            QStringList({"disturbance", "value", "SAD own place", "SAD best elsewhere",
                         "SAD elsewhere x", "SAD elsewhere y", "SSD own place",
                         "SSD best elsewhere", "SSD elsewhere x", "SSD elsewhere y",
                         "correlation own place", "correlation best elsewhere",
                         "correlation elsewhere x", "correlation elsewhere y", "setting now"}));

        // The number of steps and the ends have to be those the window sweeps with; otherwise the
        // saved records and the core's steps would stand for different values.
        niteiru::ToleranceSweep sweep;
        sweep.disturbance = disturbance;
        sweep.from = narrowed ? narrowed->first : niteiru::rangeOf(disturbance).least;
        sweep.to = narrowed ? narrowed->second : niteiru::rangeOf(disturbance).most;
        sweep.steps = 41;
        sweep.settings = formSettings();
        const niteiru::ToleranceSweepResult core =
            niteiru::sweepTolerance(ex::sourcePicture(), sweep);
        QCOMPARE(core.steps.size(), std::size_t{41});
        const double span = sweep.to - sweep.from;
        // Both ends, the middle and some steps between, enough to show a shifted or uneven spacing
        // without comparing each record.
        for (const int step : {0, 5, 10, 20, 27, 33, 40}) {
            const QStringList& fields = records[1 + step];
            QCOMPARE(fields.size(), 15);
            // The values evenly spaced, worked out here; brightness in whole
            // gray levels.
            double value = sweep.from + span * step / 40.0;
            // With brightness from -7 to 9, step 27 is -7 + 16 * 27 / 40 = 3.8, which is saved as
            // 4.
            if (disturbance == Disturbance::brightness) {
                value = std::round(value);
            }
            // An absolute bound, because QCOMPARE allows doubles a relative difference, which
            // shrinks to nothing at 0, a value that rotation and brightness sweeps pass through.
            QVERIFY2(std::abs(fields[1].toDouble() - value) < 1e-12, qPrintable(fields[1]));
            const niteiru::ToleranceStep& wanted = core.steps[static_cast<std::size_t>(step)];
            for (const SearchMeasure measure : niteiru::EveryMeasure) {
                // Two leading fields, then four for each measure: the own score, the best
                // elsewhere and its x and y. The groups start at 2, 6 and 10, which leaves field
                // 14 for the setting now.
                const int first = 2 + 4 * static_cast<int>(niteiru::measureIndex(measure));
                const niteiru::MeasureTolerance& tolerance = wanted.of(measure);
                QCOMPARE(fields[first].toDouble(), tolerance.ownScore);
                // The field is empty exactly where the core found no score elsewhere, so a missing
                // value can't be read as a score of 0. The place is looked at only when there is a
                // score, as the two are taken to be set together.
                QCOMPARE(fields[first + 1].isEmpty(), !tolerance.bestElsewhere.has_value());
                if (tolerance.bestElsewhere) {
                    QCOMPARE(fields[first + 1].toDouble(), *tolerance.bestElsewhere);
                    QCOMPARE(fields[first + 2].toInt(), tolerance.bestElsewhereAt->x);
                    QCOMPARE(fields[first + 3].toInt(), tolerance.bestElsewhereAt->y);
                }
            }
            // formSettings() leaves the template undisturbed, so whatever is swept, the setting
            // now is the neutral value.
            QCOMPARE(fields[14].toDouble(), niteiru::rangeOf(disturbance).neutral);
        }

        // Undisturbed, the own place scores what a search of its own gives.
        if (neutralStep >= 0) {
            const QStringList& fields = records[1 + neutralStep];
            QCOMPARE(fields[1].toDouble(), niteiru::rangeOf(disturbance).neutral);
            const niteiru::Offset own = niteiru::ownOffset(formSettings());
            for (const SearchMeasure measure : niteiru::EveryMeasure) {
                niteiru::SearchSettings measured = formSettings();
                measured.measure = measure;
                const double score =
                    niteiru::searchPicture(ex::sourcePicture(), measured).score(own);
                const int first = 2 + 4 * static_cast<int>(niteiru::measureIndex(measure));
                QCOMPARE(fields[first].toDouble(), score);
            }
        }
    }

    void aChangeDuringASweepLeavesTheNewestChart() {
        QVERIFY(searchShown());
        QCOMPARE(openChart(Disturbance::rotation), QString());
        ToleranceWindow* window = chartWindow();
        std::vector<niteiru::SearchSettings> shown;
        // The settings are copied at each signal, because a later chart replaces the curves they
        // are read from.
        connect(window, &ToleranceWindow::chartShown, this,
                [&] { shown.push_back(window->chart().curves()->sweep.settings); });
        // Brightness is not what is swept here, but it belongs to the settings the sweep starts
        // from, so changing it makes the rotation curves out of date.
        auto* brightness = form().findChild<QSpinBox*>(QStringLiteral("templateBrightness"));
        // Each change stops the sweep before it; the chart stays meanwhile.
        for (const int level : {10, 20, 30}) {
            brightness->setValue(level);
            QVERIFY(window->chart().curves().has_value());
        }
        // No event loop runs between the changes, so the chart still has to be the first one,
        // swept at brightness 0.
        QCOMPARE(window->chart().curves()->sweep.settings.brightness, 0);
        QCOMPARE(drive::waitUntilRight([&]() -> QString {
                     return !window->sweeping() && !shown.empty() && shown.back().brightness == 30
                                ? QString()
                                : QStringLiteral("no chart of brightness 30 shown");
                 }),
                 QString());
        // The sweeps asked for before the last were stopped unseen.
        for (const niteiru::SearchSettings& settings : shown) {
            QCOMPARE(settings, formSettings(1.0, 0.0, 1.0, 30));
        }
        // Waits once more and looks again, so that a late result from a stopped sweep would be
        // noticed if it replaced the newest chart.
        QCOMPARE(drive::waitForTheSearchesToEnd(), QString());
        QCOMPARE(shown.back().brightness, 30);

        niteiru::ToleranceSweep sweep;
        sweep.disturbance = Disturbance::rotation;
        sweep.from = -180;
        sweep.to = 180;
        sweep.steps = 41;
        sweep.settings = formSettings(1.0, 0.0, 1.0, 30);
        const niteiru::ToleranceSweepResult core =
            niteiru::sweepTolerance(ex::sourcePicture(), sweep);
        const niteiru::ToleranceSweepResult& chart = window->chart().curves()->result;
        QCOMPARE(chart.steps.size(), core.steps.size());
        // Own scores are compared for one measure and best scores elsewhere for another, at every
        // step, so both kinds of curve are covered.
        for (std::size_t step = 0; step < core.steps.size(); ++step) {
            QCOMPARE(chart.steps[step].sad.ownScore, core.steps[step].sad.ownScore);
            QCOMPARE(chart.steps[step].zncc.bestElsewhere, core.steps[step].zncc.bestElsewhere);
        }
    }

    void theWordsSayWhereEachMeasureKeepsThePlace_data() {
        QTest::addColumn<int>("turn");
        // Every measure keeps the place untouched, none 18 degrees off.
        QTest::newRow("untouched") << 0;
        // The turn has to lie on one of the sweep's steps: 18 gives step (18 + 180) / 9 = 22. A
        // turn between steps would be cut down to the step below by the integer division, and the
        // expected words would be about another value.
        QTest::newRow("turned") << 18;
    }
    void theWordsSayWhereEachMeasureKeepsThePlace() {
        QFETCH(int, turn);
        QVERIFY(searchShown());
        box("templateTurn")->setValue(turn);
        QCOMPARE(drive::waitForTheSearchesToEnd(), QString());
        QCOMPARE(openChart(Disturbance::rotation), QString());

        niteiru::ToleranceSweep sweep;
        sweep.disturbance = Disturbance::rotation;
        sweep.from = -180;
        sweep.to = 180;
        sweep.steps = 41;
        sweep.settings = formSettings(1.0, turn, 1.0);
        const niteiru::ToleranceSweepResult core =
            niteiru::sweepTolerance(ex::sourcePicture(), sweep);
        // 9 degrees a step.
        const int now = (turn + 180) / 9;
        // The names stand in the order of measureIndex(), which picks from them below.
        const QStringList names{QStringLiteral("The sum of absolute differences"),
                                QStringLiteral("The sum of squared differences"),
                                QStringLiteral("The correlation")};
        QStringList sentences;
        for (const SearchMeasure measure : niteiru::EveryMeasure) {
            const QString& name = names[static_cast<int>(niteiru::measureIndex(measure))];
            const auto kept = [&](int step) {
                return keeps(core.steps[static_cast<std::size_t>(step)].of(measure));
            };
            const auto at = [](int step) { return degrees(-180 + 9 * step); };
            // The search for the range below starts at the setting now, so that step has to be a
            // kept one. Where it is not, this one sentence is all that is said of the measure.
            if (!kept(now)) {
                sentences << QStringLiteral("%1 does not keep the place at the setting now, %2.")
                                 .arg(name, degrees(turn));
                continue;
            }
            // Walks outwards from the setting now to the ends of the unbroken run of kept steps
            // around it; a separate run farther off is not mentioned. With steps 19 to 21 kept and
            // the setting at step 20, the words are "from minus 9 degrees to 9 degrees" and the
            // losses are at minus 18 and 18 degrees.
            int low = now;
            // The bound is tested first, so kept() is not asked for a step before the first; the
            // loop below does the same at step 40, the last.
            while (low > 0 && kept(low - 1)) {
                --low;
            }
            int high = now;
            while (high < 40 && kept(high + 1)) {
                ++high;
            }
            const QString range = low == high
                                      ? QStringLiteral("only at %1").arg(at(low))
                                      : QStringLiteral("from %1 to %2").arg(at(low), at(high));
            // A run that reaches both ends of the sweep has no loss to name, one that reaches
            // neither has two, and one that reaches a single end has one.
            if (low == 0 && high == 40) {
                sentences << QStringLiteral("%1 keeps the place over the whole sweep, from %2 to "
                                            "%3.")
                                 .arg(name, at(low), at(high));
            } else if (low > 0 && high < 40) {
                sentences << QStringLiteral("%1 keeps the place %2, and loses it at %3 and at %4.")
                                 .arg(name, range, at(low - 1), at(high + 1));
            } else {
                // The loss is on the side that does not touch the end. A run from step 0 to step
                // 25 loses the place at step 26, which is 54 degrees.
                sentences << QStringLiteral("%1 keeps the place %2, and loses it at %3.")
                                 .arg(name, range, at(low > 0 ? low - 1 : high + 1));
            }
        }
        const QString wanted = sentences.join(QLatin1Char(' '));
        ToleranceWindow* window = chartWindow();
        QCOMPARE(window->findChild<QLabel*>(QStringLiteral("toleranceMargins"))->text(), wanted);
        const QString said = window->chart().accessibleDescription();
        // The chart takes no focus: the picker of what is swept says the same.
        QCOMPARE(window->findChild<QWidget*>(QStringLiteral("toleranceDisturbance"))
                     ->accessibleDescription(),
                 said);
        QCOMPARE(said,
                 QStringLiteral("Template rotation swept from minus 180 degrees to 180 degrees, "
                                "the setting now at %1. ")
                         .arg(degrees(turn)) +
                     wanted);
        // The expected words come from the core, so they would agree even if a row no longer
        // showed its case. This makes sure that at least one measure gives the sentence the row is
        // there for.
        QVERIFY(wanted.contains(turn == 0 ? QStringLiteral(" keeps the place ")
                                          : QStringLiteral(" does not keep the place ")));
        // Said in words: no symbol a voice would read out.
        for (const QChar symbol : QStringLiteral(":;-+<>=%#/")) {
            QVERIFY2(!said.contains(symbol), qPrintable(said));
        }
    }

    // Each measure has a panel on the scale its scores need, so that lines
    // close to 1 are read apart as well as the correlation's.
    void theChartFitsASmallScreenItsPanelsFitTheirScoresAndItsLabelsNeverMeet() {
        QVERIFY(searchShown());
        for (const Disturbance disturbance :
             {Disturbance::contrast, Disturbance::rotation, Disturbance::scale,
              Disturbance::brightness, Disturbance::noise}) {
            QCOMPARE(openChart(disturbance), QString());
            const niteiru::ToleranceChart& chart = chartWindow()->chart();
            const niteiru::ToleranceChart::Layout layout = chart.layout();
            QCOMPARE(layout.panels.size(), niteiru::EveryMeasure.size());
            // Two collections: `labels` takes in every text, for the checks that none meets
            // another or leaves the chart, while `tickLabels` leaves out the titles and the
            // legend, which are not checked against the plots.
            std::vector<niteiru::ToleranceChart::Label> labels = layout.xLabels;
            // Tick labels stand beside or under the panels, never in one.
            std::vector<niteiru::ToleranceChart::Label> tickLabels = layout.xLabels;
            for (const niteiru::ToleranceChart::Panel& panel : layout.panels) {
                labels.insert(labels.end(), panel.yLabels.begin(), panel.yLabels.end());
                tickLabels.insert(tickLabels.end(), panel.yLabels.begin(), panel.yLabels.end());
                labels.push_back(panel.title);

                // Starts with the ends swapped so that the first step sets both. A step with no
                // score elsewhere counts its own score twice and so does not widen the range.
                double lowest = 1.0;
                double highest = -1.0;
                for (const niteiru::ToleranceStep& step : chart.curves()->result.steps) {
                    const niteiru::MeasureTolerance& tolerance = step.of(panel.measure);
                    lowest = std::min({lowest, tolerance.ownScore,
                                       tolerance.bestElsewhere.value_or(tolerance.ownScore)});
                    highest = std::max({highest, tolerance.ownScore,
                                        tolerance.bestElsewhere.value_or(tolerance.ownScore)});
                }
                const QString scale = QStringLiteral("%1 from %2 to %3, its scores %4 to %5")
                                          .arg(panel.title.text)
                                          .arg(panel.yLow)
                                          .arg(panel.yHigh)
                                          .arg(lowest)
                                          .arg(highest);
                QVERIFY2(panel.yLow <= lowest && highest <= panel.yHigh && panel.yHigh <= 1.0,
                         qPrintable(scale));
                // Keeps the curves from being squeezed flat: a panel may span at most five times
                // the spread of its scores. Scores from 0.97 to 0.99 allow a span of 0.1; a spread
                // close to 0 still gets 0.02.
                QVERIFY2(panel.yHigh - panel.yLow <= std::max(0.02, 5 * (highest - lowest)),
                         qPrintable(scale));
                QVERIFY(panel.yTicks.size() >= 2);
            }
            labels.insert(labels.end(), layout.legend.begin(), layout.legend.end());
            labels.push_back(layout.xTitle);
            labels.push_back(layout.yTitle);
            const QRect inside = chart.rect();
            const QFontMetrics metrics(chart.font());
            for (std::size_t a = 0; a < labels.size(); ++a) {
                const QString& text = labels[a].text;
                QVERIFY2(inside.contains(labels[a].rect), qPrintable(text));
                // Each as wide as its text, the upright title as high.
                const QRect& rect = labels[a].rect;
                // A rectangle smaller than its text would pass the check for meeting labels while
                // the drawn words ran into each other. The longer side is taken because upright
                // text runs along the height.
                QVERIFY2(std::max(rect.width(), rect.height()) >= metrics.horizontalAdvance(text),
                         qPrintable(text));
                // Starts after `a`, so each pair is compared once and no label with itself.
                for (std::size_t b = a + 1; b < labels.size(); ++b) {
                    QVERIFY2(!labels[a].rect.intersects(labels[b].rect),
                             qPrintable(text + QStringLiteral(" meets ") + labels[b].text));
                }
            }
            for (const niteiru::ToleranceChart::Label& label : tickLabels) {
                for (const niteiru::ToleranceChart::Panel& panel : layout.panels) {
                    QVERIFY2(!label.rect.intersects(panel.plot), qPrintable(label.text));
                }
            }
            QVERIFY(layout.xTicks.size() >= 3);
            // The frame's size counts the title bar and borders. The limit is fixed, so it holds
            // the window to a small screen even when the test runs on a large one.
            const QSize frame = chartWindow()->frameGeometry().size();
            QVERIFY2(frame.width() <= 1024 && frame.height() <= 768,
                     qPrintable(QStringLiteral("%1 x %2").arg(frame.width()).arg(frame.height())));
        }
    }

    void itStandsClearOfTheSettingsOnASmallScreen() {
        QVERIFY(searchShown());
        QCOMPARE(openChart(Disturbance::contrast), QString());
        const QRect screen = form().screen()->availableGeometry();
        // Taken where the window opened by itself; the test does not move it.
        const QRect frame = chartWindow()->frameGeometry();
        QVERIFY2(screen.contains(frame), qPrintable(QStringLiteral("%1, %2, %3 x %4")
                                                        .arg(frame.x())
                                                        .arg(frame.y())
                                                        .arg(frame.width())
                                                        .arg(frame.height())));
        // The element type is written out so that pointers to different widget classes can stand
        // in one list.
        for (const QWidget* setting : std::initializer_list<const QWidget*>{
                 form().Edit1, form().UpDown1, form().CheckBox1, form().CheckBox2}) {
            // The frame is in screen coordinates while a widget's own position is relative to its
            // parent, so the widget's corner is mapped to the screen before the two are compared.
            const QRect where(setting->mapToGlobal(QPoint(0, 0)), setting->size());
            QVERIFY2(!frame.intersects(where), qPrintable(setting->objectName()));
        }
    }
};

// The class with Q_OBJECT is defined in a source file, so the .moc file has to be included after
// it; without that its meta-object code would be missing when linking.
NITEIRU_WINDOW_TEST_MAIN(ToleranceChartTest)
#include "tolerance_chart_test.moc"
