#pragma once
// Region look-ups over regionTable of the company database ("work").
#include <QList>
#include <QObject>
#include <QStringList>

struct QCOM_RegionItem;

class dbRegionTable : public QObject
{
    Q_OBJECT
public:
    // The address look-up list: province rows (without the special rows 980000 and 990000)
    // first, then city and county rows, each part in table order; prefix = first two
    // characters of the full name, province = the province-level alias. The caller owns
    // the records.
    static QList<QCOM_RegionItem *> getAllRegionByAddress();
    // Aliases of the province-level rows (special rows included), by region code.
    static QStringList getRegionNameList();
};
