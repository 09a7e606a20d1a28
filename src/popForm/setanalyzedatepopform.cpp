/*
 * Builds and runs a modal dialog that has the user confirm or change one date. ask() creates the
 * dialog, whose constructor lays out the widgets and then fills them, and runs it through
 * runDialog. The OK slot stores the shown text in analyzeDate before accepting; ask() copies it to
 * the caller only after an accepted run, so cancelling leaves the caller's string untouched.
 */
#include "popForm/setanalyzedatepopform.h"

#include "app/dialogrunner.h"
#include "common/Logger.h"
#include "common/Prompt.h"
#include "common/constants.h"
#include "framer/qdateeditex.h"

#include <QLabel>
#include <QToolButton>

namespace {
// Used both to parse the incoming string and to display the date, so the two must stay in one
// form, such as 2017-06-30.
const char kDateFormat[] = "yyyy-MM-dd";
} // namespace

setAnalyzeDatePopForm::setAnalyzeDatePopForm(const QString &date, const QString &name, QWidget *parent)
    : DraggablePopup(parent), fileName(name), analyzeDate(date)
{
    LOG_START("Param:%s,%s", date.toLocal8Bit().constData(), name.toLocal8Bit().constData());
    // Must precede doInit, which dereferences widget pointers that are null until buildForm has
    // set them.
    buildForm();
    doInit();
    LOG_END("%s", "");
}

void setAnalyzeDatePopForm::buildForm()
{
    wBackground = setUpBody({420, 220}, "wBackground");
    lblTitle = placed<QLabel>(wBackground, "lblTitle", {0, 0, 400, 40});
    lblShowFileName = placed<QLabel>(wBackground, "lblShowFileName", {204, 54, 190, 30});
    lblFileName = placed<QLabel>(wBackground, "lblFileName", {90, 55, 110, 30});
    lblAnalyzeDate = placed<QLabel>(wBackground, "lblAnalyzeDate", {90, 94, 110, 32});
    wtAnalyzeDate = placed<QWidget>(wBackground, "wtAnalyzeDate", {204, 94, 103, 32});
    dateEditAnalyzeDate = placed<QDateEditEx>(wtAnalyzeDate, "dateEditAnalyzeDate", {0, 0, 103, 32});
    wBottomArea = placed<QWidget>(wBackground, "wBottomArea", {0, 140, 400, 60});
    pBtnOk = placed<QToolButton>(wBottomArea, "pBtnOk", {80, 16, 100, 32});
    pBtnCancel = placed<QToolButton>(wBottomArea, "pBtnCancel", {220, 16, 100, 32});
    btnClose = placed<QToolButton>(wBackground, "btnClose", {360, 5, 30, 30});
    // The title label spans x 0 to 400 and the button x 360 to 390 on the same strip, so the
    // button has to lie on top to get the clicks.
    btnClose->raise();
    // Binds the on_<object name>_clicked slots to children that exist at this moment, so it comes
    // after the buttons; renaming a button or its slot breaks the link without a compile error.
    QMetaObject::connectSlotsByName(this);
}

void setAnalyzeDatePopForm::doInit()
{
    LOG_START("%s", "");
    setWindowModality(Qt::ApplicationModal);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setWindowTitle(QStringLiteral("设置股东数据期数"));

    lblTitle->setText(QStringLiteral("设置股东数据期数"));
    lblTitle->setAlignment(Qt::AlignCenter);
    lblTitle->setStyleSheet(QSS_POPUP_TITLE);
    for (QLabel *label : {lblShowFileName, lblFileName, lblAnalyzeDate})
        label->setStyleSheet(QSS_LABEL);
    lblFileName->setText(QStringLiteral("数据文件："));
    lblAnalyzeDate->setText(QStringLiteral("股东数据期数："));
    for (QLabel *label : {lblFileName, lblAnalyzeDate})
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    wtAnalyzeDate->setStyleSheet(QSS_DATE_HINT);
    wBottomArea->setStyleSheet(QSS_POPUP_TITLE_BAR);
    pBtnOk->setText(QStringLiteral("确    认"));
    pBtnOk->setStyleSheet(QSS_BUTTON_BLUE);
    pBtnCancel->setText(QStringLiteral("取    消"));
    pBtnCancel->setStyleSheet(QSS_BUTTON_WHITE);
    btnClose->setText(QString());
    btnClose->setStyleSheet(QSS_POPUP_CLOSE_BUTTON);
    for (QToolButton *button : {pBtnOk, pBtnCancel, btnClose})
        button->setCursor(Qt::PointingHandCursor);

    dateEditAnalyzeDate->setCalendarPopup(true);
    dateEditAnalyzeDate->setStyleSheet(QSS_DATE_EDIT);
    dateEditAnalyzeDate->setDisplayFormat(QLatin1String(kDateFormat));
    dateEditAnalyzeDate->setCurrentSection(QDateTimeEdit::YearSection);
    dateEditAnalyzeDate->setAttribute(Qt::WA_InputMethodEnabled, false);
    // An empty string means no date is known and leaves the field cleared; text in another form,
    // such as 20170630, would parse to an invalid QDate.
    if (analyzeDate.isEmpty())
        dateEditAnalyzeDate->clearDate();
    else
        dateEditAnalyzeDate->setDate(QDate::fromString(analyzeDate, QLatin1String(kDateFormat)));

    // The label is 190 pixels wide, so the tooltip carries the full name when a long one is cut
    // off.
    lblShowFileName->setText(fileName);
    lblShowFileName->setToolTip(fileName);
    LOG_END("%s", "");
}

void setAnalyzeDatePopForm::on_pBtnOk_clicked()
{
    LOG_START("%s", "");
    const QString shown = dateEditAnalyzeDate->shownText();
    // Refusal returns before accept(), so the dialog stays open and analyzeDate keeps its former
    // value.
    if (shown.isEmpty()) {
        dateEditAnalyzeDate->setStyleSheet(QSS_DATE_EDIT_ERROR);
        PromptRequest box;
        box.icon = PromptIcon::Question;
        box.code = QStringLiteral("I0047");
        box.okText = QStringLiteral("确  定");
        box.parent = this;
        showMessage(box);
        return;
    }
    analyzeDate = shown;
    accept();
    LOG_END("Return:%s", analyzeDate.toUtf8().constData());
}

bool setAnalyzeDatePopForm::ask(QString &date, const QString &fileName)
{
    // Lives on the stack, so the chosen date can still be read after the dialog has closed.
    setAnalyzeDatePopForm dialog(date, fileName);
    if (runDialog(dialog) != QDialog::Accepted)
        return false;
    date = dialog.getAnalyzeDate();
    return true;
}
