#pragma once
// The seam through which pop-up dialogs are run modally. The program runs them with exec();
// tests install a runner that fills in and clicks the dialog it is given (or just answers),
// so a flow that asks through a dialog can be scripted like a message box.
#include <functional>

class QDialog;

using DialogRunner = std::function<int(QDialog &dialog)>;

// Runs the dialog modally through the installed runner; the dialog's result.
int runDialog(QDialog &dialog);
// Installs a runner (an empty one restores exec()); returns the one it replaced.
DialogRunner setDialogRunner(const DialogRunner &runner);

// Installs a runner while it lives and puts back the one it replaced.
class ScopedDialogRunner
{
public:
    explicit ScopedDialogRunner(const DialogRunner &runner) : m_previous(setDialogRunner(runner)) {}
    ~ScopedDialogRunner() { setDialogRunner(m_previous); }
    ScopedDialogRunner(const ScopedDialogRunner &) = delete;
    ScopedDialogRunner &operator=(const ScopedDialogRunner &) = delete;

private:
    DialogRunner m_previous;
};
