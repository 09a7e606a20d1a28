#pragma once
// The models of the multi-period grids over one computed comparison (MultiDateComparison):
// numbers, not texts, are kept per cell, and a cell's text, icon, alignment and sort value are
// made when a view asks for them, so every holder of a register fits in memory. Sorting keeps
// a row order over the comparison and compares the cells' sort values (numbers as numbers).
//
// Columns, n dates:
//   plain  0 rank, 1 name, 2 type, 3 group, 4 count, 5 ratio of the main date; per compared date
//          k: 6 + 4(k − 1) rank, count, ratio, change; then address, region, telephone, ID
//          number and the holder id (hidden).
//   linked 0 serial number, 1 name, 2 type, 3 group, 4 rank, 5 count, 6 ratio of date 0; per
//          pair k: 7 + 4(k − 1) change, rank, count, ratio of date k; then the hidden columns.
// The head model has only titles (2 empty rows), the total model one row.
#include "DBSrc/dbholdermultidatecompare.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <QVector>

#include <memory>

class MultiDateCompareModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Mode { Head, Detail, Total };
    enum Field { Serial, Rank, Name, Type, Group, Count, Ratio, Change, Address, Region, Telephone, IDNumber, HolderId, Empty };
    struct Cell
    {
        Field field = Empty;
        int date = 0; // the date of Rank, Count, Ratio; the pair's older date of Change
    };

    MultiDateCompareModel(Mode mode, bool linked, bool onlyChanges, const QStringList &dates,
                          std::shared_ptr<const MultiDateComparison> comparison, int columns,
                          QObject *parent = nullptr);

    static Cell cellOf(bool linked, int dates, int column);
    // The first column of the hidden ones (address).
    static int hiddenFrom(bool linked, int dates) { return 4 * dates + (linked ? 3 : 2); }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    // The shown text of a cell (what the exports write).
    QString text(int row, int column) const;
    QString holderIdAt(int row) const;
    std::shared_ptr<const MultiDateComparison> comparison() const { return m_comparison; }

private:
    QVariant sortValue(int source, const Cell &cell) const;
    QString detailText(int source, const Cell &cell) const;
    void buildTotals();

    Mode m_mode;
    bool m_linked;
    bool m_onlyChanges;
    QStringList m_dates;
    std::shared_ptr<const MultiDateComparison> m_comparison;
    int m_columns;
    QVector<int> m_order; // shown row -> comparison row
    QStringList m_totalTexts;
};
