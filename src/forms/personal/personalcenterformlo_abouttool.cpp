#include "forms/personal/personalcenterformlo_abouttool.h"

#include "common/AppConfig.h"
#include "common/Logger.h"
#include "common/Prompt.h"
#include "common/constants.h"
#include "forms/personal/aboutcorvanepopform.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

personalCenterFormLo_aboutTool::personalCenterFormLo_aboutTool(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("personalCenterFormLo_aboutTool"));
    resize(880, 160);
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *background = new QWidget(this);
    background->setObjectName(QStringLiteral("backgroundWidget"));
    outer->addWidget(background);
    auto *rows = new QVBoxLayout(background);
    rows->setContentsMargins(50, 9, 9, 9);
    lblSoftVersion = new QLabel(background);
    lblSoftVersion->setObjectName(QStringLiteral("lblSoftVersion"));
    lblLumoCompanyName = new QLabel(background);
    lblLumoCompanyName->setObjectName(QStringLiteral("lblLumoCompanyName"));
    rows->addWidget(lblSoftVersion);
    rows->addWidget(lblLumoCompanyName);
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 5, 0, 0);
    buttons->setSpacing(0);
    auto *btnAboutCorvane = new QToolButton(background);
    btnAboutCorvane->setObjectName(QStringLiteral("btnAboutCorvane"));
    btnAboutCorvane->setFixedSize(100, 32);
    auto *btnExitTool = new QToolButton(background);
    btnExitTool->setObjectName(QStringLiteral("btnExitTool"));
    btnExitTool->setFixedSize(100, 32);
    buttons->addWidget(btnAboutCorvane);
    buttons->addSpacing(10);
    buttons->addWidget(btnExitTool);
    buttons->addStretch(1);
    rows->addLayout(buttons);
    QMetaObject::connectSlotsByName(this);
    doInit();
}

void personalCenterFormLo_aboutTool::doInit()
{
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("QWidget#personalCenterFormLo_aboutTool{background-color:white;}"));
    lblSoftVersion->setStyleSheet(QSS_LABEL);
    lblLumoCompanyName->setStyleSheet(QSS_LABEL);
    lblSoftVersion->setTextFormat(Qt::PlainText);
    lblSoftVersion->setText(QStringLiteral("软件版本：V") + g_appConfig->version);
    lblLumoCompanyName->setText(MAKER_LEGAL_NAME);
    auto *about = findChild<QToolButton *>(QStringLiteral("btnAboutCorvane"));
    auto *exit = findChild<QToolButton *>(QStringLiteral("btnExitTool"));
    about->setText(QStringLiteral("关于") + MAKER_LEGAL_NAME);
    about->setStyleSheet(QSS_BUTTON_BLUE_OUTLINE);
    exit->setText(QStringLiteral("退出登录"));
    exit->setStyleSheet(QSS_BUTTON_BLUE);
    about->setCursor(Qt::PointingHandCursor);
    exit->setCursor(Qt::PointingHandCursor);
}

void personalCenterFormLo_aboutTool::on_btnAboutCorvane_clicked()
{
    auto *dialog = new aboutCorvanePopForm;
    dialog->show();
}

void personalCenterFormLo_aboutTool::on_btnExitTool_clicked()
{
    LOG_START("%s", "");
    PromptRequest ask;
    ask.icon = PromptIcon::Question;
    ask.code = QStringLiteral("Q0010");
    ask.withCancel = true;
    ask.cancelIsDefault = true;
    ask.parent = this;
    if (showMessage(ask) == PROMPT_OK)
        emit doExitToolFromPersonalCenterChild();
    LOG_END("%s", "");
}
