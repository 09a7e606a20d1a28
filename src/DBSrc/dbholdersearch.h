#pragma once
// Queries of the holder information inquiry (holderSearchFormLO_Search) and of its neighbours:
// the search itself, the register dates, holder types, following holders, the scratch
// selection handed to the group dialogs, the Excel folder, and the group list operations of
// the personal centre (list with member counts, delete, the latest register dates).
//
// Every statement runs on the "work" connection and is limited to the current stock of
// g_appConfig; the search may run on another connection, for a stock and user it is given
// (HolderSearchSource: a thread of its own reads through a connection of its own). Values are always bound: the keyword pattern is one parameter, every type code,
// region name and label code its own, range bounds are numbers. No state; records returned are
// the caller's (qDeleteAll).
#include "DBSrc/dbfailure.h"
#include "DBSrc/dbnewholderinfo.h"
#include "common/CommonItems.h"

#include <QList>
#include <QObject>
#include <QPair>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// What getSearchList looks for. Empty lists and empty texts add no condition; so do a type
// list of the one code "00" and a region list of the one name "全部".
struct HolderSearchCriteria
{
    QString keyword;          // matched in name, phone and address; a blank stands for any run
    QStringList typeCodes;    // holderTypeMst.typeCode values
    QStringList regionNames;  // holderInfoTable.regionName values
    QString dateFrom;         // "yyyy-MM-dd", inclusive
    QString dateTo;
    QString ratioMin;         // per cent, decimal text
    QString ratioMax;
    QString countMin;         // shares, decimal text
    QString countMax;
    QStringList labelCodes;   // holderLabelMT.labelCode values: holders with any of them
};

// Where a search reads: the connection (open on the company database, used by the calling thread
// only) and the stock and user it searches for.
struct HolderSearchSource
{
    QSqlDatabase db;
    QString stockCode;
    QString userId;
};

class dbholdersearch : public QObject
{
    Q_OBJECT
public:
    dbholdersearch() = default;

    // The holders of the current stock found inside the date range that meet the criteria, by
    // latest holding, largest first. A holder's row of a register table at a register date is
    // the sum over its register identities (rows of one holderId). A holder is found on a date
    // when its ordinary or its credit register row of that date meets the ratio and count
    // ranges, each on its own figures; such a date counts once. The holding shown for a date is
    // the ordinary register's, or the credit register's when the ordinary register has no row
    // of it that date; the highest holding is taken from the rows that met the ranges (the
    // ordinary one when both did). Per holder: the latest holding found (count,
    // ratio, credit holding, date), the number of dates found, the first date, the highest
    // holding and its dates, its types, labels and whether the current user follows it. Each
    // holderInfoTable row of a found holder is one record (identities sharing a holderId are
    // listed once each, with the holder's holdings).
    QList<HolderSearchResultItem *> getSearchList(const HolderSearchCriteria &criteria);
    // The same through `source`; nothing touches g_appConfig or the work connection, so that
    // another thread may run it. *readFailed (when given) says whether a statement failed: the
    // list is then empty, never "nothing found".
    static QList<HolderSearchResultItem *> getSearchList(const HolderSearchCriteria &criteria,
                                                         const HolderSearchSource &source, bool *readFailed = nullptr);
    QList<HolderSearchResultItem *> getSearchList(const QString &keyword, const QStringList &typeCodes,
                                                  const QStringList &regionNames, const QString &dateFrom,
                                                  const QString &dateTo, const QString &ratioMin,
                                                  const QString &ratioMax, const QString &countMin,
                                                  const QString &countMax, const QStringList &labelCodes);

    // Register dates (analyzeFileTable) of the current stock, newest first.
    QStringList getDateList();
    // The latest and the second latest totals date (holdingTotalInfoTable); always two texts,
    // an empty text where there is no such date.
    QStringList getDateNumber();
    // The latest register date of holdingDetailTable; empty when there is none.
    QString getMaxDate();
    // (typeCode, typeName) of every holder type, by code; not limited to a stock.
    QList<QPair<QString, QString>> getHolderTypeList();

    // The holder groups of the current stock, newest group number first, with groupId,
    // groupName, holderCount and deleteFlg filled. holderCount counts the distinct bound holder
    // ids (not 0) of a group plus each unbound member row (holder id 0) once. A non-empty filter
    // keeps the groups whose name matches it, a blank standing for any run of characters.
    // context is written to the log only.
    QList<QCOM_GroupInfoItem *> getGroupInfoList(const QString &context, const QString &groupNameFilter);
    // Deletes the group of the current stock and all its member rows in one transaction;
    // 1 done, 0 failed (nothing deleted).
    int deleteGroupInfoById(const QString &groupId);
    // Why the last delete of a group or follow failed (another program holds the database, the
    // disk is full, ...); None after one that worked.
    dbfailure::Kind failureKind() const { return m_failureKind; }

    // Follows the holders for the user and the current stock (certificateId, accountName,
    // holderId of each record), all in one transaction; holders the user follows already are
    // left as they are. False, with nothing stored, when a statement failed.
    bool saveFocusHolders(const QList<HolderSearchResultItem *> &holders, const QString &userId);
    // Replaces the scratch selection (wkSelectedHolderDetailTable) in one transaction; false,
    // with the earlier selection kept, when a statement failed.
    bool saveWkSelected(const QList<QCOM_HolderListItem *> &holders);
    // Empties the scratch selection.
    bool deleteWkSelected();

    // The remembered export folder: kind "1" Excel, "2" Word.
    QString getFileUrl(const QString &kind);
    bool updateFileUrl(const QString &folder, const QString &kind);

    // The LIKE pattern of a keyword: "%", the keyword with every run of blanks as "%", "%".
    // "%", "_" and "\" typed by the user match themselves (escaped with "\").
    static QString keywordPattern(const QString &keyword);
    // "<last date>等 n期" for dates joined with "," (n >= 2); a single date as it is.
    static QString maxDatesText(const QString &joinedDates);
    // "[A],[B]" for names joined with ","; "--" for none.
    static QString labelText(const QString &joinedNames);

private:
    dbfailure::Kind m_failureKind = dbfailure::Kind::None;
};
