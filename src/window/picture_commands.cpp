/*
 * Turns a menu choice, a shortcut or a drop on the window into a change of the form's picture.
 * Paths meet in openFile, which reads the file with the fit now checked and hands the result to
 * show; that either opens an error box and changes nothing, or goes on to showOpened. An empty
 * m_shownPath marks the built-in picture, so the two functions that change the picture keep the
 * path, the name, the title, the tool tip and the description in step.
 */
#include "picture_commands.h"

#include "application.h"
#include "drawing/context_menu.h"
#include "file_dialogs.h"
#include "picture_file.h"
#include "program_views.h"
#include "texts/pane_description.h"
#include "unit1.h"

#include <QAction>
#include <QActionGroup>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QUrl>

#include <variant>

namespace niteiru {

namespace {

// The one local file that a drag carries, or nothing.
QString droppedFile(const QMimeData* data) {
    // Two files dropped together count as none, since only one picture can be shown; a web address
    // gives an empty string further down as well.
    if (data == nullptr || !data->hasUrls() || data->urls().size() != 1) {
        return {};
    }
    const QUrl url = data->urls().front();
    return url.isLocalFile() ? url.toLocalFile() : QString();
}

} // namespace

// The title is copied here, before a file's name is ever added to it, so the form must already
// bear its own title. m_fits is declared ahead of m_cover and m_contain because they are made
// through it.
PictureCommands::PictureCommands(TForm1& form, PaneDescription& paneDescription)
    : QObject(&form), m_form(form), m_paneDescription(paneDescription), m_title(form.windowTitle()),
      m_open(new QAction(tr("Open picture…"), this)), // owned by this
      m_builtIn(new QAction(tr("Built-in picture"), this)),
      m_fits(new QActionGroup(this)), // owned by this, as are its actions
      m_cover(m_fits->addAction(tr("Fill the picture, cut at the centre"))),
      m_contain(m_fits->addAction(tr("Show the whole picture"))) {
    m_open->setObjectName(QStringLiteral("openPicture"));
    m_open->setShortcut(QKeySequence::Open);
    m_builtIn->setObjectName(QStringLiteral("builtInPicture"));
    m_builtIn->setShortcut(QKeySequence(Qt::ControlModifier | Qt::ShiftModifier | Qt::Key_O));
    for (QAction* action : {m_open, m_builtIn}) {
        action->setShortcutContext(Qt::WindowShortcut);
        // As actions of the form itself, both answer to their shortcuts without a menu being open.
        m_form.addAction(action);
    }
    connect(m_open, &QAction::triggered, this,
            [this] { TApplication::invokeHandler([this] { askForFile(); }); });
    connect(m_builtIn, &QAction::triggered, this,
            [this] { TApplication::invokeHandler([this] { showBuiltInPicture(); }); });
    m_cover->setObjectName(QStringLiteral("fitCover"));
    m_contain->setObjectName(QStringLiteral("fitContain"));
    for (QAction* fit : {m_cover, m_contain}) {
        fit->setCheckable(true);
    }
    m_cover->setChecked(true);
    // The group's signal comes from a user's choice, not from setChecked, so setFit changes the
    // fit without reading the shown file again.
    connect(m_fits, &QActionGroup::triggered, this,
            [this] { TApplication::invokeHandler([this] { fitAgain(); }); });
    m_form.setAcceptDrops(true);
    m_form.installEventFilter(this);
}

PictureCommands* PictureCommands::of(TForm1& form) {
    return &form.programViews().pictureCommands();
}

// The menu gets the same action objects that the form uses, so the check marks agree wherever they
// appear; they stay owned by this object and its group.
void PictureCommands::offerIn(ContextMenu& menu) {
    menu.addEntries(*this, [this](QMenu& entries, const ContextMenu::Place& /*place*/) {
        entries.addAction(m_open);
        entries.addAction(m_builtIn);
        entries.addSeparator();
        entries.addAction(m_cover);
        entries.addAction(m_contain);
    });
}

void PictureCommands::setFit(PictureFit fit) {
    (fit == PictureFit::contain ? m_contain : m_cover)->setChecked(true);
}

// The check marks are the only record of the fit; the group is exclusive, so checking one clears
// the other.
PictureFit PictureCommands::fit() const {
    return m_contain->isChecked() ? PictureFit::contain : PictureFit::cover;
}

// Reads the file anew from its path, as the fitted picture alone cannot give back what was cut
// away. With the built-in picture there is nothing to do.
void PictureCommands::fitAgain() {
    if (!m_shownPath.isEmpty()) {
        openFile(m_shownPath);
    }
}

QString PictureCommands::shownPictureName() const {
    return m_fileName.isEmpty() ? tr("built-in picture") : m_fileName;
}

void PictureCommands::askForFile() {
    askWhichFileToOpen(m_form, tr("Open picture"), pictureFileFilter(),
                       [this](const QString& path) { openFile(path); });
}

void PictureCommands::openFile(const QByteArray& path) {
    show(openPictureFile(path, fit()), path);
}

void PictureCommands::openFile(const QString& path) {
    openFile(QFile::encodeName(path));
}

void PictureCommands::show(const std::variant<OpenedPicture, PictureFileError>& reading,
                           const QByteArray& path) {
    if (const auto* error = std::get_if<PictureFileError>(&reading)) {
        // The message is a whole sentence in the user's language; the box
        // for exceptions would add a full stop of its own to it.
        auto* box = new QMessageBox(QMessageBox::Critical, Application()->Title(),
                                    problemMessage(*error), QMessageBox::Ok, &m_form);
        box->setObjectName(QStringLiteral("pictureRefusedBox"));
        // open() returns at once, so the box must live on the heap after this function ends and
        // delete itself when closed.
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->open();
        return;
    }
    showOpened(std::get<OpenedPicture>(reading), path);
}

void PictureCommands::showOpened(const OpenedPicture& opened, const QByteArray& path) {
    // The form shows the picture that was should the new one fail: the
    // title and what the pane says of the file come after.
    m_form.setSourcePicture(opened.picture);
    m_fileName = opened.fileName;
    // Coming from fitAgain, `path` is a reference to m_shownPath itself: clearing the member
    // earlier in this function would empty `path` too.
    m_shownPath = path;
    m_form.setWindowFilePath(QFileInfo(QFile::decodeName(path)).absoluteFilePath());
    //: The window's own title, then the name of the picture's file.
    m_form.setWindowTitle(tr("%1 - %2").arg(m_title, opened.fileName));
    m_form.PaintBox1->setToolTip(fittingSummary(opened));
    m_paneDescription.setPicture(spokenFittingSummary(opened) + QLatin1Char('.'));
}

// Undoes each thing that showOpened sets; a new item there needs its reset here. The emptied path
// also stops fitAgain from bringing the file back.
void PictureCommands::showBuiltInPicture() {
    m_form.setSourcePicture(builtInPicture());
    m_fileName.clear();
    m_shownPath.clear();
    m_form.setWindowFilePath({});
    m_form.setWindowTitle(m_title);
    m_form.PaintBox1->setToolTip({});
    m_paneDescription.setPicture({});
}

bool PictureCommands::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &m_form) {
        return false;
    }
    // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both kinds.
    if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (!droppedFile(drag->mimeData()).isEmpty()) {
            drag->acceptProposedAction();
            return true;
        }
        return false;
    }
    if (event->type() == QEvent::Drop) {
        auto* drop = static_cast<QDropEvent*>(event);
        const QString path = droppedFile(drop->mimeData());
        if (path.isEmpty()) {
            return false;
        }
        drop->acceptProposedAction();
        // The lambda holds `path` by reference, so it has to run before this function returns.
        TApplication::invokeHandler([this, &path] { openFile(path); });
        return true;
    }
    return false;
}

} // namespace niteiru
