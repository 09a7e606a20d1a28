#include "exportwordcommonreport.h"

#include "common/AppConfig.h"
#include "common/DateHelpers.h"
#include "common/Logger.h"
#include "common/Paths.h"
#include "common/RatioText.h"
#include "common/TextHelpers.h"
#include "common/constants.h"
#include "forms/report/reportcharts.h"
#include "forms/report/reporttext.h"
#include "platform/docx/WordTemplateWriter.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>

#include <cmath>

#define WORD_LOG(tag, ...) LOG_WRITE(tag, __VA_ARGS__)

const QString exportWordCommonReport::placeholder = QStringLiteral("--");
const QString exportWordCommonReport::templateFileName = QStringLiteral("exportWordTemplate.docx");

using namespace reporttext;

namespace {

qint64 wholeOf(const QString &text)
{
    return qint64(std::llround(parseDecimalText(text)));
}

double average(const QString &holding, const QString &accounts)
{
    const double a = parseDecimalText(accounts);
    return a == 0 ? 0 : parseDecimalText(holding) / a;
}

QString companyName()
{
    return g_appConfig ? g_appConfig->companyName : QString();
}

} // namespace

exportWordCommonReport::exportWordCommonReport() = default;
exportWordCommonReport::~exportWordCommonReport() = default;

bool exportWordCommonReport::exportWordBeforeCheck()
{
    return false;
}

QString exportWordCommonReport::picturePath(const QString &fileName) const
{
    QString folder = pictureFolder.isEmpty() ? getTempFolderPath() : pictureFolder;
    while (folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder + QLatin1Char('/') + fileName;
}

void exportWordCommonReport::savePicture(ReportChartBase &chart, const QString &path)
{
    WORD_LOG(LOG_TAG_WORD_PROCESS, "%s", "导出图形 开始");
    if (!chart.savePicture(path))
        throw ReportPictureError(path);
    WORD_LOG(LOG_TAG_WORD_PROCESS, "%s", "导出图形 结束");
}

void exportWordCommonReport::beginSection(const QString &name)
{
    m_section = name;
    m_sectionClock.start();
}

void exportWordCommonReport::endSection()
{
    if (!m_section.isEmpty())
        m_sectionTimes << qMakePair(m_section, m_sectionClock.elapsed());
    m_section.clear();
}

bool exportWordCommonReport::exportWord(const QString &current, const QString &compare)
{
    WORD_LOG(LOG_TAG_WORD_START, "Param:%s,%s", current.toUtf8().constData(), compare.toUtf8().constData());
    currentDate = current;
    compareDate = compare;
    m_sectionTimes.clear();
    reportQuery.reset(new dbExportWordReport);
    templateWriter = WordTemplateWriter::instance();
    const QString path = templatePath.isEmpty() ? getTempFolderPath() + exportWordCommonReport::templateFileName : templatePath;
    if (!QFileInfo(path).isFile()) {
        WORD_LOG(LOG_TAG_WORD_END, "Error:template missing %s", path.toUtf8().constData());
        return false;
    }
    beginSection(QStringLiteral("frame"));
    templateWriter->load(path);
    templateWriter->setClipboardValue(QStringLiteral("_header"), QStringLiteral("companyName"), companyName());
    groupInfoList = reportQuery->getGroupInfoList(currentDate, compareDate);
    totalCount = reportQuery->getTotalCount(currentDate);
    totalCountBefore = reportQuery->getTotalCountBefore(compareDate);
    exportPart0_ReportTitle();
    templateWriter->setUpdateTocMethod(wordInstalled ? 2 : 1);
    endSection();
    setExportWordParts();
    WORD_LOG(LOG_TAG_WORD_END, "%s", "");
    return true;
}

void exportWordCommonReport::setExportWordParts()
{
    beginSection(QStringLiteral("frame"));
    if (applyBonus)
        stockDividendList = reportQuery->setStockDividendList(compareDate, currentDate);
    if (applyBonus && !stockDividendList.isEmpty())
        exportPart0_EventInfoDescribe();
    endSection();
    if (part1)
        exportPart1_HolderInfoSituation();
    if (part2)
        exportPart2_HolderStructure();
    if (part3)
        exportPart3_HolderInfoCompare();
    if (part4)
        exportPart4_ImportantHolderInfoCompare();
}

void exportWordCommonReport::exportPart0_ReportTitle()
{
    templateWriter->setClipboardValueAndPaste(QStringLiteral("a1"), QStringLiteral("currentDate"),
                                              dashDateToChineseDate(currentDate));
    templateWriter->setClipboardValueAndPaste(QStringLiteral("a2"), QStringLiteral("compareDate"),
                                              dashDateToChineseDate(compareDate));
    templateWriter->setClipboardValueAndPaste(QStringLiteral("a3"), QStringLiteral("companyName"), companyName());
    emit valueChangedProgress();
}

void exportWordCommonReport::exportPart0_EventInfoDescribe()
{
    const QList<QStringList> events = reportQuery->getStockDividendDateListForPromptInfo(compareDate, currentDate);
    QString text = QStringLiteral("温馨提示：\n") + kIndent;
    bool bonus = false, conversion = false;
    for (const QStringList &event : events) {
        text += event.value(0) + QStringLiteral("，");
        bonus = bonus || event.value(1).contains(QLatin1String("167"));
        conversion = conversion || event.value(1).contains(QLatin1String("169"));
    }
    if (bonus && conversion)
        text += QStringLiteral("以上日期公司实施送股和转增股本，系统已自动剔除该因素对股份变动的影响！");
    else if (bonus)
        text += QStringLiteral("以上日期公司实施送股，系统已自动剔除该因素对股份变动的影响！");
    else if (conversion)
        text += QStringLiteral("以上日期公司实施转增股本，系统已自动剔除该因素对股份变动的影响！");
    templateWriter->setClipboardValueAndPaste(QStringLiteral("I001"), QStringLiteral("eventInfoDescribe"), text);
}

// ---- Chapter one: holders overall ----

void exportWordCommonReport::exportPart1_HolderInfoSituation()
{
    WORD_LOG(LOG_TAG_WORD_START, "%s", "");
    templateWriter->paste(QStringLiteral("b"));
    const QStringList periodCounts = reportQuery->getHolderCountAndRatioByDate(currentDate, compareDate);

    if (part1_1) {
        beginSection(QStringLiteral("1-1"));
        exportPart1_1_HolderInfoSituation(periodCounts);
        WORD_LOG(LOG_TAG_WORD_PROCESS, "%s", "1-1部分 股东总户数变化图 开始");
        const QList<QVariantList> rows = reportQuery->getHolderAccountCount6MonthList(currentDate);
        QStringList labels;
        QVector<double> accounts, prices;
        for (const QVariantList &row : rows) {
            labels << row.value(0).toString();
            accounts << row.value(1).toDouble();
            prices << row.value(2).toDouble();
        }
        const QSize size(650, 350);
        ReportBarLineChart chart(labels, accounts, prices, QStringLiteral("股东总户数和股价变化情况图"),
                                 QStringLiteral("收盘价（元）"), QStringLiteral("股东总户数（户）"), size);
        chart.setBars();
        chart.setLine();
        chart.setXAxis(0);
        chart.setBarAxis();
        chart.setLineAxis();
        chart.setLegend();
        chart.setTitle();
        chart.addBarLabels(0, 0, 0, 0);
        chart.addLineLabels(0, 2, 0);
        const QString path = picturePath(QStringLiteral("chartPart11.png"));
        savePicture(chart, path);
        templateWriter->setClipboardValueAndPaste(QStringLiteral("b12"), QStringLiteral("CustomerPic"), path);
        endSection();
    }
    if (part1_2) {
        beginSection(QStringLiteral("1-2"));
        exportPart1_2_HolderInfoSituation(periodCounts);
        endSection();
    }
    if (part1_5) {
        beginSection(QStringLiteral("1-5"));
        exportPart1_5_HolderInfoSituation(periodCounts);
        endSection();
    }
    if (part1_6) {
        beginSection(QStringLiteral("1-6"));
        exportPart1_6_1_HolderInfoSituation(periodCounts);
        exportPart1_6_2_HolderInfoSituation(periodCounts);
        endSection();
    }
    if (part1_3) {
        beginSection(QStringLiteral("1-3"));
        WORD_LOG(LOG_TAG_WORD_PROCESS, "%s", "1-3部分 信用持股情况 开始");
        templateWriter->paste(QStringLiteral("b4"));
        const QList<QVariantList> rows = reportQuery->getCredit6MonthList(currentDate);
        if (rows.isEmpty()) {
            templateWriter->setClipboardValueAndPaste(QStringLiteral("b43"), QStringLiteral("reset"),
                                                      kIndent + QStringLiteral("暂无对比期间信用持股情况，请导入后重试。"));
        } else {
            QStringList labels;
            QVector<double> holdings, accounts;
            for (const QVariantList &row : rows) {
                labels << row.value(0).toString();
                accounts << row.value(1).toDouble();
                holdings << row.value(2).toDouble();
            }
            const QSize size(650, 350);
            ReportBarLineChart chart(labels, holdings, accounts, QStringLiteral("信用数据变化情况图"),
                                     QStringLiteral("信用股东数（户）"), QStringLiteral("信用持股数（股）"), size);
            chart.setBars();
            chart.setLine();
            chart.setXAxis(0);
            chart.setBarAxis();
            chart.setLineAxis();
            chart.setLegend();
            chart.setTitle();
            chart.addBarLabels(0, 0, -45, 1);
            chart.addLineLabels(0, 0, 1);
            const QString path = picturePath(QStringLiteral("chartPart14.png"));
            savePicture(chart, path);
            templateWriter->setClipboardValueAndPaste(QStringLiteral("b41"), QStringLiteral("CustomerPic"), path);
            exportPart1_3_HolderInfoSituation();
        }
        endSection();
    }
    if (part1_4) {
        beginSection(QStringLiteral("1-4"));
        const QList<QStringList> focusRows =
            reportQuery->getHolderFocusList(currentDate, compareDate, showRange, stockDividendList);
        const QStringList focusSums = reportQuery->getHolderFocusInfo(currentDate, compareDate, showRange);
        exportPart1_4_HolderInfoSituation(focusRows, focusSums, periodCounts);
        endSection();
    }
    emit valueChangedProgress();
    WORD_LOG(LOG_TAG_WORD_END, "%s", "");
}

void exportWordCommonReport::exportPart1_1_HolderInfoSituation(const QStringList &periodCounts)
{
    WORD_LOG(LOG_TAG_WORD_START, "%s", "");
    templateWriter->paste(QStringLiteral("b1"));
    const QStringList kinds = reportQuery->getAnalyzeFileList(currentDate);
    const bool circulating = kinds.contains(QStringLiteral("CB")) || kinds.contains(QStringLiteral("GB"));
    const qint64 c = parseIntegerText(periodCounts.value(8));
    const qint64 b = parseIntegerText(periodCounts.value(9));
    QString change;
    if (c > b)
        change = QStringLiteral("较对比期增加") + grouped(QString::number(c - b)) + QStringLiteral("户。");
    else if (c == b)
        change = QStringLiteral("与对比期持平。");
    else
        change = QStringLiteral("较对比期减少") + grouped(QString::number(b - c)) + QStringLiteral("户。");
    const QString text = kIndent + QStringLiteral("截止至") + dashDateToChineseDate(currentDate) + QStringLiteral("，公司")
                         + (circulating ? QStringLiteral("流通") : QString()) + QStringLiteral("总股本为")
                         + grouped(periodCounts.value(10)) + QStringLiteral("股，公司股东总户数")
                         + grouped(periodCounts.value(8)) + QStringLiteral("户，") + change;
    templateWriter->setClipboardValuesAndPaste(QStringLiteral("b11"), {{QStringLiteral("totalHolderDescribe"), text}});
    emit valueChangedProgress();
    WORD_LOG(LOG_TAG_WORD_END, "%s", "");
}

void exportWordCommonReport::exportPart1_2_HolderInfoSituation(const QStringList &periodCounts)
{
    WORD_LOG(LOG_TAG_WORD_START, "%s", "");
    templateWriter->paste(QStringLiteral("b2"));
    bool allZero = true;
    for (int i = 0; i < 8; ++i)
        allZero = allZero && periodCounts.value(i) == QLatin1String("0");
    if (allZero) {
        templateWriter->setClipboardValueAndPaste(
            QStringLiteral("b24"), QStringLiteral("reset"),
            kIndent + QStringLiteral("【请设置机构和个人户数，机构和个人持股合计数！再重新导出报告。】"));
        emit valueChangedProgress();
        WORD_LOG(LOG_TAG_WORD_END, "%s", "");
        return;
    }
    WORD_LOG(LOG_TAG_WORD_PROCESS, "%s", "机构和自然人合计表格设置 开始");
    for (const QStringList &row : reportQuery->getHolderCountAndRatioList(currentDate, compareDate, stockDividendList)) {
        templateWriter->setClipboardValuesAndPaste(QStringLiteral("b23t"),
                                                   {{QStringLiteral("contrastTerms"), row.value(0)},
                                                    {QStringLiteral("currentData"), row.value(1)},
                                                    {QStringLiteral("compareData"), row.value(2)},
                                                    {QStringLiteral("different"), row.value(3)}});
    }
    WORD_LOG(LOG_TAG_WORD_PROCESS, "%s", "机构和自然人合计表格设置 结束");
    WORD_LOG(LOG_TAG_WORD_PROCESS, "%s", "1-2部分 机构与自然人持股比例对比图 开始");
    const QStringList labels{QStringLiteral("本期"), QStringLiteral("对比期")};
    QVector<double> organization, person;
    for (const QVariantList &pair : reportQuery->getPersonAndOrganHoldingRatioList(currentDate, compareDate)) {
        organization << pair.value(0).toDouble();
        person << pair.value(1).toDouble();
    }
    const QSize size(650, 350);
    ReportStackedBarChart chart(labels, organization, person, QStringLiteral("机构与自然人持股比例对比图"),
                                QStringLiteral("机构股东"), QStringLiteral("自然人股东"), size);
    chart.setLowerBars();
    chart.setUpperBars();
    chart.setXAxis(0);
    chart.setValueAxis();
    chart.setLegend();
    chart.setTitle();
    chart.addLowerBarLabels(2, 0);
    chart.addUpperBarLabels(2);
    const QString path = picturePath(QStringLiteral("chartPart12.png"));
    savePicture(chart, path);
    templateWriter->setClipboardValueAndPaste(QStringLiteral("b22"), QStringLiteral("CustomerPic"), path);

    WORD_LOG(LOG_TAG_WORD_PROCESS, "%s", "机构和自然人描述信息 开始");
    auto countChange = [](const QString &current, const QString &compare) {
        const qint64 c = parseIntegerText(current);
        const qint64 b = parseIntegerText(compare);
        if (c > b)
            return QStringLiteral("较对比期增加") + grouped(QString::number(c - b)) + QStringLiteral("户;");
        if (c == b)
            return QStringLiteral("与对比期持平;");
        return QStringLiteral("较对比期减少") + grouped(QString::number(b - c)) + QStringLiteral("户;");
    };
    const QString total = periodCounts.value(10);
    auto ratio = [&total](const QString &holding) {
        const double t = parseDecimalText(total);
        return t == 0 ? QStringLiteral("0") : percentText(parseDecimalText(holding) / t * 100);
    };
    auto holdingChange = [this](const QString &current, const QString &compare) {
        const double d = dbExportWordReport::bonusAdjustedDifference(parseDecimalText(current), parseDecimalText(compare),
                                                                     stockDividendList);
        if (d == 0)
            return QStringLiteral("与对比期持平。");
        return (d > 0 ? QStringLiteral("较对比期增加") + wholeGrouped(d) : QStringLiteral("较对比期减少") + wholeGrouped(-d))
               + QStringLiteral("股。");
    };
    const QMap<QString, QString> texts{
        {QStringLiteral("orgHolderDescribe"), kIndent + QStringLiteral("机构股东") + grouped(periodCounts.value(4))
                                                  + QStringLiteral("户，") + countChange(periodCounts.value(4), periodCounts.value(5))},
        {QStringLiteral("orgHolderDescribe1"), kIndent + QStringLiteral("机构股东持有") + grouped(periodCounts.value(6))
                                                   + QStringLiteral("股，持股比例为") + ratio(periodCounts.value(6)) + QStringLiteral("%，")
                                                   + holdingChange(periodCounts.value(6), periodCounts.value(7))},
        {QStringLiteral("perHolderDescribe"), kIndent + QStringLiteral("自然人股东") + grouped(periodCounts.value(0))
                                                  + QStringLiteral("户，") + countChange(periodCounts.value(0), periodCounts.value(1))},
        {QStringLiteral("perHolderDescribe1"), kIndent + QStringLiteral("自然人股东持有") + grouped(periodCounts.value(2))
                                                   + QStringLiteral("股，持股比例为") + ratio(periodCounts.value(2)) + QStringLiteral("%，")
                                                   + holdingChange(periodCounts.value(2), periodCounts.value(3))}};
    templateWriter->setClipboardValuesAndPaste(QStringLiteral("b21"), texts);
    WORD_LOG(LOG_TAG_WORD_PROCESS, "%s", "机构和自然人描述信息 结束");
    emit valueChangedProgress();
    WORD_LOG(LOG_TAG_WORD_END, "%s", "");
}

void exportWordCommonReport::exportPart1_3_HolderInfoSituation()
{
    const QList<QStringList> currentRows = reportQuery->getCreditInfo(currentDate);
    const QList<QStringList> compareRows = reportQuery->getCreditInfo(compareDate);
    if (currentRows.isEmpty()) {
        const QString text = compareRows.isEmpty()
                                 ? kIndent + QStringLiteral("暂无") + currentDate + QStringLiteral("期与") + compareDate
                                       + QStringLiteral("期信用持股数据，请导入后重试。")
                                 : kIndent + QStringLiteral("暂无") + currentDate + QStringLiteral("期信用持股数据，请导入后重试。");
        templateWriter->setClipboardValueAndPaste(QStringLiteral("b43"), QStringLiteral("reset"), text);
        return;
    }
    const QStringList c = currentRows.first();
    QString holding = kIndent + QStringLiteral("本期信用持股总股数为") + grouped(c.value(0)) + QStringLiteral("股，占总股数比例为")
                      + c.value(1) + QStringLiteral("%");
    QString financing = kIndent + QStringLiteral("本期融资余额为") + grouped(c.value(4)) + QStringLiteral("元");
    QString lending = QStringLiteral("融券余额为") + grouped(c.value(5)) + QStringLiteral("元");
    if (compareRows.isEmpty()) {
        holding += QStringLiteral("。");
        financing += QStringLiteral("。");
        lending += QStringLiteral("。");
    } else {
        const QStringList p = compareRows.first();
        auto appendChange = [](QString &text, qint64 d, const QString &unit) {
            if (d > 0)
                text += QStringLiteral("，较对比期增加") + grouped(QString::number(d)) + unit;
            else if (d < 0)
                text += QStringLiteral("，较对比期减少") + grouped(QString::number(-d)) + unit;
            else
                text += QStringLiteral("，与对比期持平。");
        };
        appendChange(holding, wholeOf(c.value(0)) - wholeOf(p.value(0)), QStringLiteral("股。"));
        appendChange(financing, wholeOf(c.value(4)) - wholeOf(p.value(4)), QStringLiteral("元。"));
        appendChange(lending, wholeOf(c.value(5)) - wholeOf(p.value(5)), QStringLiteral("元。"));
    }
    holding += QStringLiteral("信用持股人数为") + grouped(c.value(2)) + QStringLiteral("人，人均信用持股") + grouped(c.value(3))
               + QStringLiteral("股。");
    financing += lending;
    templateWriter->setClipboardValuesAndPaste(
        QStringLiteral("b42"),
        {{QStringLiteral("creditTotalCountDescribe"), holding}, {QStringLiteral("tradBalanceDescirbe"), financing}});
}

void exportWordCommonReport::exportPart1_4_HolderInfoSituation(const QList<QStringList> &focusRows,
                                                               const QStringList &focusSums,
                                                               const QStringList &periodCounts)
{
    WORD_LOG(LOG_TAG_WORD_PROCESS, "%s", "1-4部分 集中度情况 开始");
    templateWriter->paste(QStringLiteral("b3"));
    templateWriter->setClipboardValueAndPaste(QStringLiteral("b31"), QStringLiteral("holderRankTitle"),
                                              QStringLiteral("（1）按股东名次合计情况"));
    WORD_LOG(LOG_TAG_WORD_PROCESS, "%s", "股东集中度表格设置 开始");
    auto withPercent = [](const QString &ratio) {
        return ratio == placeholder ? ratio : ratio + QStringLiteral("%");
    };
    for (const QStringList &row : focusRows) {
        templateWriter->setClipboardValuesAndPaste(QStringLiteral("b32t"),
                                                   {{QStringLiteral("holderClassName"), row.value(0)},
                                                    {QStringLiteral("curHoldingCount"), row.value(1)},
                                                    {QStringLiteral("diffCount"), row.value(2)},
                                                    {QStringLiteral("curRatio"), withPercent(row.value(3))},
                                                    {QStringLiteral("diffRatio"), withPercent(row.value(4))}});
    }
    templateWriter->setClipboardValueAndPaste(QStringLiteral("b33"), QStringLiteral("holderGroupTitle"),
                                              QStringLiteral("（2）按股东分组合计情况"));
    if (groupInfoList.isEmpty()) {
        templateWriter->setClipboardValueAndPaste(
            QStringLiteral("b35"), QStringLiteral("reset"),
            kIndent + QStringLiteral("【未设置股东分组，请设置股东分组，再重新导出报告。】"));
    } else {
        for (int i = 0; i < groupInfoList.size() && i < 20; ++i) {
            const QCOM_GroupInfoItem &g = groupInfoList.at(i);
            // Ratios over a missing or zero total share count have no base: "--".
            const QString currentRatio = ratioText(g.currentTotalCount, totalCount, placeholder);
            const QString compareRatio = ratioText(g.compareTotalCount, totalCountBefore, placeholder);
            const QString ratioDiff = (currentRatio == placeholder || compareRatio == placeholder)
                                          ? placeholder
                                          : percentText(currentRatio.toDouble() - compareRatio.toDouble());
            const bool holdsNothing = g.currentTotalCount == QLatin1String("0");
            const double diff = dbExportWordReport::bonusAdjustedDifference(
                parseDecimalText(g.currentTotalCount), parseDecimalText(g.compareTotalCount), stockDividendList);
            templateWriter->setClipboardValuesAndPaste(
                QStringLiteral("b34t"),
                {{QStringLiteral("holderGroupName"), g.groupName},
                 {QStringLiteral("curHoldingCount"), holdsNothing ? placeholder : grouped(g.currentTotalCount)},
                 {QStringLiteral("diffCount"), diff == 0 ? QStringLiteral("0") : wholeGrouped(diff)},
                 {QStringLiteral("curRatio"), holdsNothing ? placeholder : withPercent(currentRatio)},
                 {QStringLiteral("diffRatio"), withPercent(ratioDiff)}});
        }
    }
    const QString s = focusSums.value(0);
    const QString b = focusSums.value(1);
    const QString curTotal = periodCounts.value(10);
    const QString befTotal = periodCounts.value(11);
    const QString ratio = curTotal == QLatin1String("0") ? QStringLiteral("0") : ratioText(s, curTotal, placeholder);
    QString text = kIndent + QStringLiteral("其中前") + showRange + QStringLiteral("名股东合计持有") + grouped(s)
                   + QStringLiteral("股，持股比例为") + ratio + QStringLiteral("%，");
    const double diff = dbExportWordReport::bonusAdjustedDifference(parseDecimalText(s), parseDecimalText(b), stockDividendList);
    if (diff == 0)
        text += QStringLiteral("与对比期持平。");
    else if (diff > 0)
        text += QStringLiteral("较对比期增加") + wholeGrouped(diff) + QStringLiteral("股，");
    else
        text += QStringLiteral("较对比期减少") + wholeGrouped(-diff) + QStringLiteral("股，");
    const double ct = parseDecimalText(curTotal);
    const double bt = parseDecimalText(befTotal);
    // Without both totals there is no trend to tell.
    const double trend = (ct == 0 || bt == 0) ? 0 : parseDecimalText(s) / ct - parseDecimalText(b) / bt;
    if (trend > 0)
        text += QStringLiteral("持股趋于集中。");
    else if (trend < 0)
        text += QStringLiteral("持股趋于分散。");
    else
        text += QStringLiteral("与对比期持平。");
    templateWriter->setClipboardValueAndPaste(QStringLiteral("b36"), QStringLiteral("focusRatioDocumentsDescribe"), text);
    emit valueChangedProgress();
}

void exportWordCommonReport::exportPart1_5_HolderInfoSituation(const QStringList &periodCounts)
{
    templateWriter->paste(QStringLiteral("b5"));
    const int n = stockDividendList.size();
    struct Average
    {
        double current, compare, change;
    };
    auto averageOf = [&](int curHolding, int befHolding, int curAccounts, int befAccounts) {
        Average a;
        a.current = average(periodCounts.value(curHolding), periodCounts.value(curAccounts));
        a.compare = average(periodCounts.value(befHolding), periodCounts.value(befAccounts));
        const double accounts = parseDecimalText(periodCounts.value(befAccounts));
        const double adjusted = accounts == 0 ? 0
                                              : dbExportWordReport::adjustForBonus(
                                                    parseDecimalText(periodCounts.value(befHolding)), stockDividendList)
                                                    / accounts;
        const double d = a.current - adjusted;
        a.change = std::fabs(d) > n ? d : 0;
        return a;
    };
    const Average total = averageOf(10, 11, 8, 9);
    const Average organization = averageOf(6, 7, 4, 5);
    const Average person = averageOf(2, 3, 0, 1);
    const QList<QPair<QString, Average>> rows{{QStringLiteral("总户均持股（股）"), total},
                                              {QStringLiteral("机构户均持股（股）"), organization},
                                              {QStringLiteral("自然人户均持股（股）"), person}};
    for (const auto &row : rows) {
        templateWriter->setClipboardValuesAndPaste(
            QStringLiteral("b51t"),
            {{QStringLiteral("holderTypeName"), row.first},
             {QStringLiteral("currentData"), wholeGrouped(row.second.current)},
             {QStringLiteral("compareData"), wholeGrouped(row.second.compare)},
             {QStringLiteral("different"), row.second.change == 0 ? QStringLiteral("0") : wholeGrouped(row.second.change)}});
    }
    const bool noSplit = (person.current == 0 && person.compare == 0) || (organization.current == 0 && organization.compare == 0);
    if (noSplit) {
        templateWriter->paste(QStringLiteral("b52"));
    } else {
        const QStringList labels{QStringLiteral("机构户均持股(股)"), QStringLiteral("自然人户均持股(股)")};
        const QVector<double> first{organization.current, person.current};
        const QVector<double> second{organization.compare, person.compare};
        const QSize size(650, 350);
        ReportGroupedBarChart chart(labels, first, second, QStringLiteral("机构/自然人户均持股对比图"), QStringLiteral("本期"),
                                    QStringLiteral("对比期"), size);
        chart.setFirstBars();
        chart.setSecondBars();
        chart.setXAxis(0);
        chart.setValueAxis();
        chart.setLegend();
        chart.setTitle();
        chart.addFirstBarLabels(0, 0);
        chart.addSecondBarLabels(0);
        const QString path = picturePath(QStringLiteral("chartPart15.png"));
        savePicture(chart, path);
        templateWriter->setClipboardValueAndPaste(QStringLiteral("b52"), QStringLiteral("CustomerPic"), path);
    }
    auto change = [](double d, const QString &end) {
        if (d == 0)
            return QStringLiteral("持平") + end;
        return (d > 0 ? QStringLiteral("增加") + wholeGrouped(d) : QStringLiteral("减少") + wholeGrouped(-d)) + QStringLiteral("股")
               + end;
    };
    const QString holdingAvg = kIndent + QStringLiteral("截止至") + dashDateToChineseDate(currentDate)
                               + QStringLiteral("，公司股东总体户均持股") + wholeGrouped(total.current) + QStringLiteral("股，较对比期")
                               + change(total.change, QStringLiteral("。"));
    const QString split = noSplit ? QString()
                                  : kIndent + QStringLiteral("其中，机构股东户均持股") + wholeGrouped(organization.current)
                                        + QStringLiteral("股，较对比期") + change(organization.change, QStringLiteral("；"))
                                        + QStringLiteral("自然人股东户均持股") + wholeGrouped(person.current)
                                        + QStringLiteral("股，较对比期") + change(person.change, QStringLiteral("。"));
    templateWriter->setClipboardValuesAndPaste(
        QStringLiteral("b53"),
        {{QStringLiteral("holdingAvgDescribe"), holdingAvg}, {QStringLiteral("perAndOrgHoldingAvgDescribe"), split}});
    WORD_LOG(LOG_TAG_WORD_PROCESS, "%s", "户均持股情况描述 结束");
    emit valueChangedProgress();
}
