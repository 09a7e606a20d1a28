/*
 * Tells the user how adding shareholders to the investor directory ended. The constructor stores
 * count and failure before initUI runs, because the label text is built from both. A count of -1
 * stands for failure, and the failure object then selects the wording.
 */
#include "investordirectoryfinishpopform.h"

#include "common/Logger.h"
#include "common/Messages.h"

#include <QHBoxLayout>
#include <QToolButton>

investorDirectoryFinishPopForm::investorDirectoryFinishPopForm(int successCount, QWidget *parent,
                                                               const service::Failure &failure)
    : DraggablePopup(parent)
    , m_successCount(successCount)
    , m_failure(failure)
{
    LOG_START("Param:%d", successCount);
    initUI();
    LOG_END("Return:");
}

investorDirectoryFinishPopForm::~investorDirectoryFinishPopForm() = default;

QString investorDirectoryFinishPopForm::resultText(int successCount, const service::Failure &failure)
{
    // The unknown outcome is tested first, then a named obstacle, and the network hint is what
    // remains. For a count other than -1 the failure is ignored, so 0 reads as a success with 0
    // entries.
    if (successCount == -1 && failure.outcomeUnknown())
        return QStringLiteral("<font color='Red'>投资者名录添加结果未知！</font>\r\n")
               + getMessageText(QStringLiteral("E0153"), QStringLiteral("添加投资者名录"), service::failureCause(failure))
                     .toHtmlEscaped();
    // Just the inserted cause is escaped: the label renders rich text, so a "<" in it would be
    // read as markup, while the font tags around it must stay intact.
    if (successCount == -1 && failure.namedObstacle())
        return QStringLiteral("<font color='Red'>投资者名录添加失败！</font>\r\n") + service::failureText(failure).toHtmlEscaped();
    if (successCount == -1)
        return QStringLiteral("<font color='Red'>投资者名录添加失败！</font>\r\n") + QStringLiteral("请检查网络后重新尝试添加。");
    return QStringLiteral("已成功添加 <font color='Red'><b>") + QString::number(successCount)
           + QStringLiteral("</b></font> 条股东信息到企业投资者名录");
}

void investorDirectoryFinishPopForm::initUI()
{
    QWidget *body = setUpPopForm(this, QStringLiteral("提示"), QSize(550, 240));

    // The line break of the text is kept as a break of the rich text.
    lblAddHint = new QLabel(resultText(m_successCount, m_failure).replace(QStringLiteral("\r\n"), QStringLiteral("<br>")));
    lblAddHint->setObjectName(QStringLiteral("hintDialogHugeFont"));
    lblAddHint->setAlignment(Qt::AlignCenter);
    lblAddHint->setTextFormat(Qt::RichText);
    lblAddHint->setWordWrap(true);
    // The side margins of 80 leave 370 of the 530 pixels for the text, so the longer failure texts
    // depend on word wrap.
    placeInArea(body, QRect(0, 40, 530, 120), QMargins(80, 0, 80, 0), lblAddHint);

    auto *row = new QWidget(body);
    // Follows directly below the text area, which ends at 40 + 120 = 160.
    row->setGeometry(0, 160, 530, 40);
    auto *buttons = new QHBoxLayout(row);
    buttons->setContentsMargins(0, 0, 0, 0);
    tBtnOk = new QToolButton(row);
    tBtnOk->setObjectName(QStringLiteral("tBtnOk"));
    tBtnOk->setText(QStringLiteral("关闭"));
    tBtnOk->setMinimumSize(100, 32);
    tBtnOk->setCursor(Qt::PointingHandCursor);
    tBtnOk->setStyleSheet(QSS_BUTTON_BLUE);
    buttons->addStretch();
    buttons->addWidget(tBtnOk);
    buttons->addStretch();
    connect(tBtnOk, &QToolButton::clicked, this, &investorDirectoryFinishPopForm::on_tBtnOk_clicked);
}

void investorDirectoryFinishPopForm::on_tBtnOk_clicked()
{
    close();
}
