/*
 * Shows the six totals of one register date in a frameless modal dialog and stores them after a
 * check. The constructor fills the fields through showTotalInfo(), which keeps what was read in
 * loaded. OK runs doCheck() on the values typed() collects, asks for confirmation and writes; it
 * accepts the dialog only when the write succeeded. fieldOf() links each TotalsCheck field to its
 * line edit, so the check can name fields without knowing the form.
 */
#include "edittotalinfoform.h"
#include "ui_edittotalinfoform.h"

#include "common/Logger.h"
#include "common/Prompt.h"
#include "common/constants.h"
#include "forms/causemessage.h"

#include <QLabel>
#include <QMouseEvent>
#include <QRegularExpressionValidator>


editTotalInfoForm::editTotalInfoForm(const QString &d, int market, bool showHint, QWidget *parent)
    : BorderDialog(parent), date(d), ui(new Ui::editTotalInfoForm)
{
    LOG_START("Param:%s,%d", d.toUtf8().constData(), market);
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setWindowModality(Qt::ApplicationModal);
    ui->lblMsgInfo->setVisible(showHint);
    // The pop-up's title, close button and buttons, the shared labels and boxes.
    ui->lblTitle->setStyleSheet(QSS_POPUP_TITLE);
    ui->btnClose->setToolTip(QStringLiteral("关闭"));
    ui->btnClose->setStyleSheet(QSS_POPUP_CLOSE_BUTTON);
    ui->titleLayout->setContentsMargins(12, 4, 8, 4);
    ui->btnOk->setStyleSheet(QSS_BUTTON_BLUE);
    ui->btnCancel->setStyleSheet(QSS_BUTTON_WHITE);
    for (QPushButton *b : {ui->btnOk, ui->btnCancel}) {
        b->setFixedSize(101, 32);
        b->setCursor(Qt::PointingHandCursor);
    }
    ui->btnClose->setCursor(Qt::PointingHandCursor);
    for (QLabel *l : ui->twInfoWidget->findChildren<QLabel *>())
        l->setStyleSheet(QSS_LABEL_NO_BORDER);
    ui->lblMsgInfo->setStyleSheet(QSS_LABEL_NO_BORDER);
    for (QLineEdit *e : {ui->txtCompanyCode, ui->txtCompanyName, ui->txtCurrentAnalyzeDate})
        e->setStyleSheet(QSS_LINE_EDIT_DISABLED);
    // Relies on the enum running without a gap from TotalCount to OrganizationAccount: fieldOf()
    // answers null for a value it has no case for, and both loops over this range use the result
    // unchecked.
    for (int f = TotalsCheck::TotalCount; f <= TotalsCheck::OrganizationAccount; ++f) {
        QLineEdit *e = fieldOf(TotalsCheck::Field(f));
        e->setStyleSheet(QSS_LINE_EDIT);
        // Only digits can be typed, but a field can still be emptied, so typed() may return empty
        // texts.
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]+$")), e));
        e->setAttribute(Qt::WA_InputMethodEnabled, false);
    }
    showTotalInfo();
    LOG_END("%s", "");
}

editTotalInfoForm::~editTotalInfoForm()
{
    delete ui;
}

void editTotalInfoForm::showTotalInfo()
{
    // Kept after the fields are filled, because OK compares the typed total count with it.
    loaded.reset(sql.getTotalInfo(date));
    // Totals that could not be read are not shown as empty ones to be saved over the stored.
    loadFailed = !sql.lastError().isEmpty();
    if (loadFailed)
        LOG_PROCESS("TotalsNotRead:%s", sql.lastError().toUtf8().constData());
    ui->txtCompanyCode->setText(loaded->stockCode);
    ui->txtCompanyName->setText(loaded->stockName);
    ui->txtCurrentAnalyzeDate->setText(loaded->currentAnalyzeDate);
    ui->txtTotalCount->setText(loaded->totalCount);
    ui->txtTotalAccount->setText(loaded->totalAccountCount);
    ui->txtNaturalPersonCount->setText(loaded->naturalPersonHoldingCount);
    ui->txtNaturalPersonAccount->setText(loaded->naturalPersonAccountCount);
    ui->txtOrganizationCount->setText(loaded->organizationHoldingCount);
    ui->txtOrganizationAccount->setText(loaded->organizationAccountCount);
}

QLineEdit *editTotalInfoForm::fieldOf(TotalsCheck::Field f) const
{
    switch (f) {
    case TotalsCheck::TotalCount: return ui->txtTotalCount;
    case TotalsCheck::TotalAccount: return ui->txtTotalAccount;
    case TotalsCheck::NaturalPersonCount: return ui->txtNaturalPersonCount;
    case TotalsCheck::NaturalPersonAccount: return ui->txtNaturalPersonAccount;
    case TotalsCheck::OrganizationCount: return ui->txtOrganizationCount;
    case TotalsCheck::OrganizationAccount: return ui->txtOrganizationAccount;
    default: return nullptr;
    }
}

QCOM_TotalInfoItem editTotalInfoForm::typed() const
{
    QCOM_TotalInfoItem t;
    t.currentAnalyzeDate = ui->txtCurrentAnalyzeDate->text();
    t.totalCount = ui->txtTotalCount->text();
    t.totalAccountCount = ui->txtTotalAccount->text();
    t.naturalPersonHoldingCount = ui->txtNaturalPersonCount->text();
    t.naturalPersonAccountCount = ui->txtNaturalPersonAccount->text();
    t.organizationHoldingCount = ui->txtOrganizationCount->text();
    t.organizationAccountCount = ui->txtOrganizationAccount->text();
    return t;
}

// Answers 0 to stop, 1 for consistent totals and 2 when the user said yes to the check's question.
// Marks from an earlier check are cleared first, so only the fields of this check end up marked.
int editTotalInfoForm::doCheck()
{
    for (int f = TotalsCheck::TotalCount; f <= TotalsCheck::OrganizationAccount; ++f)
        fieldOf(TotalsCheck::Field(f))->setStyleSheet(QSS_LINE_EDIT);
    const TotalsCheck c = TotalsCheck::check(typed());
    for (TotalsCheck::Field f : c.marked)
        fieldOf(f)->setStyleSheet(QSS_LINE_EDIT_ERROR);
    if (c.result == TotalsCheck::Consistent)
        return 1;
    if (c.result == TotalsCheck::Refused) {
        showError(c.code, c.arg, QString(), this);
        return 0;
    }
    return askQuestion(c.code, c.arg, QString(), true, this) ? 2 : 0;
}

void editTotalInfoForm::on_btnOk_clicked()
{
    // After a failed read the fields do not show what is stored, so OK stops before any check or
    // write.
    if (loadFailed) {
        showError(QStringLiteral("I0019"), QString(), QString(), this);
        return;
    }
    const int checked = doCheck();
    if (checked == 0)
        return;
    // Only consistent totals are asked about here; with 2 the user has already agreed in
    // doCheck().
    if (checked == 1 && !askQuestion(QStringLiteral("Q0012"), QString(), QString(), true, this))
        return;
    const QCOM_TotalInfoItem t = typed();
    // The flag compares texts, not numbers: "0100" instead of "100" counts as a changed total
    // count.
    if (!sql.doUpdateDBData(t, loaded->totalCount != t.totalCount)) {
        // The dialog stays open after a failed write, so what was typed is kept for another try.
        causemessage::showStoreFailure(sql.failureKind(), QStringLiteral("数据保存"), QStringLiteral("E0024"), QString(), this);
        return;
    }
    accept();
}

void editTotalInfoForm::mousePressEvent(QMouseEvent *event)
{
    dragging = true;
    // Without a window frame this is also the offset from the window's corner. Pressed at (30,10)
    // and dragged to screen position (530,310), the window moves to (500,300).
    pressPos = event->pos();
    BorderDialog::mousePressEvent(event);
}

void editTotalInfoForm::mouseReleaseEvent(QMouseEvent *event)
{
    dragging = false;
    BorderDialog::mouseReleaseEvent(event);
}

void editTotalInfoForm::mouseMoveEvent(QMouseEvent *event)
{
    if (dragging)
        move(event->globalPos() - pressPos);
    BorderDialog::mouseMoveEvent(event);
}
