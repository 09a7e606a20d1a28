#pragma once
// The unmatched institution holders, shown unasked when the analysis opens after start-up or an import.
#include "forms/institutions/unmatchedorgholderpopformbase.h"

class unmatchedOrgHolderHintPopForm : public unmatchedOrgHolderPopFormBase
{
    Q_OBJECT
public:
    unmatchedOrgHolderHintPopForm(const QList<QCOM_UnmatchedHolderItem *> &holders, QWidget *parent = nullptr);
};
