// The personal centre on a generated company database: N holders over D register dates
// (set-based SQL, no import) with 120 followed holders of the logged-in user (half of them absent
// at the latest date, holding last at an older one; one with two register identities, one named
// like two managers), a group of 500 members and a few SMS templates. Median time of the
// followed-holder read against its former statement (compared row by row and field by field),
// of building the personal centre (what opening 个人中心 reads) and of its refresh (what coming
// back to the tab reads). Usage: bench_personal [holders] [dates] [runs]
#include "commandline.h"
#include "fixtures/benchcompany.h"
#include "fixtures/companydb.h"
#include "testutil/benchrun.h"

#include "DBSrc/Common/dbsql.h"
#include "DBSrc/dbpersonalcenter.h"
#include "common/AppConfig.h"
#include "common/constants.h"
#include "forms/personal/personalcenterformlo.h"

#include <QApplication>
#include <QSqlQuery>
#include <QTabWidget>

#include <cstdio>
#include <memory>

namespace {

// The followed-holder read as the program ran it before: the type summary of every identity of
// the company, joined to the followed ones afterwards. The reference the read is compared with.
QList<QStringList> formerFocusHolderList(const QString &userId)
{
    const QString sql = QStringLiteral(
        "SELECT fht.certificateId, fht.accountName, hit.telephone, hit.currentAddress, hit.postalcode, "
        "IFNULL(mit_info.jobName, '') AS jobName, db.holderTypeName, hit.regionName, fht.holderId "
        "FROM focusHolderTable fht "
        "INNER JOIN (SELECT certificateId, accountName, group_concat(holderTypeCode) AS holderTypeCode, "
        "  group_concat(holderTypeName) AS holderTypeName FROM holderTypeTable GROUP BY certificateId, accountName) db "
        "  ON fht.certificateId = db.certificateId AND fht.accountName = db.accountName "
        "INNER JOIN holderInfoTable hit ON fht.holderId = hit.holderId "
        "LEFT JOIN (SELECT personName, group_concat(jobName) AS jobName FROM manageInfoTable GROUP BY personName) mit_info "
        "  ON fht.accountName = mit_info.personName "
        "WHERE fht.userId = :sUserId AND fht.stockCode = :stockCode "
        "ORDER BY fht.focusDateTime DESC");
    QList<QStringList> rows;
    QSqlQuery query(g_workDb);
    query.setForwardOnly(true);
    if (dbsql::exec(query, sql, {{QStringLiteral(":sUserId"), userId}, {QStringLiteral(":stockCode"), g_appConfig->currentStockCode}})) {
        while (query.next()) {
            QStringList row;
            for (int c = 0; c < 9; ++c)
                row << query.value(c).toString();
            rows << row;
        }
    }
    return rows;
}

QList<QStringList> focusHolderList(const QString &userId)
{
    QList<QStringList> rows;
    const QList<QCOM_FocusHolderItem *> items = dbPersonalCenter().getFocusHolderList(userId);
    for (const QCOM_FocusHolderItem *h : items)
        rows << QStringList{h->certificateId, h->accountName, h->telephone, h->currentAddress, h->postalcode,
                            h->jobName,       h->holderTypeName, h->regionName, h->holderId};
    qDeleteAll(items);
    return rows;
}

bool run(const QString &sql)
{
    QString error;
    if (fixtures::benchExec(sql, &error))
        return true;
    std::fprintf(stderr, "%s: %s\n", qPrintable(sql), qPrintable(error));
    return false;
}

// The followed holders of `user`: every 5,000th holder from the 7th, and as many more that the
// churn leaves out of the latest date (their last holding is at an older date), one holder with
// a second identity, managers named like one.
bool followHolders(const QString &user, int holders, int dates)
{
    const int absentAtLatest = 100 + (20 - (dates - 1) % 20) % 20;
    const QString stock = g_appConfig->currentStockCode;
    return run(QStringLiteral("DELETE FROM focusHolderTable"))
        && run(QStringLiteral("INSERT INTO focusHolderTable (certificateId, accountName, userId, stockCode, focusDateTime, holderId) "
                              "SELECT certificateId, accountName, '%1', '%2', '2024-01-01 10:00:00.' || substr('000000' || holderId, -6), "
                              "holderId FROM holderInfoTable WHERE holderId % 5000 IN (7, %4) AND holderId <= %3")
                   .arg(user, stock)
                   .arg(holders)
                   .arg(absentAtLatest))
        // Another user's follows of the same stock, and the user's of another stock: never listed.
        && run(QStringLiteral("INSERT INTO focusHolderTable (certificateId, accountName, userId, stockCode, focusDateTime, holderId) "
                              "SELECT certificateId, accountName, 'other', '%1', '2024-01-02 00:00:00.000', holderId "
                              "FROM holderInfoTable WHERE holderId % 5000 = 9 AND holderId <= %2")
                   .arg(stock)
                   .arg(holders))
        && run(QStringLiteral("INSERT INTO focusHolderTable (certificateId, accountName, userId, stockCode, focusDateTime, holderId) "
                              "SELECT certificateId, accountName, '%1', '600000', '2024-01-03 00:00:00.000', holderId "
                              "FROM holderInfoTable WHERE holderId % 5000 = 11 AND holderId <= %2")
                   .arg(user)
                   .arg(holders))
        && run(QStringLiteral("DELETE FROM manageInfoTable"))
        && run(QStringLiteral("INSERT INTO manageInfoTable (personName, jobName) SELECT accountName, '董事' FROM holderInfoTable "
                              "WHERE holderId = 5007 UNION ALL SELECT accountName, '总经理' FROM holderInfoTable WHERE holderId = 5007"))
        && run(QStringLiteral("INSERT INTO holderInfoTable (certificateId, accountName, holderId, regionName) "
                              "SELECT 'E' || certificateId, accountName, holderId, regionName FROM holderInfoTable WHERE holderId = 10007 "
                              "AND NOT EXISTS (SELECT 1 FROM holderInfoTable WHERE certificateId = 'EC10007')"));
}

const char kUsage[] = "usage: bench_personal [holders] [dates] [runs]\n"
                      "Times the personal centre on a generated company (default 300000 6 5).\n";

} // namespace

int main(int argc, char **argv)
{
    if (const int exit = commandline::check(argc, argv, kUsage, 0, 3); exit >= 0)
        return exit;
    testutil::prepareBenchEnvironment();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = testutil::benchArgument(argc, argv, 3, 5);
    testutil::BenchCompany company(testutil::benchArgument(argc, argv, 1, 300000), testutil::benchArgument(argc, argv, 2, 6));
    if (!company.open())
        return 1;
    g_appConfig->personId = QStringLiteral("u1");
    if (!followHolders(g_appConfig->personId, company.options.holders, company.options.dates)
        || !run(QStringLiteral("DELETE FROM smsInfoTable"))
        || !run(QStringLiteral("INSERT INTO smsInfoTable (smsId, smsTitle, smsContents, smsDateTime) VALUES "
                               "(1, '节日问候', '您好', '2024-01-01 00:00:00'), (2, '股东大会', '通知', '2024-01-02 00:00:00')")))
        return 1;

    const QList<QStringList> former = formerFocusHolderList(g_appConfig->personId);
    const QList<QStringList> now = focusHolderList(g_appConfig->personId);
    qint64 differences = qAbs(former.size() - now.size());
    for (int i = 0; i < qMin(former.size(), now.size()); ++i) {
        if (former.at(i) != now.at(i)) {
            ++differences;
            if (differences <= 3)
                std::printf("differs at %d: %s | %s\n", i, qPrintable(former.at(i).join('|')), qPrintable(now.at(i).join('|')));
        }
    }
    std::printf("followed rows %lld, former %lld, differences %lld\n", qint64(now.size()), qint64(former.size()), differences);

    QTabWidget tabs;
    std::unique_ptr<personalCenterFormLo> centre;
    testutil::QueryBench bench(runs, 28);
    bench.setAside = QStringList{QStringLiteral("former_focus_holders")};
    const QMap<QString, double> medians = bench.time({
        {"former_focus_holders", [&] { formerFocusHolderList(g_appConfig->personId); }},
        {"focus_holders", [&] { focusHolderList(g_appConfig->personId); }},
        {"centre_build", [&] {
             centre.reset();
             centre.reset(new personalCenterFormLo(&tabs, g_appConfig->belongsPlate));
         }},
        {"centre_refresh", [&] { centre->doInit(true); }},
    });
    centre.reset();
    bench.figures.add(QStringLiteral("rows"), qint64(now.size()));
    bench.figures.add(QStringLiteral("differences"), differences);
    bench.figures.add(QStringLiteral("speedup"), medians.value(QStringLiteral("former_focus_holders"))
                                                     / qMax(1.0, medians.value(QStringLiteral("focus_holders"))), 1);
    bench.addSlowest();
    bench.figures.print();
    return differences == 0 ? 0 : 2;
}
