// Queries of the holder groups over a small seeded company: member counts and sums counted once
// per holder with the credit fallback, the group page's summary, member list, period table and
// chart rows (which agree), price modes, new group numbers, the writers (skipping what a group
// already holds, all or nothing when a statement fails) and the comparability of register dates.
#include "fixtures/companydb.h"
#include "fixtures/groupfixtures.h"
#include "testutil/testutil.h"

#include "DBSrc/dbaddgroupholderpop.h"
#include "DBSrc/dbaddgrouppop.h"
#include "DBSrc/dbgroupmanagepop.h"
#include "DBSrc/dbholdergroupinfo.h"
#include "DBSrc/dbnewholderinfo.h"
#include "common/AppConfig.h"
#include "common/constants.h"

#include <QRegularExpression>
#include <memory>

namespace {
// Both dates are ISO text, so comparing them as strings gives calendar order. kD1 is the earlier
// one throughout, and the expected rows below depend on that.
const QString kD1 = QStringLiteral("2024-06-30");
const QString kD2 = QStringLiteral("2024-12-31");

// Joins the fields of a row with bars so that a mismatch prints as readable text. It also deletes
// the rows, so a query result can be passed straight in but must not be used afterwards.
QStringList groupRows(const QList<QCOM_GroupInfoItem *> &rows)
{
    QStringList texts;
    for (const QCOM_GroupInfoItem *g : rows)
        texts << QStringList{g->groupId, g->groupName, g->holderCount, g->totalCount, g->totalRatio,
                             g->generalHoldingCount, g->creditHoldingCount}
                     .join('|');
    qDeleteAll(rows);
    return texts;
}

// The rank sits second, between name and total. memberList cuts it out by position, so a change of
// field order here has to be carried over there. The rows are deleted here too.
QStringList memberRows(const QList<QCOM_HolderListItem *> &rows)
{
    QStringList texts;
    for (const QCOM_HolderListItem *m : rows)
        texts << QStringList{m->accountName, QString::number(m->rank), m->totalCount, m->totalRatio,
                             m->generalHoldingCount, m->creditHoldingCount, m->holderId}
                     .join('|');
    qDeleteAll(rows);
    return texts;
}

// Serves two queries: the management dialog's list, of which only the first three fields are
// compared, and the picker's search, where the field named spare carries the names of the holder's
// groups. Takes ownership of the rows and deletes them.
QStringList searchRows(const QList<HolderSearchResultItem *> &rows)
{
    QStringList texts;
    for (const HolderSearchResultItem *r : rows)
        texts << QStringList{r->accountName, r->totalCount, r->totalRatio, r->analyzeDate, r->holderId, r->spare, r->holderTypeName}
                     .join('|');
    qDeleteAll(rows);
    return texts;
}

QStringList tableRows(const QList<QStringList> &rows)
{
    QStringList texts;
    for (const QStringList &r : rows)
        texts << r.join('|');
    return texts;
}

// Narrows the database dump to lines that start with holderGroup or wkSelected. failureRollsBack
// compares two such texts, so a change in any other table does not disturb it.
QString groupTables()
{
    return fixtures::dumpDatabase(g_workDb).split('\n').filter(QRegularExpression("^(holderGroup|wkSelected)")).join('\n');
}

// The cast makes a holder id stored as text or as a number read the same, for example C3:3.
// Sorting by certificate number keeps the expected lists independent of insertion order.
QStringList members(const QString &groupId)
{
    return fixtures::workColumn(QStringLiteral("SELECT certificateId || ':' || CAST(holderId AS INTEGER) FROM holderGroupDetailTable "
                                               "WHERE groupId = '%1' ORDER BY certificateId").arg(groupId));
}

// Sets only the certificate number, name and holder id, with holder id "0" standing for an unbound
// holder. The caller owns the result and frees it with qDeleteAll after the writer has run.
HolderSearchResultItem *pick(const QString &cert, const QString &name, const QString &holderId)
{
    auto *h = new HolderSearchResultItem;
    h->certificateId = cert;
    h->accountName = name;
    h->holderId = holderId;
    return h;
}
} // namespace

// Qt Test runs init and cleanup around every data row, so each row starts from a newly seeded
// company. Tests may therefore delete groups, add triggers or insert holders without restoring
// anything.
class TestGroupQueries : public QObject
{
    Q_OBJECT
    AppConfig m_config;
    std::unique_ptr<fixtures::ScratchCompany> m_company;

private slots:
    // The global keeps a pointer to a member of the test object, which outlives the test
    // functions, so setting it once is enough. init then changes the configuration behind that
    // same pointer.
    void initTestCase() { g_appConfig = &m_config; }
    void init()
    {
        // The company has to be open before seedGroups can write to it. QVERIFY2 returns from init
        // on failure, so seeding is not tried on a database that did not open and the reason is
        // printed.
        fixtures::setSingleShareCompany(m_config);
        m_company = std::make_unique<fixtures::ScratchCompany>();
        QVERIFY2(m_company->isOpen(), qPrintable(m_company->error()));
        QVERIFY(fixtures::seedGroups());
    }
    // Destroys the old company before the next init builds another. Without this, the assignment
    // in init would construct the new one while the old one still existed.
    void cleanup() { m_company.reset(); }

    // The overview's groups tab and the add-to-group dialog count each holder once and each
    // unbound member row once; sums take the credit register where the ordinary one is 0.
    void groupLists_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QStringList>("rows");
        // Group 00000002 has four member rows, C1, C1b, C2 and X9, but counts 3 because C1 and C1b
        // both belong to holder 1. Its total is 150 + 300 + 70 = 520: 220 from the ordinary
        // register (150 + 70) and 300 from credit.
        QTest::newRow("latest") << kD2
                                << QStringList{"00000002|核心|3|520|5.20|220|300", "00000003|空组|0|0|0.00|0|0",
                                               "00000005|其他|2|425|4.25|300|125"};
        QTest::newRow("earlier, credit only and nothing held")
            << kD1
            << QStringList{"00000002|核心|3|280|3.50|80|200", "00000003|空组|0|0|0.00|0|0", "00000005|其他|2|0|0.00|0|0"};
        // A date without register totals drops the groups altogether, even the empty one, whereas
        // a known date lists an empty group with zeros.
        QTest::newRow("no register totals") << "2023-01-01" << QStringList{};
    }
    void groupLists()
    {
        QFETCH(QString, date);
        QFETCH(QStringList, rows);
        dbNewHolderInfo overview;
        QCOMPARE(groupRows(overview.getGroupInfoList(date)), rows);
    }

    void dialogGroupList()
    {
        // This list takes no date, so only id, name and holder count are compared. section
        // includes both ends, so 0 to 2 keeps three fields.
        dbAddGroupPop db;
        QStringList counts;
        for (const QString &row : groupRows(db.getGroupList()))
            counts << row.section('|', 0, 2);
        QCOMPARE(counts, (QStringList{"00000002|核心|3", "00000003|空组|0", "00000005|其他|2"}));
    }

    void baseInfo_data()
    {
        QTest::addColumn<QString>("groupId");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("info");
        QTest::newRow("latest") << "00000002" << kD2 << "00000002|核心|520|5.20|220|300";
        QTest::newRow("earlier") << "00000002" << kD1 << "00000002|核心|280|3.50|80|200";
        // An empty date still finds the group and gives zero figures. That differs from the date
        // without totals below, which gives no fields at all; the joined text is then empty.
        QTest::newRow("no date") << "00000002" << "" << "00000002|核心|0|0.00|0|0";
        QTest::newRow("empty group") << "00000003" << kD2 << "00000003|空组|0|0.00|0|0";
        QTest::newRow("date without totals") << "00000002" << "2023-01-01" << "";
        // Group 00000004 exists but belongs to another stock code, so it must read the same as an
        // unknown number.
        QTest::newRow("other share's group") << "00000004" << kD2 << "";
        QTest::newRow("unknown group") << "00000099" << kD2 << "";
    }
    void baseInfo()
    {
        QFETCH(QString, groupId);
        QFETCH(QString, date);
        QFETCH(QString, info);
        dbHolderGroupInfo db;
        QCOMPARE(db.getGroupBaseInfo(groupId, date).join('|'), info);
    }

    // The member list: holder 1 once with both accounts summed, the credit figure where the
    // ordinary row is 0, an unbound member by its certificate number and name.
    void memberList_data()
    {
        QTest::addColumn<QString>("groupId");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QStringList>("rows");
        // Rows run from the largest total down. 乙 has an ordinary row with rank 9 but total 0, so
        // its 300 comes from the credit register while the rank stays.
        QTest::newRow("latest") << "00000002" << kD2
                                << QStringList{"乙|9|300|3.00|0|300|2", "甲|3|150|1.50|150|0|1", "无名|6|70|0.70|70|0|0"};
        // Here 乙 is known only to the credit register, so the rank is 0. The unbound member holds
        // nothing at this date and is still listed, because the list follows the group's members
        // and not the registers.
        QTest::newRow("earlier") << "00000002" << kD1
                                 << QStringList{"乙|0|200|2.50|0|200|2", "甲|2|80|1.00|80|0|1", "无名|0|0|0.00|0|0|0"};
        QTest::newRow("unbound credit only") << "00000005" << kD2
                                             << QStringList{"丙|1|400|4.00|300|100|3", "仅信用|0|25|0.25|0|25|0"};
    }
    void memberList()
    {
        QFETCH(QString, groupId);
        QFETCH(QString, date);
        QFETCH(QStringList, rows);
        dbHolderGroupInfo db;
        QCOMPARE(memberRows(db.getHolderList(groupId, date)), rows);
        // The management dialog lists the same members with the same holdings.
        dbGroupManagePop manage;
        QStringList managed, expected;
        // This call takes the date first and the group second, the reverse of getHolderList. Both
        // are strings, so a swapped call would compile.
        for (const QString &r : searchRows(manage.getSearchList(date, groupId, false)))
            managed << r.section('|', 0, 2);
        // Takes the name, skips the rank and keeps total and ratio: "乙|9|300|3.00|0|300|2" becomes
        // "乙|300|3.00", the form cut from the dialog's rows above.
        for (const QString &r : rows)
            expected << r.section('|', 0, 0) + '|' + r.section('|', 2, 3);
        QCOMPARE(managed, expected);
    }

    // The period table and the chart rows agree; the price follows the mode; a missing price
    // reads 0.00. Group 00000005 sums a bound holder with an unbound member known only to the
    // credit register.
    void periodRows_data()
    {
        QTest::addColumn<QString>("groupId");
        QTest::addColumn<int>("priceKind");
        QTest::addColumn<QStringList>("table");
        QTest::addColumn<QStringList>("chart");
        // A table row reads date, total, ratio, ordinary count, an empty cell, credit count, two
        // empty cells, price. A chart row keeps date, total, credit count and price. Both run from
        // the latest date back, and the earlier date has no price.
        QTest::newRow("close") << "00000002" << 0 << QStringList{"2024-12-31|520|5.20|220||300|||10.50", "2024-06-30|280|3.50|80||200|||0.00"}
                               << QStringList{"2024-12-31|520|300|10.50", "2024-06-30|280|200|0.00"};
        QTest::newRow("forward") << "00000002" << 1 << QStringList{"2024-12-31|520|5.20|220||300|||9.25", "2024-06-30|280|3.50|80||200|||0.00"}
                                 << QStringList{"2024-12-31|520|300|9.25", "2024-06-30|280|200|0.00"};
        QTest::newRow("backward") << "00000002" << 2 << QStringList{"2024-12-31|520|5.20|220||300|||21.00", "2024-06-30|280|3.50|80||200|||0.00"}
                                  << QStringList{"2024-12-31|520|300|21.00", "2024-06-30|280|200|0.00"};
        // The two queries part ways on a mode they don't know: the table keeps its rows with price
        // 0.00, the chart returns no rows.
        QTest::newRow("unknown mode") << "00000002" << 7 << QStringList{"2024-12-31|520|5.20|220||300|||0.00", "2024-06-30|280|3.50|80||200|||0.00"}
                                      << QStringList{};
        // At the latest date 丙 has 400 (300 ordinary, 100 credit) and the unbound member 25
        // credit, giving 425, 300 and 125. The earlier date stays in the list with zeros, although
        // neither holds anything then.
        QTest::newRow("unbound credit only") << "00000005" << 0
                                             << QStringList{"2024-12-31|425|4.25|300||125|||10.50", "2024-06-30|0|0.00|0||0|||0.00"}
                                             << QStringList{"2024-12-31|425|125|10.50", "2024-06-30|0|0|0.00"};
    }
    void periodRows()
    {
        QFETCH(QString, groupId);
        QFETCH(int, priceKind);
        QFETCH(QStringList, table);
        QFETCH(QStringList, chart);
        dbHolderGroupInfo db;
        // The wide bounds take in every seeded date, so these two calls check the full lists.
        QCOMPARE(tableRows(db.getCompareGroupList("1000-01-01", "9999-12-31", groupId, priceKind)), table);
        QCOMPARE(tableRows(db.getRangeData("1000-01-01", "9999-12-31", groupId, priceKind)), chart);
        // A range that starts and ends on the same day must include that day. The rows are newest
        // first, so the expected result is the first row of the table.
        QCOMPARE(tableRows(db.getCompareGroupList(kD2, kD2, groupId, priceKind)), table.mid(0, 1));
    }

    void filters()
    {
        dbHolderGroupInfo db;
        QCOMPARE(db.getDateList(), fixtures::groupDates());
        // Two register dates in one year give a single year entry.
        QCOMPARE(db.getYearItems(), QStringList{"2024"});
        // The latest date comes first, then the earliest. A range without register dates still
        // gives two entries, both empty, so a caller can read both positions.
        QCOMPARE(db.getMaxMinDate("2024-01-01", "2024-12-31"), (QStringList{kD2, kD1}));
        QCOMPARE(db.getMaxMinDate("2025-01-01", "2025-12-31"), (QStringList{"", ""}));
    }

    // A new group takes the largest number as a number plus one, over every stock code.
    void newGroupId_data()
    {
        QTest::addColumn<QStringList>("existing"); // groupId:stockCode added to the seeded ones
        QTest::addColumn<bool>("emptyFirst");
        QTest::addColumn<QString>("created");
        // With both tables empty the numbering starts at 00000002, not 00000001.
        QTest::newRow("first group") << QStringList{} << true << "00000002";
        // Deleting group 00000005 from the master table leaves its member rows behind. The largest
        // master number is then 00000004, so counting masters alone would give 00000005 and the
        // new group would take over those rows. Counting member rows too gives 00000006.
        QTest::newRow("members of a removed group are not adopted") << QStringList{} << false << "00000006";
        QTest::newRow("after the seeded ones") << QStringList{} << false << "00000006";
        QTest::newRow("other stock's larger number") << QStringList{"00000041:200001"} << false << "00000042";
        // As text "9" sorts after "00000010", so a text maximum plus one would give 00000010,
        // which is taken. Compared as numbers the largest is 10, and the next is 11.
        QTest::newRow("short legacy number") << QStringList{"9:000001", "00000010:000001"} << false << "00000011";
        QTest::newRow("short legacy number is the largest") << QStringList{"12:000001", "00000010:000001"} << false << "00000013";
    }
    void newGroupId()
    {
        QFETCH(QStringList, existing);
        QFETCH(bool, emptyFirst);
        QFETCH(QString, created);
        // Only the master row goes; the members stay on purpose, as the leftover of a removed
        // group.
        QVERIFY(fixtures::workRun("DELETE FROM holderGroupMst WHERE groupId = '00000005'"));
        // Both tables have to be emptied for the first-group case, since leftover member rows
        // would still raise the next number.
        if (emptyFirst)
            QVERIFY(fixtures::workRun("DELETE FROM holderGroupMst") && fixtures::workRun("DELETE FROM holderGroupDetailTable"));
        for (const QString &e : existing)
            QVERIFY(fixtures::workRun("INSERT INTO holderGroupMst (userId, groupId, stockCode, groupName, deleteFlg) "
                                      "VALUES (0, ?, ?, ?, '0')",
                                      {e.section(':', 0, 0), e.section(':', 1, 1), "g" + e}));
        dbAddGroupHolderPop db;
        // 丙 is picked twice and must be stored once. 新 has holder id 0, so only its register
        // identity can tell it apart.
        QList<HolderSearchResultItem *> picked{pick("C3", "丙", "3"), pick("C3", "丙", "3"), pick("Z1", "新", "0")};
        QString id;
        QCOMPARE(db.saveGroupDetail("新组", picked, &id), 1);
        qDeleteAll(picked);
        QCOMPARE(id, created);
        // The exact list shows that the duplicate was dropped and that no older member row already
        // carried the new number.
        QCOMPARE(members(created), (QStringList{"C3:3", "Z1:0"}));
        QCOMPARE(fixtures::workText("SELECT stockCode || groupName || deleteFlg FROM holderGroupMst WHERE groupId = ?", {created}),
                 QString("000001新组0"));
    }

    // Adding the selection skips holders a group holds by holder id or by register identity.
    void addSelection()
    {
        for (const QVariantList &row : QList<QVariantList>{{"C1x", "甲别名", 1}, {"C3", "丙", 3}, {"X9", "无名", 0},
                                                           {"Z1", "新", 0}, {"Z1", "新", 0}})
            QVERIFY(fixtures::workRun("INSERT INTO wkSelectedHolderDetailTable (certificateId, accountName, holderId) VALUES (?, ?, ?)", row));
        dbAddGroupPop db;
        QList<QCOM_GroupInfoItem *> groups{new QCOM_GroupInfoItem, new QCOM_GroupInfoItem};
        // The two groups differ in what they already hold: 00000002 has holder 1 and the unbound
        // X9, 00000005 has C3. The same selection must therefore be filtered separately for each.
        groups[0]->groupId = "00000002";
        groups[1]->groupId = "00000005";
        QCOMPARE(db.saveGroupDetail(groups), 1);
        qDeleteAll(groups);
        // C1x is skipped because holder 1 is already in through C1, and X9 because that identity
        // is present. Z1 goes in once although selected twice. It also shares holder id 0 with X9,
        // so 0 must not count as a match.
        QCOMPARE(members("00000002"), (QStringList{"C1:1", "C1b:1", "C2:2", "C3:3", "X9:0", "Z1:0"}));
        // Here C1x is added, since holder 1 was not in this group, and C3 is the one skipped.
        QCOMPARE(members("00000005"), (QStringList{"C1x:1", "C3:3", "X9:0", "Y1:0", "Z1:0"}));
    }

    // Renaming and rewriting keeps the other identities of a kept holder and drops the rest.
    void updateGroup()
    {
        dbGroupManagePop db;
        // The new list names C1, X9 and C3. C1b is left out on purpose: it survives because its
        // holder 1 is kept, while C2 goes because holder 2 is not in the list.
        QList<QCOM_HolderListItem *> kept{new QCOM_HolderListItem, new QCOM_HolderListItem, new QCOM_HolderListItem};
        kept[0]->certificateId = "C1"; kept[0]->accountName = "甲"; kept[0]->holderId = "1";
        kept[1]->certificateId = "X9"; kept[1]->accountName = "无名"; kept[1]->holderId = "0";
        kept[2]->certificateId = "C3"; kept[2]->accountName = "丙"; kept[2]->holderId = "3";
        QCOMPARE(db.updateGroupDetail("核心二", "00000002", kept), 1);
        qDeleteAll(kept);
        QCOMPARE(members("00000002"), (QStringList{"C1:1", "C1b:1", "C3:3", "X9:0"}));
        QCOMPARE(db.getGroupName("00000002"), QString("核心二"));
        // Despite its name, the check returns true when the name is free and false when it is
        // taken. After the rename the new name is taken and the old one is free again.
        QVERIFY(!db.checkGroupNameExist("核心二"));
        QVERIFY(db.checkGroupNameExist("核心"));
        QVERIFY(db.checkGroupNameExist("B组")); // another stock's name is free here
        // The other share's group of the same number is not this stock's: nothing changes.
        QCOMPARE(db.updateGroupDetail("x", "00000004", {}), 0);
    }

    // A statement that fails half-way leaves the group tables as they were.
    void failureRollsBack_data()
    {
        QTest::addColumn<QString>("writer");
        QTest::newRow("add to groups") << "saveGroupDetail";
        QTest::newRow("rewrite members") << "updateGroupDetail";
        QTest::newRow("new group") << "newGroup";
        QTest::newRow("scratch selection") << "saveWKDetail";
    }
    void failureRollsBack()
    {
        QFETCH(QString, writer);
        // Both selected rows must go in before the triggers exist, because boom2 would reject Z1
        // here. They feed the add-to-groups writer, which reads its holders from this table.
        QVERIFY(fixtures::workRun("INSERT INTO wkSelectedHolderDetailTable (certificateId, accountName, holderId) VALUES ('C3', '丙', 3)"));
        QVERIFY(fixtures::workRun("INSERT INTO wkSelectedHolderDetailTable (certificateId, accountName, holderId) VALUES ('Z1', '新', 0)"));
        // The trigger rejects only Z1, so C3 can be written and leave something to undo. In
        // SQLite, RAISE(ABORT) undoes just the failing statement and keeps the transaction open,
        // so earlier changes vanish only if the writer rolls back.
        QVERIFY(fixtures::workRun("CREATE TRIGGER boom BEFORE INSERT ON holderGroupDetailTable WHEN NEW.certificateId = 'Z1' "
                                  "BEGIN SELECT RAISE(ABORT, 'injected'); END"));
        QVERIFY(fixtures::workRun("CREATE TRIGGER boom2 BEFORE INSERT ON wkSelectedHolderDetailTable WHEN NEW.certificateId = 'Z1' "
                                  "BEGIN SELECT RAISE(ABORT, 'injected'); END"));
        // Taken after the selection is filled, so a scratch table that was cleared and not
        // restored also shows up as a difference.
        const QString before = groupTables();
        QList<HolderSearchResultItem *> picked{pick("C3", "丙", "3"), pick("Z1", "新", "0")};
        // Starts at -1, so the 0 expected below can only come from a writer that reported failure.
        int result = -1;
        if (writer == "saveGroupDetail") {
            QList<QCOM_GroupInfoItem *> groups{new QCOM_GroupInfoItem};
            groups[0]->groupId = "00000002";
            result = dbAddGroupPop().saveGroupDetail(groups);
            qDeleteAll(groups);
        } else if (writer == "updateGroupDetail") {
            QList<QCOM_HolderListItem *> list{new QCOM_HolderListItem, new QCOM_HolderListItem};
            list[0]->certificateId = "C3"; list[0]->accountName = "丙"; list[0]->holderId = "3";
            list[1]->certificateId = "Z1"; list[1]->accountName = "新"; list[1]->holderId = "0";
            result = dbGroupManagePop().updateGroupDetail("改名", "00000002", list);
            qDeleteAll(list);
        } else if (writer == "newGroup") {
            result = dbAddGroupHolderPop().saveGroupDetail("新组", picked);
        } else {
            result = dbGroupManagePop().saveWKDetail(picked);
        }
        qDeleteAll(picked);
        QCOMPARE(result, 0);
        QCOMPARE(groupTables(), before);
    }

    // The picker's search: one row per register identity with the figures of the holder's
    // latest date in the range, the credit register where there is no ordinary row. Every row
    // is read in each order the search knows (date by date, holder by holder, and its choice).
    void pickerSearch_data()
    {
        QTest::addColumn<QStringList>("setup");
        QTest::addColumn<int>("others"); // holders outside the search, at both dates
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("types");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QStringList>("rows");
        const QString bing = "丙|400|4.00|2024-12-31|3|其他|个人";
        // 乙 shows 0 here although the member list gives 300 for the same date. The search falls
        // back to credit only where the ordinary register has no figure, and an ordinary row with
        // 0 is a figure.
        const QString yi = "乙|0|0.00|2024-12-31|2|核心|个人";
        QTest::newRow("everything")
            << QStringList{} << 0 << "" << "00" << kD1 << kD2
            << QStringList{bing, "甲|150|1.50|2024-12-31|1|核心|个人", "甲公司|150|1.50|2024-12-31|1|核心|个人", yi};
        // 丙 holds nothing at this date and is left out, and 乙 shows its credit 200 because it has
        // no ordinary row then. An empty type text filters nothing, like "00" above.
        QTest::newRow("earlier date only") << QStringList{} << 0 << "" << "" << kD1 << kD1
                                           << QStringList{"乙|200|2.50|2024-06-30|2|核心|个人", "甲|80|1.00|2024-06-30|1|核心|个人",
                                                          "甲公司|80|1.00|2024-06-30|1|核心|个人"};
        // The blank stands for the characters between, so 甲公司 matches and 甲 alone does not.
        QTest::newRow("blank as wildcard") << QStringList{} << 0 << "甲 司" << "00" << kD1 << kD2
                                           << QStringList{"甲公司|150|1.50|2024-12-31|1|核心|个人"};
        QTest::newRow("apostrophe") << QStringList{} << 0 << "甲'" << "00" << kD1 << kD2 << QStringList{};
        QTest::newRow("type not held") << QStringList{} << 0 << "" << "02" << kD1 << kD2 << QStringList{};
        QTest::newRow("inverted range") << QStringList{} << 0 << "" << "00" << kD2 << kD1 << QStringList{};

        // Holders of every kind the registers hold: 4 only at the earlier date; 5 latest in the
        // credit register; 6 with an ordinary row without figures beside a credit row; 7 with
        // one identity without a type and one of two types, holding on both; 8 without an
        // identity; an account with an identity but no holder id; 1 in two groups of the stock.
        const QStringList kinds{
            "INSERT INTO holderInfoTable (certificateId, accountName, holderId) VALUES ('C4', '丁', 4), ('C5', '戊', 5), "
            "('C6', '己', 6), ('C7', '庚', 7), ('C7b', '庚二', 7), ('X9', '无名', NULL)",
            "INSERT INTO holderTypeTable (certificateId, accountName, holderTypeCode, holderTypeName, holderId) VALUES "
            "('C4', '丁', '05', '社保', 4), ('C5', '戊', '01', '个人', 5), ('C6', '己', '01', '个人', 6), "
            "('C7b', '庚二', '05', '社保', 7), ('C7b', '庚二', '01', '个人', 7), ('X9', '无名', '01', '个人', NULL)",
            "INSERT INTO holdingDetailTable (certificateId, accountName, currentAnalyzeDate, stockCode, totalCount, totalRatio, holderId) "
            "VALUES ('C4', '丁', '2024-06-30', '000001', 60, 0.6, 4), ('C5', '戊', '2024-06-30', '000001', 90, 0.9, 5), "
            "('C6', '己', '2024-12-31', '000001', NULL, NULL, 6), ('C7', '庚', '2024-12-31', '000001', 30, 0.3, 7), "
            "('C7b', '庚二', '2024-12-31', '000001', 30, 0.25, 7), ('C7b', '庚二', '2024-06-30', '000001', 5, 0.05, 7), "
            "('C8', '无档', '2024-12-31', '000001', 999, 9.99, 8)",
            "INSERT INTO creditDetailTable (certificateId, creditAccountName, currentAnalyzeDate, stockCode, totalCount, totalRatio, holderId) "
            "VALUES ('C5', '戊', '2024-12-31', '000001', 40, 0.4, 5), ('C6', '己', '2024-12-31', '000001', 35, 0.35, 6), "
            "('C6', '己', '2024-06-30', '000001', 70, 0.7, 6), ('C4', '丁', '2024-03-31', '000001', 11, 0.11, 4)",
            "INSERT INTO holderGroupDetailTable (userId, groupId, certificateId, accountName, holderId) VALUES (0, '00000005', 'C1', '甲', 1)"};
        const QString jia = "甲|150|1.50|2024-12-31|1|核心,其他|个人", jiaB = "甲公司|150|1.50|2024-12-31|1|核心,其他|个人";
        // 庚二 shows its holder's sum over both certificates, 30 + 30 = 60 and 0.30 + 0.25 = 0.55;
        // C7 itself has no type and no row. 戊 takes 40 from its latest date, not the older 90. 己
        // takes the credit 35 because its ordinary figures are NULL. C8 with 999 and the account
        // without a holder id stay out.
        const QStringList everyKind{bing, jia, jiaB, "丁|60|0.60|2024-06-30|4||社保", "庚二|60|0.55|2024-12-31|7||社保,个人",
                                    "戊|40|0.40|2024-12-31|5||个人", "己|35|0.35|2024-12-31|6||个人", yi};
        QTest::newRow("holders of every kind") << kinds << 0 << "" << "00" << kD1 << kD2 << everyKind;
        // An identity's type names come in the order they were written; chosen types in code
        // order.
        QTest::newRow("two chosen types") << kinds << 0 << "" << "05,01" << kD1 << kD2
                                          << QStringList(everyKind).replaceInStrings("社保,个人", "个人,社保");
        // C7 is also named 庚 but has no type, so only 庚二 is found even though no type filter is
        // set.
        QTest::newRow("two types of a name") << kinds << 0 << "庚" << "" << kD1 << kD2
                                             << QStringList{"庚二|60|0.55|2024-12-31|7||社保,个人"};
        // With the range closed at the earlier date, 戊 falls back to its ordinary 90 and 己 to its
        // credit 70, where the ordinary register has no row.
        QTest::newRow("holders of every kind, earlier date")
            << kinds << 0 << "" << "00" << kD1 << kD1
            << QStringList{"乙|200|2.50|2024-06-30|2|核心|个人", "戊|90|0.90|2024-06-30|5||个人", "甲|80|1.00|2024-06-30|1|核心,其他|个人",
                           "甲公司|80|1.00|2024-06-30|1|核心,其他|个人", "己|70|0.70|2024-06-30|6||个人",
                           "丁|60|0.60|2024-06-30|4||社保", "庚二|5|0.05|2024-06-30|7||社保,个人"};
        // 庚二 also has the type 个人, but only the chosen type is named in its row.
        QTest::newRow("one type among many holders")
            << kinds << 40 << "" << "05" << kD1 << kD2
            << QStringList{"丁|60|0.60|2024-06-30|4||社保", "庚二|60|0.55|2024-12-31|7||社保"};
        QTest::newRow("chosen types of a name") << kinds << 0 << "庚" << "05,01" << kD1 << kD2
                                                << QStringList{"庚二|60|0.55|2024-12-31|7||个人,社保"};
    }
    void pickerSearch()
    {
        QFETCH(QStringList, setup);
        QFETCH(int, others);
        QFETCH(QString, text);
        QFETCH(QString, types);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QStringList, rows);
        // The extra rows must be in place before the search, and on top of the seeded ones, so the
        // expected lists mix both.
        for (const QString &sql : setup)
            QVERIFY(fixtures::workRun(sql));
        QVERIFY(fixtures::addGroupMembers(others));
        dbAddGroupHolderPop db;
        using Order = dbAddGroupHolderPop::ReadOrder;
        // The expected list includes the row order, so the read orders must agree on sorting as
        // well as on figures.
        for (const Order order : {Order::Chosen, Order::ByDate, Order::ByHolder})
            QCOMPARE(searchRows(db.getSearchHolderList(text, types, from, to, order)), rows);
    }

    // File kinds of register dates decide whether dates may be compared.
    void compareKinds_data()
    {
        QTest::addColumn<QStringList>("dates");
        QTest::addColumn<bool>("comparable");
        // Both dates have the file type CA/CB, and the row count alone separates them: 69 rows
        // fall in one kind, 70 in the other.
        QTest::newRow("69 and 70 rows") << QStringList{"2023-03-31", "2023-06-30"} << false;
        QTest::newRow("merged with CA") << QStringList{"2023-09-30", "2023-06-30"} << true;
        QTest::newRow("merged with t3") << QStringList{"2023-09-30", "2023-12-31"} << true;
        QTest::newRow("CB with merged") << QStringList{"2023-03-31", "2023-09-30"} << false;
        // Comparability does not carry over. The merged date goes with either of the other two, as
        // the rows above show, yet the three together are refused.
        QTest::newRow("three kinds") << QStringList{"2023-09-30", "2023-06-30", "2023-12-31"} << false;
        QTest::newRow("same kind") << QStringList{"2023-12-31", kD2} << true;
    }
    void compareKinds()
    {
        // 69 sits just below the limit. If the second file added below doubled the rows to 138,
        // this date would change kind and the first data row would become comparable.
        QVERIFY(fixtures::addRegisterDate("2023-03-31", "CA/CB", 69));
        QVERIFY(fixtures::addRegisterDate("2023-06-30", "CA/CB", 70));
        QVERIFY(fixtures::addRegisterDate("2023-09-30", "HB", 3));
        QVERIFY(fixtures::addRegisterDate("2023-12-31", "t3", 3));
        // A second file of a date does not double its rows.
        QVERIFY(fixtures::workRun("INSERT INTO analyzeFileTable (currentAnalyzeDate, analyzeFileName, stockCode, fileType) "
                                  "VALUES ('2023-03-31', 'again.dbf', '000001', 'CA/CB')"));
        QFETCH(QStringList, dates);
        QFETCH(bool, comparable);
        dbHolderGroupInfo db;
        // The pair check takes exactly two dates, so the row with three is tested only through the
        // list check, which must agree with the pair check on the others.
        if (dates.size() == 2)
            QCOMPARE(db.checkCompareFilesType(dates.at(0), dates.at(1)), comparable);
        QCOMPARE(db.checkMultiCompareFilesType(dates), comparable);
    }
};

// The class with Q_OBJECT is defined in this source file, so its moc output has to be included
// after the definition or the test would not link.
LUMO_TEST_GUILESS_MAIN(TestGroupQueries)
#include "tst_group_queries.moc"
