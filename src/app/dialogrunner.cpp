/*
 * Keeps one process-wide runner in a function-local static, empty at first; while it is empty,
 * runDialog falls back to exec().
 */
#include "app/dialogrunner.h"

#include <QDialog>

namespace {
DialogRunner &installedRunner()
{
    static DialogRunner runner;
    return runner;
}
} // namespace

int runDialog(QDialog &dialog)
{
    const DialogRunner &runner = installedRunner();
    return runner ? runner(dialog) : dialog.exec();
}

DialogRunner setDialogRunner(const DialogRunner &runner)
{
    DialogRunner previous = installedRunner();
    installedRunner() = runner;
    return previous;
}
