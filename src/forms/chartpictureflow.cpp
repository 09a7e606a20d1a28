#include "chartpictureflow.h"

#include "common/Logger.h"
#include "common/Prompt.h"
#include "common/constants.h"
#include "forms/causemessage.h"
#include "forms/excelexportflow.h"
#include "platform/files/atomicfile.h"
#include "platform/webview/webaxwidget.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QImageReader>
#include <QPointer>

namespace chartpictureflow {

namespace {

// A picture is being saved: set from the offer until its closing message is answered.
bool g_saving = false;

QString faultText(Fault fault)
{
    switch (fault) {
    case Fault::None:
        break;
    case Fault::NotPng:
        return QStringLiteral("图表页面交出的数据不是可以读取的PNG图片。");
    case Fault::TooLarge:
        return QStringLiteral("图表页面交出的图片过大。");
    }
    return QString();
}

} // namespace

void install()
{
    WebAxWidget::setPictureSaver(&offer);
}

Fault check(const QByteArray &png, QSize *size)
{
    static const QByteArray signature("\x89PNG\r\n\x1a\n", 8);
    if (png.size() > kLargestBytes)
        return Fault::TooLarge;
    if (!png.startsWith(signature))
        return Fault::NotPng;
    QBuffer buffer;
    buffer.setData(png);
    if (!buffer.open(QIODevice::ReadOnly))
        return Fault::NotPng;
    QImageReader reader(&buffer, "png");
    reader.setDecideFormatFromContent(false);
    // The size the header gives is judged before a pixel is read.
    const QSize said = reader.size();
    if (!said.isValid() || said.isEmpty())
        return Fault::NotPng;
    if (said.width() > kLargestSide || said.height() > kLargestSide
        || qint64(said.width()) * said.height() > kMostPixels)
        return Fault::TooLarge;
    const QImage image = reader.read();
    if (image.isNull() || image.size() != said)
        return Fault::NotPng;
    if (size)
        *size = said;
    return Fault::None;
}

void offer(WebAxWidget *view, const QByteArray &png, const QString &fileName)
{
    if (g_saving) {
        LOG_PROCESS("Chart picture dropped, one is being saved: %s", fileName.toUtf8().constData());
        return;
    }
    g_saving = true;
    // The dialog opens once the engine is back from the download it announced.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [view = QPointer<WebAxWidget>(view), png, fileName] {
            if (view)
                save(view, png, fileName);
            else
                LOG_PROCESS("Chart picture dropped, its view is gone: %s", fileName.toUtf8().constData());
            g_saving = false;
        },
        Qt::QueuedConnection);
}

bool save(WebAxWidget *view, const QByteArray &png, const QString &fileName)
{
    LOG_START("Param:%s,%lld", fileName.toUtf8().constData(), qint64(png.size()));
    // Nothing is saved while the company database is marked damaged, as no export is.
    if (causemessage::refuseWhileDamaged(view)) {
        LOG_END("Return:%s", "damaged");
        return false;
    }
    QSize size;
    const Fault fault = check(png, &size);
    if (fault != Fault::None) {
        LOG_END("Error:chart picture refused (%d)", int(fault));
        showMessage(PromptIcon::Critical, QStringLiteral("E0148"), faultText(fault), QString(), view);
        return false;
    }
    const QString path = excelexportflow::askTargetPath(view, QStringLiteral("保存图表图片"), fileName,
                                                        QStringLiteral("PNG 图片(*.png)"));
    if (path.isEmpty()) {
        LOG_END("Return:%s", "no target");
        return false;
    }
    // The bytes as the chart library made them, put in place whole or not at all.
    const bool saved = atomicfile::write(path, png);
    LOG_END("Return:%s %dx%d %s", saved ? "saved" : "not saved", size.width(), size.height(),
              path.toUtf8().constData());
    excelexportflow::finish(view, path, saved);
    return saved;
}

bool isSaving()
{
    return g_saving;
}

} // namespace chartpictureflow
