#pragma once
// Queries of the group member picker: register dates and holder types for its filters, the
// holder search over a range of register dates, the scratch selection with holdings, the
// creation of a group with its members and the writing of the scratch selection.
#include "DBSrc/dbfailure.h"
#include "common/CommonItems.h"

#include <QList>
#include <QObject>
#include <QPair>
#include <QStringList>

class dbAddGroupHolderPop : public QObject
{
    Q_OBJECT
public:
    dbAddGroupHolderPop() = default;

    QStringList getDateList();
    QString getDateNumber();
    // (type code, type name) by type code.
    QList<QPair<QString, QString>> getHolderTypeList();
    // Holders with a holding (ordinary or credit) inside [dateFrom, dateTo], one row per
    // register identity, with the figures of their latest date in the range; largest first.
    // typeCodes: codes joined with ","; empty or "00" for every type. A blank in text stands for
    // any run of characters. Fills certificateId, accountName, totalCount, totalRatio,
    // holderTypeName, telephone, analyzeDate, holderId and spare (the holder's group names).
    // How the latest holding of each holder found is read. ByDate walks the register dates of
    // the range newest first, each date in holder order through the (stockCode, date, holderId,
    // figures) indexes, and looks the holders still open up one by one once a date no longer
    // pays; ByHolder looks every holder up by itself (a few holders, or a database without
    // those indexes). Chosen picks by the number of holders; both give the same rows.
    enum class ReadOrder { Chosen, ByDate, ByHolder };
    QList<HolderSearchResultItem *> getSearchHolderList(const QString &text, const QString &typeCodes,
                                                        const QString &dateFrom, const QString &dateTo,
                                                        ReadOrder order = ReadOrder::Chosen);
    // The scratch selection with the holding at analyzeDate, largest first.
    QList<HolderSearchResultItem *> getGroupHolderList(const QString &analyzeDate, const QString &groupId);
    // Creates a group of the current stock with these members in one transaction; 1 (and the
    // new number in *newGroupId) or 0 when a statement failed (nothing written). A register
    // identity or holder listed twice is written once.
    int saveGroupDetail(const QString &groupName, const QList<HolderSearchResultItem *> &members,
                        QString *newGroupId = nullptr);
    // Replaces the scratch selection; 1, or 0 (unchanged) when a statement failed.
    int saveWKDetail(const QList<HolderSearchResultItem *> &members);

    // Why the last save failed (another program holds the database, the disk is full,
    // ...); None after one that worked.
    dbfailure::Kind failureKind() const { return m_failureKind; }

private:
    dbfailure::Kind m_failureKind = dbfailure::Kind::None;
};
