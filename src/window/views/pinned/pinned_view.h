#pragma once

#include "drawing/picture_panel.h"
#include "feed/view_feed.h"
#include "texts/pixel_probe_text.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QLabel;

namespace niteiru {

class WindowPlacer;

// A view of a tool tip pinned to the screen: a small tool window of the main
// window that shows what the tool tip showed and keeps it true, as the tool
// tip did, at every drawing of the rows, until it is closed with its close
// button or Escape. Resting the pointer on a pixel of its pictures, or moving
// a probed pixel with the arrow keys, outlines that pixel in every picture
// and tells its arithmetic beside them; that text is what a screen reader
// reads of the view. When a change cannot be shown, the view stays where it
// is with what it showed and its probed pixel, and says that the last change
// failed, until a change is shown again.
class PinnedView : public QWidget {
    Q_OBJECT

public:
    struct Shown {
        PicturePanel::Content view;
        // What its pixels are probed in; nothing where they are not.
        std::optional<ProbeSubject> probe;
    };
    // What the view shows now; nothing when it has nothing left to show,
    // or failed when it could not be made (the error box has said why).
    using Maker = std::function<Fetched<Shown>()>;

    // A button under the probe's text, which runs `action`.
    struct Button {
        QString text;
        QString objectName;
        std::function<void()> action;
    };

    // Opens a view as a window of `owner` with `buttons`, active and with the
    // focus, deleted when it closes; nothing when `make` makes nothing. Its
    // probe's text stands beside the chart or under all the view, or beside
    // the chart with the lines beside the pictures, whichever `placer` finds
    // the better place for, as near to `place` on the screen as that allows;
    // without a placer, at `place`, wholly on the screen.
    // Grown by what it shows, it keeps clear as the placer keeps windows.
    static PinnedView* open(ViewFeed& feed, QWidget& owner, Maker make, QPoint place,
                            std::shared_ptr<const WindowPlacer> placer,
                            std::vector<Button> buttons = {});

    // The pixel probed now, in picture coordinates.
    [[nodiscard]] std::optional<QPoint> probedPixel() const { return m_view->markedPixel(); }
    [[nodiscard]] QStringList probeLines() const { return m_probeLines; }

    // Makes the content afresh and probes the same pixel again, all before
    // any of it is shown; closes the view when there is nothing to show, and
    // keeps it as it was, saying so, when that fails. Every drawing of the
    // rows calls it.
    void refresh();

    // What the view says while it shows what it showed before the last
    // change, which failed.
    [[nodiscard]] static QString lastChangeFailed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    PinnedView(ViewFeed& feed, QWidget& owner, Maker make,
               std::shared_ptr<const WindowPlacer> placer, std::vector<Button> buttons);

    // What a refresh shows, made whole before any of it is.
    struct Refreshed {
        Shown shown;
        // The probe's lines for the pixel probed, and for the pixel with the
        // longest text.
        std::optional<QStringList> lines;
        QStringList longest;
    };

    void keepOnScreen();
    // Takes the side's size as it is now into the pictures' room, at `side`.
    void fitSide(PicturePanel::RoomSide side);
    // The window's size with the side at `side`.
    [[nodiscard]] QSize sizeWithSide(PicturePanel::RoomSide side);
    void showRefreshed(Refreshed refreshed, std::optional<QPoint> pixel);
    // The probe's lines for `pixel` of `subject`; nothing without a pixel.
    // Throws as the probe does.
    [[nodiscard]] static std::optional<QStringList> probeLines(const ProbeSubject& subject,
                                                               std::optional<QPoint> pixel);
    [[nodiscard]] static QString spoken(const std::optional<QStringList>& lines);
    // Sizes the probe's text for the longest it may say, as `longest` says
    // it for one pixel.
    void sizeProbeText(const QStringList& longest);
    // Probes `pixel`; keeps the pixel probed before, and says so, when the
    // probe fails.
    void probe(QPoint pixel);
    void showProbe(std::optional<QPoint> pixel, const std::optional<QStringList>& lines);
    // Moves the probe by `step`, within the pictures.
    void moveProbe(QPoint step);
    // Says whether what is shown is all there is, or what was shown before
    // a change that failed.
    void tellFailure();

    ViewFeed& m_feed;
    Maker m_make;
    std::shared_ptr<const WindowPlacer> m_placer;
    PicturePanel* m_view;
    // The probe's text, what tells of a failure and the buttons, laid over
    // the pictures' room.
    QWidget* m_side;
    QLabel* m_failure;
    QLabel* m_probeText;
    PicturePanel::RoomSide m_sideAt = PicturePanel::RoomSide::BesideTheChart;
    std::optional<ProbeSubject> m_subject;
    QStringList m_probeLines;
    bool m_showsSomething = false;
    // Whether the content is what it was before a refresh that failed, and
    // whether the probe of the pixel last asked for failed.
    bool m_refreshFailed = false;
    bool m_probeFailed = false;
};

} // namespace niteiru
