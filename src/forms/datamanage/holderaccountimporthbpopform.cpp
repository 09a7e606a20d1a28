#include "holderaccountimporthbpopform.h"
#include "ui_holderaccountimporthbpopform.h"

#include "DBSrc/dbholderaccountimporthb.h"
#include "common/Paths.h"
#include "common/Logger.h"
#include "common/constants.h"
#include "common/Prompt.h"

#include <QDir>

namespace {

const QString kTitle = QStringLiteral("普通账户和信用账户数据合并导入");
const QString kFont = QStringLiteral("font-family:'微软雅黑';");
const QString kTitleStyle = kFont + QStringLiteral("background:rgb(246,248,249);color:rgb(85,85,85);font-size:14px;border:none;");
const QString kRedHintStyle = kFont + QStringLiteral("color:rgb(255,0,0);font-size:12px;");
const QString kLabelStyle = kFont + QStringLiteral("color:rgb(85,85,85);font-size:14px;");
const QString kPathStyle = kFont + QStringLiteral("border:1px solid rgb(211,211,211);border-radius:5px;background:white;"
                                                  "padding-left:3px;font-size:14px;color:rgb(85,85,85);");
const QString kFilter = QStringLiteral("所有文件(*.*);;数据库文件(*.dbf);;压缩文件(*.zip);;Excel 工作薄(*.xlsx);;"
                                       "Excel 97-2003 工作薄(*.xls)");

} // namespace

HolderAccountImportHBPopForm::HolderAccountImportHBPopForm(int market, QWidget *parent)
    : DraggablePopup(parent), marketCode(market), ui(new Ui::HolderAccountImportHBPopForm), m_merge(market)
{
    LOG_START("Param:%d", market);
    ui->setupUi(this);
    doInit();
    LOG_END("%s", "");
}

HolderAccountImportHBPopForm::~HolderAccountImportHBPopForm()
{
    delete ui;
}

void HolderAccountImportHBPopForm::doInit()
{
    setWindowModality(Qt::ApplicationModal);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setWindowTitle(kTitle);
    const bool shanghai = marketCode == 4;
    ui->lblHeadInfo->setText(kTitle);
    ui->lblHeadInfo->setAlignment(Qt::AlignCenter);
    ui->lblHeadInfo->setStyleSheet(kTitleStyle);
    ui->btnClose->setText(QString());
    ui->btnClose->setStyleSheet(QSS_POPUP_CLOSE_BUTTON);
    ui->lblInfo->setText(QStringLiteral("因数据较多，合并需要1~2分钟时间，请耐心等待！"));
    ui->lblInfo->setStyleSheet(kRedHintStyle);
    ui->lblGenData->setText(QStringLiteral("普通账户数据"));
    ui->lblCreData->setText(QStringLiteral("融资融券数据"));
    ui->txtGenFile->setPlaceholderText(shanghai ? QStringLiteral("t1文件（excel/dbf/zip）")
                                                : QStringLiteral("MC文件（excel/dbf/zip）"));
    ui->txtCreFile->setPlaceholderText(shanghai ? QStringLiteral("t5文件（excel/dbf/zip）")
                                                : QStringLiteral("NA/NB/XY文件（excel/dbf/zip）"));
    ui->btnGenSelect->setText(QStringLiteral("选择"));
    ui->btnCreSelect->setText(QStringLiteral("选择"));
    ui->btnOk->setText(QStringLiteral("确    定"));
    ui->btnCancel->setText(QStringLiteral("取    消"));
    ui->lblInfo4->setAlignment(Qt::AlignCenter);
    ui->lblInfo4->clear();
    ui->lblInfo4->setStyleSheet(kRedHintStyle);
    ui->lblInfo1->setText(QStringLiteral("合并说明："));
    ui->lblInfo2->setText(QStringLiteral("将股东普通账户和信用账户持股数据合并后导入；"));
    ui->lblInfo3->setText(QStringLiteral("合并后股东名册列示全体前1000名。"));
    for (QLabel *l : {ui->lblGenData, ui->lblCreData, ui->lblInfo1, ui->lblInfo2, ui->lblInfo3})
        l->setStyleSheet(kLabelStyle);
    for (QLineEdit *e : {ui->txtGenFile, ui->txtCreFile})
        e->setStyleSheet(kPathStyle);
    ui->btnOk->setStyleSheet(QSS_BUTTON_BLUE);
    for (QToolButton *b : {ui->btnGenSelect, ui->btnCreSelect, ui->btnCancel})
        b->setStyleSheet(QSS_BUTTON_WHITE);
    for (QToolButton *b : {ui->btnClose, ui->btnGenSelect, ui->btnCreSelect, ui->btnOk, ui->btnCancel})
        b->setCursor(Qt::PointingHandCursor);
    setFontStyle();

    storage.reset(new dbHolderAccountImportHB);
    connect(ui->txtGenFile, &QLineEdit::textChanged, this, &HolderAccountImportHBPopForm::setFontStyle);
    connect(ui->txtCreFile, &QLineEdit::textChanged, this, &HolderAccountImportHBPopForm::setFontStyle);
    connect(this, &HolderAccountImportHBPopForm::sendProcessSignal, this, &HolderAccountImportHBPopForm::setProcessInfo);
    m_merge.dialogParent = this;
    m_merge.progress = [this](int code) { emit sendProcessSignal(code); };
}

void HolderAccountImportHBPopForm::setFontStyle()
{
    for (QLineEdit *e : {ui->txtGenFile, ui->txtCreFile}) {
        QFont f = e->font();
        f.setItalic(e->text().isEmpty());
        e->setFont(f);
    }
}

void HolderAccountImportHBPopForm::setProcessInfo(int iFlg)
{
    QString text;
    switch (iFlg) {
    case 2: text = QStringLiteral("数据合并中......"); break;
    case 11: text = QStringLiteral("[T1] 文件数据读取中......"); break;
    case 12: text = QStringLiteral("[T5] 文件数据读取中......"); break;
    case 13: text = QStringLiteral("[MC] 文件数据读取中......"); break;
    case 14: text = QStringLiteral("[NA/NB/XY] 文件数据读取中......"); break;
    default: break;
    }
    ui->lblInfo4->setText(text);
    ui->lblInfo4->repaint();
}

QString HolderAccountImportHBPopForm::pathOf(const QLineEdit *field)
{
    return field->text().trimmed().replace(QLatin1Char('\\'), QLatin1Char('/'));
}

void HolderAccountImportHBPopForm::chooseFile(QLineEdit *field)
{
    const QString start = dialogStartFolder(storage->getFileUrl());
    const QString chosen = promptOpenFileName(this, QStringLiteral("请选择导入的文件..."), start, kFilter);
    if (chosen.isEmpty())
        return; // the previous choice and the remembered folder stay
    const QString path = QString(chosen).replace(QLatin1Char('\\'), QLatin1Char('/'));
    field->setText(path);
    if (!storage->updateFileUrl(path.left(path.lastIndexOf(QLatin1Char('/')) + 1)))
        LOG_PROCESS("FolderNotRemembered:%s", path.toUtf8().constData());
}

void HolderAccountImportHBPopForm::on_btnGenSelect_clicked()
{
    LOG_START("%s", "");
    chooseFile(ui->txtGenFile);
}

void HolderAccountImportHBPopForm::on_btnCreSelect_clicked()
{
    LOG_START("%s", "");
    chooseFile(ui->txtCreFile);
}

void HolderAccountImportHBPopForm::on_btnOk_clicked()
{
    LOG_START("%s", "");
    // What the fields show is what is read, whether picked or typed.
    const bool merged = m_merge.run(pathOf(ui->txtGenFile), pathOf(ui->txtCreFile));
    setProcessInfo(0);
    if (merged)
        accept(); // otherwise the dialog stays open with its choices for another attempt
    LOG_END("Return:%d", merged ? 1 : 0);
}

void HolderAccountImportHBPopForm::on_btnCancel_clicked()
{
    LOG_START("%s", "");
    reject();
}

void HolderAccountImportHBPopForm::on_btnClose_clicked()
{
    LOG_START("%s", "");
    reject();
}
