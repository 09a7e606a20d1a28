#include "widgetprompthandler.h"

#include "common/constants.h"
#include "mymessagebox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QPushButton>

namespace {
QMessageBox::Icon toIcon(PromptIcon icon)
{
    switch (icon) {
    case PromptIcon::Warning: return QMessageBox::Warning;
    case PromptIcon::Critical: return QMessageBox::Critical;
    case PromptIcon::Question: return QMessageBox::Question;
    case PromptIcon::Information: break;
    }
    return QMessageBox::Information;
}
} // namespace

int WidgetPromptHandler::showMessage(const PromptRequest &request)
{
    // A box without a parent belongs to the window in front, so that it stays above it.
    QWidget *parent = request.parent ? request.parent : QApplication::activeWindow();
    MyMessageBox box(toIcon(request.icon), request.title, request.text, QMessageBox::NoButton, parent,
                     Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    box.setTextFormat(request.richText ? Qt::RichText : Qt::PlainText);
    box.setStandardButtons(request.withCancel ? (QMessageBox::Ok | QMessageBox::Cancel) : QMessageBox::Ok);
    box.button(QMessageBox::Ok)->setText(request.okText);
    if (request.withCancel) {
        box.button(QMessageBox::Cancel)->setText(request.cancelText);
        box.setDefaultButton(request.cancelIsDefault ? QMessageBox::Cancel : QMessageBox::Ok);
        box.setEscapeButton(QMessageBox::Cancel);
    }
    for (QAbstractButton *button : box.buttons())
        button->setCursor(Qt::PointingHandCursor);
    box.window()->setStyleSheet(QSS_DIALOG);
    const int result = box.exec();
    if (result == QMessageBox::Ok)
        return PROMPT_OK;
    return request.withCancel ? PROMPT_CANCEL : PROMPT_OK;
}

QStringList WidgetPromptHandler::chooseFiles(const FileDialogRequest &request)
{
    switch (request.kind) {
    case FileDialogKind::OpenFile: {
        const QString f = QFileDialog::getOpenFileName(request.parent, request.caption, request.dir, request.filter);
        return f.isEmpty() ? QStringList() : QStringList{f};
    }
    case FileDialogKind::OpenFiles:
        return QFileDialog::getOpenFileNames(request.parent, request.caption, request.dir, request.filter);
    case FileDialogKind::SaveFile: {
        const QString f = QFileDialog::getSaveFileName(request.parent, request.caption, request.dir, request.filter);
        return f.isEmpty() ? QStringList() : QStringList{f};
    }
    case FileDialogKind::ExistingDirectory: {
        const QString f = QFileDialog::getExistingDirectory(request.parent, request.caption, request.dir);
        return f.isEmpty() ? QStringList() : QStringList{f};
    }
    }
    return {};
}
