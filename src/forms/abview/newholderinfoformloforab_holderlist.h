#pragma once
// The holder list section of the A+B overview: the holders of a matched A/B pair, both holdings
// added up, in merged-rank order, with the share class of each ("A股", "B股", "A股,B股"), filters
// by show count, holder type and region, paged loading (40 rows, then 15 more at the bottom), a
// totals strip over the checked rows, the holder link and the Excel export. The list itself is
// the holder list section kit's (holderlistsection.h).
#include "forms/holderlistsection.h"

class dbNewHolderInfoForAB;

class newHolderInfoFormLOForAB_HolderList : public HolderListSection
{
    Q_OBJECT
public:
    newHolderInfoFormLOForAB_HolderList(const QString &analyzeDate, QTabWidget *tabWidget, const QString &boardCode,
                                        QWidget *parent = nullptr);
    ~newHolderInfoFormLOForAB_HolderList() override;

    int matchedRows() const;
    int loadedRows() const;

private:
    void buildForm();
    void doInit();

    int startQuery(const QString &typeCodes, const QString &regionNames, const QString &showCount) override;
    QList<QCOM_HolderListItem *> readRows(int from, int count) const override;
    void readWholeList(QList<QStringList> *rows, QStringList *totals) const override;
    bool writeWorkbook(const QString &path, const QList<QStringList> &rows, const QStringList &totals,
                       const std::function<void(int)> &progress) const override;

    dbNewHolderInfoForAB *holderInfoDb = nullptr;
    // The filters of the current result (the export and the pages read with them).
    QStringList queryTypes;
    QStringList queryRegions;
    QString queryShowCount;
    const QString separator = QStringLiteral(",");
    QString boardCode;
};
