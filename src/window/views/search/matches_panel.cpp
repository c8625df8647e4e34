/*
 * Lets the user choose template, measure, threshold and overlap limit, and shows the matches that
 * follow as lists, sentences and a chart. A change of template, measure or limit is only
 * signalled, and the lists wait for setFound to bring a new result. A change of threshold is
 * answered at once by showMatches from the result already held, since that covers each threshold
 * from 0 up. Pointing at an offset or choosing a row leads to explain, which puts the reason for
 * that offset into words. Texts use the separator that came with the result.
 */
#include "search/matches_panel.h"

#include "drawing/spoken_notice.h"
#include "drawing/window_placement.h"
#include "search/match_count_chart.h"
#include "search/measure_names.h"
#include "search/template_choice.h"
#include "texts/core_text.h"
#include "texts/spoken_text.h"

#include <QAccessible>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QSlider>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace niteiru {

namespace {

// Makes an empty table for reading only, owned by parent, in which one whole row at a time can be
// chosen.
QTableWidget* listOf(QWidget* parent, const QString& objectName, const QString& spokenName,
                     const QStringList& heads) {
    auto* table = new QTableWidget(0, static_cast<int>(heads.size()), parent);
    table->setObjectName(objectName);
    table->setAccessibleName(spokenName);
    table->setHorizontalHeaderLabels(heads);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->verticalHeader()->hide();
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 4);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // Fixed at the header and six rows, so that the panel keeps its height however many rows come;
    // further rows scroll.
    table->setFixedHeight(table->horizontalHeader()->sizeHint().height() +
                          6 * table->verticalHeader()->defaultSectionSize() +
                          2 * table->frameWidth());
    return table;
}

// The table takes over the new items. The row has to exist already, because setItem does not add
// rows.
void setRow(QTableWidget& table, int row, const QStringList& cells) {
    for (int column = 0; column < cells.size(); ++column) {
        table.setItem(row, column, new QTableWidgetItem(cells[column]));
    }
}

} // namespace

MatchesPanel::MatchesPanel(QWidget& owner, std::shared_ptr<const WindowPlacer> placer)
    : QWidget(&owner, Qt::Tool), m_placer(std::move(placer)), m_template(new TemplateChoice(this)),
      m_measure(new QComboBox(this)), m_thresholdSlider(new QSlider(Qt::Horizontal, this)),
      m_threshold(new QDoubleSpinBox(this)), m_overlap(new QDoubleSpinBox(this)),
      m_count(new QLabel(this)), m_lists(new QTabWidget(this)),
      m_matches(listOf(
          this, QStringLiteral("matchesTable"), tr("Matches, the best first"),
          {tr("Rank"), tr("x"), tr("y"), tr("Score"), tr("Sum"), tr("Peak x"), tr("Peak y")})),
      m_dropped(listOf(this, QStringLiteral("droppedCandidates"),
                       tr("Candidates dropped as near duplicates"),
                       {tr("x"), tr("y"), tr("Score"), tr("Dropped for"), tr("Overlap")})),
      m_rule(new QLabel(this)), m_reason(new QLabel(this)), m_chart(new MatchCountChart(this)),
      m_gap(new QLabel(this)), m_notice(new SpokenNotice(*this)) {
    // The start values below are set before the signals are connected, so that building the panel
    // neither fills the lists nor asks for a search.
    setObjectName(QStringLiteral("matchesPanel"));
    setWindowTitle(tr("The template and its matches"));
    m_measure->setObjectName(QStringLiteral("searchMeasure"));
    for (const SearchMeasure measure :
         {SearchMeasure::sad, SearchMeasure::ssd, SearchMeasure::zncc}) {
        // The measure travels as the item's data and measure() reads it back, so the order of the
        // items may change freely.
        m_measure->addItem(MeasureNames::whole(measure), static_cast<int>(measure));
    }
    const QString measureLabel = tr("Measure in use");
    m_measure->setAccessibleName(measureLabel);

    const QString thresholdLabel = tr("Threshold of a match");
    m_thresholdSlider->setObjectName(QStringLiteral("matchThresholdSlider"));
    // One slider step is one hundredth, the same as the spin box's last decimal and one step of
    // the table of counts.
    m_thresholdSlider->setRange(0, ThresholdSteps);
    m_thresholdSlider->setPageStep(5);
    m_thresholdSlider->setValue(DefaultThresholdHundredths);
    m_thresholdSlider->setAccessibleName(thresholdLabel);
    m_threshold->setObjectName(QStringLiteral("matchThreshold"));
    m_threshold->setRange(0.0, 1.0);
    m_threshold->setDecimals(2);
    m_threshold->setSingleStep(0.01);
    m_threshold->setValue(DefaultThresholdHundredths / 100.0);
    m_threshold->setAccessibleName(thresholdLabel);
    const QString overlapLabel = tr("Most overlap of two matches, intersection over union");
    m_overlap->setObjectName(QStringLiteral("matchOverlapLimit"));
    m_overlap->setRange(0.0, 1.0);
    m_overlap->setDecimals(2);
    m_overlap->setSingleStep(0.05);
    m_overlap->setValue(DefaultOverlapHundredths / 100.0);
    m_overlap->setAccessibleName(overlapLabel);
    m_overlap->setToolTip(overlapLabel);
    for (QDoubleSpinBox* box : {m_threshold, m_overlap}) {
        // A typed value counts once it is finished. Otherwise typing 0.85 would pass through 0 and
        // 0.8, and each would redo the lists or ask for new matches.
        box->setKeyboardTracking(false);
    }

    auto* thresholdRow = new QHBoxLayout; // owned by the form below
    thresholdRow->addWidget(m_thresholdSlider, 1);
    thresholdRow->addWidget(m_threshold);
    auto* settings = new QFormLayout; // owned by the column below
    settings->addRow(measureLabel, m_measure);
    settings->addRow(tr("Threshold"), thresholdRow);
    settings->addRow(tr("Most overlap"), m_overlap);

    // The peaks' heads are short: their whole names for the eye and the voice.
    for (const int column : {5, 6}) {
        // Columns 5 and 6 are the two peak columns in the list of heads given to listOf above, and
        // have to follow it if columns are added.
        QTableWidgetItem* head = m_matches->horizontalHeaderItem(column);
        const QString whole = column == 5 ? tr("Sub-pixel x, where the peak lies between offsets")
                                          : tr("Sub-pixel y, where the peak lies between offsets");
        head->setToolTip(whole);
        head->setData(Qt::AccessibleTextRole, whole);
    }
    m_rule->setObjectName(QStringLiteral("matchRule"));
    m_rule->setText(ruleText());
    for (QLabel* label : {m_rule, m_count, m_reason, m_gap}) {
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    m_count->setObjectName(QStringLiteral("matchCount"));
    m_reason->setObjectName(QStringLiteral("matchReason"));
    m_gap->setObjectName(QStringLiteral("matchGap"));
    // Keeps lines free for the longest usual sentence, so that a change of text does not push the
    // widgets below it up and down.
    m_reason->setMinimumHeight(3 * m_reason->fontMetrics().lineSpacing());
    m_gap->setMinimumHeight(2 * m_gap->fontMetrics().lineSpacing());
    m_count->setMinimumHeight(2 * m_count->fontMetrics().lineSpacing());
    m_lists->setObjectName(QStringLiteral("matchLists"));
    m_lists->addTab(m_matches, tr("Matches"));
    m_lists->addTab(m_dropped, tr("Dropped"));
    // Room for the lists' rows whole, and no more.
    m_lists->setFixedHeight(m_matches->height() + m_lists->tabBar()->sizeHint().height() +
                            2 * m_lists->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + 4);

    auto* column = new QVBoxLayout(this); // owned by this
    column->addWidget(m_template);
    column->addLayout(settings);
    column->addWidget(m_rule);
    column->addWidget(m_count);
    column->addWidget(m_lists);
    column->addWidget(m_reason);
    column->addWidget(m_chart);
    column->addWidget(m_gap);
    // The wrapped texts take the chart's width, so that a long sentence adds lines and does not
    // widen the panel.
    const int width = m_chart->sizeHint().width();
    for (QWidget* widget : {static_cast<QWidget*>(m_template), static_cast<QWidget*>(m_rule),
                            static_cast<QWidget*>(m_count), static_cast<QWidget*>(m_reason),
                            static_cast<QWidget*>(m_gap)}) {
        widget->setFixedWidth(width);
    }

    // Nothing is shown anew here: the old matches stay in the lists until setFound is called.
    connect(m_template, &TemplateChoice::regionChanged, this, &MatchesPanel::searchChanged);
    connect(m_measure, &QComboBox::currentIndexChanged, this, &MatchesPanel::searchChanged);
    connect(m_thresholdSlider, &QSlider::valueChanged, this, [this](int hundredths) {
        // Slider and spin box set each other, and comparing in whole hundredths ends the round.
        // Rounding is needed because 0.29 * 100 comes out just below 29, which a plain cast would
        // turn into 28.
        if (std::lround(m_threshold->value() * 100.0) != hundredths) {
            m_threshold->setValue(hundredths / 100.0);
        }
    });
    connect(m_threshold, &QDoubleSpinBox::valueChanged, this, [this](double value) {
        // The slider and the lists are brought up to date before the signal goes out, so that a
        // receiver asking the panel finds the new state.
        m_thresholdSlider->setValue(static_cast<int>(std::lround(value * 100.0)));
        showMatches();
        emit thresholdChanged();
    });
    connect(m_overlap, &QDoubleSpinBox::valueChanged, this, &MatchesPanel::overlapChanged);
    connect(m_dropped, &QTableWidget::currentCellChanged, this, [this](int row) {
        // The row is -1 when the table is emptied, and a new row has no cells yet; item() gives
        // null for both, and the last reason stays.
        const QTableWidgetItem* x = m_dropped->item(row, 0);
        const QTableWidgetItem* y = m_dropped->item(row, 1);
        if (x != nullptr && y != nullptr) {
            // The offset is read back from the cells' text, so the x and y columns have to hold
            // plain whole numbers without grouping.
            explain(Offset{x->text().toInt(), y->text().toInt()});
        }
    });
    connect(m_matches, &QTableWidget::currentCellChanged, this, [this](int row) {
        // Here x and y are columns 1 and 2, since the rank comes first.
        const QTableWidgetItem* x = m_matches->item(row, 1);
        const QTableWidgetItem* y = m_matches->item(row, 2);
        if (x != nullptr && y != nullptr) {
            explain(Offset{x->text().toInt(), y->text().toInt()});
        }
    });
}

void MatchesPanel::placeBeside(const QWidget& window) {
    // The size has to be settled first, so that the placer works with the size the panel will
    // have.
    adjustSize();
    // topRight() is the last column inside the window's frame, so one pixel further is the first
    // free one.
    m_placer->place(*this, window.frameGeometry().topRight() + QPoint(1, 0));
}

void MatchesPanel::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    emit shownChanged(true);
}

void MatchesPanel::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    emit shownChanged(false);
}

SearchMeasure MatchesPanel::measure() const {
    return static_cast<SearchMeasure>(m_measure->currentData().toInt());
}

double MatchesPanel::threshold() const {
    // Rounds to a whole hundredth and divides again, just as findMatches builds its thresholds.
    // The value is then the very same double, and the count shown agrees with the chart's count at
    // that step.
    return static_cast<double>(std::lround(m_threshold->value() * 100.0)) / 100.0;
}

double MatchesPanel::overlapLimit() const {
    return static_cast<double>(std::lround(m_overlap->value() * 100.0)) / 100.0;
}

QString MatchesPanel::number(double value, int decimals) const {
    // QString::number writes a point whatever the locale and no grouping, so the one replacement
    // is enough: 2.5 becomes 2,5 with a comma as separator.
    return QString::number(value, 'f', decimals)
        .replace(QLatin1Char('.'), QString::fromStdString(m_separator));
}

// Without a result the panel empties its lists and sentences. The separator is stored before
// showMatches, which writes the numbers with it.
void MatchesPanel::setFound(std::shared_ptr<const FoundMatches> found,
                            const std::string& decimalSeparator) {
    m_found = std::move(found);
    m_separator = decimalSeparator;
    showMatches();
}

QString MatchesPanel::countSentence() const {
    if (!m_found) {
        return {};
    }
    // Counts all matches that reach the threshold, also those beyond the rows that the list has
    // room for.
    const std::size_t count = m_found->matchesAt(threshold());
    const QString at = scoreText(threshold(), m_separator);
    if (count == 0) {
        return tr("No match at %1 or more.").arg(at);
    }
    if (count == 1) {
        return tr("1 match at %1 or more.").arg(at);
    }
    return tr("%1 matches at %2 or more.").arg(count).arg(at);
}

// The tests go from the outside in: no result or an offset off the surface gives an empty text,
// then comes a score below the threshold, then a match, and what remains was suppressed by a
// better match.
QString MatchesPanel::reasonAt(Offset offset) const {
    if (!m_found) {
        return {};
    }
    const SearchSurface& surface = m_found->surface();
    if (!surface.contains(offset)) {
        return {};
    }
    const QString place = tr("Offset x %1, y %2").arg(offset.x).arg(offset.y);
    const QString score = scoreText(surface.score(offset), m_separator);
    const MatchCandidate* candidate = m_found->candidate(offset);
    // Null means a score below 0, which is below any threshold the panel offers. Candidates
    // between 0 and the threshold are in the result but do not count now.
    if (candidate == nullptr || candidate->score < threshold()) {
        return SpokenText::sentence(tr("%1 scores %2, below the threshold of %3")
                                        .arg(place, score, scoreText(threshold(), m_separator)));
    }
    // match holds the rank counted from 0, so the best match is told as match 1.
    if (candidate->match) {
        return SpokenText::sentence(
            tr("%1 scores %2 and is match %3").arg(place, score).arg(*candidate->match + 1));
    }
    // suppressedBy is a place among the matches, not among the candidates, so it goes through
    // detection.matches first. The match it names is the better one and therefore reaches the
    // threshold as well.
    const MatchCandidate& by =
        m_found->detection.candidates[m_found->detection.matches[candidate->suppressedBy]];
    // The limit told is the one the result was found with; the spin box may already show a newer
    // one.
    return SpokenText::sentence(
        tr("%1 scores %2 and is no match, match %3 at x %4, y %5 overlaps it by %6, more than %7")
            .arg(place, score)
            .arg(candidate->suppressedBy + 1)
            .arg(by.offset.x)
            .arg(by.offset.y)
            .arg(number(candidate->overlap, 2), number(m_found->overlapLimit, 2)));
}

void MatchesPanel::explain(std::optional<Offset> offset) {
    const QString reason = offset ? reasonAt(*offset) : QString();
    // The last reason stays when the pointer leaves the surface, so that it can still be read.
    if (reason.isEmpty()) {
        return;
    }
    m_reason->setText(reason);
    m_reason->setAccessibleName(reason);
}

void MatchesPanel::tellCount(const QString& count) {
    // showMatches also runs for results that leave the sentence as it was, and the same sentence
    // is not to be announced twice.
    if (m_count->accessibleName() == count) {
        return;
    }
    m_count->setText(count);
    m_count->setAccessibleName(count);
    QAccessibleEvent changed(m_count, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&changed);
    // The label takes no focus. The controls that decide the count, and the
    // list it counts, tell it too (each change of a description is announced),
    // so that a screen reader reads it with the control that changed it.
    for (QWidget* control : std::initializer_list<QWidget*>{m_measure, m_thresholdSlider,
                                                            m_threshold, m_overlap, m_matches}) {
        control->setAccessibleDescription(count);
    }
    // And as it changes, while the user changes what decides it.
    m_notice->tell(count);
}

// Tells the defaults, not the current settings, so only the separator can change this text.
QString MatchesPanel::ruleText() const {
    return tr("A match scores at least the threshold, at first %1, and overlaps no better match "
              "by more than the most overlap, at first %2.")
        .arg(scoreText(DefaultThresholdHundredths / 100.0, m_separator),
             scoreText(DefaultOverlapHundredths / 100.0, m_separator));
}

void MatchesPanel::showMatches() {
    // Written again each time because setFound may have brought another separator.
    m_rule->setText(ruleText());
    // Emptying first drops the old rows and the choice among them, so that no row of the last
    // result outlives it.
    m_matches->setRowCount(0);
    m_dropped->setRowCount(0);
    if (!m_found) {
        tellCount({});
        m_reason->clear();
        m_gap->clear();
        m_chart->setCounts({}, threshold(), m_separator);
        return;
    }
    const double at = threshold();
    const MatchDetection& detection = m_found->detection;
    const SearchSurface& surface = m_found->surface();
    // Asks the result for its measure and not the combo box, which may be ahead of it while new
    // matches are awaited.
    const bool sums = m_found->measure != SearchMeasure::zncc;
    const std::size_t matches = m_found->matchesAt(at);
    // The list stops at MostListed rows, while the sentence and the chart go on counting every
    // match.
    const int listed = static_cast<int>(std::min<std::size_t>(matches, MostListed));
    m_matches->setRowCount(listed);
    for (int row = 0; row < listed; ++row) {
        const std::size_t match = static_cast<std::size_t>(row);
        // Matches hold indices into the candidates, but refined runs alongside the matches: row 2
        // reads matches[2] for its candidate and refined[2] for its peak.
        const MatchCandidate& candidate = detection.candidates[detection.matches[match]];
        const RefinedOffset& refined = m_found->refined[match];
        setRow(*m_matches, row,
               {QString::number(row + 1), QString::number(candidate.offset.x),
                QString::number(candidate.offset.y), scoreText(candidate.score, m_separator),
                sums ? QString::number(static_cast<qlonglong>(surface.value(candidate.offset)))
                     : QString(),
                number(refined.x, 1), number(refined.y, 1)});
    }
    m_matches->setColumnHidden(4, !sums);

    // Candidates that reach the threshold come first in the list, so the loop can stop at their
    // count and pass over the matches among them. With 12 such candidates and 9 matches it lists 3
    // dropped ones.
    const std::size_t candidates = m_found->candidatesAt(at);
    int dropped = 0;
    for (std::size_t index = 0; index < candidates && dropped < MostListed; ++index) {
        const MatchCandidate& candidate = detection.candidates[index];
        if (candidate.match) {
            continue;
        }
        // How many rows there will be is known only at the end of the scan, so each is added just
        // before it is filled.
        m_dropped->setRowCount(dropped + 1);
        setRow(*m_dropped, dropped,
               {QString::number(candidate.offset.x), QString::number(candidate.offset.y),
                scoreText(candidate.score, m_separator),
                tr("Match %1").arg(candidate.suppressedBy + 1), number(candidate.overlap, 2)});
        ++dropped;
    }

    tellCount(countSentence());
    // The counts cover all thresholds, so moving the threshold shifts only the chart's upright
    // line, and the gap told below stays the same until a new result comes.
    m_chart->setCounts(m_found->counts, at, m_separator);
    const std::optional<CountGap> gap = clearGap(m_found->counts);
    const QString gapText =
        gap ? tr("The count stays at %1 from a threshold of %2 to %3, a clear gap between the "
                 "matches and the rest.")
                  .arg(gap->count)
                  .arg(scoreText(gap->from, m_separator), scoreText(gap->to, m_separator))
            : tr("The count has no clear gap.");
    m_gap->setText(gapText);
    m_gap->setAccessibleName(gapText);
}

} // namespace niteiru
