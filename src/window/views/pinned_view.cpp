#include "pinned_view.h"

#include "application.h"
#include "view_feed.h"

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

// A name of the view, as its window's title: without the name's full stop.
QString titleOf(QString name) {
    if (name.endsWith(QLatin1Char('.'))) {
        name.chop(1);
    }
    return name;
}

} // namespace

PinnedView::PinnedView(ViewFeed& feed, QWidget& owner, Maker make, QPoint place)
    : QWidget(&owner, Qt::Tool), m_feed(feed), m_make(std::move(make)),
      m_view(new PictureToolTip(this, PictureToolTip::Role::embedded)),
      m_failure(new QLabel(lastChangeFailed(), this)), m_probeText(new QLabel(this)),
      m_buttons(new QWidget(this)) {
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

    auto* layout = new QHBoxLayout(this); // owned by this
    // The window takes the size of what it shows, as the tool tip did.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(m_view, 0, Qt::AlignTop);
    auto* side = new QVBoxLayout; // owned by the layout
    side->addWidget(m_failure);
    side->addWidget(m_probeText);
    side->addWidget(m_buttons);
    side->addStretch();
    layout->addLayout(side);
    auto* buttons = new QVBoxLayout(m_buttons); // owned by m_buttons
    buttons->setContentsMargins(0, 0, 0, 0);
    m_buttons->hide();

    m_view->installEventFilter(this);
    m_feed.followInputs(*this, [this] { refresh(); });
    refresh();
    move(place);
    setFocusProxy(m_view);
}

PinnedView* PinnedView::open(ViewFeed& feed, QWidget& owner, Maker make, QPoint place) {
    auto* view = new PinnedView(feed, owner, std::move(make), place); // owned by `owner`
    if (!view->m_showsSomething) {
        // Closing it has already asked for its deletion.
        return nullptr;
    }
    view->adjustSize();
    view->keepOnScreen();
    view->show();
    view->activateWindow();
    view->m_view->setFocus(Qt::OtherFocusReason);
    return view;
}

void PinnedView::keepOnScreen() {
    const QScreen* screen = QGuiApplication::screenAt(pos());
    if (screen == nullptr) {
        screen = this->screen();
    }
    if (screen == nullptr) {
        return;
    }
    // Wider than the tool tip it was, by its probe, it moves only as far as
    // it must to be wholly on the screen.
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
    // Grown with what it shows, it may reach past the screen's edge: it moves
    // back as far as it must. When it shrinks, it stays where it stands.
    const QSize before = event->oldSize();
    if (isVisible() && before.isValid() &&
        (event->size().width() > before.width() || event->size().height() > before.height())) {
        keepOnScreen();
    }
}

void PinnedView::addButton(const QString& text, const QString& objectName,
                           std::function<void()> action) {
    auto* button = new QPushButton(text, m_buttons); // owned by m_buttons
    button->setObjectName(objectName);
    connect(button, &QPushButton::clicked, this,
            [action = std::move(action)] { TApplication::invokeHandler(action); });
    m_buttons->layout()->addWidget(button);
    m_buttons->show();
    adjustSize();
    keepOnScreen();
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
    PictureToolTip::Content& content = refreshed.shown.view;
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
        const QFontMetrics metrics = m_probeText->fontMetrics();
        int width = metrics.horizontalAdvance(PixelProbeText::invitation());
        for (const QString& line : refreshed.longest) {
            width = std::max(width, metrics.horizontalAdvance(line));
        }
        // Other pixels' numbers may be a few digits longer.
        width += 4 * metrics.horizontalAdvance(QLatin1Char('0'));
        m_probeText->setMinimumSize(width,
                                    metrics.height() * static_cast<int>(refreshed.longest.size()));
        m_failure->setMaximumWidth(width);
    }
    showProbe(m_subject ? pixel : std::nullopt, refreshed.lines);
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
    m_failure->setVisible(failed);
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
