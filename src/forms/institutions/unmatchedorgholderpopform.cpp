/*
 * Hands the shared base a layout without hint texts, so the table can fill y 60 to 365 above the
 * button bar at 391.
 */
#include "forms/institutions/unmatchedorgholderpopform.h"

unmatchedOrgHolderPopForm::unmatchedOrgHolderPopForm(const QList<QCOM_UnmatchedHolderItem *> &holders, QWidget *parent)
    : unmatchedOrgHolderPopFormBase(holders,
                                    {"unmatchedOrgHolderPopForm", QStringLiteral("未匹配机构股东名称"), QRect(16, 60, 648, 305), QRect(0, 391, 679, 60),
                                     QRect(185, 14, 140, 32), QRect(355, 14, 101, 32), QStringLiteral("上传匹配"), false},
                                    parent)
{
}
