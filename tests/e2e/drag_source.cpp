// A small window of the test's own from which a file can be dragged, as from
// a file manager: pressing the left button in it starts a drag of the local
// file named on its command line.

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>
#include <QWidget>

namespace {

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
        drag->exec(Qt::CopyAction);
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
