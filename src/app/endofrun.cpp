#include "app/endofrun.h"

#include "common/Prompt.h"
#include "common/constants.h"

#include <QApplication>
#include <QPointer>
#include <QSqlDatabase>
#include <QWidget>

namespace {

void deleteWindows()
{
    // A window's destructor may leave a deleteLater of its own, or another window (a pop-up it
    // owned): rounds until none is left; a window that a destructor makes anew each time ends
    // the rounds all the same.
    for (int round = 0; round < 8; ++round) {
        // What was left for later goes first: it is the part of a window that its owner gave up.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Only the windows of no other widget: a window that has a parent (a dialog over the main
        // window, a combo box's list) goes with it, and its owner may still use it on the way (a
        // combo box closes its list when it is hidden).
        QList<QPointer<QWidget>> left;
        for (QWidget *window : QApplication::topLevelWidgets())
            if (!window->parentWidget())
                left << window;
        if (left.isEmpty())
            break;
        for (const QPointer<QWidget> &window : qAsConst(left))
            delete window.data(); // unless an earlier one took it with it
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

void endRun(QApplication *app)
{
    setPromptHandler(nullptr);
    deleteWindows();
    g_workDb.close();
    g_templateDb.close();
    delete app;
}
