#pragma once
// The list of the unmatched institution holders behind the page's "查看未匹配股东" button.
#include "forms/institutions/unmatchedorgholderpopformbase.h"

class unmatchedOrgHolderPopForm : public unmatchedOrgHolderPopFormBase
{
    Q_OBJECT
public:
    unmatchedOrgHolderPopForm(const QList<QCOM_UnmatchedHolderItem *> &holders, QWidget *parent = nullptr);
};
