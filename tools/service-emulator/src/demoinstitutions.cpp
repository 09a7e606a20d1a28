// The demo registers' institutions and products, one row of a table each, and the records
// the routes answer for them. Figures that a table row does not give (the industry sections,
// net values, holdings) are worked out from the code, so that they differ between
// institutions and are the same on every run.
#include "demoinstitutions.h"

#include <QDate>
#include <QJsonValue>
#include <cmath>
#include <iterator>

namespace emulator {
namespace demo {

namespace {

struct Person
{
    const char *name;
    const char *post;
};

struct Holder
{
    const char *name;
    double ratio; // per cent
};

struct Link
{
    const char *name;
    const char *relation;
};

struct FundHouse // what only a fund company's card shows
{
    const char *englishName;
    const char *orgType;
    const char *scope;
    const char *scale;    // managed assets, 100 million yuan
    int managerCount;
    int funds[4];         // 股票型, 混合型, 债券型, 货币型
};

struct Institution
{
    const char *code;
    const char *keyword;   // in the name of a holding of the institution's that no product row names
    const char *holdingType; // its "sec_type"
    const char *name;
    const char *shortName; // "othername"
    const char *category;  // "paramchName"
    const char *founded;
    double capital;        // 10 thousand yuan
    const char *registered;
    const char *office;
    const char *phone;
    const char *web;
    const char *mail;
    const char *profile;
    Person chairman;       // the legal representative
    Person manager;        // who runs it ("总经理" on the card)
    Person third;          // a third executive (name null: none)
    Holder holders[3];     // its shareholders (name null: no more)
    Link related[2];       // related institutions (name null: no more)
    int holdingCount;      // holdings in listed companies
    const FundHouse *fundHouse; // null: not a fund company
};

struct Product
{
    const char *match; // the product's name as it stands in the holder's name
    const char *institution;
    const char *code;
    const char *shortName;
    const char *type;  // "sec_type"
    // a fund
    const char *fullName;
    const char *fundType;
    const char *custodian;
    const char *manager; // the fund manager (a plan: its manager is the institution)
    const char *released;
    const char *founded;
    double createSize, assetSize, shareSize, bonus; // 100 million yuan / units, yuan per unit
    const char *benchmark;
    const char *trackTarget; // null: none
    // an asset-management plan
    const char *duration;
    const char *style;
    double total, actual; // yuan
};

const FundHouse kEFund{"E Fund Management Co., Ltd.", "其他有限责任公司",
                       "公开募集证券投资基金管理；基金销售；特定客户资产管理；中国证监会许可的其他业务",
                       "16520.45", 78, {98, 126, 92, 26}};
const FundHouse kHuaxia{"Huaxia Fund Management Co., Ltd.", "有限责任公司（中外合资）",
                        "基金募集；基金销售；资产管理；中国证监会许可的其他业务", "17860.12", 84, {110, 140, 98, 21}};

// The keywords and product names are matched against the holder's name as the product list
// is asked (in half-width characters), the more particular first: "华信证券(香港)" before
// "华信证券".
const Institution kInstitutions[] = {
    {"80000229", "易方达", "公募基金", "易方达基金管理有限公司", "易方达基金", "基金公司", "2001-04-17", 13244.2,
     "广东省珠海市横琴新区荣粤道188号6层", "广东省广州市天河区珠江新城珠江东路30号广州银行大厦40-43楼", "020-85102688",
     "www.efund-demo.example", "service@efund-demo.example",
     "易方达基金管理有限公司是一家综合性资产管理公司，业务涵盖公募基金、特定客户资产管理和养老金管理，以主动权益与固定收益投资见长。",
     {"刘晓岚", "董事长"}, {"陈立新", "总经理"}, {"黄敏", "督察长"},
     {{"广东粤盛投资控股有限公司", 22.65}, {"珠江实业集团有限公司", 22.65}, {"广州市广永国有资产经营有限公司", 15.10}},
     {{"易方达资产管理有限公司", "全资子公司"}, {"易方达国际控股有限公司", "全资子公司"}}, 0, &kEFund},
    {"80000222", "华夏", "公募基金", "华夏基金管理有限公司", "华夏基金", "基金公司", "1998-04-09", 23800,
     "北京市顺义区安庆大街甲3号院", "北京市朝阳区北辰西路6号院北辰中心C座5层", "010-88066688", "www.huaxia-fund.example", "service@huaxia-fund.example",
     "华夏基金管理有限公司是国内首批全国性基金管理公司之一，管理股票、混合、债券、指数和货币市场基金，并为社保基金和企业年金管理资产。",
     {"杨振宇", "董事长"}, {"李一梅", "总经理"}, {"孙立", "督察长"},
     {{"华证控股有限公司", 62.20}, {"北京京盛投资管理有限公司", 27.80}, {"上海浦江资本管理有限公司", 10.00}},
     {{"华夏资本管理有限公司", "全资子公司"}, {"华夏基金（香港）有限公司", "全资子公司"}}, 0, &kHuaxia},
    {"80050229", "中国人寿", "保险产品", "中国人寿保险股份有限公司", "国寿", "保险公司", "2003-06-30", 2826470.5,
     "北京市西城区金融大街16号", "北京市西城区金融大街16号", "010-63631234", "www.demo-life.example", "service@demo-life.example",
     "公司是一家以人身保险为主业的大型保险企业，经营人寿保险、健康保险、意外伤害保险等业务，并通过资产管理子公司开展投资管理。",
     {"王伟", "董事长"}, {"李明", "总裁"}, {"赵静", "董事会秘书"},
     {{"中国人寿保险（集团）公司", 68.3657}, {"香港中央结算（代理人）有限公司", 25.5}, {nullptr, 0}},
     {{"国寿资产管理有限公司", "子公司"}, {"国寿养老保险股份有限公司", "控股子公司"}}, 46, nullptr},
    {"80000155", "中信证券", "自营", "中信证券股份有限公司", "中信证券", "证券公司", "1995-10-25", 1482054.6724,
     "广东省深圳市福田区中心三路8号", "北京市朝阳区亮马桥路48号", "0755-23835888", "www.demo-sec.example", "ir@demo-sec.example",
     "公司是综合性证券公司，业务涵盖证券经纪、投资银行、资产管理、自营投资与研究等。",
     {"张佑", "董事长"}, {"杨华", "总经理"}, {nullptr, nullptr},
     {{"中国中信有限公司", 18.45}, {nullptr, 0}, {nullptr, 0}},
     {{"中信证券（山东）有限责任公司", "证券公司分公司,券商分公司"}, {"金石投资有限公司", "全资子公司"}}, 28, nullptr},
    {"80000302", "华信证券(香港)", "自营", "华信证券（香港）有限公司", "华信香港", "证券公司", "2007-08-16", 150000,
     "香港特别行政区金钟道89号力宝中心1座20楼", "香港特别行政区金钟道89号力宝中心1座20楼", "852-28621888",
     "www.huaxin-hk.example", "ir@huaxin-hk.example", "公司是华信证券股份有限公司在香港设立的全资子公司，从事证券交易、企业融资与资产管理业务。",
     {"何嘉文", "董事长"}, {"梁志成", "总经理"}, {nullptr, nullptr},
     {{"华信证券股份有限公司", 100.0}, {nullptr, 0}, {nullptr, 0}},
     {{"华信资产管理（香港）有限公司", "全资子公司"}, {nullptr, nullptr}}, 12, nullptr},
    {"80000301", "华信证券", "自营", "华信证券股份有限公司", "华信证券", "证券公司", "2001-12-28", 720000,
     "上海市浦东新区世纪大道100号", "上海市浦东新区世纪大道100号环球金融中心45层", "021-38565888", "www.huaxin-sec.example", "ir@huaxin-sec.example",
     "公司是全国性综合类证券公司，经营证券经纪、证券承销与保荐、证券自营、融资融券和资产管理等业务。",
     {"钟国平", "董事长"}, {"吴海涛", "总经理"}, {"许琳", "董事会秘书"},
     {{"上海华信控股集团有限公司", 31.50}, {"香港中央结算（代理人）有限公司", 18.20}, {nullptr, 0}},
     {{"华信证券（香港）有限公司", "全资子公司"}, {"华信期货有限公司", "控股子公司"}}, 35, nullptr},
    {"80000011", "社保基金", "社保组合", "全国社会保障基金理事会", "社保基金", "社保基金", "2000-08-01", 80000,
     "北京市西城区丰汇园11号丰汇时代大厦南座", "北京市西城区丰汇园11号丰汇时代大厦南座", "010-66093888",
     "www.ssf-demo.example", "office@ssf-demo.example", "理事会负责管理运营全国社会保障基金，基金资产由理事会直接运作或委托投资管理人运作。",
     {"刘建华", "理事长"}, {"郑宇", "副理事长"}, {nullptr, nullptr},
     {{nullptr, 0}, {nullptr, 0}, {nullptr, 0}},
     {{"社保基金投资管理中心", "下属机构"}, {nullptr, nullptr}}, 64, nullptr},
};

const Product kProducts[] = {
    {"易方达科技创新混合", "80000229", "005261", "易方达科技创新混合", "公募基金", "易方达科技创新混合型证券投资基金",
     "混合型", "中国工商银行股份有限公司", "郑晓峰", "2018-09-03", "2018-09-20", 30.12, 62.85, 38.40, 0.85,
     "中国战略新兴产业成份指数收益率×60%+中债总指数收益率×40%", nullptr, nullptr, nullptr, 0, 0},
    {"易方达价值精选股票", "80000229", "110109", "易方达价值精选股票", "公募基金", "易方达价值精选股票型证券投资基金",
     "股票型", "招商银行股份有限公司", "王海宁", "2015-05-11", "2015-06-02", 45.30, 88.17, 52.96, 1.62,
     "沪深300指数收益率×85%+中证全债指数收益率×15%", nullptr, nullptr, nullptr, 0, 0},
    {"易方达中小盘混合", "80000229", "110211", "易方达中小盘混合", "公募基金", "易方达中小盘混合型证券投资基金", "混合型",
     "中国银行股份有限公司", "张卫东", "2008-05-26", "2008-06-19", 12.60, 105.42, 21.03, 3.18,
     "中证700指数收益率×65%+中债总指数收益率×35%", nullptr, nullptr, nullptr, 0, 0},
    {"易方达稳健增长1号", "80000229", "YF0001", "易方达稳健增长1号", "资管计划", nullptr, nullptr, nullptr, nullptr,
     nullptr, "2022-03-08", 0, 0, 0, 0, nullptr, nullptr, "3年", "稳健型", 500000000, 468000000},
    {"华夏成长精选混合", "80000222", "000581", "华夏成长精选混合", "公募基金", "华夏成长精选混合型证券投资基金", "混合型",
     "中国建设银行股份有限公司", "刘明远", "2014-03-10", "2014-04-01", 18.90, 36.74, 24.15, 1.05,
     "沪深300指数收益率×70%+上证国债指数收益率×30%", nullptr, nullptr, nullptr, 0, 0},
    {"华夏中证500指数增强", "80000222", "007994", "华夏中证500指数增强", "公募基金", "华夏中证500指数增强型证券投资基金",
     "指数型", "中国农业银行股份有限公司", "徐晓峰", "2019-11-18", "2019-12-04", 8.75, 22.31, 19.60, 0.35,
     "中证500指数收益率×95%+银行活期存款利率（税后）×5%", "中证500指数", nullptr, nullptr, 0, 0},
    {"华夏稳健增长资产管理计划", "80000222", "HX0008", "华夏稳健增长", "资管计划", nullptr, nullptr, nullptr, nullptr,
     nullptr, "2020-07-15", 0, 0, 0, 0, nullptr, nullptr, "5年", "稳健型", 800000000, 652300000},
    {"中信证券星辰1号", "80000155", "ZX0001", "中信证券星辰1号", "资管计划", nullptr, nullptr, nullptr, nullptr, nullptr,
     "2019-09-26", 0, 0, 0, 0, nullptr, nullptr, "10年", "成长型", 1200000000, 980500000},
    // The insurer's asset manager holds for the insurer: no product of its own.
    {"中国人寿保险资产管理", "80050229", "", nullptr, "保险资管", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0,
     0, 0, 0, nullptr, nullptr, nullptr, nullptr, 0, 0},
};

QString text(const char *s)
{
    return s ? QString::fromUtf8(s) : QString();
}

// A stable number of a text (the same on every run).
quint32 mix(const QString &s)
{
    quint32 h = 2166136261u;
    for (const QChar c : s) {
        h ^= c.unicode();
        h *= 16777619u;
    }
    return h;
}

// A number in [low, high) that follows the text.
double spread(const QString &s, double low, double high)
{
    return low + (high - low) * (mix(s) % 10000) / 10000.0;
}

double rounded(double v, int decimals)
{
    const double f = std::pow(10.0, decimals);
    return std::round(v * f) / f;
}

const Institution *institution(const QString &code)
{
    for (const Institution &i : kInstitutions)
        if (code == QLatin1String(i.code))
            return &i;
    return nullptr;
}

const Product *productOf(const QString &code)
{
    if (code.isEmpty())
        return nullptr;
    for (const Product &p : kProducts)
        if (code == QLatin1String(p.code))
            return &p;
    return nullptr;
}

// The industry sections of a template entry with the figures of `who`: market values and
// shares scaled, each by one factor, so that names, order and ranks stay.
QJsonObject industrySections(const QJsonObject &templ, const QString &who)
{
    const double scale = spread(who + QStringLiteral("scale"), 0.45, 1.6);
    const double shareScale = spread(who + QStringLiteral("share"), 0.8, 1.1);
    QJsonObject allocation = templ.value(QStringLiteral("allocation")).toObject();
    QJsonArray shares;
    for (const QJsonValue &v : allocation.value(QStringLiteral("industryInfoList")).toArray()) {
        QJsonObject o = v.toObject();
        o.insert(QStringLiteral("ratio"), rounded(o.value(QStringLiteral("ratio")).toDouble() * shareScale, 2));
        o.insert(QStringLiteral("exposedMarketValue"), rounded(o.value(QStringLiteral("exposedMarketValue")).toDouble() * scale, 2));
        shares.append(o);
    }
    allocation.insert(QStringLiteral("industryInfoList"), shares);

    QJsonObject companies = templ.value(QStringLiteral("industryCompanies")).toObject();
    for (const char *list : {"valueRankCompanyInfoList", "revenueRankCompanyInfoList"}) {
        QJsonArray rows;
        for (const QJsonValue &v : companies.value(QLatin1String(list)).toArray()) {
            QJsonObject o = v.toObject();
            o.insert(QStringLiteral("positionValue"), rounded(o.value(QStringLiteral("positionValue")).toDouble() * scale, 2));
            o.insert(QStringLiteral("positionRatio"), rounded(o.value(QStringLiteral("positionRatio")).toDouble() * scale, 2));
            rows.append(o);
        }
        companies.insert(QLatin1String(list), rows);
    }
    return QJsonObject{{QStringLiteral("allocation"), allocation}, {QStringLiteral("industryCompanies"), companies}};
}

QJsonArray executives(const Institution &i)
{
    QJsonArray list;
    for (const Person &p : {i.chairman, i.manager, i.third})
        if (p.name)
            list.append(QJsonObject{{QStringLiteral("PERSONNAME"), text(p.name)}, {QStringLiteral("POST"), text(p.post)}});
    return list;
}

} // namespace

QJsonArray productRules()
{
    QJsonArray rules;
    auto rule = [&rules](const char *match, const Institution &i, const QString &code, const QString &name,
                         const QString &type, const QString &manager) {
        QJsonObject product{{QStringLiteral("companyName"), text(i.name)},
                            {QStringLiteral("companycode"), text(i.code)},
                            {QStringLiteral("securitycode"), code},
                            {QStringLiteral("sec_type"), type},
                            {QStringLiteral("fmanager"), manager},
                            {QStringLiteral("paramchName"), text(i.category)},
                            {QStringLiteral("othername"), text(i.shortName)}};
        if (!name.isEmpty()) // else the holder's own name
            product.insert(QStringLiteral("securityname"), name);
        rules.append(QJsonObject{{QStringLiteral("contains"), text(match)}, {QStringLiteral("product"), product}});
    };
    for (const Product &p : kProducts) {
        const Institution *i = institution(text(p.institution));
        // A fund names its manager; a plan is managed by the institution itself.
        rule(p.match, *i, text(p.code), text(p.shortName), text(p.type), p.fullName ? text(p.manager) : (p.duration ? text(i->name) : QString()));
    }
    for (const Institution &i : kInstitutions)
        rule(i.keyword, i, QString(), QString(), text(i.holdingType), QString());
    return rules;
}

QJsonObject fundOrg(const QString &code, const QJsonObject &industryTemplate)
{
    const Institution *i = institution(code);
    if (!i || !i->fundHouse)
        return QJsonObject();
    const FundHouse &h = *i->fundHouse;
    static const char *const typeNames[] = {"股票型", "混合型", "债券型", "货币型"};
    QJsonArray types;
    int total = 0;
    for (int k = 0; k < 4; ++k) {
        types.append(QJsonObject{{QStringLiteral("fundTypeName"), text(typeNames[k])}, {QStringLiteral("count"), h.funds[k]}});
        total += h.funds[k];
    }
    QJsonObject base{{QStringLiteral("companyName"), text(i->name)},
                     {QStringLiteral("fEnName"), text(h.englishName)},
                     {QStringLiteral("orgType"), text(h.orgType)},
                     {QStringLiteral("foundDate"), text(i->founded)},
                     {QStringLiteral("regCapital"), QString::number(i->capital, 'f', 1)},
                     {QStringLiteral("regAddress"), text(i->registered)},
                     {QStringLiteral("legRepresent"), text(i->chairman.name)},
                     {QStringLiteral("officeAddress"), text(i->office)},
                     {QStringLiteral("gManager"), text(i->manager.name)},
                     {QStringLiteral("compWeb"), text(i->web)},
                     {QStringLiteral("compPhone"), text(i->phone)},
                     {QStringLiteral("customerMail"), text(i->mail)},
                     {QStringLiteral("businScope"), text(h.scope)},
                     {QStringLiteral("operScale"), text(h.scale)},
                     {QStringLiteral("managerCount"), h.managerCount},
                     {QStringLiteral("compProfile"), text(i->profile)},
                     {QStringLiteral("fundCount"), total},
                     {QStringLiteral("fundTypeInfoList"), types}};
    QJsonObject entry = industrySections(industryTemplate, code);
    entry.insert(QStringLiteral("base"), base);
    return entry;
}

QJsonObject fund(const QString &code, const QJsonObject &industryTemplate)
{
    const Product *p = productOf(code);
    if (!p || !p->fullName)
        return QJsonObject();
    const Institution *i = institution(text(p->institution));
    QJsonObject base{{QStringLiteral("fundFullName"), text(p->fullName)},
                     {QStringLiteral("fundShortName"), text(p->shortName)},
                     {QStringLiteral("releaseDate"), text(p->released)},
                     {QStringLiteral("fundCode"), text(p->code)},
                     {QStringLiteral("fundType"), text(p->fundType)},
                     {QStringLiteral("fundCreateDate"), text(p->founded)},
                     {QStringLiteral("fundCreateSize"), p->createSize},
                     {QStringLiteral("fundAssetSize"), p->assetSize},
                     {QStringLiteral("fundShareSize"), p->shareSize},
                     {QStringLiteral("changeDate_S"), QStringLiteral("2026-09-30")},
                     {QStringLiteral("cumulativeShareOutBonus"), p->bonus},
                     {QStringLiteral("fundAdministrator"), text(i->name)},
                     {QStringLiteral("fundConsignor"), text(p->custodian)},
                     {QStringLiteral("fundManager"), text(p->manager)},
                     {QStringLiteral("performanceComparisonBenchmark"), text(p->benchmark)},
                     {QStringLiteral("trackTarget"), p->trackTarget ? QJsonValue(text(p->trackTarget)) : QJsonValue()}};
    QJsonObject entry = industrySections(industryTemplate, code);
    entry.insert(QStringLiteral("base"), base);
    return entry;
}

QJsonObject org(const QString &code)
{
    const Institution *i = institution(code);
    if (!i)
        return QJsonObject();
    QJsonObject base{{QStringLiteral("companyname"), text(i->name)},
                     {QStringLiteral("paramchname"), text(i->category)},
                     {QStringLiteral("founddate"), text(i->founded)},
                     {QStringLiteral("regcapital"), i->capital},
                     {QStringLiteral("legrepresent"), text(i->chairman.name)},
                     {QStringLiteral("gmanager"), text(i->manager.name)},
                     {QStringLiteral("email"), text(i->mail)},
                     {QStringLiteral("phone"), text(i->phone)},
                     {QStringLiteral("regaddress"), text(i->registered)},
                     {QStringLiteral("officeaddress"), text(i->office)},
                     {QStringLiteral("compprofile"), text(i->profile)}};
    QJsonArray holders, related;
    for (const Holder &h : i->holders)
        if (h.name)
            holders.append(QJsonObject{{QStringLiteral("SHAREHDNAME"), text(h.name)}, {QStringLiteral("SHAREHDRATIO"), h.ratio}});
    for (const Link &l : i->related)
        if (l.name)
            related.append(QJsonObject{{QStringLiteral("RELINSTNAME"), text(l.name)}, {QStringLiteral("RELATIONSHIP"), text(l.relation)}});
    QJsonObject entry{{QStringLiteral("base"), base},
                      {QStringLiteral("relations"),
                       QJsonObject{{QStringLiteral("SharehdInfo"), holders},
                                   {QStringLiteral("SeniorExecutiveInfo"), executives(*i)},
                                   {QStringLiteral("RelationshipInfo"), related}}}};
    if (i->holdingCount > 0)
        entry.insert(QStringLiteral("holdingCount"), i->holdingCount);
    return entry;
}

QJsonObject product(const QString &code, const QJsonArray &holdingPool)
{
    const Product *p = productOf(code);
    if (!p || !p->duration)
        return QJsonObject();
    const Institution *i = institution(text(p->institution));
    const QJsonObject base{{QStringLiteral("fmanager"), text(i->name)},
                           {QStringLiteral("duration"), text(p->duration)},
                           {QStringLiteral("founddate"), text(p->founded)},
                           {QStringLiteral("istype"), text(p->style)},
                           {QStringLiteral("companyName"), text(i->name)},
                           {QStringLiteral("actualscale"), p->actual},
                           {QStringLiteral("ftotal"), p->total}};
    // A year of weekly net values up to the last Friday of the registers, newest first, with
    // the index the plan is measured against.
    QJsonArray values;
    const QDate last(2026, 11, 27);
    double value = 1.0 + spread(code, 0.0, 0.12);
    double index = 3700.0 + spread(code + QStringLiteral("index"), 0.0, 300.0);
    for (int week = 0; week < 53; ++week) {
        const QString date = last.addDays(-7 * week).toString(QStringLiteral("yyyy-MM-dd"));
        values.append(QJsonObject{{QStringLiteral("CHANGEDATE"), date},
                                  {QStringLiteral("NVPER"), rounded(value, 4)},
                                  {QStringLiteral("NEW"), rounded(index, 2)}});
        value /= 1.0 + spread(code + date, -0.012, 0.016);
        index /= 1.0 + spread(code + date + QStringLiteral("index"), -0.015, 0.017);
    }
    QJsonArray holdings;
    for (int k = 0; k < 6 && k < holdingPool.size(); ++k) {
        const QString name = holdingPool.at(k * 2 % holdingPool.size()).toString();
        holdings.append(QJsonObject{{QStringLiteral("STOCKNAME"), name},
                                    {QStringLiteral("ENDDATE"), QStringLiteral("2026-09-30")},
                                    {QStringLiteral("VPOSITION"), qint64(spread(code + name, 2.0e6, 6.0e7))}});
    }
    return QJsonObject{{QStringLiteral("SecinnerBaseInfo"), base},
                       {QStringLiteral("NetProductValueInfo"), values},
                       {QStringLiteral("StockOwnerInfo"), holdings}};
}

void addRelationGraph(const QSet<QString> &codes, QJsonArray *nodes, QJsonArray *relations)
{
    for (const Institution &i : kInstitutions) {
        const QString code = text(i.code);
        if (!codes.contains(code))
            continue;
        nodes->append(QJsonObject{{QStringLiteral("id"), code},
                                  {QStringLiteral("nodeType"), QStringLiteral("机构")},
                                  {QStringLiteral("name"), text(i.name)},
                                  {QStringLiteral("level"), 2}});
        for (int k = 0; k < int(std::size(i.related)) && i.related[k].name; ++k) {
            const QString id = code + QStringLiteral("-R") + QString::number(k + 1);
            nodes->append(QJsonObject{{QStringLiteral("id"), id},
                                      {QStringLiteral("nodeType"), QStringLiteral("机构")},
                                      {QStringLiteral("name"), text(i.related[k].name)},
                                      {QStringLiteral("level"), 3}});
            relations->append(QJsonObject{{QStringLiteral("id"), code},
                                          {QStringLiteral("relation_id"), id},
                                          {QStringLiteral("relation"), text(i.related[k].relation)}});
        }
    }
}

} // namespace demo
} // namespace emulator
