// The demo company's registers, imported the way the README has a new user import them into
// a company database of the demo company (A share 600999 with its B share 900999): each date's
// t1 and t5 pair of the A share through the data-management page's merged import, the B
// share's registers through the import flow. Register dates on trading days, a believable
// holder population (names, places, identity numbers and codes), ratio columns consistent
// with the counts and the share capital, holders moving between dates, every margin client's
// credit holding on his row in the list, the search, the holder card and his group, the
// bonus-share event reported by the service, a price of the demo service on every register
// date and margin figures in proportion to the credit holdings.
#include "fixtures/companydb.h"
#include "fixtures/demoimport.h"
#include "fixtures/demoregisters.h"
#include "testutil/testutil.h"

#include "DBSrc/dbaddgroupholderpop.h"
#include "DBSrc/dbholderdatamanage.h"
#include "DBSrc/dbholdergroupinfo.h"
#include "DBSrc/dbholderinfo.h"
#include "DBSrc/dbholdersearch.h"
#include "DBSrc/dbmatedatepopform.h"
#include "DBSrc/dbnewholderinfo.h"
#include "DBSrc/dbnewholderinfoforab.h"
#include "forms/datamanage/holderdatamanage.h"
#include "InterfaceHttps/lumoshareschangeevent.h"
#include "InterfaceHttps/lumostockpricehttp.h"
#include "InterfaceHttps/lumotradmtmargindata.h"
#include "serviceemulator.h"
#include "common/AppConfig.h"
#include "common/Messages.h"
#include "common/Prompt.h"
#include "common/constants.h"
#include "import/registerimportflow.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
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

// Names and contents of every file below dir.
QByteArray folderDigest(const QString &dir)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QStringList files;
    QDirIterator it(dir, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    files.sort();
    for (const QString &path : qAsConst(files)) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return QByteArray();
        hash.addData(QDir(dir).relativeFilePath(path).toUtf8());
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

    // Region code -> name of the reference rows (county, city or province).
    static QHash<QString, QString> regionNames()
    {
        QHash<QString, QString> out;
        for (const QVariantList &r : rows("SELECT regionCode, regionName FROM regionTable"))
            out.insert(r.at(0).toString(), r.at(1).toString());
        return out;
    }

    // Whether the address lies in the region of the code: it begins with the province and
    // names the city and the county, as far as the reference rows know them (they leave out
    // counties whose names would be taken for another province's).
    static bool inPlace(const QHash<QString, QString> &places, const QString &code, const QString &address)
    {
        const QString province = places.value(code.left(2) + QStringLiteral("0000"));
        const QString city = places.value(code.left(4) + QStringLiteral("00"));
        const QString county = code.endsWith(QStringLiteral("00")) ? QString() : places.value(code);
        return !province.isEmpty() && address.startsWith(province) && address.contains(city) && address.contains(county);
    }

    QString registerPath(const char *kind, const QString &code, const QDate &date) const
    {
        return fixtures::demoRegisterPath(m_demo, registersDir(), QString::fromLatin1(kind), code, date);
    }

    // One date of the A share as the walk-through has the user import it: "数据合并导入" of
    // the data-management page, the dialog's two "选择" buttons answered with the date's t1
    // and t5 files, "确    定".
    void mergedImport(holderDataManage &page, const QDate &date)
    {
        QString error;
        QVERIFY2(fixtures::importDemoPair(page, registerPath("t1", m_config.aShareCode, date),
                                          registerPath("t5", m_config.aShareCode, date), &error),
                 qPrintable(error));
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

        // The A share date by date through the merged import, the B share through the import.
        QVERIFY2(fixtures::importDemoCompany(m_demo, registersDir(), m_config, &error), qPrintable(error));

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

    // Each date of each share class, as stored by the import: the A share's merged registers
    // list the first 1,500 holders of the ordinary register, the holders beyond them who hold
    // on credit too, and those who hold on credit only; the B share's list every holder.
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
            QTest::newRow(qPrintable("A " + d)) << "600999" << d << 1600 << 2000 << 30.0 << 40.0 << 55.0 << 65.0;
            QTest::newRow(qPrintable("B " + d)) << "900999" << d << 300 << 2000 << 8.0 << 20.0 << 25.0 << 55.0;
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
        // Every row adds its two accounts up; an ordinary register lists every holder, so that
        // together they hold the share capital.
        QCOMPARE(number("SELECT COUNT(*) FROM holdingDetailTable WHERE currentAnalyzeDate = ? AND stockCode = ? "
                        "AND totalCount <> generalHoldingCount + creditHoldingCount", key),
                 qint64(0));
        const qint64 held = number("SELECT SUM(totalCount) FROM holdingDetailTable WHERE currentAnalyzeDate = ? AND stockCode = ?", key);
        if (stock == m_config.bShareCode)
            QCOMPARE(held, capital);
        else
            QVERIFY2(held < capital && held > capital * 9 / 10, qPrintable(QString::number(held)));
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
                              "保险资产管理公司", "社保基金", "证金公司", "QFII", "代理人(境外)", "合伙企业",
                              "其他境外法人"})
            QTest::newRow(t) << QString::fromUtf8(t) << 1;
        QTest::newRow("个人") << QStringLiteral("个人") << 3000;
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
    void checkDigits_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("check");
        QTest::newRow("resident ID, X") << "resident" << "11010519491231002" << "X";
        QTest::newRow("resident ID, digit") << "resident" << "44030419800101001" << "7";
        QTest::newRow("credit code") << "credit" << "91350100M00010044" << "8";
        QTest::newRow("Hong Kong ID") << "hongkong" << "A123456" << "3";
        QTest::newRow("Hong Kong ID, A") << "hongkong" << "G123456" << "A";
    }
    void checkDigits()
    {
        QFETCH(QString, kind);
        QFETCH(QString, first);
        QFETCH(QString, check);
        const QChar digit = kind == "resident" ? fixtures::residentIdCheckDigit(first)
                            : kind == "credit" ? fixtures::creditCodeCheckDigit(first)
                                               : fixtures::hongKongIdCheckDigit(first);
        QCOMPARE(QString(digit), check);
    }

    // Natural persons: names of two or three characters beginning with a common surname; an ID
    // issued where they live (its county is named in their address) to an adult of their age.
    void persons()
    {
        const QHash<QString, QString> places = regionNames();
        const QString surnames = QStringLiteral(
            "王李张刘陈杨黄赵吴周徐孙马朱胡郭何高林罗郑梁谢宋唐许韩冯邓曹彭曾肖田董袁潘于蒋蔡余杜叶程苏魏吕丁任沈姚卢姜崔"
            "钟谭陆汪范金石廖贾夏韦付方白邹孟熊秦邱江尹薛闫段雷侯龙史陶黎贺顾毛郝龚邵万钱严覃武戴莫孔向汤");
        const QList<QDate> dates = fixtures::demoRegisterDates();
        int persons = 0, hongKong = 0;
        for (const fixtures::DemoHolder &h : m_demo.holders) {
            const QString who = h.name + QLatin1Char(' ') + h.idNumber + QLatin1Char(' ') + h.address;
            if (h.kind == fixtures::DemoHolderKind::HongKongPerson) {
                QVERIFY2(h.name.size() == 3, qPrintable(who));
                QVERIFY2(h.idNumber.size() == 8 && h.idNumber.at(7) == fixtures::hongKongIdCheckDigit(h.idNumber.left(7)),
                         qPrintable(who));
                ++hongKong;
                continue;
            }
            if (h.kind != fixtures::DemoHolderKind::Person)
                continue;
            QVERIFY2((h.name.size() == 2 || h.name.size() == 3) && surnames.contains(h.name.at(0)), qPrintable(who));
            QVERIFY2(h.idNumber.size() == 18 && h.idNumber.at(17) == fixtures::residentIdCheckDigit(h.idNumber.left(17)),
                     qPrintable(who));
            QVERIFY2(inPlace(places, h.idNumber.left(6), h.address), qPrintable(who));
            const QDate birth = QDate::fromString(h.idNumber.mid(6, 8), QStringLiteral("yyyyMMdd"));
            QVERIFY2(birth.isValid() && birth.addYears(18) <= dates.first() && birth.addYears(100) > dates.last(),
                     qPrintable(who));
            ++persons;
        }
        QVERIFY(persons > 4000);
        QVERIFY(hongKong > 100);
    }

    // Institutions with a unified social credit code: registered (the code's area, characters
    // 3 to 8) in the county, city and province of their address, and an institution whose name
    // begins with a city or province sits there; a broker's guarantee account carries the
    // broker's own code.
    void institutions()
    {
        const QHash<QString, QString> places = regionNames();
        QHash<QString, QString> byShortName; // "苏州" -> "苏州市", "江苏" -> "江苏省"
        for (auto it = places.cbegin(); it != places.cend(); ++it) {
            const bool province = it.key().endsWith(QStringLiteral("0000"));
            if (it.key().size() == 6 && it.key().endsWith(QStringLiteral("00")) && it.value().size() >= 3)
                byShortName.insert(province ? it.value().left(2) : it.value().left(it.value().size() - 1), it.value());
        }
        QHash<QString, QString> companyCodes;
        int coded = 0;
        for (const fixtures::DemoHolder &h : m_demo.holders) {
            if (h.kind == fixtures::DemoHolderKind::Person || h.idNumber.size() != 18)
                continue;
            const QString who = h.name + QLatin1Char(' ') + h.idNumber + QLatin1Char(' ') + h.address;
            QVERIFY2(h.idNumber.startsWith(QStringLiteral("91")), qPrintable(who));
            QVERIFY2(h.idNumber.at(17) == fixtures::creditCodeCheckDigit(h.idNumber.left(17)), qPrintable(who));
            QVERIFY2(inPlace(places, h.idNumber.mid(2, 6), h.address), qPrintable(who));
            for (int n : {2, 3}) {
                const QString place = byShortName.value(h.name.left(n));
                if (!place.isEmpty())
                    QVERIFY2(h.address.contains(place), qPrintable(who));
            }
            companyCodes.insert(h.name, h.idNumber);
            ++coded;
        }
        QVERIFY(coded > 50);
        const QString suffix = QStringLiteral("客户信用交易担保证券账户");
        for (const QString &broker : m_demo.brokerNames) {
            const QString company = broker.left(broker.size() - suffix.size());
            if (companyCodes.contains(company))
                QCOMPARE(companyCodes.value(broker), companyCodes.value(company));
        }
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

    // After the merged import every margin client's row carries both accounts: the ordinary
    // holding, the credit holding of the credit register and their sum; the clients who hold on
    // credit only are listed; the brokers' guarantee accounts are no holders. The walk-through's
    // client holds most of his shares on credit and stands far higher than his ordinary
    // account alone would put him.
    void creditOnHoldersRows_data()
    {
        QTest::addColumn<int>("k");
        for (int k = 0; k < m_dates.size(); ++k)
            QTest::newRow(qPrintable(m_dates.at(k))) << k;
    }
    void creditOnHoldersRows()
    {
        QFETCH(int, k);
        const fixtures::DemoRegister &reg = m_demo.aRegisters.at(k);
        const fixtures::DemoCredit &credit = m_demo.credit.at(k);
        const QString date = m_dates.at(k);
        QHash<int, qint64> ordinary;
        QHash<int, int> ordinaryRank;
        for (int i = 0; i < reg.rows.size(); ++i) {
            ordinary[reg.rows.at(i).holder] += reg.rows.at(i).shares;
            if (!ordinaryRank.contains(reg.rows.at(i).holder))
                ordinaryRank.insert(reg.rows.at(i).holder, i + 1);
        }
        const QString sql = QStringLiteral(
            "SELECT generalHoldingCount, creditHoldingCount, totalCount, creditAccount, currentRank FROM holdingDetailTable "
            "WHERE currentAnalyzeDate = ? AND stockCode = '600999' AND IDNumber = ? AND accountName = ?");
        qint64 creditSum = 0;
        int creditOnly = 0;
        for (const fixtures::DemoCreditRow &row : credit.rows) {
            const fixtures::DemoHolder &h = m_demo.holders.at(row.holder);
            const QList<QVariantList> stored = rows(sql, {date, h.idNumber, h.name});
            QVERIFY2(stored.size() == 1, qPrintable(h.name + QString(" %1 rows").arg(stored.size())));
            const QVariantList &r = stored.first();
            const QString figures = QStringLiteral("%1 %2|%3|%4").arg(h.name, r.at(0).toString(), r.at(1).toString(), r.at(2).toString());
            QVERIFY2(r.at(0).toLongLong() == ordinary.value(row.holder) && r.at(1).toLongLong() == row.shares
                         && r.at(2).toLongLong() == ordinary.value(row.holder) + row.shares,
                     qPrintable(figures));
            QCOMPARE(r.at(3).toString(), h.creditAccount);
            creditSum += row.shares;
            creditOnly += ordinary.contains(row.holder) ? 0 : 1;
            if (row.holder == m_demo.showcase)
                QVERIFY2(r.at(4).toInt() * 2 < ordinaryRank.value(row.holder),
                         qPrintable(QStringLiteral("rank %1, ordinary %2").arg(r.at(4).toInt()).arg(ordinaryRank.value(row.holder))));
        }
        QVERIFY2(creditOnly >= 20, qPrintable(QString::number(creditOnly)));
        const QVariantList key{date};
        QCOMPARE(number("SELECT COUNT(*) FROM holdingDetailTable WHERE currentAnalyzeDate = ? AND stockCode = '600999' "
                        "AND creditHoldingCount > 0", key),
                 qint64(credit.rows.size()));
        QCOMPARE(number("SELECT COUNT(*) FROM holdingDetailTable WHERE currentAnalyzeDate = ? AND stockCode = '600999' "
                        "AND generalHoldingCount = 0", key),
                 qint64(creditOnly));
        QCOMPARE(number("SELECT SUM(creditHoldingCount) FROM holdingDetailTable WHERE currentAnalyzeDate = ? "
                        "AND stockCode = '600999'", key),
                 creditSum);
        // The overview's credit figure is the same.
        QCOMPARE(number("SELECT creditHoldingCount FROM holdingTotalInfoTable WHERE currentAnalyzeDate = ? "
                        "AND stockCode = '600999'", key),
                 creditSum);
        QCOMPARE(number("SELECT COUNT(*) FROM holdingDetailTable WHERE currentAnalyzeDate = ? AND stockCode = '600999' "
                        "AND accountName LIKE '%客户信用交易担保证券账户'", key),
                 qint64(0));
        QVERIFY(credit.rows.size() > 100 && ordinary.contains(m_demo.showcase));
    }

    // A holder's figures of a date agree between the holder list, the search, the holder card
    // and a group of his: the walk-through's client and the largest holder on credit only.
    void figuresAgreeBetweenPages_data()
    {
        QTest::addColumn<int>("k");
        for (int k = 0; k < m_dates.size(); ++k)
            QTest::newRow(qPrintable(m_dates.at(k))) << k;
    }
    void figuresAgreeBetweenPages()
    {
        QFETCH(int, k);
        const QString date = m_dates.at(k);
        int creditOnly = -1;
        for (const fixtures::DemoCreditRow &row : m_demo.credit.at(k).rows) {
            bool inOrdinary = false;
            for (const fixtures::DemoHolding &h : m_demo.aRegisters.at(k).rows)
                inOrdinary = inOrdinary || h.holder == row.holder;
            if (!inOrdinary) {
                creditOnly = row.holder; // the rows come largest first
                break;
            }
        }
        QVERIFY(creditOnly >= 0);
        dbNewHolderInfo overview;
        const QList<QCOM_HolderListItem *> list = overview.getHolderListByDate(date, "'00'", "0", "'全部'");
        QList<HolderSearchResultItem *> members;
        qint64 groupGeneral = 0, groupCredit = 0;
        for (const int holder : {m_demo.showcase, creditOnly}) {
            const fixtures::DemoHolder &h = m_demo.holders.at(holder);
            const QString holderId = fixtures::workText(
                "SELECT holderId FROM holdingDetailTable WHERE currentAnalyzeDate = ? AND stockCode = '600999' "
                "AND IDNumber = ? AND accountName = ?", {date, h.idNumber, h.name});
            const QCOM_HolderListItem *row = nullptr;
            for (const QCOM_HolderListItem *item : list)
                if (item->holderId == holderId)
                    row = item;
            QVERIFY2(row && !holderId.isEmpty(), qPrintable(h.name));
            const QString figures = QStringList{row->generalHoldingCount, row->creditHoldingCount, row->totalCount}.join('|');
            QVERIFY2(row->creditHoldingCount.toLongLong() > 0
                         && row->generalHoldingCount.toLongLong() + row->creditHoldingCount.toLongLong() == row->totalCount.toLongLong(),
                     qPrintable(h.name + QLatin1Char(' ') + figures));

            HolderSearchCriteria criteria;
            criteria.keyword = h.name;
            criteria.dateFrom = criteria.dateTo = date;
            const QList<HolderSearchResultItem *> found = dbholdersearch().getSearchList(criteria);
            const HolderSearchResultItem *hit = nullptr;
            for (const HolderSearchResultItem *item : found)
                if (item->holderId == row->holderId)
                    hit = item;
            QVERIFY2(hit, qPrintable(h.name));
            QCOMPARE(QStringList({hit->totalCount, hit->creditHoldingCount, hit->totalRatio}),
                     QStringList({row->totalCount, row->creditHoldingCount, row->totalRatio}));
            members << new HolderSearchResultItem(*hit);
            qDeleteAll(found);

            std::unique_ptr<HolderInfoItem> card(dbHolderInfo().getHolderInfo(row->holderId, date));
            QCOMPARE(QStringList({card->generalHoldingCount, card->creditHoldingCount, card->totalCount, card->totalRatio}),
                     QStringList({row->generalHoldingCount, row->creditHoldingCount, row->totalCount, row->totalRatio}));
            QCOMPARE(card->creditAccount, h.creditAccount);
            groupGeneral += row->generalHoldingCount.toLongLong();
            groupCredit += row->creditHoldingCount.toLongLong();
        }
        qDeleteAll(list);
        QString groupId;
        QCOMPARE(dbAddGroupHolderPop().saveGroupDetail(QStringLiteral("融资客户 ") + date, members, &groupId), 1);
        qDeleteAll(members);
        const QStringList group = dbHolderGroupInfo().getGroupBaseInfo(groupId, date);
        QCOMPARE(group.size(), 6);
        QCOMPARE(QStringList({group.at(2), group.at(4), group.at(5)}),
                 QStringList({QString::number(groupGeneral + groupCredit), QString::number(groupGeneral), QString::number(groupCredit)}));
    }

    // One date as a user who imported the t1 and t5 registers one by one finds it, then
    // imported again through the page's merged import: the single imports leave the credit
    // holdings off the holders' rows and the guarantee accounts among them; the merged import
    // replaces the date with the rows added up.
    void mergedImportReplacesSingleImports()
    {
        const QDate date = fixtures::demoRegisterDates().last();
        const fixtures::DemoHolder &client = m_demo.holders.at(m_demo.showcase);
        const QString sql = QStringLiteral("SELECT generalHoldingCount || '|' || (creditHoldingCount + 0) || '|' || totalCount "
                                           "FROM holdingDetailTable WHERE currentAnalyzeDate = ? AND stockCode = '600999' "
                                           "AND accountName = ?");
        const QString guarantees = QStringLiteral("SELECT COUNT(*) FROM holdingDetailTable WHERE currentAnalyzeDate = ? "
                                                  "AND stockCode = '600999' AND accountName LIKE '%客户信用交易担保证券账户'");
        const QVariantList key{date.toString(Qt::ISODate), client.name};
        qint64 ordinary = 0, credit = 0;
        for (const fixtures::DemoHolding &row : m_demo.aRegisters.last().rows)
            ordinary += row.holder == m_demo.showcase ? row.shares : 0;
        for (const fixtures::DemoCreditRow &row : m_demo.credit.last().rows)
            credit += row.holder == m_demo.showcase ? row.shares : 0;
        QVERIFY(ordinary > 0 && credit > ordinary);
        for (const char *kind : {"t1", "t5"}) {
            ScriptedPromptHandler prompts;
            prompts.allowUnscriptedQuestions();
            RegisterImportFlow flow;
            flow.importer.setBaseDir(testutil::stageDir());
            flow.loadContext();
            QCOMPARE(flow.importSingle(registerPath(kind, m_config.aShareCode, date)), int(RegisterImportFlow::Written));
        }
        QCOMPARE(fixtures::workText(sql, key), QStringLiteral("%1|0|%1").arg(ordinary));
        QCOMPARE(number(guarantees, {key.first()}), qint64(m_demo.brokerNames.size()));

        holderDataManage page(m_config.belongsPlate);
        mergedImport(page, date);
        QCOMPARE(fixtures::workText(sql, key), QStringLiteral("%1|%2|%3").arg(ordinary).arg(credit).arg(ordinary + credit));
        QCOMPARE(number(guarantees, {key.first()}), qint64(0));
        QCOMPARE(fixtures::workText("SELECT group_concat(fileType) FROM (SELECT fileType FROM analyzeFileTable WHERE "
                                    "currentAnalyzeDate = ? AND stockCode = '600999' ORDER BY fileType)", {key.first()}),
                 QStringLiteral("HB,t5"));
    }

    // The figures the README's walk-through names for the newest date: the margin client's
    // row and rank, his ordinary account's rank in the t1 register, the register's accounts
    // and the holder list's rows. A change of the demo that moves them updates the README.
    void walkThroughFigures()
    {
        const QString date = m_dates.last();
        const fixtures::DemoHolder &client = m_demo.holders.at(m_demo.showcase);
        QCOMPARE(client.name, QStringLiteral("肖志强"));
        QCOMPARE(fixtures::workText("SELECT generalHoldingCount || '|' || creditHoldingCount || '|' || totalCount || '|' || "
                                    "currentRank FROM holdingDetailTable WHERE currentAnalyzeDate = ? AND stockCode = '600999' "
                                    "AND accountName = ?", {date, client.name}),
                 QStringLiteral("227600|856100|1083700|51"));
        int ordinaryRank = 0;
        const QList<fixtures::DemoHolding> &register_ = m_demo.aRegisters.last().rows;
        while (ordinaryRank < register_.size() && register_.at(ordinaryRank).holder != m_demo.showcase)
            ++ordinaryRank;
        QCOMPARE(ordinaryRank + 1, 168);
        QCOMPARE(dbNewHolderInfo().getHolderCountAndRatioByDate(date).value(7), QStringLiteral("4325"));
        QCOMPARE(dbNewHolderInfo().getHolderListCountByDate(date, "'00'", "0", "'全部'"), 1766);

        // "匹配" of the A and B registers of the date, then the A+B overview's top 100.
        QVERIFY(dbMateDatePopForm().mateDates(date, date));
        dbNewHolderInfoForAB ab;
        const QStringList f = ab.getHolderCountAndRatioByDate(date, ab.getCurrentDateB(date));
        QCOMPARE(f.value(2) + QLatin1Char('|') + f.value(3), QStringLiteral("763194700|76.32"));
        QVERIFY(dbHolderDataManage().dissolveDateMatch(date, m_config.aShareCode));
    }

    // The demo folder pairs the registers of one date: a folder per A-share date with its t1
    // and t5 files, the B share's t1 files together.
    void registerPairs()
    {
        QDir a(registersDir() + QLatin1Char('/') + m_config.aShareCode);
        QCOMPARE(a.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name), m_dates);
        for (const QDate &date : fixtures::demoRegisterDates()) {
            const QString day = date.toString(QStringLiteral("yyyyMMdd"));
            QCOMPARE(QDir(a.filePath(date.toString(Qt::ISODate))).entryList(QDir::Files, QDir::Name),
                     QStringList({"t1600999_" + day + ".dbf", "t5600999_" + day + ".dbf"}));
        }
        QCOMPARE(QDir(registersDir() + QLatin1Char('/') + m_config.bShareCode).entryList(QDir::Files).size(), m_dates.size());
        QCOMPARE(QDir(registersDir()).entryList(QDir::Files).size(), 0);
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

    // The service's margin figures fit the credit registers: the shares it takes as held in
    // credit accounts are the demo's on every register date, the financing balance is about
    // three fifths of their value at the day's close and about one per cent of them is lent.
    void marginInProportion()
    {
        const QJsonArray points = m_service->fixtureValue(QStringLiteral("market"))
                                      .value(QStringLiteral("creditShares")).toObject().value(m_config.aShareCode).toArray();
        QCOMPARE(points.size(), m_dates.size());
        QHash<QString, qint64> creditShares;
        for (int k = 0; k < m_dates.size(); ++k) {
            qint64 sum = 0;
            for (const fixtures::DemoCreditRow &row : m_demo.credit.at(k).rows)
                sum += row.shares;
            creditShares.insert(m_dates.at(k), sum);
            QCOMPARE(points.at(k).toObject().value("date").toString(), m_dates.at(k));
            QCOMPARE(qint64(points.at(k).toObject().value("shares").toDouble()), sum);
        }
        LumoStockPriceHttp prices;
        prices.sendGetStockPriceInfoRequest();
        LumoTradMtMarginData margin;
        margin.sendGetTradMtMarginData();
        QVERIFY(testutil::waitFor([&] {
            return number("SELECT COUNT(DISTINCT TRADEDATE) FROM tradMtMarginTable WHERE RZYE IS NOT NULL AND TRADEDATE IN "
                          "(SELECT currentAnalyzeDate FROM analyzeFileTable WHERE stockCode = '600999')") == m_dates.size()
                   && number("SELECT COUNT(DISTINCT TRADEDATE) FROM holderStockCostInfoTable WHERE SECURITYCODE = '600999' "
                             "AND TRADEDATE IN (SELECT currentAnalyzeDate FROM analyzeFileTable)") == m_dates.size();
        }, 15000));
        for (const QString &date : qAsConst(m_dates)) {
            const QVariantList m = rows("SELECT RZYE, RQYL FROM tradMtMarginTable WHERE TRADEDATE = ?", {date}).value(0);
            const double close = fixtures::workText("SELECT NEW FROM holderStockCostInfoTable WHERE SECURITYCODE = '600999' "
                                                    "AND TRADEDATE = ?", {date}).toDouble();
            const double value = double(creditShares.value(date)) * close;
            const double financed = m.value(0).toDouble() / value, lent = m.value(1).toDouble() / creditShares.value(date);
            QVERIFY2(financed > 0.5 && financed < 0.7, qPrintable(date + QString(" %1").arg(financed)));
            QVERIFY2(lent > 0.003 && lent < 0.02, qPrintable(date + QString(" %1").arg(lent)));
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

    // The same files on every run; the registers an earlier run wrote straight into the folder
    // give way to the folders, the user's own files stay.
    void reproducible()
    {
        QTemporaryDir again;
        for (const char *name : {"t1600999_20250331.dbf", "t5600999_20250331.dbf", "t1900999_20250331.dbf", "notes.txt"}) {
            QFile file(again.filePath(QString::fromLatin1(name)));
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write("x") == 1);
        }
        QVERIFY(!fixtures::writeDemoRegisters(fixtures::demoCompany(), again.path()).isEmpty());
        QCOMPARE(QDir(again.path()).entryList(QDir::Files), QStringList{"notes.txt"});
        QVERIFY(QFile::remove(again.filePath("notes.txt")));
        QCOMPARE(folderDigest(again.path()), folderDigest(registersDir()));
    }
};

LUMO_TEST_MAIN(TestDemoRegisters)
#include "tst_demoregisters.moc"
