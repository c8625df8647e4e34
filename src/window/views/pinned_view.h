#pragma once

#include "picture_tool_tip.h"
#include "pixel_probe_text.h"

#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;

namespace niteiru {

class ViewFeed;

// A view of a tool tip pinned to the screen: a small tool window of the main
// window that shows what the tool tip showed and keeps it true, as the tool
// tip did, at every drawing of the rows, until it is closed with its close
// button or Escape. Resting the pointer on a pixel of its pictures, or moving
// a probed pixel with the arrow keys, outlines that pixel in every picture
// and tells its arithmetic beside them; that text is what a screen reader
// reads of the view.
class PinnedView : public QWidget {
    Q_OBJECT

public:
    struct Shown {
        PictureToolTip::Content view;
        // What its pixels are probed in; nothing where they are not.
        std::optional<ProbeSubject> probe;
    };
    // What the view shows now, or nothing when it has nothing left to show.
    using Maker = std::function<std::optional<Shown>()>;

    // Opens a view as a window of `owner`, at `place` on the screen, active
    // and with the focus, deleted when it closes; nothing when `make` makes
    // nothing.
    static PinnedView* open(ViewFeed& feed, QWidget& owner, Maker make, QPoint place);

    // Adds a button under the probe's text, which runs `action`.
    void addButton(const QString& text, const QString& objectName, std::function<void()> action);

    // The pixel probed now, in picture coordinates.
    [[nodiscard]] std::optional<QPoint> probedPixel() const { return m_view->markedPixel(); }
    [[nodiscard]] QStringList probeLines() const { return m_probeLines; }

    // Makes the content afresh and probes the same pixel again; closes the
    // view when there is nothing to show. Every drawing of the rows calls it.
    void refresh();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    PinnedView(ViewFeed& feed, QWidget& owner, Maker make, QPoint place);

    void keepOnScreen();
    // The probe's lines for `pixel`; nothing without a pixel, a subject or
    // when the probe fails.
    [[nodiscard]] std::optional<QStringList> probeLines(std::optional<QPoint> pixel) const;
    [[nodiscard]] static QString spoken(const std::optional<QStringList>& lines);
    void probe(std::optional<QPoint> pixel);
    void showProbe(std::optional<QPoint> pixel, const std::optional<QStringList>& lines);
    // Moves the probe by `step`, within the pictures.
    void moveProbe(QPoint step);

    ViewFeed& m_feed;
    Maker m_make;
    PictureToolTip* m_view;
    QLabel* m_probeText;
    QWidget* m_buttons;
    std::optional<ProbeSubject> m_subject;
    QStringList m_probeLines;
    bool m_showsSomething = false;
};

} // namespace niteiru
