// Import throughput of the register writer: a synthetic CA/CB register of N holder rows (10% of
// the holders already known from an earlier date) stored by the writer an import calls
// (makeDBDataFromCACBFile: identity, details, region, holder type, group binding and holding row
// per row, then totals, file row and controlling holders, in one transaction), against inserting
// the same holding rows into an empty copy of the holdings table with one prepared statement in
// one transaction. The register rows are built before the clock starts, as the converter hands
// them over. Prints one line per N (wall-clock and CPU times, the fastest of three runs each)
// and, when both 50,000 and 200,000 ran, the wall-clock figures and a last line
// "ratio=<storage / raw at 200000> growth=<time per row at 200000 / time per row at 50000>" of
// CPU times. LUMO_BENCH_ROWS=<n> runs one size only (no ratio line), LUMO_BENCH_REPEAT=<k> sets
// the runs.
#include "commandline.h"
#include "fixtures/companydb.h"
#include "fixtures/registerimport.h"
#include "testutil/benchrun.h"
#include "testutil/testutil.h"

#include "DBSrc/dbholderdatamanage.h"
#include "DBSrc/schema/dbschema.h"
#include "common/AppConfig.h"
#include "common/Logger.h"
#include "common/constants.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>

namespace {

const char *const kSurnames[] = {"王", "李", "张", "刘", "陈", "杨", "黄", "赵", "吴", "周", "徐", "孙", "马", "朱", "胡",
                                 "郭", "何", "高", "林", "罗", "郑", "梁", "谢", "宋", "唐", "许", "韩", "冯", "邓", "曹"};
const char *const kGiven[] = {"伟", "芳", "娜", "秀", "英", "敏", "静", "丽", "强", "磊", "军", "洋", "勇", "艳", "杰",
                              "娟", "涛", "明", "超", "秀", "霞", "平", "刚", "桂", "华", "建", "国", "文", "辉", "玲",
                              "志", "红", "海", "鹏", "飞", "宇", "浩", "婷", "雪", "琳", "晨", "阳", "欣", "博", "佳"};
const char *const kProvinces[] = {"北京市朝阳区", "上海市浦东新区", "广东省深圳市南山区", "浙江省杭州市西湖区",
                                  "江苏省南京市鼓楼区", "四川省成都市武侯区", "湖北省武汉市洪山区", "山东省济南市历下区",
                                  "福建省厦门市思明区", "河南省郑州市金水区", "陕西省西安市雁塔区", "湖南省长沙市岳麓区"};
const char *const kStreets[] = {"人民路", "解放路", "中山路", "建设路", "和平街", "文化路", "科技园路", "滨河大道",
                                "东风路", "南京路", "北京路", "长江路", "黄河路", "新华街", "友谊路", "光明路"};
const char *const kOrgWords[] = {"华夏", "博远", "长盛", "鑫源", "恒通", "中盈", "嘉实", "弘毅", "金石", "瑞丰"};
const char *const kOrgKinds[] = {"投资管理有限公司", "证券投资基金", "资产管理计划", "创业投资合伙企业（有限合伙）",
                                 "股份有限公司", "信托计划"};

template <size_t N>
QString pick(const char *const (&list)[N], QRandomGenerator &rng)
{
    return QString::fromUtf8(list[rng.bounded(int(N))]);
}

QString idNumber(QRandomGenerator &rng)
{
    static const int weights[] = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
    static const char checks[] = "10X98765432";
    QString id = QString::number(110000 + rng.bounded(900000)).left(6);
    id += QString::number(1950 + rng.bounded(50));
    id += QStringLiteral("%1").arg(1 + rng.bounded(12), 2, 10, QLatin1Char('0'));
    id += QStringLiteral("%1").arg(1 + rng.bounded(28), 2, 10, QLatin1Char('0'));
    id += QStringLiteral("%1").arg(rng.bounded(1000), 3, 10, QLatin1Char('0'));
    int sum = 0;
    for (int i = 0; i < 17; ++i)
        sum += (id.at(i).unicode() - '0') * weights[i];
    return id + QLatin1Char(checks[sum % 11]);
}

// The register's total share count: what its holders hold together (a register lists every
// holder of the stock), which its own total may not fall below.
QString totalOf(const QVector<fixtures::RegisterRow> &rows)
{
    qint64 total = 0;
    for (const fixtures::RegisterRow &r : rows)
        total += r.shares.toLongLong();
    return QString::number(total);
}

// n holder rows; their ratios are of the shares that all n hold together.
QVector<fixtures::RegisterRow> makeRegister(int n, quint32 seed)
{
    QRandomGenerator rng(seed);
    QVector<fixtures::RegisterRow> rows;
    rows.reserve(n);
    for (int i = 0; i < n; ++i) {
        fixtures::RegisterRow r;
        const bool organisation = rng.bounded(100) < 5;
        if (organisation) {
            r.name = pick(kOrgWords, rng) + pick(kOrgWords, rng) + QString::number(i) + pick(kOrgKinds, rng);
            r.idNumber = QStringLiteral("91%1").arg(rng.bounded(1000000000), 16, 10, QLatin1Char('0'));
            r.category = QStringLiteral("境内法人");
        } else {
            r.name = pick(kSurnames, rng) + pick(kGiven, rng) + (rng.bounded(3) ? pick(kGiven, rng) : QString());
            r.idNumber = idNumber(rng);
            r.category = QStringLiteral("境内自然人");
        }
        r.address = pick(kProvinces, rng) + pick(kStreets, rng) + QString::number(1 + rng.bounded(999))
            + QStringLiteral("号") + QString::number(1 + rng.bounded(30)) + QStringLiteral("栋")
            + QString::number(101 + rng.bounded(2500)) + QStringLiteral("室");
        if (rng.bounded(2))
            r.universalAccount = QStringLiteral("18%1").arg(rng.bounded(1000000000), 10, 10, QLatin1Char('0'));
        r.generalAccount = QStringLiteral("08%1").arg(rng.bounded(1000000000), 8, 10, QLatin1Char('0'));
        r.shares = QString::number(100 * (1 + rng.bounded(2000)));
        rows << r;
    }
    const double total = totalOf(rows).toDouble();
    for (fixtures::RegisterRow &r : rows)
        r.ratio = QString::number(r.shares.toDouble() * 100.0 / total, 'f', 2);
    return rows;
}

fixtures::RegisterSummary summary(const QString &date, const QVector<fixtures::RegisterRow> &rows)
{
    fixtures::RegisterSummary s;
    s.date = date;
    s.stockCode = QStringLiteral("000001");
    s.fileType = QStringLiteral("CA");
    s.totalCount = totalOf(rows);
    s.totalAccountCount = QString::number(rows.size());
    return s;
}

struct Times
{
    double wall = 0;
    double cpu = 0;
};

bool exec(QSqlQuery &q, const QString &sql)
{
    if (q.exec(sql))
        return true;
    std::fprintf(stderr, "SQL failed: %s | %s\n", qPrintable(sql), qPrintable(q.lastError().text()));
    return false;
}

// Inserts the holding rows into an empty copy of holdingDetailTable (same columns, same
// indexes) with one prepared statement in one transaction; wall -1 on failure.
Times rawInsert(const QVector<fixtures::RegisterRow> &rows)
{
    QSqlQuery q(g_workDb);
    QStringList columns;
    if (!q.exec(QStringLiteral("PRAGMA table_info(holdingDetailTable)")))
        return {-1, -1};
    while (q.next())
        columns << q.value(1).toString() + QLatin1Char(' ') + q.value(2).toString();
    if (!exec(q, QStringLiteral("CREATE TABLE holdingDetailCopy (") + columns.join(QStringLiteral(", ")) + QLatin1Char(')')))
        return {-1, -1};
    for (const dbIndexDef &index : dbSchema::indexesOfTable(QStringLiteral("holdingDetailTable"))) {
        if (!exec(q, QStringLiteral("CREATE INDEX copy_") + index.name + QStringLiteral(" ON holdingDetailCopy (")
                         + index.columns + QLatin1Char(')')))
            return {-1, -1};
    }
    QElapsedTimer timer;
    timer.start();
    const double cpuStart = testutil::processCpuSeconds();
    if (!g_workDb.transaction())
        return {-1, -1};
    QSqlQuery insert(g_workDb);
    insert.prepare(QStringLiteral("INSERT INTO holdingDetailCopy (certificateId, IDNumber, accountName, currentAnalyzeDate, "
                                  "stockCode, generalAccount, generalHoldingCount, creditAccount, creditHoldingCount, "
                                  "totalCount, totalRatio, periodBigHoldingFlg, executivesPositionName, currentRank, holderId) "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '0', ?, ?, ?)"));
    const QString date = QStringLiteral("2026-06-30"), stock = QStringLiteral("000001"), empty = QStringLiteral("");
    for (int i = 0; i < rows.size(); ++i) {
        const fixtures::RegisterRow &r = rows.at(i);
        insert.bindValue(0, r.idNumber);
        insert.bindValue(1, r.idNumber);
        insert.bindValue(2, r.name);
        insert.bindValue(3, date);
        insert.bindValue(4, stock);
        insert.bindValue(5, r.generalAccount);
        insert.bindValue(6, r.shares);
        insert.bindValue(7, empty);
        insert.bindValue(8, QStringLiteral("0"));
        insert.bindValue(9, r.shares);
        insert.bindValue(10, r.ratio);
        insert.bindValue(11, empty);
        insert.bindValue(12, QString::number(i + 1));
        insert.bindValue(13, qlonglong(i + 1));
        if (!insert.exec()) {
            std::fprintf(stderr, "raw insert failed: %s\n", qPrintable(insert.lastError().text()));
            g_workDb.rollback();
            return {-1, -1};
        }
    }
    if (!g_workDb.commit())
        return {-1, -1};
    return {timer.nsecsElapsed() / 1e9, testutil::processCpuSeconds() - cpuStart};
}

const char kUsage[] = "usage: bench_import\n"
                      "Times the register writer against raw inserts (LUMO_BENCH_ROWS=<n> one size, LUMO_BENCH_REPEAT=<k> runs).\n";

} // namespace

int main(int argc, char **argv)
{
    if (const int exit = commandline::check(argc, argv, kUsage, 0, 0); exit >= 0)
        return exit;
    testutil::prepareEnvironment();
    QCoreApplication app(argc, argv);
    Logger::instance()->setLogDir(QDir::tempPath() + QStringLiteral("/"));
    Logger::instance()->setLevel(LOG_WARN);
    AppConfig config;
    config.currentStockCode = QStringLiteral("000001");
    config.belongsPlate = QStringLiteral("00");
    g_appConfig = &config;

    const QString earlierDate = QStringLiteral("2026-03-31"), date = QStringLiteral("2026-06-30");
    Times perRow50k, perRow200k, ratio200k;
    bool ran50k = false, ran200k = false;
    QList<int> sizes{50000, 200000};
    if (qEnvironmentVariableIsSet("LUMO_BENCH_ROWS")) // a quicker run for profiling
        sizes = {qEnvironmentVariableIntValue("LUMO_BENCH_ROWS")};
    // Every size runs three times on a fresh database; the fastest storage and raw times count.
    const int repetitions = qEnvironmentVariableIsSet("LUMO_BENCH_REPEAT")
        ? qMax(1, qEnvironmentVariableIntValue("LUMO_BENCH_REPEAT"))
        : 3;
    for (int n : sizes) {
        if (n <= 0) {
            std::fprintf(stderr, "no rows to store: %d\n", n);
            return 1;
        }
        Times storage, raw;
        double databaseMiB = 0;
        const QVector<fixtures::RegisterRow> rows = makeRegister(n, 20260630u + quint32(n));
        const QVector<fixtures::RegisterRow> earlier = rows.mid(0, n / 10); // known from an earlier date
        RowList<QCOM_CACBFileItem> earlierRegister, wholeRegister;
        fixtures::caRegisterRows(earlier, summary(earlierDate, earlier), &earlierRegister);
        fixtures::caRegisterRows(rows, summary(date, rows), &wholeRegister);
        for (int run = 0; run < repetitions; ++run) {
            QTemporaryDir dir;
            QString error;
            if (fixtures::createCompanyDatabase(dir.path(), &error, true).isEmpty()) {
                std::fprintf(stderr, "cannot create the database: %s\n", qPrintable(error));
                return 1;
            }
            {
                dbHolderDataManage store(fixtures::importContext(QStringLiteral("early.dbf"), config.currentStockCode,
                                                                 QStringLiteral("CA")));
                if (store.makeDBDataFromCACBFile(earlierRegister, false, earlierDate, config.currentStockCode) != 1) {
                    std::fprintf(stderr, "earlier register failed: %s\n", qPrintable(store.lastError()));
                    return 1;
                }
            }
            QElapsedTimer timer;
            timer.start();
            const double cpuStart = testutil::processCpuSeconds();
            dbHolderDataManage store(fixtures::importContext(QStringLiteral("register.dbf"), config.currentStockCode,
                                                             QStringLiteral("CA")));
            if (store.makeDBDataFromCACBFile(wholeRegister, false, date, config.currentStockCode) != 1) {
                std::fprintf(stderr, "register failed: %s\n", qPrintable(store.lastError()));
                return 1;
            }
            const Times storageRun{timer.nsecsElapsed() / 1e9, testutil::processCpuSeconds() - cpuStart};
            databaseMiB = QFileInfo(g_workDb.databaseName()).size() / 1048576.0;
            const Times rawRun = rawInsert(rows);
            if (rawRun.wall <= 0 || rawRun.cpu <= 0)
                return 1;
            storage.wall = run == 0 ? storageRun.wall : qMin(storage.wall, storageRun.wall);
            storage.cpu = run == 0 ? storageRun.cpu : qMin(storage.cpu, storageRun.cpu);
            raw.wall = run == 0 ? rawRun.wall : qMin(raw.wall, rawRun.wall);
            raw.cpu = run == 0 ? rawRun.cpu : qMin(raw.cpu, rawRun.cpu);
            fixtures::closeCompanyDatabase();
        }
        std::printf("N=%d wall: storage=%.3fs raw=%.3fs ratio=%.2f storage_per_row=%.2fus | cpu: storage=%.3fs "
                    "raw=%.3fs ratio=%.2f storage_per_row=%.2fus | database=%.0fMiB\n",
                    n, storage.wall, raw.wall, storage.wall / raw.wall, storage.wall / n * 1e6, storage.cpu, raw.cpu,
                    storage.cpu / raw.cpu, storage.cpu / n * 1e6, databaseMiB);
        std::fflush(stdout);
        const Times perRow{storage.wall / n, storage.cpu / n};
        if (n == 50000) {
            perRow50k = perRow;
            ran50k = true;
        } else if (n == 200000) {
            perRow200k = perRow;
            ratio200k = {storage.wall / raw.wall, storage.cpu / raw.cpu};
            ran200k = true;
        }
    }
    // The ratio and growth need both sizes; a run of one size prints its own line only.
    if (!ran50k || !ran200k)
        return 0;
    std::printf("wall-clock: ratio=%.2f growth=%.2f\n", ratio200k.wall, perRow200k.wall / perRow50k.wall);
    // The figures that count: CPU time, which other jobs on the machine do not stretch.
    std::printf("ratio=%.2f growth=%.2f wall_ratio=%.2f wall_growth=%.2f\n", ratio200k.cpu, perRow200k.cpu / perRow50k.cpu,
                ratio200k.wall, perRow200k.wall / perRow50k.wall);
    return 0;
}
