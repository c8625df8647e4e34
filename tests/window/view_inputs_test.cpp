// What the program's views are computed from, as a view that follows it
// sees it: each change of the window (a row selected, the pass count, either
// box, the user's locale, a picture opened) announces the views' inputs once,
// and at that moment they hold the new picture, the template cut from it as
// the settings say, those settings and the locale's decimal separator.

#include "form_driver.h"
#include "form_test_case.h"
#include "picture_expectations.h"
#include "window_expectations.h"
#include "window_test_main.h"

#include "application.h"
#include "feed/view_feed.h"
#include "feed/view_inputs.h"
#include "picture_commands.h"
#include "unit1.h"

#include <QImage>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <vector>

using namespace niteiru;
namespace ex = niteiru::expected;

class ViewInputsTest : public drive::FormTestCase {
    Q_OBJECT

private:
    // Looked up again on each call, because init() opens a form for every data row and the
    // reference lasts only as long as the feed that form owns.
    const ViewInputs& inputs() { return form().findChild<ViewFeed*>()->inputs(); }

    // The inputs at each announcement that `change` makes.
    std::vector<ViewInputs::Values> announcedBy(const std::function<void()>& change) {
        std::vector<ViewInputs::Values> announced;
        // The slot runs inside the emission, so each entry is a copy of the inputs at the very
        // moment they were announced, not of what they became later.
        const QMetaObject::Connection following =
            connect(&inputs(), &ViewInputs::changed, this, [&] {
                // A failure here returns from the lambda alone: the test is marked failed, nothing
                // is stored, and the caller's count comes out short.
                QVERIFY(inputs().values().has_value());
                announced.push_back(*inputs().values());
            });
        change();
        // The lambda holds a reference to the local vector, so it must be cut off before the
        // function returns; a later announcement would write to a vector that is gone.
        disconnect(following);
        return announced;
    }

    // What `values` differ in from `settings` with `separator`, shown on
    // `picture`; empty when they agree.
    static QString differenceOf(const ViewInputs::Values& values, const ex::Settings& settings,
                                const QString& separator, const TBitmap& picture) {
        // The checks run from settings to separator to picture to template, and the first mismatch
        // is the one reported. The template comes last because it follows from the row, the passes
        // and the picture, so an earlier message names the cause rather than the effect.
        const ComparisonSettings& held = values.settings;
        if (held.templateRow != settings.selectedRow || held.passes != settings.passes ||
            held.smoothTiles != settings.smoothTiles ||
            held.smoothTemplate != settings.smoothTemplate) {
            return QStringLiteral("the settings are row %1, %2 passes, boxes %3 and %4")
                .arg(held.templateRow)
                .arg(held.passes)
                .arg(held.smoothTiles)
                .arg(held.smoothTemplate);
        }
        if (QString::fromStdString(values.decimalSeparator) != separator) {
            return QStringLiteral("the separator is %1")
                .arg(QString::fromStdString(values.decimalSeparator));
        }
        if (const QString picturesDiffer =
                ex::firstDifference(ex::grayImageOf(values.picture), ex::grayImageOf(picture));
            !picturesDiffer.isEmpty()) {
            return QStringLiteral("the picture ") + picturesDiffer;
        }
        return ex::firstDifference(ex::shownGray(values.templ),
                                   ex::shownGray(ex::templateFor(settings, picture)));
    }

private slots:
    // Row 3, two passes and both boxes ticked is the state that the test's own expected settings
    // start from; the two must stay equal. Emptying boxes() first keeps an earlier row's entries
    // out of the final check.
    void init() {
        boxes().clear();
        QVERIFY(openForm());
        drive::applySettings(form(), {3, 2, true, true});
    }

    // The default locale belongs to the whole process, so it is put back here, where it happens
    // even after a row that failed halfway.
    void cleanup() {
        QLocale::setDefault(QLocale::system());
        closeForm();
    }

    // The strings select a branch in the test below. "picture" has no comparison of its own there:
    // it takes the final else, as a misspelt name would.
    void eachChangeAnnouncesTheNewInputsOnce_data() {
        QTest::addColumn<QString>("change");
        QTest::newRow("a row selected") << "row";
        QTest::newRow("the pass count up") << "passes";
        QTest::newRow("the tiles box") << "tiles";
        QTest::newRow("the template box") << "template";
        QTest::newRow("the locale") << "locale";
        QTest::newRow("a picture opened") << "picture";
    }

    void eachChangeAnnouncesTheNewInputsOnce() {
        QFETCH(QString, change);
        // These three locals describe the window as init() leaves it. The chosen branch edits just
        // the one its change should affect, so the comparisons at the end also show that
        // everything else stayed as it was.
        ex::Settings settings{3, 2, true, true};
        QString separator = QStringLiteral(".");
        TBitmap picture = ex::sourcePicture();
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString path = folder.filePath(QStringLiteral("inverted.png"));
        // An inverted picture differs from the first one at every pixel, as no 8-bit level is its
        // own inverse: 127 becomes 128. It is saved before the announcements are followed, so only
        // the opening is observed.
        QImage inverted = ex::grayImageOf(picture);
        inverted.invertPixels();
        QVERIFY(inverted.save(path));

        const std::vector<ViewInputs::Values> announced = announcedBy([&] {
            if (change == "row") {
                settings.selectedRow = 40;
                drive::selectRow(form(), settings.selectedRow);
            } else if (change == "passes") {
                // One click on the arrow takes the count from 2 to 3.
                settings.passes = 3;
                QTest::mouseClick(drive::arrow(form(), "up"), Qt::LeftButton);
            } else if (change == "tiles") {
                settings.smoothTiles = false;
                QTest::mouseClick(form().CheckBox1, Qt::LeftButton);
            } else if (change == "template") {
                settings.smoothTemplate = false;
                QTest::mouseClick(form().CheckBox2, Qt::LeftButton);
            } else if (change == "locale") {
                separator = QStringLiteral(",");
                // Setting the default locale sends no event to the form, so the test sends the
                // LocaleChange itself. sendEvent returns after delivery, which puts the
                // announcement inside the followed stretch.
                QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
                QEvent localeChange(QEvent::LocaleChange);
                QApplication::sendEvent(&form(), &localeChange);
            } else {
                picture = ex::sourcePictureOf(inverted);
                PictureCommands* commands = PictureCommands::of(form());
                QVERIFY(commands != nullptr);
                TApplication::invokeHandler([&] { commands->openFile(path); });
            }
        });

        QCOMPARE(ex::settingsOf(form()), settings);
        // This must precede front(), which needs an entry to exist. Two entries would mean that
        // one change was announced in steps, with views computing twice.
        QCOMPARE(announced.size(), std::size_t{1});
        // The first comparison takes the copy made during the announcement, the second what the
        // feed holds afterwards. Values completed only after the signal would pass the second and
        // fail the first.
        QCOMPARE(differenceOf(announced.front(), settings, separator, picture), QString());
        QCOMPARE(differenceOf(*inputs().values(), settings, separator, picture), QString());
        QVERIFY(boxes().shown().isEmpty());
    }
};

NITEIRU_WINDOW_TEST_MAIN(ViewInputsTest)
#include "view_inputs_test.moc"
