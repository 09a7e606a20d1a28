#include "popForm/matedatepopform.h"

#include "DBSrc/dbhealth.h"
#include "common/AppConfig.h"
#include "common/Logger.h"
#include "common/Prompt.h"
#include "common/constants.h"
#include "forms/causemessage.h"
#include "framer/comwidgets.h"

#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>
#include <QToolButton>

namespace {

const int kIndicator = 14;
const double kChoiceShare = 0.15;
const double kDateShare = 0.20;

const QString kTitleStyle = QStringLiteral("background-color:rgb(246,248,249);color:rgb(85,85,85);font-size:")
                            + FONT_SIZE_NORMAL + QStringLiteral(";font-family:'") + FONT_FAMILY
                            + QStringLiteral("';border:none;");
const QString kInfoStyle = QStringLiteral("color:rgb(85,85,85);font-size:") + FONT_SIZE_NORMAL
                           + QStringLiteral(";font-family:'") + FONT_FAMILY + QStringLiteral("';border:none;");
const QString kBarStyle = QStringLiteral("QWidget#widget{background-color:rgb(246,248,249);}");
const QString kCloseStyle = QStringLiteral(
    "QToolButton{border:none;background-color:transparent;image:url(:/images/errorIcon.png);}"
    "QToolButton::hover,QToolButton::pressed{image:url(:/images/errorIcon-s.png);}");


QString aCode()
{
    return g_appConfig ? g_appConfig->aShareCode : QString();
}

QString bCode()
{
    return g_appConfig ? g_appConfig->bShareCode : QString();
}

} // namespace

mateDatePopForm::mateDatePopForm(const QString &date, const QString &code, QWidget *parent)
    : DraggablePopup(parent), analyzeDate(date), stockCode(code)
{
    LOG_START("Param:%s,%s", date.toUtf8().constData(), code.toUtf8().constData());
    buildForm();
    doInit();
    LOG_END("%s", "");
}

mateDatePopForm::~mateDatePopForm()
{
    qDeleteAll(mateDateList);
}

void mateDatePopForm::buildForm()
{
    backGroundWidget = setUpBody({800, 520}, "backGroundWidget");
    lblTitle = placed<QLabel>(backGroundWidget, "lblTitle", {0, 0, 780, 40});
    lblInfo = placed<QLabel>(backGroundWidget, "lblInfo", {20, 50, 600, 30});
    twMateDateFileList = placed<COMTableWidget>(backGroundWidget, "twMateDateFileList", {20, 90, 740, 334});
    widget = placed<QWidget>(backGroundWidget, "widget", {0, 440, 780, 60});
    widget->setAttribute(Qt::WA_StyledBackground, true);
    tBtnOk = placed<QToolButton>(widget, "tBtnOk", {268, 13, 101, 32});
    tBtnCancel = placed<QToolButton>(widget, "tBtnCancel", {410, 13, 101, 32});
    tBtnClose = placed<QToolButton>(backGroundWidget, "tBtnClose", {740, 5, 30, 30});
    tBtnClose->raise();
    QMetaObject::connectSlotsByName(this);
}

void mateDatePopForm::doInit()
{
    LOG_START("%s", "");
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setWindowModality(Qt::ApplicationModal);
    setWindowTitle(QStringLiteral("AB股期数匹配"));
    lblTitle->setText(QStringLiteral("AB股期数匹配"));
    lblTitle->setAlignment(Qt::AlignCenter);
    lblTitle->setStyleSheet(kTitleStyle);
    lblInfo->setStyleSheet(kInfoStyle);
    tBtnClose->setText(QString());
    tBtnClose->setStyleSheet(kCloseStyle);
    widget->setStyleSheet(kBarStyle);

    setTableStyle();

    tBtnOk->setText(QStringLiteral("匹    配"));
    tBtnOk->setStyleSheet(QSS_BUTTON_BLUE);
    tBtnCancel->setText(QStringLiteral("取    消"));
    tBtnCancel->setStyleSheet(QSS_BUTTON_WHITE);
    for (QToolButton *button : {tBtnOk, tBtnCancel, tBtnClose})
        button->setCursor(Qt::PointingHandCursor);

    sql = new dbMateDatePopForm;
    sql->setParent(this);
    setMateDateInfo();
    showMateDateList();
    LOG_END("%s", "");
}

void mateDatePopForm::setMateDateInfo()
{
    if (stockCode == aCode()) {
        lblInfo->setText(QStringLiteral("请选择“[A股] ") + analyzeDate + QStringLiteral("期”需要匹配的B股期数："));
        otherCode = bCode();
    } else {
        lblInfo->setText(QStringLiteral("请选择“[B股] ") + analyzeDate + QStringLiteral("期”需要匹配的A股期数："));
        otherCode = aCode();
    }
}

void mateDatePopForm::setTableStyle()
{
    QTableWidget *t = twMateDateFileList;
    t->setColumnCount(3);
    t->setHorizontalHeaderLabels({QStringLiteral("选择匹配"), QStringLiteral("期数"), QStringLiteral("数据文件")});
    // Each row sets its own height (50 px and up) when the list is filled.
    setupListTable(t);
    t->horizontalHeader()->setDefaultSectionSize(10);
    t->setColumnWidth(0, int(t->width() * kChoiceShare));
    t->setColumnWidth(1, int(t->width() * kDateShare));
}

void mateDatePopForm::showMateDateList()
{
    LOG_START("%s", "");
    const dbhealth::ReadWatch reading;
    QList<QCOM_MateDateItem *> found = sql->getMateDateList(otherCode);
    if (reading.failed()) {
        // Candidates that could not be read are no "nothing to pair": the rows shown stay (the
        // failure is told).
        qDeleteAll(found);
        LOG_END("%s", "not read");
        return;
    }
    qDeleteAll(mateDateList);
    mateDateList = found;
    QTableWidget *t = twMateDateFileList;
    t->clearContents();
    t->setRowCount(0);
    if (mateDateList.isEmpty()) {
        lblInfo->setText(QStringLiteral("未找到可匹配的数据！"));
        LOG_END("%s", "none");
        return;
    }
    t->setRowCount(mateDateList.size());
    const int left = int(t->width() * kChoiceShare * 0.5 - kIndicator / 2.0 + 1);
    const QString radioStyle = rowRadioButtonStyle(left);
    for (int row = 0; row < mateDateList.size(); ++row) {
        const QCOM_MateDateItem *item = mateDateList.at(row);
        t->setRowHeight(row, 50);
        auto *choice = new QRadioButton;
        choice->setObjectName(QStringLiteral("choice_") + item->currentAnalyzeDate);
        choice->setStyleSheet(radioStyle);
        choice->setCursor(Qt::PointingHandCursor);
        // Every radio button ends up on the table's viewport, so at most one is checked.
        t->setCellWidget(row, 0, choice);
        auto *date = new QTableWidgetItem(item->currentAnalyzeDate);
        date->setTextAlignment(Qt::AlignCenter);
        date->setToolTip(item->currentAnalyzeDate);
        t->setItem(row, 1, date);
        const QString files = QString(item->subAnalyzeFileName).replace(QLatin1Char(','), QLatin1Char('\n'));
        auto *names = new QTableWidgetItem(files);
        names->setToolTip(files);
        t->setItem(row, 2, names);
    }
    t->resizeRowsToContents();
    for (int row = 0; row < t->rowCount(); ++row)
        t->setRowHeight(row, qMax(50, t->rowHeight(row)));
    LOG_END("Return:%d", int(mateDateList.size()));
}

QRadioButton *mateDatePopForm::choiceAt(int row) const
{
    return qobject_cast<QRadioButton *>(twMateDateFileList->cellWidget(row, 0));
}

void mateDatePopForm::on_tBtnOk_clicked()
{
    LOG_START("%s", "");
    if (twMateDateFileList->rowCount() == 0) {
        showError(QStringLiteral("E0049"));
        return;
    }
    QString chosen;
    for (int row = 0; row < twMateDateFileList->rowCount(); ++row) {
        const QRadioButton *choice = choiceAt(row);
        if (choice && choice->isEnabled() && choice->isChecked()) {
            chosen = mateDateList.value(row) ? mateDateList.at(row)->currentAnalyzeDate : QString();
            break;
        }
    }
    if (chosen.isEmpty()) {
        showError(QStringLiteral("E0072"));
        return;
    }
    const bool chosenIsA = otherCode == aCode();
    const QString aDate = chosenIsA ? chosen : analyzeDate;
    const QString bDate = chosenIsA ? analyzeDate : chosen;
    if (!sql->mateDates(aDate, bDate)) {
        // Nothing was written; the candidates may have changed meanwhile, so show them again.
        causemessage::showStoreFailure(sql->failureKind(), QStringLiteral("数据保存"), QStringLiteral("E0024"));
        setMateDateInfo();
        showMateDateList();
        return;
    }
    accept();
    LOG_END("Return:%s,%s", aDate.toUtf8().constData(), bDate.toUtf8().constData());
}
