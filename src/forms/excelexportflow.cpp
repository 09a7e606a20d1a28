#include "excelexportflow.h"

#include "app/mainwindow.h"
#include "DBSrc/Common/dbfileurltable.h"
#include "common/Paths.h"
#include "common/Logger.h"
#include "common/Prompt.h"
#include "common/constants.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProgressBar>
#include <QUrl>

namespace excelexportflow {

namespace {
const QString kExcelFolderKind = QStringLiteral("1");
}

QString askTargetPath(QWidget *parent, const QString &caption, const QString &defaultFileName)
{
    const QString start =
        QDir(dbFileUrlTable::startFolder(dbFileUrlTable::keyOfKind(kExcelFolderKind))).filePath(defaultFileName);
    const QString path =
        promptSaveFileName(parent, caption, start, QStringLiteral("Excel 工作薄(*.xlsx)"));
    if (path.isEmpty())
        return QString();
    dbFileUrlTable::updateFileUrl(QFileInfo(path).absolutePath() + QLatin1Char('/'), kExcelFolderKind);
    if (QFile::exists(path) && !QFile::remove(path)) {
        showInformation(QStringLiteral("I0025"), QString(), QString(), parent);
        return QString();
    }
    return path;
}

void finish(QWidget *parent, const QString &path, bool saved, OpenOffer offer, const QString &doneCode,
            const QString &doneArg)
{
    finish(parent, path, saved, doneCode, doneArg, offer);
}

void finish(QWidget *parent, const QString &path, bool saved, const QString &code, const QString &arg1,
            OpenOffer offer)
{
    if (!saved) {
        // A workbook that could not be written is reported, never announced as exported.
        showMessage(PromptIcon::Critical, QStringLiteral("I0038"), QStringLiteral("导出"), QString(), parent);
        return;
    }
    PromptRequest request;
    request.icon = offer == OpenOffer::OpenByDefault ? PromptIcon::Information : PromptIcon::Question;
    request.code = code;
    request.arg1 = arg1;
    request.withCancel = true;
    request.okText = QStringLiteral("打开文件");
    request.cancelText = QString::fromUtf8(PROMPT_OK_TEXT);
    request.cancelIsDefault = offer == OpenOffer::KeepClosedByDefault;
    request.parent = parent;
    if (showMessage(request) == PROMPT_OK)
        MainWindow::openUrl(QUrl::fromLocalFile(path));
}

bool writeWithProgress(QProgressBar *bar, int steps,
                       const std::function<bool(const std::function<void(int)> &progress)> &write)
{
    bar->setRange(0, steps + 1);
    bar->setValue(1);
    bar->show();
    const bool saved = write([bar](int k) { bar->setValue(k); });
    bar->setValue(steps + 1);
    return saved;
}

bool exportWithProgress(QWidget *parent, QProgressBar *bar, const QString &path, int rows,
                        const std::function<bool(const std::function<void(int)> &step)> &write)
{
    const bool saved = writeWithProgress(bar, rows, [&write](const std::function<void(int)> &progress) {
        return write([&progress](int row) {
            if (row % 500 == 0)
                progress(row);
        });
    });
    finish(parent, path, saved);
    bar->hide();
    return saved;
}

} // namespace excelexportflow
