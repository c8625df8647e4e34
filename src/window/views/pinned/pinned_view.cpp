#include "pinned/pinned_view.h"

#include "application.h"
#include "drawing/window_placement.h"
#include "feed/view_feed.h"

#include <QBoxLayout>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>

#include <algorithm>
#include <map>

namespace niteiru {

namespace {

// The widest the probe's column grows before its lines wrap, in average
// characters.
constexpr int SideWidthInCharacters = 60;

// A name of the view, as its window's title: without the name's full stop.
QString titleOf(QString name) {
    if (name.endsWith(QLatin1Char('.'))) {
        name.chop(1);
    }
    return name;
}

} // namespace

PinnedView::PinnedView(ViewFeed& feed, QWidget& owner, Maker make,
                       std::shared_ptr<const WindowPlacer> placer, std::vector<Button> buttons)
    : QWidget(&owner, Qt::Tool), m_feed(feed), m_make(std::move(make)), m_placer(std::move(placer)),
      m_view(new PicturePanel(this, PicturePanel::Role::embedded)), m_side(new QWidget(m_view)),
      m_failure(new QLabel(lastChangeFailed(), m_side)), m_probeText(new QLabel(m_side)) {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("pinnedView"));
    m_view->setObjectName(QStringLiteral("pinnedPictures"));
    m_probeText->setObjectName(QStringLiteral("probeText"));
    m_probeText->setTextFormat(Qt::PlainText);
    m_probeText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_probeText->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_failure->setObjectName(QStringLiteral("pinnedViewFailure"));
    m_failure->setTextFormat(Qt::PlainText);
    m_failure->setWordWrap(true);
    m_failure->hide();
    // They stand on the pictures' ground, in its colours.
    for (QLabel* label : {m_failure, m_probeText}) {
        label->setForegroundRole(QPalette::ToolTipText);
    }

    auto* layout = new QHBoxLayout(this); // owned by this
    // The window takes the size of what it shows, as the tool tip did, and
    // shows it as the tool tip did, edge to edge.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view, 0, Qt::AlignTop);
    auto* side = new QVBoxLayout(m_side); // owned by m_side
    side->setContentsMargins(0, 0, 0, 0);
    side->addWidget(m_failure);
    side->addWidget(m_probeText);
    for (Button& button : buttons) {
        auto* push = new QPushButton(button.text, m_side); // owned by m_side
        push->setObjectName(button.objectName);
        connect(push, &QPushButton::clicked, this,
                [action = std::move(button.action)] { TApplication::invokeHandler(action); });
        side->addWidget(push, 0, Qt::AlignLeft);
    }
    side->addStretch();

    m_view->installEventFilter(this);
    m_feed.followInputs(*this, [this] { refresh(); });
    refresh();
    setFocusProxy(m_view);
}

PinnedView* PinnedView::open(ViewFeed& feed, QWidget& owner, Maker make, QPoint place,
                             std::shared_ptr<const WindowPlacer> placer,
                             std::vector<Button> buttons) {
    auto* view = new PinnedView(feed, owner, std::move(make), std::move(placer),
                                std::move(buttons)); // owned by `owner`
    if (!view->m_showsSomething) {
        // Closing it has already asked for its deletion.
        return nullptr;
    }
    if (view->m_placer != nullptr) {
        using Side = PicturePanel::RoomSide;
        // The last, the shortest, lets a view stand under another on a small
        // screen, clear of the settings.
        const Side sides[] = {Side::BesideTheChart, Side::Below,
                              Side::BesideTheChartFactsBesideThePictures};
        std::vector<QSize> sizes;
        for (const Side side : sides) {
            sizes.push_back(view->sizeWithSide(side));
        }
        view->fitSide(sides[view->m_placer->placeShaped(*view, sizes, place)]);
    } else {
        view->move(place);
    }
    view->adjustSize();
    view->keepOnScreen();
    view->show();
    view->activateWindow();
    view->m_view->setFocus(Qt::OtherFocusReason);
    return view;
}

void PinnedView::fitSide(PicturePanel::RoomSide side) {
    m_sideAt = side;
    const QSize room = m_side->sizeHint();
    m_view->setRoom(room, side);
    m_side->setGeometry(m_view->roomRect());
    m_side->setVisible(!room.isEmpty());
}

QSize PinnedView::sizeWithSide(PicturePanel::RoomSide side) {
    fitSide(side);
    return m_view->sizeHint().grownBy(layout()->contentsMargins());
}

void PinnedView::keepOnScreen() {
    const QScreen* screen = QGuiApplication::screenAt(pos());
    if (screen == nullptr) {
        screen = this->screen();
    }
    if (screen == nullptr) {
        return;
    }
    // Grown with what it shows, it moves only as far as it must to be wholly
    // on the screen.
    const QRect free = screen->availableGeometry();
    // Before the window manager frames it, it is framed as the main window is.
    QSize size = frameGeometry().size();
    if (size == this->size() && parentWidget() != nullptr) {
        const QWidget& owner = *parentWidget()->window();
        size += owner.frameGeometry().size() - owner.geometry().size();
    }
    move(std::clamp(x(), free.left(), std::max(free.left(), free.right() + 1 - size.width())),
         std::clamp(y(), free.top(), std::max(free.top(), free.bottom() + 1 - size.height())));
}

void PinnedView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Grown with what it shows, it may reach over a setting or past the
    // screen's edge: it moves as far as it must. When it shrinks, it stays
    // where it stands.
    const QSize before = event->oldSize();
    if (isVisible() && before.isValid() &&
        (event->size().width() > before.width() || event->size().height() > before.height())) {
        if (m_placer != nullptr) {
            m_placer->keepClearAfterGrowing(
                *this,
                QRect(frameGeometry().topLeft(), before + (frameGeometry().size() - size())));
        }
        keepOnScreen();
    }
}

QString PinnedView::lastChangeFailed() {
    return tr("The last change failed. This view shows what it showed before.");
}

void PinnedView::refresh() {
    const std::optional<QPoint> pixel = m_view->markedPixel();
    std::optional<Refreshed> refreshed;
    bool nothingToShow = false;
    TApplication::invokeHandler([&] {
        Fetched<Shown> made = m_make();
        if (!made.facts) {
            nothingToShow = !made.failed;
            return;
        }
        Refreshed next{std::move(*made.facts), std::nullopt, {}};
        if (const std::optional<ProbeSubject>& subject = next.shown.probe) {
            next.lines = probeLines(*subject, pixel);
            // Room for the longest text, that of an inner pixel, so that the
            // window keeps its size as the probe moves.
            const QPoint middle(subject->capturedTemplate.Width() / 2,
                                subject->capturedTemplate.Height() / 2);
            next.longest = probeLines(*subject, middle).value_or(QStringList{});
        }
        refreshed = std::move(next);
    });
    if (refreshed) {
        showRefreshed(std::move(*refreshed), pixel);
        return;
    }
    if (nothingToShow || !m_showsSomething) {
        // What it showed is gone, or it never showed anything.
        m_showsSomething = false;
        close();
        return;
    }
    m_refreshFailed = true;
    tellFailure();
}

void PinnedView::showRefreshed(Refreshed refreshed, std::optional<QPoint> pixel) {
    m_showsSomething = true;
    m_refreshFailed = false;
    m_probeFailed = false;
    m_subject = std::move(refreshed.shown.probe);
    PicturePanel::Content& content = refreshed.shown.view;
    if (m_subject) {
        // Said as the probe says it from the start, so that a screen reader
        // is not told of a description that the probe at once takes back.
        content.description = spoken(refreshed.lines);
    }
    setWindowTitle(titleOf(content.name));
    m_view->setContent(std::move(content));
    m_view->updateGeometry();
    m_probeText->setVisible(m_subject.has_value());
    m_view->setMarkablePixels(
        m_subject ? QSize(m_subject->capturedTemplate.Width(), m_subject->capturedTemplate.Height())
                  : QSize(0, 0));
    if (m_subject) {
        sizeProbeText(refreshed.longest);
    } else {
        // Without a probe, the side tells of a failure alone, in a column of
        // a sensible width.
        const int width = SideWidthInCharacters * fontMetrics().averageCharWidth();
        m_failure->setFixedSize(width, m_failure->heightForWidth(width));
    }
    showProbe(m_subject ? pixel : std::nullopt, refreshed.lines);
    fitSide(m_sideAt);
}

void PinnedView::sizeProbeText(const QStringList& longest) {
    const QFontMetrics metrics = m_probeText->fontMetrics();
    const int most = SideWidthInCharacters * metrics.averageCharWidth();
    // Other pixels' numbers may be a few digits longer.
    const QString moreDigits(4, QLatin1Char('0'));
    QStringList widest{PixelProbeText::invitation()};
    int width = metrics.horizontalAdvance(widest.front());
    for (const QString& line : longest) {
        widest << line + moreDigits;
        width = std::max(width, metrics.horizontalAdvance(widest.back()));
    }
    // A line longer than the column wraps.
    m_probeText->setWordWrap(width > most);
    width = std::min(width, most);
    const auto heightAt = [&](int columnWidth) {
        return metrics
            .boundingRect(QRect(0, 0, columnWidth, 0), Qt::TextWordWrap, widest.mid(1).join('\n'))
            .height();
    };
    const int height = heightAt(width);
    if (width == most) {
        // Wrapped, the column is no wider than its lines need at that height.
        const int step = std::max(1, metrics.averageCharWidth());
        while (width - step > most / 2 && heightAt(width - step) == height) {
            width -= step;
        }
    }
    m_probeText->setFixedSize(width, std::max(height, metrics.height()));
    const int failureWidth = width;
    m_failure->setFixedSize(failureWidth, m_failure->heightForWidth(failureWidth));
}

std::optional<QStringList> PinnedView::probeLines(const ProbeSubject& subject,
                                                  std::optional<QPoint> pixel) {
    if (!pixel) {
        return std::nullopt;
    }
    return PixelProbeText(subject, *pixel).lines();
}

QString PinnedView::spoken(const std::optional<QStringList>& lines) {
    return lines ? lines->join(QLatin1Char(' ')) : PixelProbeText::invitation();
}

void PinnedView::probe(QPoint pixel) {
    if (!m_subject) {
        return;
    }
    std::optional<QStringList> lines;
    TApplication::invokeHandler([&] { lines = probeLines(*m_subject, pixel); });
    m_probeFailed = !lines;
    tellFailure();
    if (lines) {
        showProbe(pixel, lines);
    }
}

void PinnedView::showProbe(std::optional<QPoint> pixel, const std::optional<QStringList>& lines) {
    m_view->setMarkedPixel(pixel, lines ? spoken(lines) : QString());
    m_probeLines = lines.value_or(QStringList{});
    if (m_subject) {
        m_probeText->setText(lines ? lines->join(QLatin1Char('\n')) : PixelProbeText::invitation());
    }
    tellFailure();
}

void PinnedView::tellFailure() {
    const bool failed = m_refreshFailed || m_probeFailed;
    if (failed != m_failure->isVisibleTo(m_side)) {
        m_failure->setVisible(failed);
        fitSide(m_sideAt);
    }
    if (!m_subject) {
        return;
    }
    // A screen reader reads the focused pictures' description as it changes.
    const QString probe =
        spoken(m_probeLines.isEmpty() ? std::nullopt : std::optional<QStringList>(m_probeLines));
    m_view->setAccessibleDescription(failed ? lastChangeFailed() + QLatin1Char(' ') + probe
                                            : probe);
}

void PinnedView::moveProbe(QPoint step) {
    // The first key probes the top left pixel.
    const std::optional<QPoint> from = m_view->markedPixel();
    const QPoint to = from ? *from + step : QPoint(0, 0);
    const TBitmap& pictures = m_subject->capturedTemplate;
    probe(QPoint(std::clamp(to.x(), 0, std::max(0, pictures.Width() - 1)),
                 std::clamp(to.y(), 0, std::max(0, pictures.Height() - 1))));
}

bool PinnedView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_view && event->type() == QEvent::MouseMove) {
        const QPoint position = static_cast<QMouseEvent*>(event)->position().toPoint();
        if (const std::optional<QPoint> pixel = m_view->pixelAt(position)) {
            probe(*pixel);
        }
    }
    return QWidget::eventFilter(watched, event);
}

void PinnedView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    static const std::map<int, QPoint> steps{{Qt::Key_Left, QPoint(-1, 0)},
                                             {Qt::Key_Right, QPoint(1, 0)},
                                             {Qt::Key_Up, QPoint(0, -1)},
                                             {Qt::Key_Down, QPoint(0, 1)}};
    if (const auto step = steps.find(event->key()); step != steps.end() && m_subject) {
        moveProbe(step->second);
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace niteiru
