#include "search/search_panel.h"

#include "drawing/window_placement.h"
#include "search/hidden_sums.h"
#include "search/measure_names.h"
#include "search/picture_disturbance.h"
#include "search/search_profile_chart.h"
#include "search/template_disturbance_boxes.h"
#include "search/template_sampling.h"
#include "texts/core_text.h"
#include "texts/spoken_text.h"

#include <QFontMetrics>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QResizeEvent>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace niteiru {

namespace {

constexpr int NarrowMargin = 6;

// The table's column of a measure: the measures in the order they are listed.
int columnOf(SearchMeasure measure) {
    return static_cast<int>(measureIndex(measure));
}

QTableWidgetItem* columnHead(SearchMeasure measure) {
    auto* head = new QTableWidgetItem(MeasureNames::brief(measure));
    head->setToolTip(MeasureNames::whole(measure));
    head->setData(Qt::AccessibleTextRole, MeasureNames::whole(measure));
    return head;
}

// The offsets that share the best value of a measure, said in a sentence.
QString tiesOf(SearchMeasure measure, const std::vector<RankedOffset>& best) {
    if (best.empty() || best.front().sharedBy < 2) {
        return {};
    }
    return SearchPanel::tr("%1, %2 offsets share the best.")
        .arg(MeasureNames::whole(measure))
        .arg(best.front().sharedBy);
}

// What the template's own place at `own` says where smoothing the picture as
// one keeps it below 1: its sum, as the locale writes numbers, and its score
// as the rows write it; where that score is written 1.00, it is a rounding,
// and says so. The template is a tile, or a rectangle of the user's own.
QString ownPlaceBelowOne(Offset own, qlonglong sum, const QString& score, bool writtenAsOne,
                         bool ofTile) {
    const QString scored =
        writtenAsOne
            ? SearchPanel::tr("The own place of the template, x %1, y %2, has a sum of absolute "
                              "differences of %3, so its score lies just below 1 and rounds to "
                              "%4.")
            : SearchPanel::tr("The own place of the template, x %1, y %2, has a sum of absolute "
                              "differences of %3 and scores %4.");
    const QString why =
        ofTile ? SearchPanel::tr("The picture is smoothed as one, so the pixels by the edge of the "
                                 "tile take in the tiles beside it, while the ring of the template "
                                 "is kept.")
               : SearchPanel::tr("The picture is smoothed as one, so the pixels by the edge of the "
                                 "place take in the picture around it, while the ring of the "
                                 "template is kept.");
    return scored.arg(own.x).arg(own.y).arg(QLocale().toString(sum), score) + QLatin1Char(' ') +
           why;
}

// How high the own place's sentences may be at `width`: with the widest
// numbers they may hold.
int ownPlaceHeight(const QFontMetrics& metrics, int width) {
    int height = 0;
    // The largest sum a template of the user's own may have.
    constexpr qlonglong widestSum = qlonglong{MostTemplateSide} * MostTemplateSide * 255;
    for (const bool writtenAsOne : {true, false}) {
        for (const bool ofTile : {true, false}) {
            const QString widest = ownPlaceBelowOne({320, 440}, widestSum, QStringLiteral("0.00"),
                                                    writtenAsOne, ofTile);
            height = std::max(
                height, metrics.boundingRect(QRect(0, 0, width, 1 << 20), Qt::TextWordWrap, widest)
                            .height());
        }
    }
    return height;
}

} // namespace

SearchPanel::SearchPanel(QWidget& owner, std::shared_ptr<const WindowPlacer> placer,
                         std::function<void()> changed)
    : QWidget(&owner, Qt::Tool), m_placer(std::move(placer)), m_brightness(new QSpinBox(this)),
      m_noise(new QSpinBox(this)), m_disturbance(new TemplateDisturbanceBoxes(*this, changed)),
      m_toleranceButton(new QPushButton(tr("Tolerance chart…"), this)),
      m_best(new QTableWidget(ListedOffsets, static_cast<int>(EveryMeasure.size()), this)),
      m_ties(new QLabel(this)), m_ownPlace(new QLabel(this)),
      m_profile(new SearchProfileChart(this)) {
    setObjectName(QStringLiteral("searchPanel"));
    setWindowTitle(tr("Search the whole picture"));
    setAttribute(Qt::WA_ShowWithoutActivating);

    m_brightness->setObjectName(QStringLiteral("templateBrightness"));
    m_brightness->setRange(-MostBrightnessShift, MostBrightnessShift);
    m_noise->setObjectName(QStringLiteral("pictureNoise"));
    // In whole gray levels, up to the most the search's noise takes.
    m_noise->setRange(0, static_cast<int>(MostNoise));
    auto* settings = new QFormLayout; // owned by the layout below
    settings->addRow(tr("Template brightness, gray levels"), m_brightness);
    const QString noiseLabel = tr("Picture noise, standard deviation in gray levels");
    settings->addRow(noiseLabel, m_noise);
    m_noise->setAccessibleName(noiseLabel);
    m_disturbance->addRowsTo(*settings);
    m_toleranceButton->setObjectName(QStringLiteral("openToleranceChart"));
    m_toleranceButton->setAccessibleName(SpokenText::command(m_toleranceButton->text()));
    settings->addRow(m_toleranceButton);
    for (QSpinBox* box : {m_brightness, m_noise}) {
        connect(box, &QSpinBox::valueChanged, this, [changed] { changed(); });
    }

    m_best->setObjectName(QStringLiteral("bestOffsets"));
    m_best->setAccessibleName(tr("Best offsets of each measure"));
    m_best->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (const SearchMeasure measure : EveryMeasure) {
        m_best->setHorizontalHeaderItem(columnOf(measure), columnHead(measure));
    }
    m_best->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // Rows as high as their text, so that the window fits a small screen.
    m_best->verticalHeader()->setDefaultSectionSize(m_best->fontMetrics().height() + 4);
    m_best->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_best->setFixedHeight(m_best->horizontalHeader()->sizeHint().height() +
                           ListedOffsets * m_best->verticalHeader()->defaultSectionSize() +
                           2 * m_best->frameWidth());
    m_best->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_ties->setObjectName(QStringLiteral("searchTies"));
    m_ties->setWordWrap(true);
    m_ownPlace->setObjectName(QStringLiteral("searchOwnPlace"));
    m_ownPlace->setWordWrap(true);

    auto* column = new QVBoxLayout(this); // owned by this
    // As large as what it shows, which grows only when a text needs it, and
    // narrow margins, so that on a small screen it stands beside the main
    // window's settings over the picture and the list.
    column->setSizeConstraint(QLayout::SetFixedSize);
    column->setContentsMargins(NarrowMargin, NarrowMargin, NarrowMargin, NarrowMargin);
    column->addLayout(settings);
    column->addWidget(m_best);
    column->addWidget(m_ties);
    column->addWidget(m_ownPlace);
    column->addWidget(m_profile);
    // Room for what they may say from the start, so that the window keeps its
    // size and nothing runs over the list when they fill.
    for (QLabel* label : {m_ties, m_ownPlace}) {
        label->setFixedWidth(m_profile->sizeHint().width());
        label->setMinimumHeight(3 * label->fontMetrics().lineSpacing());
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    m_ownPlace->setMinimumHeight(
        std::max(m_ownPlace->minimumHeight(),
                 ownPlaceHeight(m_ownPlace->fontMetrics(), m_ownPlace->width())));
    adjustSize();
}

int SearchPanel::brightness() const {
    return m_brightness->value();
}

int SearchPanel::noise() const {
    return m_noise->value();
}

void SearchPanel::showFailure() {
    for (int row = 0; row < m_best->rowCount(); ++row) {
        for (int column = 0; column < m_best->columnCount(); ++column) {
            m_best->setItem(row, column, new QTableWidgetItem(QString()));
        }
    }
    // Where the ties are told, which has room for it.
    m_ties->setText(tr("The last search failed."));
    m_ownPlace->clear();
    fitHeight(*m_ties);
    fitHeight(*m_ownPlace);
    m_profile->setOutcome(nullptr, {});
}

void SearchPanel::setOutcome(std::shared_ptr<const SearchOutcome> outcome,
                             const std::string& decimalSeparator) {
    QStringList ties;
    for (const SearchMeasure measure : EveryMeasure) {
        const std::vector<RankedOffset>& best = outcome->best[measure];
        for (int row = 0; row < ListedOffsets; ++row) {
            QString text;
            if (row < static_cast<int>(best.size())) {
                const RankedOffset& ranked = best[static_cast<std::size_t>(row)];
                const double score = listedScore(*outcome, measure, ranked);
                text = tr("%1, %2, %3")
                           .arg(ranked.offset.x)
                           .arg(ranked.offset.y)
                           .arg(scoreText(score, decimalSeparator));
            }
            auto* item = new QTableWidgetItem(text);
            const QString sum =
                hiddenSum(*outcome, measure, static_cast<std::size_t>(row), decimalSeparator);
            item->setToolTip(sum);
            item->setData(Qt::AccessibleDescriptionRole, sum);
            m_best->setItem(row, columnOf(measure), item);
        }
        if (const QString tie = tiesOf(measure, best); !tie.isEmpty()) {
            ties << tie;
        }
    }
    m_ties->setText(ties.join(QLatin1Char(' ')));

    const Offset own = ownOffset(outcome->settings);
    const double ownScore = outcome->sad.score(own);
    const SearchSettings& settings = outcome->settings;
    // Only smoothing the picture as one keeps the template's own place from
    // scoring 1 when neither side is disturbed.
    const bool smoothedApart = settings.smoothPicture && settings.smoothTemplate &&
                               settings.passes > 0 && settings.brightness == 0 &&
                               settings.noise == 0 && settings.contrastGain == 1.0 &&
                               settings.turnDegrees == 0.0 && settings.scale == 1.0;
    const QString ownScoreText = scoreText(ownScore, decimalSeparator);
    m_ownPlace->setText(
        smoothedApart && ownScore < 1.0
            ? ownPlaceBelowOne(own, static_cast<qlonglong>(outcome->sad.value(own)), ownScoreText,
                               ownScoreText == scoreText(1.0, decimalSeparator), !settings.region)
            : QString());
    fitHeight(*m_ties);
    fitHeight(*m_ownPlace);
    m_profile->setOutcome(std::move(outcome), decimalSeparator);
}

void SearchPanel::addBelow(QWidget& widget) {
    static_cast<QVBoxLayout*>(layout())->addWidget(&widget, 0, Qt::AlignLeft);
    adjustSize();
}

void SearchPanel::placeBesideOwner() {
    adjustSize();
    m_placer->placeBesideOwner(*this);
}

void SearchPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const QSize before = event->oldSize();
    if (isVisible() && before.isValid() && event->size().height() > before.height()) {
        m_placer->keepClearAfterGrowing(
            *this, QRect(frameGeometry().topLeft(), before + (frameGeometry().size() - size())));
    }
}

void SearchPanel::fitHeight(QLabel& label) {
    const int lines = 3 * label.fontMetrics().lineSpacing();
    label.setMinimumHeight(std::max(lines, label.heightForWidth(label.width())));
}

} // namespace niteiru
