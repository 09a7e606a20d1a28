#pragma once
// The grids of the multi-period comparison pages. A page stacks three: the head grid ("H",
// column titles, takes the sort clicks), the detail grid ("D", one row per holder) and the
// total grid ("T", one row "合    计"). The leading columns stay in place while the dates
// scroll sideways: a second view (the frozen overlay) lies over the grid's left edge and shows
// the same model's leading columns.
//
// comFreezeTableView (plain comparison, 6 frozen columns) and comFreezeTableViewLink (linked
// comparison, 4 frozen columns, "只显示变化数") are one implementation, MultiDateCompareGrid.
// A grid runs its own query when constructed from the filters; a page that builds the detail
// and total grids of one search passes them the comparison it computed once.
#include "DBSrc/dbholdermultidatecompare.h"

#include <QPointer>
#include <QTableView>

#include <memory>

class MultiDateCompareModel;

class MultiDateCompareGrid : public QTableView
{
    Q_OBJECT
public:
    ~MultiDateCompareGrid() override;

    QString mode() const { return m_mode; }
    bool isLinked() const { return m_linked; }
    int frozenColumnCount() const { return m_linked ? 4 : 6; }
    QTableView *frozenView() const { return frozenTableView; }
    MultiDateCompareModel *compareModel() const { return m_model; }
    // The sort order of the next title click's result (one per kind of grid, shared by all).
    static int sortOrderFlag(bool linked);

signals:
    void nameClicked(QString sHolderId);
    void sortClicked(int idx, Qt::SortOrder sortOrder);

public slots:
    void sortModel(int column, Qt::SortOrder order);

private slots:
    void getModelIndex(const QModelIndex &index);
    void slotSectionClicked(int idx);

protected:
    // comparison: null to run the query here.
    MultiDateCompareGrid(bool linked, const MultiDateCompareFilter &filter, int columnCount, const QString &mode,
                         int onlyChanges, std::shared_ptr<const MultiDateComparison> comparison);
    void resizeEvent(QResizeEvent *event) override;

private:
    void initTableStyle();
    void initColumnLayout();
    void initFrozenTableView();
    void updateFrozenTableGeometry();

    bool m_linked;
    MultiDateCompareFilter m_filter;
    int m_columnCount;
    QString m_mode;
    int m_onlyChanges;
    MultiDateCompareModel *m_model = nullptr;
    QTableView *frozenTableView = nullptr;
};

class comFreezeTableView : public MultiDateCompareGrid
{
    Q_OBJECT
public:
    // columnCount: 4n + 2 for "H" and "T", 4n + 6 (the hidden holder id's column) for "D".
    comFreezeTableView(const QStringList &holderTypes, const QStringList &dates, const QString &countLength,
                       const QStringList &groupIds, int columnCount, const QString &mode, const QString &ratioMin,
                       const QString &ratioMax, const QString &countMin, const QString &countMax);
    // The same over a comparison already computed with these filters.
    comFreezeTableView(const MultiDateCompareFilter &filter, int columnCount, const QString &mode,
                       std::shared_ptr<const MultiDateComparison> comparison);
};

class comFreezeTableViewLink : public MultiDateCompareGrid
{
    Q_OBJECT
public:
    // columnCount: 4n + 3 for "H" and "T", 4n + 7 for "D"; onlyChanges 1 shows the changes only.
    comFreezeTableViewLink(const QStringList &holderTypes, const QStringList &dates, const QString &countLength,
                           const QStringList &groupIds, int columnCount, const QString &mode, int onlyChanges,
                           const QString &ratioMin, const QString &ratioMax, const QString &countMin,
                           const QString &countMax);
    comFreezeTableViewLink(const MultiDateCompareFilter &filter, int columnCount, const QString &mode, int onlyChanges,
                           std::shared_ptr<const MultiDateComparison> comparison);
};
