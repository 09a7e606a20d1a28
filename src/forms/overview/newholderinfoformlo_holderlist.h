#pragma once
// The holder list section of the latest shareholder overview: the holders of one register date
// with filters by holder type and region, a show-count limit, paged loading (40 rows, then 15
// more at the bottom), a totals row over the ticked rows, the holder link and the follow, group
// and Excel actions. The list itself is the holder list section kit's (holderlistsection.h).
#include "forms/holderlistsection.h"

class dbNewHolderInfo;
class QPushButton;
class QToolButton;

class newHolderInfoFormLO_HolderList : public HolderListSection
{
    Q_OBJECT
public:
    newHolderInfoFormLO_HolderList(const QString &period, QTabWidget *tabWidget, const QString &belongsPlate,
                                   QWidget *parent = nullptr);
    ~newHolderInfoFormLO_HolderList() override;

    // Appends the show-count choices (前10 .. 全部股东, item data 10 .. 0) to cbxShowCount.
    using HolderListSection::initCbxShowCount;
    // "'a','b'" from "a,b": the filter text the list query takes; "" for an empty filter.
    static QString quotedFilterList(const QString &filter);

signals:
    // Holders were added to a group: the overview refreshes its group section.
    void sendRefreshGroupInfoSignal();

private slots:
    void on_btnAddGroup_clicked();
    void on_btnFocusHolders_clicked();

private:
    void buildForm();
    void doInit();
    void showLabelMateWarning();

    int startQuery(const QString &typeCodes, const QString &regionNames, const QString &showCount) override;
    QList<QCOM_HolderListItem *> readRows(int from, int count) const override;
    void listShown() override;
    void readWholeList(QList<QStringList> *rows, QStringList *totals) const override;
    bool writeWorkbook(const QString &path, const QList<QStringList> &rows, const QStringList &totals,
                       const std::function<void(int)> &progress) const override;

    dbNewHolderInfo *m_db = nullptr;
    // The filters of the current result (its pages and its export read with them).
    QString m_queryTypes;
    QString m_queryRegions;
    QString m_queryShowCount;

    QPushButton *btnInfo = nullptr;
    QToolButton *btnFocusHolders = nullptr;
    QToolButton *btnAddGroup = nullptr;
};
