# Qt's headers take most of the time that a file of the window takes to
# compile: each library of the window reads the ones its files share once,
# precompiled, and its files start from there.
set(NITEIRU_SHARED_QT_HEADERS
    <QAccessible> <QAction> <QApplication> <QImage> <QMenu> <QPainter> <QString>
    <QStringList> <QWidget>
    <functional> <memory> <optional> <string> <vector>)

# niteiru_precompile_qt_headers(target [more headers...])
function(niteiru_precompile_qt_headers target)
    target_precompile_headers(${target} PRIVATE ${NITEIRU_SHARED_QT_HEADERS} ${ARGN})
endfunction()
