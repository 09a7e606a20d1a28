#pragma once
// Holder label definitions (holderLabelMT). Labels are kept for the whole company database,
// not per stock; holderLabelDetailTable assigns them to holders per stock.
#include "common/CommonItems.h"

#include <QList>
#include <QObject>

class dbLabelDefine : public QObject
{
    Q_OBJECT
public:
    dbLabelDefine() = default;

    // Every label (code, name, built-in flag), by code as text: the built-in codes 1001..1004
    // first, then the user's labels in order of creation. The caller owns the records; empty
    // when the read fails.
    static QList<QCOM_HolderLabelItem *> selectAllLabelInfoList();
};
