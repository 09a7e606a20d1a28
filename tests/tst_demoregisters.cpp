// The demo company's registers, imported the way a new user imports them (the import flow of
// the data-management page) into a company database of the demo company (A share 600999 with
// its B share 900999): register dates on trading days, a believable holder population, ratio
// columns consistent with the counts and the share capital, holders moving between dates, a
// credit register with every ordinary one, the bonus-share event reported by the service, and
// a price of the demo service on every register date.
#include "fixtures/companydb.h"
#include "fixtures/demoregisters.h"
#include "testutil/testutil.h"

#include "DBSrc/dbholderdatamanage.h"
#include "InterfaceHttps/lumoshareschangeevent.h"
#include "InterfaceHttps/lumostockpricehttp.h"
#include "serviceemulator.h"
#include "common/AppConfig.h"
#include "common/Messages.h"
#include "common/Prompt.h"
#include "common/constants.h"
#include "import/registerimportflow.h"

#include <QCryptographicHash>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <memory>

namespace {

QList<QVariantList> rows(const QString &sql, const QVariantList &values = {})
{
    QSqlQuery q(g_workDb);
    q.prepare(sql);
    for (const QVariant &v : values)
        q.addBindValue(v);
    QList<QVariantList> out;
    if (!q.exec()) {
        qWarning("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
        return out;
    }
    while (q.next()) {
        QVariantList r;
        for (int i = 0; i < q.record().count(); ++i)
            r << q.value(i);
        out << r;
    }
    return out;
}

qint64 number(const QString &sql, const QVariantList &values = {})
{
    return fixtures::workText(sql, values).toLongLong();
}

QByteArray folderDigest(const QString &dir)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const QFileInfo &f : QDir(dir).entryInfoList(QDir::Files, QDir::Name)) {
        QFile file(f.filePath());
        if (!file.open(QIODevice::ReadOnly))
            return QByteArray();
        hash.addData(f.fileName().toUtf8());
        hash.addData(file.readAll());
    }
    return hash.result().toHex();
}

} // namespace

class TestDemoRegisters : public QObject
{
    Q_OBJECT

    AppConfig m_config;
    QTemporaryDir m_dir;
    std::unique_ptr<fixtures::ScratchCompany> m_company;
    fixtures::DemoCompany m_demo;
    QStringList m_dates;
    emulator::ServiceEmulator *m_service = nullptr;

    QString registersDir() const { return m_dir.filePath(QStringLiteral("registers")); }

    void useShareClass(const QString &code)
    {
        m_config.currentStockCode = code;
        m_config.currentStockName = code == m_config.aShareCode ? QStringLiteral("演示科技") : QStringLiteral("演示B股");
    }

    // Imports the files of one kind and share class, oldest date first, through the page's flow.
    void importFiles(const QString &prefix)
    {
        const QStringList files = QDir(registersDir()).entryList({prefix + QStringLiteral("*.dbf")}, QDir::Files, QDir::Name);
        QCOMPARE(files.size(), m_dates.size());
        for (const QString &file : files) {
            ScriptedPromptHandler prompts;
            RegisterImportFlow flow;
            flow.importer.setBaseDir(testutil::stageDir());
            flow.loadContext();
            QCOMPARE(flow.importSingle(registersDir() + QLatin1Char('/') + file), int(RegisterImportFlow::Written));
            QCOMPARE(prompts.codes().last(), QStringLiteral("I0001"));
        }
    }

private slots:
    void initTestCase()
    {
        g_appConfig = &m_config;
        setMessageCatalogPath(testutil::stageDir() + "/msg.ini");
        m_config = AppConfig();
        m_config.companyCode = m_config.aShareCode = QStringLiteral("600999");
        m_config.bShareCode = QStringLiteral("900999");
        m_config.shareStructure = QStringLiteral("2");
        m_config.belongsPlate = QStringLiteral("04");
        m_company = std::make_unique<fixtures::ScratchCompany>();
        QVERIFY2(m_company->isOpen(), qPrintable(m_company->error()));

        m_demo = fixtures::demoCompany();
        QString error;
        QVERIFY2(!fixtures::writeDemoRegisters(m_demo, registersDir(), &error).isEmpty(), qPrintable(error));
        for (const QDate &d : fixtures::demoRegisterDates())
            m_dates << d.toString(Qt::ISODate);

        useShareClass(m_config.aShareCode);
        importFiles(QStringLiteral("t1600999_"));
        importFiles(QStringLiteral("t5600999_"));
        useShareClass(m_config.bShareCode);
        importFiles(QStringLiteral("t1900999_"));
        useShareClass(m_config.aShareCode);

        m_service = new emulator::ServiceEmulator(this);
        QVERIFY(m_service->loadFixtures());
        QVERIFY(m_service->listen(0));
        m_config.cloudApiUrl = m_service->cloudUrl();
    }

    void cleanupTestCase()
    {
        m_company.reset();
    }

    // Quarter ends and the end of the month before the demo's December, each a trading day,
    // over more than eighteen months; the bonus-share event lies between two of them.
    void registerDates()
    {
        const QList<QDate> dates = fixtures::demoRegisterDates();
        QVERIFY(dates.size() >= 6);
        QVERIFY(dates.first().addMonths(18) <= dates.last());
        QCOMPARE(dates.last().month(), 11);
        for (const QDate &d : dates)
            QVERIFY2(fixtures::isDemoTradingDay(d) && d.dayOfWeek() <= 5, qPrintable(d.toString(Qt::ISODate)));
        QVERIFY(!fixtures::isDemoTradingDay(QDate(2026, 10, 1)));   // National Day
        QVERIFY(!fixtures::isDemoTradingDay(QDate(2026, 11, 28)));  // a Saturday
        QVERIFY(dates.first() < fixtures::demoBonusDate() && fixtures::demoBonusDate() < dates.last());
        const QStringList stored = fixtures::workText(
            "SELECT group_concat(currentAnalyzeDate) FROM (SELECT DISTINCT currentAnalyzeDate FROM analyzeFileTable "
            "WHERE stockCode = '600999' ORDER BY currentAnalyzeDate)").split(QLatin1Char(','));
        QCOMPARE(stored, m_dates);
    }

    // Each date of each share class, as stored by the import.
    void registerOfDate_data()
    {
        QTest::addColumn<QString>("stock");
        QTest::addColumn<QString>("date");
        QTest::addColumn<int>("fewest");
        QTest::addColumn<int>("most");
        QTest::addColumn<double>("firstLow");
        QTest::addColumn<double>("firstHigh");
        QTest::addColumn<double>("topTenLow");
        QTest::addColumn<double>("topTenHigh");
        for (const QDate &date : fixtures::demoRegisterDates()) {
            const QString d = date.toString(Qt::ISODate);
            QTest::newRow(qPrintable("A " + d)) << "600999" << d << 2000 << 5000 << 30.0 << 40.0 << 55.0 << 65.0;
            QTest::newRow(qPrintable("B " + d)) << "900999" << d << 300 << 2000 << 8.0 << 20.0 << 25.0 << 50.0;
        }
    }
    void registerOfDate()
    {
        QFETCH(QString, stock);
        QFETCH(QString, date);
        QFETCH(int, fewest);
        QFETCH(int, most);
        QFETCH(double, firstLow);
        QFETCH(double, firstHigh);
        QFETCH(double, topTenLow);
        QFETCH(double, topTenHigh);
        const QVariantList key{date, stock};
        const qint64 capital = number("SELECT totalCount FROM holdingTotalInfoTable WHERE currentAnalyzeDate = ? AND stockCode = ?", key);
        QVERIFY(capital > 0);
        const qint64 holders = number("SELECT COUNT(*) FROM holdingDetailTable WHERE currentAnalyzeDate = ? AND stockCode = ?", key);
        QVERIFY2(holders >= fewest && holders <= most, qPrintable(QString::number(holders)));
        // An ordinary register lists every holder: together they hold the share capital.
        QCOMPARE(number("SELECT SUM(totalCount) FROM holdingDetailTable WHERE currentAnalyzeDate = ? AND stockCode = ?", key),
                 capital);
        // Every ratio is the count over the capital (the register's four decimals, stored with two).
        const QList<QVariantList> holdings = rows(
            "SELECT totalCount, totalRatio, certificateId FROM holdingDetailTable WHERE currentAnalyzeDate = ? AND stockCode = ? "
            "ORDER BY totalCount DESC", key);
        double topTen = 0;
        for (int i = 0; i < holdings.size(); ++i) {
            const double expected = holdings.at(i).at(0).toDouble() * 100.0 / double(capital);
            QVERIFY2(qAbs(holdings.at(i).at(1).toDouble() - expected) < 0.011,
                     qPrintable(QStringLiteral("%1: %2 for %3").arg(i).arg(holdings.at(i).at(1).toString()).arg(expected)));
            if (i < 10)
                topTen += expected;
        }
        const double first = holdings.first().at(0).toDouble() * 100.0 / double(capital);
        QVERIFY2(first >= firstLow && first <= firstHigh, qPrintable(QString::number(first)));
        QVERIFY2(topTen >= topTenLow && topTen <= topTenHigh, qPrintable(QString::number(topTen)));
        // The summary row's split between natural persons and institutions adds up.
        const QList<QVariantList> totals = rows(
            "SELECT naturalPersonHoldingCount + organizationHoldingCount, naturalPersonAccountCount + organizationAccountCount "
            "FROM holdingTotalInfoTable WHERE currentAnalyzeDate = ? AND stockCode = ?", key);
        QCOMPARE(totals.first().at(0).toLongLong(), capital);
        QVERIFY(totals.first().at(1).toLongLong() >= holders);
    }

    // The holder types a listed company's register shows.
    void holderTypes_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("fewest");
        for (const char *t : {"一般机构法人", "证券投资基金", "基金公司理财产品", "证券公司", "证券公司资产管理产品", "保险产品",
                              "保险资产管理公司", "社保基金", "证金公司", "QFII", "代理人(境外)", "信用担保账户", "合伙企业",
                              "其他境外法人"})
            QTest::newRow(t) << QString::fromUtf8(t) << 1;
        QTest::newRow("个人") << QStringLiteral("个人") << 4000;
    }
    void holderTypes()
    {
        QFETCH(QString, type);
        QFETCH(int, fewest);
        const qint64 n = number("SELECT COUNT(DISTINCT holderId) FROM holderTypeTable WHERE holderTypeName = ?", {type});
        QVERIFY2(n >= fewest, qPrintable(QString::number(n)));
    }

    // Natural persons over the provinces, Hong Kong and overseas holders; no single region
    // holds most of them.
    void regions()
    {
        const QList<QVariantList> byRegion = rows(
            "SELECT regionName, COUNT(*) FROM holderInfoTable GROUP BY regionName ORDER BY COUNT(*) DESC");
        QStringList names;
        qint64 all = 0;
        for (const QVariantList &r : byRegion) {
            names << r.at(0).toString();
            all += r.at(1).toLongLong();
        }
        QVERIFY2(byRegion.size() >= 25, qPrintable(names.join(QLatin1Char(','))));
        for (const char *region : {"上海", "北京", "广东", "浙江", "江苏", "四川", "香港", "境外"})
            QVERIFY2(names.contains(QString::fromUtf8(region)), region);
        QVERIFY2(byRegion.first().at(1).toLongLong() * 100 / all < 40, qPrintable(names.first()));
    }

    // Identity numbers carry their check digits.
    void identityNumbers_data()
    {
        QTest::addColumn<QString>("first17");
        QTest::addColumn<QString>("check");
        QTest::addColumn<bool>("resident");
        QTest::newRow("resident ID, X") << "11010519491231002" << "X" << true;
        QTest::newRow("resident ID, digit") << "44030419800101001" << "7" << true;
        QTest::newRow("credit code") << "91350100M00010044" << "8" << false;
    }
    void identityNumbers()
    {
        QFETCH(QString, first17);
        QFETCH(QString, check);
        QFETCH(bool, resident);
        QCOMPARE(QString(resident ? fixtures::residentIdCheckDigit(first17) : fixtures::creditCodeCheckDigit(first17)), check);
        int persons = 0, organisations = 0;
        for (const fixtures::DemoHolder &h : m_demo.holders) {
            if (h.kind == fixtures::DemoHolderKind::Person) {
                QCOMPARE(h.idNumber.size(), 18);
                QCOMPARE(h.idNumber.at(17), fixtures::residentIdCheckDigit(h.idNumber.left(17)));
                QVERIFY(QDate::fromString(h.idNumber.mid(6, 8), QStringLiteral("yyyyMMdd")).isValid());
                ++persons;
            } else if (h.idNumber.size() == 18) {
                QCOMPARE(h.idNumber.at(17), fixtures::creditCodeCheckDigit(h.idNumber.left(17)));
                ++organisations;
            }
        }
        QVERIFY(persons > 4000);
        QVERIFY(organisations > 50);
    }

    // Between two dates holders enter, leave, buy and sell.
    void holdersMove_data()
    {
        QTest::addColumn<QString>("earlier");
        QTest::addColumn<QString>("later");
        const QList<QDate> dates = fixtures::demoRegisterDates();
        for (int i = 1; i < dates.size(); ++i)
            QTest::newRow(qPrintable(dates.at(i).toString(Qt::ISODate))) << dates.at(i - 1).toString(Qt::ISODate)
                                                                        << dates.at(i).toString(Qt::ISODate);
    }
    void holdersMove()
    {
        QFETCH(QString, earlier);
        QFETCH(QString, later);
        const bool bonus = QDate::fromString(earlier, Qt::ISODate) < fixtures::demoBonusDate()
                           && fixtures::demoBonusDate() < QDate::fromString(later, Qt::ISODate);
        const QString factor = bonus ? QStringLiteral("1.25") : QStringLiteral("1");
        const QString both = QStringLiteral("FROM holdingDetailTable a JOIN holdingDetailTable b ON a.holderId = b.holderId "
                                            "AND a.stockCode = b.stockCode WHERE a.stockCode = '600999' "
                                            "AND a.currentAnalyzeDate = ? AND b.currentAnalyzeDate = ? ");
        const QString only = QStringLiteral("SELECT COUNT(*) FROM holdingDetailTable a WHERE a.stockCode = '600999' "
                                            "AND a.currentAnalyzeDate = ? AND NOT EXISTS (SELECT 1 FROM holdingDetailTable b "
                                            "WHERE b.holderId = a.holderId AND b.stockCode = a.stockCode AND b.currentAnalyzeDate = ?)");
        const qint64 entered = number(only, {later, earlier});
        const qint64 left = number(only, {earlier, later});
        const qint64 bought = number("SELECT COUNT(*) " + both + "AND b.totalCount > a.totalCount * " + factor + " + 1", {earlier, later});
        const qint64 sold = number("SELECT COUNT(*) " + both + "AND b.totalCount < a.totalCount * " + factor + " - 1", {earlier, later});
        const qint64 kept = number("SELECT COUNT(*) " + both + "AND ABS(b.totalCount - a.totalCount * " + factor + ") <= 1", {earlier, later});
        const QString figures = QStringLiteral("entered %1 left %2 bought %3 sold %4 kept %5").arg(entered).arg(left).arg(bought).arg(sold).arg(kept);
        QVERIFY2(entered >= 20 && left >= 20 && bought >= 20 && sold >= 20 && kept >= 500, qPrintable(figures));
    }

    // A few persons hold through two accounts: one holder, both accounts, one holding row.
    void twoAccounts()
    {
        const qint64 joined = number("SELECT COUNT(DISTINCT holderId) FROM holdingDetailTable WHERE stockCode = '600999' "
                                     "AND generalAccount LIKE '%/%'");
        QVERIFY2(joined >= 5, qPrintable(QString::number(joined)));
    }

    // Every ordinary register has its credit register: margin clients on every date, and
    // their guarantee shares are those of the brokers' guarantee accounts.
    void creditEveryDate_data()
    {
        QTest::addColumn<QString>("date");
        for (const QDate &date : fixtures::demoRegisterDates())
            QTest::newRow(qPrintable(date.toString(Qt::ISODate))) << date.toString(Qt::ISODate);
    }
    void creditEveryDate()
    {
        QFETCH(QString, date);
        const qint64 clients = number("SELECT COUNT(*) FROM creditDetailTable WHERE currentAnalyzeDate = ? AND stockCode = '600999'", {date});
        QVERIFY2(clients >= 100, qPrintable(QString::number(clients)));
        const qint64 credit = number("SELECT SUM(creditHoldingCount) FROM creditDetailTable WHERE currentAnalyzeDate = ? "
                                     "AND stockCode = '600999'", {date});
        qint64 brokers = 0;
        for (const fixtures::DemoRegister &reg : m_demo.aRegisters)
            if (reg.date.toString(Qt::ISODate) == date)
                for (const fixtures::DemoHolding &row : reg.rows)
                    if (m_demo.holders.at(row.holder).kind == fixtures::DemoHolderKind::CreditBroker)
                        brokers += row.shares;
        QCOMPARE(credit, brokers);
    }

    // The B share: its own holders, some of whom (with the same name and address) hold A
    // shares too, so that the A+B view has holders to match.
    void bShareMatchesA()
    {
        const qint64 matched = number("SELECT COUNT(DISTINCT a.holderId) FROM holdingDetailTable a JOIN holdingDetailTable b "
                                      "ON a.holderId = b.holderId AND a.currentAnalyzeDate = b.currentAnalyzeDate "
                                      "WHERE a.stockCode = '600999' AND b.stockCode = '900999'");
        QVERIFY2(matched >= 50, qPrintable(QString::number(matched)));
    }

    // The bonus shares raise the capital by a quarter, and the service reports the event.
    void bonusShares()
    {
        const QList<QDate> dates = fixtures::demoRegisterDates();
        int after = 0;
        while (dates.at(after) < fixtures::demoBonusDate())
            ++after;
        const QString sql = QStringLiteral("SELECT totalCount FROM holdingTotalInfoTable WHERE currentAnalyzeDate = ? AND stockCode = ?");
        for (const QString &stock : {QStringLiteral("600999"), QStringLiteral("900999")})
            QCOMPARE(number(sql, {dates.at(after).toString(Qt::ISODate), stock}) * 4,
                     number(sql, {dates.at(after - 1).toString(Qt::ISODate), stock}) * 5);
        LumoSharesChangeEvent events;
        events.sendGetSharesChangeEvent();
        QVERIFY(testutil::waitFor([] {
            return fixtures::workText("SELECT COUNT(*) FROM sharesChangeTable WHERE changeDate = '2026-05-22'").toInt() == 2;
        }, 10000));
        QCOMPARE(number("SELECT totalShare FROM sharesChangeTable WHERE changeDate = '2026-05-22' AND stockCode = '600999'"),
                 number(sql, {dates.at(after).toString(Qt::ISODate), QStringLiteral("600999")}));
    }

    // The demo service has a close price on every register date of both share classes. Before
    // the bonus shares the unadjusted price is the forward-adjusted one times 1.25 (the holders
    // then held a fifth fewer shares), from the ex-date on the two are equal; the backward-
    // adjusted price stands in one ratio to the forward-adjusted one on every date.
    void pricesEveryDate_data()
    {
        QTest::addColumn<QString>("stock");
        QTest::addColumn<double>("allEvents"); // every bonus and transfer since listing
        QTest::newRow("A share") << "600999" << 1.3 * 1.230769 * 1.25;
        QTest::newRow("B share") << "900999" << 1.1111 * 1.25;
    }
    void pricesEveryDate()
    {
        QFETCH(QString, stock);
        QFETCH(double, allEvents);
        LumoStockPriceHttp prices;
        prices.sendGetStockPriceInfoRequest();
        QVERIFY(testutil::waitFor([&] {
            return number("SELECT COUNT(DISTINCT TRADEDATE) FROM holderStockCostInfoTable WHERE SECURITYCODE = ? "
                          "AND TRADEDATE IN (SELECT currentAnalyzeDate FROM analyzeFileTable)", {stock}) == m_dates.size();
        }, 15000));
        const double bonus = 1.0 + fixtures::demoBonusPerTen() / 10.0;
        for (const QDate &date : fixtures::demoRegisterDates()) {
            const QVariantList p = rows("SELECT NEW, NEWQFQJ, NEWHFQJ FROM holderStockCostInfoTable WHERE SECURITYCODE = ? "
                                        "AND TRADEDATE = ?", {stock, date.toString(Qt::ISODate)}).value(0);
            QCOMPARE(p.size(), 3);
            const double close = p.at(0).toDouble(), forward = p.at(1).toDouble(), backward = p.at(2).toDouble();
            const QString where = stock + QLatin1Char(' ') + date.toString(Qt::ISODate);
            QVERIFY2(forward > 0.0, qPrintable(where));
            const double expected = date < fixtures::demoBonusDate() ? bonus : 1.0;
            QVERIFY2(qAbs(close / forward - expected) < 0.01 * expected, qPrintable(where + QString(" %1 / %2").arg(close).arg(forward)));
            QVERIFY2(qAbs(backward / forward - allEvents) < 0.01 * allEvents, qPrintable(where + QString(" %1 / %2").arg(backward).arg(forward)));
        }
    }

    // On the ex-date itself the price drops to about 1/1.25 of the day before, from the
    // exchange's reference price (the day before's close divided by 1.25); the forward-adjusted
    // price moves as on any other day.
    void priceDropsOnExDate()
    {
        QNetworkAccessManager network;
        QUrlQuery form;
        form.addQueryItem(QStringLiteral("companyCode"), QStringLiteral("600999"));
        form.addQueryItem(QStringLiteral("start"), fixtures::demoBonusDate().addDays(-1).toString(Qt::ISODate));
        form.addQueryItem(QStringLiteral("end"), fixtures::demoBonusDate().toString(Qt::ISODate));
        QNetworkRequest request(QUrl(m_service->cloudUrl() + QStringLiteral("analyze/getStockPriceInfo")));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
        QNetworkReply *reply = network.post(request, form.toString(QUrl::FullyEncoded).toUtf8());
        QVERIFY(testutil::waitFor([reply] { return reply->isFinished(); }, 10000));
        const QJsonArray days = QJsonDocument::fromJson(reply->readAll()).object().value("result").toArray();
        reply->deleteLater();
        QCOMPARE(days.size(), 2);
        const QJsonObject before = days.at(0).toObject(), exDate = days.at(1).toObject();
        QCOMPARE(exDate.value("TRADEDATE").toString(), fixtures::demoBonusDate().toString(Qt::ISODate));
        const double bonus = 1.0 + fixtures::demoBonusPerTen() / 10.0;
        const double drop = exDate.value("NEW").toDouble() / before.value("NEW").toDouble();
        QVERIFY2(drop > 0.95 / bonus && drop < 1.05 / bonus, qPrintable(QString::number(drop)));
        QVERIFY(qAbs(exDate.value("LCLOSE").toDouble() - before.value("NEW").toDouble() / bonus) < 0.011);
        const double forwardMove = exDate.value("NEWQFQJ").toDouble() / before.value("NEWQFQJ").toDouble();
        QVERIFY2(forwardMove > 0.95 && forwardMove < 1.05, qPrintable(QString::number(forwardMove)));
        const double change = (exDate.value("NEW").toDouble() / exDate.value("LCLOSE").toDouble() - 1.0) * 100.0;
        QVERIFY(qAbs(exDate.value("PCHG").toDouble() - change) < 0.2);
    }

    // The same files on every run.
    void reproducible()
    {
        QTemporaryDir again;
        QVERIFY(!fixtures::writeDemoRegisters(fixtures::demoCompany(), again.path()).isEmpty());
        QCOMPARE(folderDigest(again.path()), folderDigest(registersDir()));
    }
};

LUMO_TEST_GUILESS_MAIN(TestDemoRegisters)
#include "tst_demoregisters.moc"
