#include "checkupdatepopform.h"

#include "InterfaceHttps/updatepackage.h"
#include "app/mainwindow.h"
#include "common/AppConfig.h"
#include "common/Logger.h"
#include "common/constants.h"
#include "common/Messages.h"
#include "common/Prompt.h"

#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QProcess>
#include <QProgressBar>
#include <QTextEdit>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {
// The action button after a failed update: the package is downloaded again.
const char kRetryText[] = "重新下载";
} // namespace

CheckUpdatePopForm::CheckUpdatePopForm(const QString &version, const QString &notes, QWidget *parent)
    : BorderDialog(parent)
    , m_version(version)
    , m_notes(notes)
    , m_downloader(new UpdateDownloader(this))
    , m_starter([](const QString &program) { return QProcess::startDetached(program, QStringList()); })
{
    // Start-up runs the dialog on its stack; a caller that shows it without exec() sets
    // Qt::WA_DeleteOnClose itself.
    doInit();
    connect(m_downloader, &UpdateDownloader::progress, this, &CheckUpdatePopForm::downloadProgress);
    connect(m_downloader, &UpdateDownloader::finished, this, &CheckUpdatePopForm::downloadFinished);
}

CheckUpdatePopForm::~CheckUpdatePopForm() = default;

void CheckUpdatePopForm::doInit()
{
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setWindowModality(Qt::WindowModal);
    setWindowTitle(QStringLiteral("检查更新"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(10, 10, 10, 10);
    auto *bg = new QWidget(this);
    bg->setObjectName(QStringLiteral("backGroundWidget"));
    outer->addWidget(bg);
    auto *head = new QLabel(QStringLiteral("检查更新"), bg);
    head->setObjectName(QStringLiteral("lblHeadTitle"));
    head->setGeometry(0, 0, 550, 40);
    head->setStyleSheet(QStringLiteral("background-color:rgb(246,248,249);padding-left:10px;") + QSS_LABEL_NO_BORDER);
    btnMin = new QToolButton(bg);
    btnMin->setObjectName(QStringLiteral("btnMin"));
    btnMin->setGeometry(480, 5, 30, 30);
    btnMin->setCursor(Qt::PointingHandCursor);
    btnMin->setStyleSheet(QStringLiteral("QToolButton{border:none;image:url(:/images/minPopIcon.png);}"
                                         "QToolButton:hover{image:url(:/images/minPopHoverIcon.png);}"));
    btnClose = new QToolButton(bg);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setGeometry(510, 5, 30, 30);
    btnClose->setCursor(Qt::PointingHandCursor);
    btnClose->setStyleSheet(QSS_POPUP_CLOSE_BUTTON);
    auto *image = new QLabel(bg);
    image->setGeometry(235, 69, 80, 80);
    image->setPixmap(QPixmap(QStringLiteral(":/images/logo.png")));
    lblInfo = new QLabel(bg);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    lblInfo->setGeometry(10, 150, 531, 31);
    lblInfo->setAlignment(Qt::AlignCenter);
    lblInfo->setStyleSheet(QSS_LABEL_NO_BORDER);
    tEdtUpdateContent = new QTextEdit(bg);
    tEdtUpdateContent->setObjectName(QStringLiteral("tEdtUpdateContent"));
    tEdtUpdateContent->setGeometry(10, 190, 531, 100);
    tEdtUpdateContent->setReadOnly(true);
    tEdtUpdateContent->setStyleSheet(QSS_TEXT_BOX);
    auto *line = new QFrame(bg);
    line->setObjectName(QStringLiteral("horizontalLine"));
    line->setGeometry(0, 220, 550, 1);
    line->setStyleSheet(QStringLiteral("background-color:rgb(209,214,234);"));
    BtnCheckVersion = new QToolButton(bg);
    BtnCheckVersion->setObjectName(QStringLiteral("BtnCheckVersion"));
    BtnCheckVersion->setCursor(Qt::PointingHandCursor);
    BtnCheckVersion->setStyleSheet(QSS_BUTTON_BLUE);
    lblGetVer = new QLabel(bg);
    lblGetVer->setObjectName(QStringLiteral("lblGetVer"));
    lblGetVer->setGeometry(360, 320, 71, 32);
    lblGetVer->setStyleSheet(QSS_LABEL_NO_BORDER);
    _progressBar = new QProgressBar(bg);
    _progressBar->setObjectName(QStringLiteral("_progressBar"));
    _progressBar->setGeometry(120, 360, 311, 20);
    _progressBar->setRange(0, 100);
    _progressBar->setValue(0);

    if (m_version.isEmpty()) {
        setFixedSize(570, 320);
        lblInfo->setText(QStringLiteral("已经是最新版本"));
        BtnCheckVersion->setText(QStringLiteral("我知道了"));
        BtnCheckVersion->setGeometry(225, 241, 101, 32);
        tEdtUpdateContent->hide();
        lblGetVer->hide();
        _progressBar->hide();
        line->show();
    } else {
        setFixedSize(570, 420);
        lblInfo->setText(QStringLiteral("检查到新版本：股东分析") + m_version);
        lblGetVer->setText(QStringLiteral("<a href=\"later\" style=\"color:rgb(16, 142, 233);text-decoration:none;\"> 以后再说</a>"));
        connect(lblGetVer, &QLabel::linkActivated, this, &QDialog::reject);
        BtnCheckVersion->setText(QStringLiteral("立即更新"));
        BtnCheckVersion->setGeometry(225, 321, 101, 32);
        tEdtUpdateContent->setPlainText(m_notes);
        _progressBar->hide();
        line->hide();
    }
    connect(BtnCheckVersion, &QToolButton::clicked, this, &CheckUpdatePopForm::on_BtnCheckVersion_clicked);
    connect(btnClose, &QToolButton::clicked, this, &CheckUpdatePopForm::on_btnClose_clicked);
    connect(btnMin, &QToolButton::clicked, this, &CheckUpdatePopForm::on_btnMin_clicked);
}

void CheckUpdatePopForm::on_BtnCheckVersion_clicked()
{
    const QString action = BtnCheckVersion->text();
    if (action == QStringLiteral("立即更新") || action == QString::fromUtf8(kRetryText)) {
        // A download that failed is offered again: a new download from the start.
        BtnCheckVersion->setText(QStringLiteral("取消更新"));
        lblInfo->setText(QStringLiteral("检查到新版本：股东分析") + m_version);
        LOG_PROCESS("DownloadUrl:%s", g_appConfig->updateDownloadUrl.toUtf8().constData());
        m_exeName = g_appConfig->updateExeName;
        setData(QUrl(g_appConfig->updateDownloadUrl), updatepackage::packagePath());
        return;
    }
    m_downloader->cancel();
    close();
}

void CheckUpdatePopForm::setData(const QUrl &url, const QString &path)
{
    LOG_START("Param:%s,%s", url.toString().toUtf8().constData(), path.toUtf8().constData());
    m_packagePath = path;
    _progressBar->setMaximum(100);
    _progressBar->setValue(0);
    if (m_downloader->start(url, path)) {
        _progressBar->show();
        return;
    }
    // Nothing was asked: the address is missing or the package cannot be written.
    const bool noAddress = !url.isValid() || url.isEmpty();
    LOG_PROCESS("Error:%s %s", noAddress ? "no download address" : "the package file cannot be written:",
                path.toUtf8().constData());
    offerRetry(QStringLiteral("E0147"), noAddress ? QStringLiteral("未设置下载地址") : QStringLiteral("更新包文件无法写入"));
    emit downloadResult(-1);
}

void CheckUpdatePopForm::offerRetry(const QString &code, const QString &arg1)
{
    // Written in the dialog, whose button now downloads again, and said in a box over it.
    lblInfo->setText(getMessageText(code, arg1));
    BtnCheckVersion->setText(QString::fromUtf8(kRetryText));
    _progressBar->hide();
    PromptRequest r;
    r.parent = this;
    r.icon = PromptIcon::Warning;
    r.code = code;
    r.arg1 = arg1;
    showMessage(r);
}

void CheckUpdatePopForm::downloadProgress(qint64 received, qint64 total)
{
    if (total > 0) {
        _progressBar->setMaximum(100);
        _progressBar->setValue(int(received * 100 / total));
    }
    emit updateProgress(received, total);
}

void CheckUpdatePopForm::downloadFinished(bool ok)
{
    // Every download that failed is said with its cause (refused, standing still, cut off,
    // too large, an error status) and can be tried again.
    if (!ok) {
        const QString cause = m_downloader->failureCause();
        offerRetry(QStringLiteral("E0147"), cause.isEmpty() ? QStringLiteral("下载未完成") : cause);
    }
    emit downloadResult(ok ? 0 : -1);
    if (ok)
        installDownloadedPackage();
}

void CheckUpdatePopForm::installDownloadedPackage()
{
    QString why;
    const QString folder = updatepackage::unpackFolder();
    if (!updatepackage::extractPackage(m_packagePath, folder, &why)) {
        LOG_PROCESS("Error:%s", why.toUtf8().constData());
        offerRetry(QStringLiteral("E0094"));
        emit installResult(-1);
        return;
    }
    // Only a file under the package's own folder, with its bare name, is ever run, and only
    // when the configured digest vouches for it: the digest of the downloaded package (which
    // covers every file in it) or of the installer itself.
    const QString installer = folder + QFileInfo(m_exeName).fileName();
    const bool vouched = updatepackage::digestMatches(m_packagePath, g_appConfig->updateSha256)
                         || updatepackage::digestMatches(installer, g_appConfig->updateSha256);
    if (!QFileInfo(installer).isFile() || !vouched) {
        // A package cut short or changed on its way: downloading it again may mend it.
        LOG_PROCESS("Error:%s", "installer missing or its digest does not match; not started");
        offerRetry(QStringLiteral("E0095"));
        emit installResult(0);
        return;
    }
    if (!m_starter(installer)) {
        // Not left at 100 % without a word: the update did not happen.
        LOG_PROCESS("Error:%s", "the installer did not start");
        PromptRequest r;
        r.parent = this;
        r.icon = PromptIcon::Warning;
        r.code = QStringLiteral("I0038");
        r.arg1 = QStringLiteral("启动安装程序");
        showMessage(r);
        emit installResult(-2);
        return;
    }
    emit installResult(1);
}

void CheckUpdatePopForm::on_btnClose_clicked()
{
    if (m_downloader->isRunning()) {
        PromptRequest r;
        r.parent = this;
        r.icon = PromptIcon::Question;
        r.code = QStringLiteral("Q0025");
        r.withCancel = true;
        r.cancelIsDefault = true;
        r.okText = QStringLiteral("确认退出");
        if (showMessage(r) != PROMPT_OK)
            return;
        m_downloader->cancel();
    }
    close();
}

void CheckUpdatePopForm::on_btnMin_clicked()
{
    setWindowState(Qt::WindowMinimized);
}

void CheckUpdatePopForm::openUrl(const QString &url)
{
    const QString target = g_appConfig->installerPageUrl.isEmpty() ? url : g_appConfig->installerPageUrl;
    // In the system's browser; a desktop without one is told so, with the address.
    MainWindow::openUrl(QUrl(target));
}

void CheckUpdatePopForm::mousePressEvent(QMouseEvent *event)
{
    m_dragging = true;
    m_dragOffset = event->globalPos() - pos();
    BorderDialog::mousePressEvent(event);
}

void CheckUpdatePopForm::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragging)
        move(event->globalPos() - m_dragOffset);
    BorderDialog::mouseMoveEvent(event);
}

void CheckUpdatePopForm::mouseReleaseEvent(QMouseEvent *event)
{
    m_dragging = false;
    BorderDialog::mouseReleaseEvent(event);
}
