#pragma once
// Records of the personal centre: one SMS template and one followed holder. Lists of them are
// lists of pointers the caller deletes (qDeleteAll).
#include <QString>

struct QCOM_SmsTemplateItem
{
    QString smsId;       // decimal integer text
    QString smsTitle;
    QString smsContents;
};

struct QCOM_FocusHolderItem
{
    QString certificateId;
    QString accountName;
    QString telephone;
    QString currentAddress;
    QString postalcode;
    QString jobName;         // the manager positions of that name, joined by ","
    QString holderTypeName;  // joined by ","
    QString regionName;
    QString holderId;
    QString spare;
};
