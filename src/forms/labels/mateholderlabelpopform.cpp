#include "forms/labels/mateholderlabelpopform.h"

#include "DBSrc/comholderindicatorcompute.h"
#include "DBSrc/dbburiedpoint.h"
#include "DBSrc/dbhealth.h"
#include "DBSrc/dbmateholderlabelpop.h"
#include "common/AppConfig.h"
#include "common/Logger.h"
#include "common/Paths.h"
#include "common/Prompt.h"
#include "common/constants.h"
#include "forms/causemessage.h"

#include <QLabel>
#include <QProgressBar>
#include <QSettings>
#include <QToolButton>

namespace {

const QString kTitle = QStringLiteral("股东行为特征分析");
const QString kMatching = QStringLiteral("股东标签匹配");

} // namespace

mateHolderLabelPopForm::mateHolderLabelPopForm(int m, QStringList *ids, QWidget *parent)
    : DraggablePopup(parent), mode(m), holderIds(ids)
{
    buildForm();
    doInit();
}

mateHolderLabelPopForm::~mateHolderLabelPopForm()
{
    delete engine;
    delete sql;
}

void mateHolderLabelPopForm::buildForm()
{
    wBackground = setUpBody({550, 340}, "wBackground");
    lblTitle = placed<QLabel>(wBackground, "lblTitle", {0, 0, 530, 40});
    btnSetHolderLabel = placed<QToolButton>(wBackground, "btnSetHolderLabel", {360, 50, 131, 30});
    lblRemindInfo = placed<QLabel>(wBackground, "lblRemindInfo", {40, 85, 451, 60});
    lblInfo = placed<QLabel>(wBackground, "lblInfo", {40, 160, 61, 17});
    lblWarningInfo = placed<QLabel>(wBackground, "lblWarningInfo", {50, 180, 451, 51});
    wMateProgressBar = placed<QProgressBar>(wBackground, "wMateProgressBar", {40, 237, 311, 20});
    lblDealInfo = placed<QLabel>(wBackground, "lblDealInfo", {360, 237, 141, 20});
    wBottomArea = placed<QWidget>(wBackground, "wBottomArea", {0, 260, 530, 60});
    pBtnOk = placed<QToolButton>(wBottomArea, "pBtnOk", {150, 16, 100, 32});
    pBtnCancel = placed<QToolButton>(wBottomArea, "pBtnCancel", {280, 16, 100, 32});
    btnClose = placed<QToolButton>(wBackground, "btnClose", {490, 5, 30, 30});
    btnClose->raise();
    QMetaObject::connectSlotsByName(this);
}

void mateHolderLabelPopForm::doInit()
{
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setWindowModality(Qt::ApplicationModal);
    setWindowTitle(kTitle);
    wBackground->setStyleSheet(QStringLiteral("QWidget#wBackground{background-color:rgb(255,255,255);}"));
    lblTitle->setText(kTitle);
    lblTitle->setAlignment(Qt::AlignCenter);
    lblTitle->setStyleSheet(QStringLiteral("background-color:rgb(246,248,249);color:rgb(85,85,85);font-size:") + FONT_SIZE_NORMAL
                            + QStringLiteral(";font-Family:'") + FONT_FAMILY + QStringLiteral("';"));
    btnClose->setStyleSheet(QSS_POPUP_CLOSE_BUTTON);
    btnSetHolderLabel->setText(QStringLiteral("自定义股东标签"));
    btnSetHolderLabel->setIcon(QIcon(QStringLiteral(":/images/setting.png")));
    btnSetHolderLabel->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    btnSetHolderLabel->setStyleSheet(
        QStringLiteral("QToolButton{border:0px;background-color:transparent;color:rgb(85,85,85);font-size:") + FONT_SIZE_NORMAL
        + QStringLiteral(";font-Family:'") + FONT_FAMILY
        + QStringLiteral("';}QToolButton::hover{color:rgb(16,142,233);background-color:transparent; border:0px;}"));
    lblRemindInfo->setText(QStringLiteral("用户行为特征分析可通过设置不同的指标规则及阈值，快速对导入名册中的股东的持股特性进行分析，"
                                          "并对应标记上股东标签，如长期持有股东、短期持有股东等。是否现在分析？"));
    lblRemindInfo->setWordWrap(true);
    lblRemindInfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblRemindInfo->setStyleSheet(QSS_LABEL_NO_BORDER);
    const QString small = QStringLiteral("color:rgb(153,153,153);font-size:") + FONT_SIZE_SMALL + QStringLiteral(";font-Family:'")
                          + FONT_FAMILY + QStringLiteral("';");
    lblInfo->setText(QStringLiteral("温馨提示："));
    lblInfo->setStyleSheet(small);
    lblWarningInfo->setText(QStringLiteral("1. 因分析基于名册进行，请保证导入名册类型的一致性和期数的连续性，以使分析结果更精确！"
                                           "（建议：导入20期以上的连续数据）\n2. 名册增删改均会影响分析结果，需重新进行分析！"));
    lblWarningInfo->setWordWrap(true);
    lblWarningInfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblWarningInfo->setStyleSheet(small);
    wMateProgressBar->setStyleSheet(QSS_PROGRESS_BAR);
    wMateProgressBar->hide();
    lblDealInfo->setStyleSheet(QStringLiteral("color:rgb(255,0,0);font-size:") + FONT_SIZE_SMALL + QStringLiteral(";"));
    wBottomArea->setStyleSheet(QStringLiteral("QWidget#wBottomArea{background-color:rgb(246,248,249);}"));
    wBottomArea->setAttribute(Qt::WA_StyledBackground);
    pBtnOk->setText(QStringLiteral("马上分析"));
    pBtnOk->setStyleSheet(QSS_BUTTON_BLUE);
    pBtnCancel->setText(QStringLiteral("取    消"));
    pBtnCancel->setStyleSheet(QSS_BUTTON_WHITE);
    for (QToolButton *b : {btnClose, btnSetHolderLabel, pBtnOk, pBtnCancel})
        b->setCursor(Qt::PointingHandCursor);

    sql = new dbMateHolderLabelPop;
    engine = new comHolderIndicatorCompute(mode, holderIds, nullptr);
    connect(engine, &comHolderIndicatorCompute::valueChanged, this, &mateHolderLabelPopForm::updateProcessBar);
}

void mateHolderLabelPopForm::on_pBtnOk_clicked()
{
    LOG_START("%s", "");
    { ClickRecorder click(QStringLiteral("股东行为特征分析-马上分析")); }
    const dbhealth::ReadWatch reading;
    const int registers = sql->checkFilesCount();
    const bool sameKinds = registers == 0 || sql->checkAllFileType();
    if (reading.failed()) {
        // No "nothing imported" and no question about the registers' kinds from a reading that
        // failed: nothing is analysed (the failure is told).
        LOG_END("%s", "not read");
        return;
    }
    if (registers == 0) {
        showInformation(QStringLiteral("I0071"), QString(), QString(), this);
        LOG_END("%s", "no register");
        return;
    }
    if (!sameKinds) {
        PromptRequest ask;
        ask.icon = PromptIcon::Question;
        ask.code = QStringLiteral("Q0045");
        ask.withCancel = true;
        ask.okText = QStringLiteral("继续分析");
        ask.cancelIsDefault = true;
        ask.parent = this;
        if (showMessage(ask) != PROMPT_OK) {
            LOG_END("%s", "cancelled");
            return;
        }
    }
    wMateProgressBar->setRange(0, 6);
    wMateProgressBar->setValue(0);
    wMateProgressBar->show();
    lblDealInfo->setText(QStringLiteral("分析中，请耐心等待 ..."));
    lblDealInfo->repaint();
    engine->setStockCode(g_appConfig->currentStockCode);
    engine->doCompute();
    wMateProgressBar->hide();
    lblDealInfo->clear();
    switch (engine->outcome()) {
    case comHolderIndicatorCompute::Stored:
        wMateProgressBar->setValue(6);
        showInformation(QStringLiteral("I0068"), kMatching, QString(), this);
        resetLabelMateFlag();
        accept();
        break;
    case comHolderIndicatorCompute::NothingToCompute:
        // Registers are listed but no holding of the stock is left to analyse.
        showInformation(QStringLiteral("I0071"), QString(), QString(), this);
        break;
    default:
        // Nothing was stored: the flag stays set so that the analysis is offered again. A failure
        // shows the error icon, as every failure does.
        causemessage::showStoreFailure(engine->failureKind(), kMatching, QStringLiteral("I0038"), kMatching, this);
        break;
    }
    LOG_END("Return:%d", int(engine->outcome()));
}

void mateHolderLabelPopForm::on_btnSetHolderLabel_clicked() { emit showLabelDefineSignal(this); }

void mateHolderLabelPopForm::on_pBtnCancel_clicked() { reject(); }

void mateHolderLabelPopForm::on_btnClose_clicked() { reject(); }

void mateHolderLabelPopForm::updateProcessBar(int iNum)
{
    wMateProgressBar->setValue(iNum);
    wMateProgressBar->repaint();
}

void mateHolderLabelPopForm::resetLabelMateFlag()
{
    QSettings settings(getSettingsFilePath(), QSettings::IniFormat);
    settings.setIniCodec("UTF-8");
    const QString &code = g_appConfig->currentStockCode;
    if (!code.isEmpty() && code == g_appConfig->aShareCode)
        settings.setValue(QStringLiteral("HolderLabel/MateFlgForA"), 0);
    else if (!code.isEmpty() && code == g_appConfig->bShareCode)
        settings.setValue(QStringLiteral("HolderLabel/MateFlgForB"), 0);
    settings.sync();
}
