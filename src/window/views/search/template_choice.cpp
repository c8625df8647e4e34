/*
 * Holds the rectangle the search uses as its template: the user's own in m_own or, while that is
 * empty, the selected tile's. Rectangles set from outside and values typed in the boxes both pass
 * through fitted(), are stored in m_own and written back by showRegion(). regionChanged goes out
 * only after the user's rectangle was set, altered or given up; setPicture() refits it without a
 * signal. While showRegion() writes the boxes, m_showing keeps their signals from being taken as
 * typing.
 */
#include "search/template_choice.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include <algorithm>

namespace niteiru {

TemplateChoice::TemplateChoice(QWidget* parent)
    : QWidget(parent), m_x(new QSpinBox(this)), m_y(new QSpinBox(this)),
      m_width(new QSpinBox(this)), m_height(new QSpinBox(this)),
      m_useTile(new QPushButton(tr("Use the selected tile"), this)), m_sentence(new QLabel(this)) {
    setObjectName(QStringLiteral("templateChoice"));
    m_x->setObjectName(QStringLiteral("templateX"));
    m_y->setObjectName(QStringLiteral("templateY"));
    m_width->setObjectName(QStringLiteral("templateWidth"));
    m_height->setObjectName(QStringLiteral("templateHeight"));
    m_useTile->setObjectName(QStringLiteral("useSelectedTile"));
    m_sentence->setObjectName(QStringLiteral("templateInUse"));
    m_sentence->setWordWrap(true);

    auto* grid = new QGridLayout(this); // owned by this
    grid->setContentsMargins(0, 0, 0, 0);
    const struct {
        QSpinBox* box;
        QString label;
        QString spoken;
    } boxes[] = {{m_x, tr("x"), tr("Template x, in picture pixels")},
                 {m_y, tr("y"), tr("Template y, in picture pixels")},
                 {m_width, tr("Width"), tr("Template width, in picture pixels")},
                 {m_height, tr("Height"), tr("Template height, in picture pixels")}};
    // Each row holds two pairs of label and box: `column` runs 0, 2, 4, 6, which gives rows 0, 0,
    // 1, 1 and label columns 0, 2, 0, 2.
    int column = 0;
    for (const auto& entry : boxes) {
        auto* label = new QLabel(entry.label, this);
        label->setBuddy(entry.box);
        entry.box->setAccessibleName(entry.spoken);
        entry.box->setToolTip(entry.spoken);
        // Taken when typed in whole, not at each digit on the way.
        entry.box->setKeyboardTracking(false);
        grid->addWidget(label, column / 4, column % 4);
        grid->addWidget(entry.box, column / 4, column % 4 + 1);
        column += 2;
        // The box pointer is copied, since `entry` refers to an array that is gone once the
        // constructor returns.
        connect(entry.box, &QSpinBox::valueChanged, this, [this, box = entry.box] {
            if (!m_showing) {
                takeBoxes(*box);
            }
        });
    }
    grid->addWidget(m_useTile, 2, 0, 1, 4);
    grid->addWidget(m_sentence, 3, 0, 1, 4);
    m_sentence->setMinimumHeight(2 * m_sentence->fontMetrics().lineSpacing());
    m_sentence->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    connect(m_useTile, &QPushButton::clicked, this, [this] { useTile(); });
    // Fills the boxes from the members' initial values, so they hold a valid rectangle before the
    // first setPicture().
    showRegion();
}

void TemplateChoice::setPicture(QSize picture, const TemplateRegion& tile, int tileRow) {
    m_picture = picture;
    m_tile = tile;
    m_tileRow = tileRow;
    // The refitted rectangle replaces the old one, so a rectangle shrunk for a small picture does
    // not grow back with a larger one.
    if (m_own) {
        m_own = fitted(*m_own);
    }
    showRegion();
}

void TemplateChoice::setOwnRegion(const TemplateRegion& region) {
    const TemplateRegion fit = fitted(region);
    // Compared after fitting, so an attempt to push the rectangle past the edge it already touches
    // emits nothing. While the tile is in use m_own is empty and differs from any rectangle, even
    // one equal to the tile.
    if (m_own == fit) {
        return;
    }
    m_own = fit;
    showRegion();
    emit regionChanged();
}

void TemplateChoice::useTile() {
    if (!m_own) {
        return;
    }
    m_own.reset();
    showRegion();
    emit regionChanged();
}

// Sizes are settled before positions, because how far x and y may go depends on the fitted size.
// In a picture 360 wide, x 350 with width 40 becomes x 320.
TemplateRegion TemplateChoice::fitted(TemplateRegion region) const {
    const int mostWidth = std::min(MostTemplateSide, m_picture.width());
    const int mostHeight = std::min(MostTemplateSide, m_picture.height());
    // The lower limit gives way to a picture smaller than the least side, as std::clamp needs its
    // lower bound not above its upper one: a picture 5 wide gives 5 for both.
    region.width = std::clamp(region.width, std::min(LeastTemplateSide, mostWidth), mostWidth);
    region.height = std::clamp(region.height, std::min(LeastTemplateSide, mostHeight), mostHeight);
    region.x = std::clamp(region.x, 0, m_picture.width() - region.width);
    region.y = std::clamp(region.y, 0, m_picture.height() - region.height);
    return region;
}

QString TemplateChoice::sentence() const {
    const TemplateRegion region = regionInUse();
    if (!m_own) {
        return tr("Template tile %1, x %2, y %3, %4 by %5.")
            .arg(m_tileRow)
            .arg(region.x)
            .arg(region.y)
            .arg(region.width)
            .arg(region.height);
    }
    return tr("Template x %1, y %2, %3 by %4.")
        .arg(region.x)
        .arg(region.y)
        .arg(region.width)
        .arg(region.height);
}

void TemplateChoice::showRegion() {
    const TemplateRegion region = regionInUse();
    // Set before the ranges as well as the values, since a new range alone can change a box's
    // value and send its signal.
    m_showing = true;
    const int mostWidth = std::min(MostTemplateSide, m_picture.width());
    const int mostHeight = std::min(MostTemplateSide, m_picture.height());
    // Ranges come before values: setValue() cuts to the range in force, and the one for an earlier
    // picture could be too small.
    m_width->setRange(std::min(LeastTemplateSide, mostWidth), mostWidth);
    m_height->setRange(std::min(LeastTemplateSide, mostHeight), mostHeight);
    // Reaches to the last place where the least side still fits, whatever the present width. In a
    // picture 360 wide x may go to 352, and takeBoxes() then narrows the rectangle.
    m_x->setRange(0, std::max(0, m_picture.width() - LeastTemplateSide));
    m_y->setRange(0, std::max(0, m_picture.height() - LeastTemplateSide));
    m_x->setValue(region.x);
    m_y->setValue(region.y);
    m_width->setValue(region.width);
    m_height->setValue(region.height);
    m_showing = false;
    m_useTile->setEnabled(m_own.has_value());
    m_sentence->setText(sentence());
    m_sentence->setAccessibleName(sentence());
}

// Either kind of box keeps its value. In a picture 360 wide, with x 320 and width 40, typing width
// 60 moves x to 300, while typing x 350 cuts the width to 10.
void TemplateChoice::takeBoxes(const QSpinBox& changed) {
    // A box's own step may carry the rectangle off the picture: the position
    // gives way to the size last changed, so that the box keeps its value.
    TemplateRegion region{m_x->value(), m_y->value(), m_width->value(), m_height->value()};
    const TemplateRegion fit = fitted(region);
    if (&changed == m_width || &changed == m_height) {
        region = fit;
    } else {
        region = fitted({region.x, region.y, std::min(region.width, m_picture.width() - region.x),
                         std::min(region.height, m_picture.height() - region.y)});
    }
    if (m_own == region) {
        // Nothing new to report, but the boxes are still written back so that they agree with
        // m_own.
        showRegion();
        return;
    }
    // Changing one box while the tile is in use thus makes all four values the user's own
    // rectangle.
    m_own = region;
    showRegion();
    emit regionChanged();
}

} // namespace niteiru
