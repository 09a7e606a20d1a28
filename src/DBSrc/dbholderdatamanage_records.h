#pragma once
// Records that travel with the register storage object: the import context, the company's
// managers, one listed register date of the data-management page and a date's share total.
#include <QList>
#include <QString>

// One manager of the company as the login service lists them (manageInfoTable). The items
// belong to whoever loaded them; contexts and storage objects only point at them.
struct QCOM_ManagerInfoItem
{
    QString personName;
    QString jobName;
    QString telephone;
    QString email;
    QString identityTypeName; // not filled by the storage core
};

// What one import carries into the storage object. Copying copies the texts and the list of
// pointers; the manager items are shared, never deleted by a context.
struct QCOM_ImportFileInfo
{
    QString fileName;
    QString stockCode;
    QString stockName;
    QString submitterName;
    QString fileType;
    QList<QCOM_ManagerInfoItem *> managerList;
};

// One imported register date as the data-management page lists it.
struct QCOM_AnalyzeFileItem
{
    QString rowNo;
    QString currentAnalyzeDate;
    QString analyzeFileName;
    QString creditAccountCount;
    QString reserved1; // not filled by the date list
    QString reserved2; // not filled by the date list
    QString hasBlankTotalCount;
    QString totalCount;
    QString totalAccountCount;
    QString syncKbn;
    QString stockCode;
};

// The total share count of a date, and whether it came from the registered share capital.
struct QCOM_TotalCountItem
{
    bool fromShareCapital = false;
    QString totalCount;
};
