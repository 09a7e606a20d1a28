#pragma once
// The two workbooks of the institution-holder analysis over every register date from the
// comparison date to the current date: all institutions (their products and total rows, and
// a sheet of all institution-type holders with ranks) and the institutions the user chose.
// The data step (queries, factors, ranks) is apart from writing, so that either can be timed.
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class dbOrgHolderAnalyze;

namespace orgholderexport {

// The note written below the data when a share transfer changed the basis.
QString adjustmentNote();

struct AllInstitutionsData
{
    QString currentDate, compareDate;
    QStringList dates;            // newest first; date 1 = currentDate
    QStringList totals;           // total share count per date ("0" when missing)
    QList<QList<double>> factors; // per date index: the transfers after that date up to date 1
    struct Block
    {
        QStringList institution;       // name, sums at dates 1..N
        QList<QStringList> products;   // name, manager, type, holdings at dates 1..N
    };
    QList<Block> blocks;
    QList<QStringList> holders;   // name, type, status, then (rank, holding) per date
    bool anyFactor = false;
};

// progress(k): k = i + 1 after the products of institution i, K + 1 after the holders.
AllInstitutionsData collectAllInstitutions(dbOrgHolderAnalyze &query, const QString &currentDate,
                                           const QString &compareDate, const std::function<void(int)> &progress = nullptr);
QString allInstitutionsFileName(const QString &currentDate, const QString &compareDate);
bool writeAllInstitutionsWorkbook(const QString &path, const AllInstitutionsData &data);

struct SelectedData
{
    QString currentDate, compareDate;
    QStringList dates;
    QStringList totals;
    QList<QList<double>> factors;
    QList<QStringList> rows;      // name, sums at dates 1..N, category
    bool anyFactor = false;
};

SelectedData collectSelected(dbOrgHolderAnalyze &query, const QString &currentDate, const QString &compareDate,
                             const QStringList &institutions, const QString &productTypes);
QString selectedFileName(const QString &currentDate, const QString &compareDate);
// progress(k): k = r + 1 as row r is written.
bool writeSelectedWorkbook(const QString &path, const SelectedData &data,
                           const std::function<void(int)> &progress = nullptr);

} // namespace orgholderexport
