/*
 * Lets the user pick a disturbance and its range, has a sweep computed over it, and shows the
 * answer as a chart, as sentences and as descriptions for a screen reader. A change of the picker,
 * of an end or of what follow() hands over leads to sweep(), which works only while the window is
 * visible and has settings, and drops a request equal to the last one. The runner answers through
 * callbacks given in the constructor, and showCurves() puts the result on screen.
 */
#include "search/tolerance_window.h"

#include "application.h"
#include "drawing/spoken_notice.h"
#include "drawing/window_placement.h"
#include "search/tolerance_runner.h"
#include "search/tolerance_texts.h"
#include "texts/spoken_text.h"

#include <QAction>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QListView>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace niteiru {

namespace {

// The order of the picker's list, whose first entry is picked at the start. Entries carry their
// enum value as data, so another order here changes nothing in what picked() returns for a name.
constexpr std::array EveryDisturbance{Disturbance::contrast, Disturbance::rotation,
                                      Disturbance::scale, Disturbance::brightness,
                                      Disturbance::noise};

// The button only triggers the action, so button, shortcut and context menu share one path. The
// action's text is read once, here; a later change of it does not reach the button.
QPushButton* buttonFor(QAction& action, QWidget& parent) {
    auto* button = new QPushButton(action.text(), &parent); // owned by `parent`
    button->setObjectName(action.objectName() + QStringLiteral("Button"));
    button->setAccessibleName(SpokenText::command(action.text()));
    QObject::connect(button, &QPushButton::clicked, &action, &QAction::trigger);
    return button;
}

} // namespace

double settingOf(const SearchSettings& settings, Disturbance disturbance) {
    switch (disturbance) {
    case Disturbance::contrast:
        return settings.contrastGain;
    case Disturbance::rotation:
        return settings.turnDegrees;
    case Disturbance::scale:
        return settings.scale;
    case Disturbance::brightness:
        return settings.brightness;
    case Disturbance::noise:
        // Noise is returned after the switch, so that the function ends in a return on every path.
        break;
    }
    return settings.noise;
}

// The runner's callbacks use the child widgets through `this`. That holds to the end: the runner
// is a member and is destroyed before the QWidget base deletes the children.
ToleranceWindow::ToleranceWindow(QWidget& owner, const QWidget& searchWindow,
                                 std::shared_ptr<const WindowPlacer> placer)
    : QWidget(&owner, Qt::Tool), m_searchWindow(searchWindow), m_placer(std::move(placer)),
      m_disturbance(new QComboBox(this)), m_from(new QDoubleSpinBox(this)),
      m_to(new QDoubleSpinBox(this)), m_progress(new QProgressBar(this)),
      m_chart(new ToleranceChart(this)), m_margins(new QLabel(this)),
      m_notice(new SpokenNotice(*this)), m_copyChart(new QAction(tr("Copy the chart"), this)),
      m_saveChart(new QAction(tr("Save the chart…"), this)),
      m_saveCurves(new QAction(tr("Save the curves…"), this)),
      m_runner(std::make_unique<ToleranceRunner>(
          [this](const ToleranceSweep& sweep, const ToleranceSweepResult& result) {
              showCurves(sweep, result);
          },
          [this] { m_progress->reset(); },
          [this](int done, int steps) {
              m_progress->setRange(0, steps);
              m_progress->setValue(done);
          })) {
    setObjectName(QStringLiteral("toleranceWindow"));
    setWindowTitle(tr("Tolerance of the measures"));
    setAttribute(Qt::WA_ShowWithoutActivating);

    m_disturbance->setObjectName(QStringLiteral("toleranceDisturbance"));
    for (const Disturbance disturbance : EveryDisturbance) {
        m_disturbance->addItem(ToleranceTexts::disturbanceName(disturbance),
                               static_cast<int>(disturbance));
    }
    const QString pickerLabel = tr("Disturbance swept");
    m_disturbance->setAccessibleName(pickerLabel);
    // Connected after the items are added, since adding the first one moves the index from -1 to 0
    // and would already run the handler.
    connect(m_disturbance, &QComboBox::currentIndexChanged, this, [this] {
        TApplication::invokeHandler([this] {
            // The range comes first, because sweep() reads the ends from the boxes, which still
            // hold the values of the disturbance picked before.
            takeWholeRange();
            sweep();
        });
    });
    m_from->setObjectName(QStringLiteral("toleranceFrom"));
    m_to->setObjectName(QStringLiteral("toleranceTo"));
    m_from->setAccessibleName(tr("Sweep from"));
    m_to->setAccessibleName(tr("Sweep to"));
    for (QDoubleSpinBox* end : {m_from, m_to}) {
        // A sweep when a value is entered, not at each digit typed.
        end->setKeyboardTracking(false);
        connect(end, &QDoubleSpinBox::valueChanged, this, [this] {
            TApplication::invokeHandler([this] {
                keepEndsApart();
                sweep();
            });
        });
    }
    // Gives the boxes their decimals, steps and limits for the first entry; until then they have
    // Qt's defaults. Their signals are blocked inside, so the handlers connected above stay quiet.
    takeWholeRange();
    m_progress->setObjectName(QStringLiteral("toleranceProgress"));
    m_progress->setAccessibleName(tr("Progress of the sweep"));
    m_progress->setTextVisible(false);
    m_chart->setAccessibleName(tr("Tolerance chart"));
    m_margins->setObjectName(QStringLiteral("toleranceMargins"));
    m_margins->setWordWrap(true);
    m_margins->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_margins->setFixedWidth(m_chart->width());
    // Room for five lines from the start. The layout below ties the window's size to its contents,
    // so a text of up to five lines leaves the size as it is.
    m_margins->setMinimumHeight(5 * m_margins->fontMetrics().lineSpacing());

    m_copyChart->setObjectName(QStringLiteral("copyToleranceChart"));
    m_saveChart->setObjectName(QStringLiteral("saveToleranceChart"));
    m_saveCurves->setObjectName(QStringLiteral("saveToleranceCurves"));
    m_copyChart->setShortcut(QKeySequence::Copy);
    // The shortcut works only while the focus is in this window, so copying elsewhere in the
    // program is not taken over.
    m_copyChart->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    auto* buttons = new QHBoxLayout; // owned by the layout below
    for (QAction* action : {m_copyChart, m_saveChart, m_saveCurves}) {
        // Both the shortcut and the context menu go by the widget's own list of actions, so the
        // action must be added here as well as have its button.
        addAction(action);
        buttons->addWidget(buttonFor(*action, *this));
    }
    buttons->addStretch();
    setContextMenuPolicy(Qt::ActionsContextMenu);

    auto* ends = new QHBoxLayout; // owned by the form below
    ends->addWidget(m_from);
    ends->addWidget(new QLabel(tr("to"), this)); // owned by this
    ends->addWidget(m_to);
    ends->addStretch();
    auto* picker = new QFormLayout; // owned by the layout below
    picker->addRow(pickerLabel, m_disturbance);
    picker->addRow(tr("Swept from"), ends);
    auto* column = new QVBoxLayout(this); // owned by this
    column->addLayout(picker);
    column->addWidget(m_progress);
    column->addWidget(m_chart);
    column->addWidget(m_margins);
    column->addLayout(buttons);
    column->setSizeConstraint(QLayout::SetFixedSize);
    hide();
}

// Defined here, where ToleranceRunner is a complete type; the header only declares it, and the
// unique_ptr needs the whole type to delete it.
ToleranceWindow::~ToleranceWindow() = default;

Disturbance ToleranceWindow::picked() const {
    // Read from the entry's data, not from its place in the list.
    return static_cast<Disturbance>(m_disturbance->currentData().toInt());
}

double ToleranceWindow::sweptFrom() const {
    return m_from->value();
}

double ToleranceWindow::sweptTo() const {
    return m_to->value();
}

// Sets both ends with their signals blocked and then sweeps once. Values outside the disturbance's
// range are clamped by the boxes, and values with more decimals than a box shows are rounded.
void ToleranceWindow::sweepBetween(double from, double to) {
    const QSignalBlocker quietFrom(m_from);
    const QSignalBlocker quietTo(m_to);
    // Lifts the limits that the ends set each other before. With 10 to 20 in the boxes and a step
    // of 1, the lower box goes no higher than 19, so a wish for 30 to 40 would leave it at 19.
    takeWholeRange();
    m_to->setValue(to);
    m_from->setValue(from);
    keepEndsApart();
    sweep();
}

void ToleranceWindow::takeWholeRange() {
    const Disturbance disturbance = picked();
    const DisturbanceRange range = rangeOf(disturbance);
    // Steps of a round size for each; brightness in whole gray levels.
    struct Unit {
        int decimals;
        double step;
    };
    // The step is also the least distance that keepEndsApart() leaves between the ends: 0.05 for
    // contrast and scale, 1 for the others.
    const Unit unit = [&]() -> Unit {
        switch (disturbance) {
        case Disturbance::contrast:
        case Disturbance::scale:
            return {2, 0.05};
        case Disturbance::rotation:
        case Disturbance::noise:
            return {1, 1.0};
        case Disturbance::brightness:
            break;
        }
        return {0, 1.0};
    }();
    for (QDoubleSpinBox* end : {m_from, m_to}) {
        // Blockers nest: each puts back the state it found, so a caller that has blocked the boxes
        // finds them still blocked afterwards.
        const QSignalBlocker quiet(end);
        end->setDecimals(unit.decimals);
        end->setSingleStep(unit.step);
        end->setRange(range.least, range.most);
    }
    const QSignalBlocker quietFrom(m_from);
    const QSignalBlocker quietTo(m_to);
    // The values follow the limits, since setValue() clamps to the limits in force.
    m_from->setValue(range.least);
    m_to->setValue(range.most);
    keepEndsApart();
}

// Limits each box by the other's value. From 10 to 20 with a step of 1, the lower box then takes
// at most 19 and the upper one at least 11. The outer max and min keep these limits within the
// disturbance's own range.
void ToleranceWindow::keepEndsApart() {
    const DisturbanceRange range = rangeOf(picked());
    // At least a step apart, so that the sweep has somewhere to go.
    const double gap = m_from->singleStep();
    const QSignalBlocker quietFrom(m_from);
    const QSignalBlocker quietTo(m_to);
    m_from->setRange(range.least, std::max(range.least, m_to->value() - gap));
    // Reads the lower end after the line above, which may just have clamped it.
    m_to->setRange(std::min(range.most, m_from->value() + gap), range.most);
}

QString ToleranceWindow::margins() const {
    return m_margins->text();
}

QImage ToleranceWindow::chartPicture() const {
    // grab() paints at the screen's pixel ratio, so at a ratio of 2 the image has twice as many
    // pixels each way as the chart has units.
    QImage image = m_chart->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // A PNG states no device pixel ratio; the picture is as large as it is.
    image.setDevicePixelRatio(1);
    return image;
}

bool ToleranceWindow::sweeping() const {
    return m_runner->busy();
}

// The values are kept even while the window is hidden, so that open() can sweep with the latest
// ones. Before the first call there are no settings, and sweep() does nothing.
void ToleranceWindow::follow(const TBitmap& picture, const SearchSettings& settings,
                             const std::string& decimalSeparator) {
    m_picture = picture;
    m_settings = settings;
    m_separator = decimalSeparator;
    if (isVisible()) {
        sweep();
    }
}

void ToleranceWindow::open() {
    const bool wasVisible = isVisible();
    // Shown before the sweep, which returns at once for a hidden window. A window already open
    // keeps its place and its m_chartShown.
    QWidget::show();
    if (!wasVisible) {
        m_chartShown = false;
        place();
    }
    // Opened by a button, it takes the keys, as the matches' window does.
    raise();
    activateWindow();
    sweep();
}

void ToleranceWindow::close() {
    hide();
    m_runner->cancel();
    // Forgets the request just cancelled; otherwise the same sweep asked for at the next opening
    // would pass for one already made.
    m_asked.reset();
    m_askedPicture = TBitmap();
}

void ToleranceWindow::sweep() {
    if (!m_settings || !isVisible()) {
        return;
    }
    ToleranceSweep sweep;
    sweep.disturbance = picked();
    sweep.from = m_from->value();
    sweep.to = m_to->value();
    sweep.steps = Steps;
    // A copy, so that the result is later described with the settings it was made with.
    sweep.settings = *m_settings;
    // Compares with the last request, finished or still running, so a repeat neither restarts a
    // sweep nor computes it twice. The ends compare exactly, as both come from the same boxes. The
    // number of steps is constant and needs no comparing.
    if (m_asked && m_askedPicture.sharesContentWith(m_picture) &&
        m_asked->disturbance == sweep.disturbance && m_asked->from == sweep.from &&
        m_asked->to == sweep.to && m_asked->settings == sweep.settings) {
        // The same sweep; the words may be written in another separator.
        if (m_chart->curves() && m_chart->curves()->decimalSeparator != m_separator) {
            // A copy, because showCurves() replaces the chart's curves while it still reads the
            // sweep and the result passed to it.
            ToleranceCurves curves = *m_chart->curves();
            showCurves(curves.sweep, curves.result);
        }
        return;
    }
    m_asked = sweep;
    m_askedPicture = m_picture;
    m_runner->request(m_picture, sweep);
}

void ToleranceWindow::showCurves(const ToleranceSweep& sweep, const ToleranceSweepResult& result) {
    // Taken from the sweep's own settings, not from m_settings, which may have moved on since the
    // request.
    const double current = settingOf(sweep.settings, sweep.disturbance);
    m_chart->setCurves(ToleranceCurves{sweep, result, current, m_separator});
    const QString words = ToleranceTexts::margins(sweep, result, current, m_separator);
    m_margins->setText(words);
    // The four values go into one arg() call, which fills all places in a single pass, and the
    // margins are added afterwards, so a percent sign in any of them is not taken for a place.
    const QString described =
        tr("%1 swept from %2 to %3, the setting now at %4.")
            .arg(ToleranceTexts::disturbanceName(sweep.disturbance),
                 ToleranceTexts::valueInWords(sweep.disturbance, sweep.from, m_separator),
                 ToleranceTexts::valueInWords(sweep.disturbance, sweep.to, m_separator),
                 ToleranceTexts::valueInWords(sweep.disturbance, current, m_separator)) +
        QLatin1Char(' ') + words;
    m_chart->setAccessibleDescription(described);
    // The chart takes no focus. The picker of what is swept, which does, tells
    // the same (each change of a description is announced), so that a screen
    // reader reads it with the picker.
    m_disturbance->setAccessibleDescription(described);
    // And as it comes, when the chart changes under the user's hands.
    if (std::exchange(m_chartShown, true)) {
        // Reached from the second chart on: exchange() gives back the old value, which open() sets
        // to false when it shows a hidden window.
        m_notice->tell(words);
    }
    m_progress->setValue(m_progress->maximum());
    // Sent last, so that whoever listens finds the new chart, words and descriptions in place.
    emit chartShown();
}

void ToleranceWindow::place() {
    // Sized first, so that the placer works with the size the contents ask for.
    adjustSize();
    // Under the search's window, else beside the main window; the placer
    // keeps it clear of the settings and of the program's other windows, and
    // knows its frame before the window manager has framed it.
    const QPoint wish = m_searchWindow.isVisible() ? m_searchWindow.frameGeometry().bottomLeft()
                                                   : m_placer->besideOwner();
    m_placer->place(*this, wish);
}

} // namespace niteiru
