// A small window of the test's own from which a file can be dragged, as from
// a file manager: pressing the left button in it starts a drag of the local
// file named on its command line. It tells its standard output, a line each,
// when the drag is under way ("dragging"), when the window under the pointer
// takes the file or no longer does ("taken", "refused"), and how the drag
// ends ("dropped", "cancelled"), so that a test can wait for each.

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <cstdio>

namespace {

void say(const char* what) {
    std::puts(what);
    std::fflush(stdout);
}

class DragSource : public QWidget {
public:
    explicit DragSource(QUrl file) : m_file(std::move(file)) {
        setWindowTitle(QStringLiteral("drag source"));
        resize(120, 80);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton) {
            return;
        }
        auto* drag = new QDrag(this);  // owned by this
        auto* content = new QMimeData; // owned by the drag
        content->setUrls({m_file});
        drag->setMimeData(content);
        connect(drag, &QDrag::actionChanged, this,
                [](Qt::DropAction action) { say(action == Qt::CopyAction ? "taken" : "refused"); });
        // Runs in the drag's own event loop, once the drag has begun.
        QTimer::singleShot(0, this, [] { say("dragging"); });
        say(drag->exec(Qt::CopyAction) == Qt::CopyAction ? "dropped" : "cancelled");
    }

private:
    QUrl m_file;
};

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    if (QApplication::arguments().size() != 2) {
        return 2;
    }
    DragSource source(QUrl::fromLocalFile(QApplication::arguments().at(1)));
    source.show();
    return QApplication::exec();
}
