#pragma once

#include "picture_file.h"

#include <QObject>
#include <QString>

#include <variant>

class QAction;
class QActionGroup;

namespace niteiru {

class ContextMenu;
class PaneDescription;
class TForm1;

// The user's own picture in place of the built-in one: "Open picture…"
// (Ctrl+O), a picture file dropped on the window, or a file named at start;
// "Built-in picture" (Ctrl+Shift+O) brings the built-in one back. Everything
// follows at once: the pane, the rows, the template (its row, the pass count
// and the boxes kept) and every view. The title names the file after the
// window's own, and the pane's tool tip and description say how the picture
// was fitted: "Fill the picture, cut at the centre" or "Show the whole
// picture", which fits the shown file again at once. A file that cannot be
// the picture is refused in the error box, with what was shown before kept as
// it was.
class PictureCommands : public QObject {
    Q_OBJECT

public:
    // Belongs to the form; `paneDescription` must outlive it.
    PictureCommands(TForm1& form, PaneDescription& paneDescription);

    void offerIn(ContextMenu& menu);

    // The picture commands of `form`'s program views.
    [[nodiscard]] static PictureCommands* of(TForm1& form);

    // Shows the picture in the file at `path` (its bytes, or as text),
    // fitted as chosen. A file that cannot be the picture is said in an
    // error box over the window, and what is shown stays as it was.
    void openFile(const QByteArray& path);
    void openFile(const QString& path);
    // Shows `reading` of the file at `path`, or says in the error box why it
    // cannot be the picture.
    void show(const std::variant<OpenedPicture, PictureFileError>& reading, const QByteArray& path);
    void showBuiltInPicture();

    // How picture files are fitted from now on; the file shown is left as it is.
    void setFit(PictureFit fit);
    [[nodiscard]] PictureFit fit() const;

    // The shown picture's file name, or "built-in picture".
    [[nodiscard]] QString shownPictureName() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void askForFile();
    void showOpened(const OpenedPicture& opened, const QByteArray& path);
    // Fits the file shown again, as the fit chosen now says.
    void fitAgain();

    TForm1& m_form;
    PaneDescription& m_paneDescription;
    // The window's own title, which a file's name follows.
    QString m_title;
    QString m_fileName;
    // The shown file's path, empty for the built-in picture.
    QByteArray m_shownPath;
    QAction* m_open;
    QAction* m_builtIn;
    QActionGroup* m_fits;
    QAction* m_cover;
    QAction* m_contain;
};

} // namespace niteiru
