#include "form_driver.h"
#include "form_test_case.h"
#include "text_expectations.h"
#include "window_expectations.h"
#include "window_test_main.h"

#include "unit1.h"

#include <QAccessible>
#include <QScrollBar>
#include <QTest>

#include <cstdio>
#include <functional>
#include <memory>
#include <random>
#include <vector>

using namespace niteiru;
namespace ex = niteiru::expected;
namespace drive = niteiru::drive;

namespace {

// Overridable from the environment to replay a failure or to storm longer.
unsigned environmentNumber(const char* name, unsigned fallback) {
    const QByteArray value = qgetenv(name);
    bool ok = false;
    const unsigned number = value.toUInt(&ok);
    return ok ? number : fallback;
}

} // namespace

class EventStormTest : public drive::FormTestCase {
    Q_OBJECT

private:
    std::mt19937 m_random;
    QImage m_pane;

    int uniform(int low, int high) { return std::uniform_int_distribution(low, high)(m_random); }

    void clickArrow(const char* name) { drive::arrow(form(), name)->click(); }

    void keyIntoList(Qt::Key key) {
        form().ListBox1->setFocus();
        QTest::keyClick(form().ListBox1, key);
    }

    // Each action is something a user can do, or a paint the window system asks for.
    std::vector<std::pair<const char*, std::function<void()>>> actions() {
        TListBox& list = *form().ListBox1;
        return {
            {"click a row in view",
             [&] {
                 const QPoint at(uniform(0, list.viewport()->width() - 1),
                                 uniform(0, list.viewport()->height() - 1));
                 QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, at);
             }},
            {"scroll", [&] { list.verticalScrollBar()->setValue(uniform(0, 98)); }},
            {"key Up", [&] { keyIntoList(Qt::Key_Up); }},
            {"key Down", [&] { keyIntoList(Qt::Key_Down); }},
            {"key Page Up", [&] { keyIntoList(Qt::Key_PageUp); }},
            {"key Page Down", [&] { keyIntoList(Qt::Key_PageDown); }},
            {"key Home", [&] { keyIntoList(Qt::Key_Home); }},
            {"key End", [&] { keyIntoList(Qt::Key_End); }},
            {"key Backspace", [&] { keyIntoList(Qt::Key_Backspace); }},
            {"a letter",
             [&] {
                 list.setFocus();
                 QTest::keyClick(&list, static_cast<char>('a' + uniform(0, 25)));
             }},
            {"up arrow", [&] { clickArrow("up"); }},
            {"down arrow", [&] { clickArrow("down"); }},
            {"key Up in the edit",
             [&] {
                 form().Edit1->setFocus();
                 QTest::keyClick(form().Edit1, Qt::Key_Up);
             }},
            {"key Down in the edit",
             [&] {
                 form().Edit1->setFocus();
                 QTest::keyClick(form().Edit1, Qt::Key_Down);
             }},
            {"tick CheckBox1", [&] { QTest::mouseClick(form().CheckBox1, Qt::LeftButton); }},
            {"tick CheckBox2", [&] { QTest::mouseClick(form().CheckBox2, Qt::LeftButton); }},
            {"Tab", [&] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); }},
            {"paint the list", [&] { list.Repaint(); }},
            {"paint the pane", [&] { form().PaintBox1->repaint(); }},
        };
    }

    QString checkInvariants(bool checkPane) {
        const ex::Settings settings = ex::settingsOf(form());
        if (settings.passes < 0 || settings.passes > 20) {
            return QStringLiteral("pass count %1").arg(settings.passes);
        }
        if (form().Edit1->text() != QString::number(settings.passes)) {
            return QStringLiteral("edit shows %1 for %2")
                .arg(form().Edit1->text())
                .arg(settings.passes);
        }
        // A box opens once the event that failed is done.
        QCoreApplication::processEvents();
        if (!boxes().shown().isEmpty()) {
            return QStringLiteral("an error box says ") + boxes().shown().join(QChar(' '));
        }
        QString difference = ex::checkWindowMatchesSettings(form());
        if (!difference.isEmpty()) {
            return difference;
        }
        const bool sameTreatment =
            settings.smoothTiles == settings.smoothTemplate || settings.passes == 0;
        const QString ownRow = QAccessible::queryAccessibleInterface(form().ListBox1)
                                   ->child(settings.selectedRow)
                                   ->text(QAccessible::Name);
        ex::RowNumbers identical;
        identical.row = settings.selectedRow;
        identical.score = 1.0;
        if (sameTreatment && ownRow != ex::rowName(identical, ex::decimalSeparator())) {
            return QStringLiteral("template row says ") + ownRow;
        }
        if (checkPane) {
            difference = ex::firstDifference(ex::grabWidget(*form().PaintBox1), m_pane);
            if (!difference.isEmpty()) {
                return QStringLiteral("pane ") + difference;
            }
        }
        return {};
    }

private slots:
    void init() {
        QVERIFY(openForm());
        m_pane = ex::grabWidget(*form().PaintBox1);
    }

    void cleanup() { closeForm(); }

    void everyActionKeepsTheWindowTrue() {
        const unsigned seed = environmentNumber("NITEIRU_STORM_SEED", 20261215u);
        const unsigned count = environmentNumber("NITEIRU_STORM_ACTIONS", 3000u);
        std::printf("event storm: seed %u, %u actions\n", seed, count);
        m_random.seed(seed);
        const auto all = actions();
        for (unsigned step = 1; step <= count; ++step) {
            const auto& [name, act] =
                all[static_cast<std::size_t>(uniform(0, int(all.size()) - 1))];
            act();
            const bool pane = std::string_view(name) == "paint the pane" || step % 100 == 0;
            const QString broken = checkInvariants(pane);
            if (!broken.isEmpty()) {
                QFAIL(qPrintable(QStringLiteral("seed %1, action %2 (%3): %4")
                                     .arg(seed)
                                     .arg(step)
                                     .arg(QString::fromLatin1(name), broken)));
            }
        }
    }
};

NITEIRU_WINDOW_TEST_MAIN(EventStormTest)
#include "event_storm_test.moc"
