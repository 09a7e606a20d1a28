/*
 * Builds a frameless, application-modal about dialog from fixed pixel positions instead of
 * layouts. The constructor creates the child widgets, connects their clicks by object name and
 * then calls doInit(), which gives them texts, pictures and styles. After that the slots do the
 * work: two open addresses held in g_appConfig, one uncovers the QR code and one closes the
 * dialog, which also frees it.
 */
#include "forms/personal/aboutcorvanepopform.h"

#include "app/mainwindow.h"
#include "common/AppConfig.h"
#include "common/constants.h"

#include <QLabel>
#include <QPixmap>
#include <QToolButton>
#include <QUrl>

namespace {
// The normal picture serves both the idle and the pressed state. The pressed rule must stay last:
// a pressed button is also hovered, and of two equally specific rules the later one wins.
QString linkButtonStyle(const QString &normal, const QString &hover)
{
    return QStringLiteral("QToolButton{border:none;background:transparent;border-image:url(%1);}"
                          "QToolButton:hover{border-image:url(%2);}QToolButton:pressed{border-image:url(%1);}")
        .arg(normal, hover);
}
} // namespace

aboutCorvanePopForm::aboutCorvanePopForm(QWidget *parent) : DraggablePopup(parent)
{
    // Closing deletes the object, so it must be created with new and not be used after close().
    setAttribute(Qt::WA_DeleteOnClose);
    QWidget *body = setUpBody({570, 320}, "backGroundWidget");
    lblHeadInfo = placed<QLabel>(body, "lblHeadInfo", {0, 0, 551, 40});
    btnClose = placed<QToolButton>(body, "btnClose", {511, 5, 30, 30});
    lblLogo = placed<QLabel>(body, "lblLogo", {236, 76, 78, 78});
    btnMicroBlog = placed<QToolButton>(body, "btnMicroBlog", {160, 180, 38, 38});
    btnIe = placed<QToolButton>(body, "btnIe", {257, 180, 38, 38});
    btnWeChat = placed<QToolButton>(body, "btnWeChat", {354, 180, 38, 38});
    lblQRCode = placed<QLabel>(body, "lblQRCode", {326, 62, 102, 107});
    lblInfo = placed<QLabel>(body, "lblInfo", {122, 240, 371, 30});
    // The button (x 511 to 541) lies within the title label (x 0 to 551) and must be stacked above
    // it to be seen and clicked.
    btnClose->raise();
    // Pairs slots such as on_btnIe_clicked with existing children by object name, so it has to
    // follow their creation; renaming a button or its slot breaks the link without a compile
    // error.
    QMetaObject::connectSlotsByName(this);
    doInit();
}

void aboutCorvanePopForm::doInit()
{
    setWindowModality(Qt::ApplicationModal);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    const QString title = QStringLiteral("关于") + MAKER_LEGAL_NAME;
    setWindowTitle(title);
    lblHeadInfo->setText(title);
    lblHeadInfo->setAlignment(Qt::AlignCenter);
    lblHeadInfo->setStyleSheet(QStringLiteral("background-color:rgb(246,248,249);") + QSS_POPUP_TITLE);
    btnClose->setStyleSheet(QSS_POPUP_CLOSE_BUTTON);
    lblLogo->setPixmap(QPixmap(QStringLiteral(":/images/logo.png")));
    lblLogo->setScaledContents(true);
    btnMicroBlog->setStyleSheet(linkButtonStyle(QStringLiteral(":/images/DefaultMicroblog.png"),
                                                QStringLiteral(":/images/SelectedMicroblog.png")));
    btnMicroBlog->setToolTip(QStringLiteral("关注") + MAKER_LEGAL_NAME + QStringLiteral("微博"));
    btnIe->setStyleSheet(linkButtonStyle(QStringLiteral(":/images/DefaultIe.png"), QStringLiteral(":/images/SelectedIe.png")));
    btnIe->setToolTip(QStringLiteral("关注") + MAKER_LEGAL_NAME + QStringLiteral("官网"));
    btnWeChat->setStyleSheet(linkButtonStyle(QStringLiteral(":/images/DefaultWeChat.png"),
                                             QStringLiteral(":/images/SelectedWeChat.png")));
    btnWeChat->setToolTip(QStringLiteral("关注Lumo公众号"));
    for (QToolButton *b : {btnClose, btnMicroBlog, btnIe, btnWeChat})
        b->setCursor(Qt::PointingHandCursor);
    lblQRCode->setPixmap(QPixmap(QStringLiteral(":/images/WeChatPublic.png")));
    lblQRCode->setScaledContents(true);
    // Stays hidden until the WeChat button is clicked; it ends at y 169, just above that button at
    // y 180.
    lblQRCode->hide();
    lblInfo->setText(QStringLiteral("版权所有  ") + MAKER_LEGAL_NAME);
    lblInfo->setAlignment(Qt::AlignCenter);
    lblInfo->setStyleSheet(QSS_LABEL);
}

void aboutCorvanePopForm::on_btnClose_clicked() { close(); }

// The address is read at the click, so g_appConfig must be set by then.
void aboutCorvanePopForm::on_btnIe_clicked() { MainWindow::openUrl(QUrl(g_appConfig->homepageUrl)); }

void aboutCorvanePopForm::on_btnMicroBlog_clicked() { MainWindow::openUrl(QUrl(g_appConfig->weiboUrl)); }

// Nothing but another doInit() hides the code again, so further clicks change nothing.
void aboutCorvanePopForm::on_btnWeChat_clicked() { lblQRCode->show(); }
