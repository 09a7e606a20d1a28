/*
 * Hands the shared base a layout with its hint texts switched on, so the table keeps to y 80 to
 * 325 and leaves them room.
 */
#include "forms/institutions/unmatchedorgholderhintpopform.h"

unmatchedOrgHolderHintPopForm::unmatchedOrgHolderHintPopForm(const QList<QCOM_UnmatchedHolderItem *> &holders, QWidget *parent)
    : unmatchedOrgHolderPopFormBase(holders,
                                    {"unmatchedOrgHolderHintPopForm", QStringLiteral("提示信息"), QRect(16, 80, 648, 245), QRect(0, 390, 679, 60),
                                     QRect(215, 14, 100, 32), QRect(365, 14, 100, 32), QStringLiteral("上    传"), true},
                                    parent)
{
}
