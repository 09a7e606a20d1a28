// Functions behind the institution tab and the fund dialogs (fixture "orginfo", then the
// demo's table): the
// registration data of institutions that are not fund companies, their relation lists and
// holdings, the holdings of a fund or fund company in a report period, their holding of the
// company's shares per date with two distribution schemes, and the attention degree per
// date. Generated figures depend only on the request, so every answer can be asked again.
#include "demoinstitutions.h"
#include "serviceemulator.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>

namespace emulator {

namespace {

// A stable number of a text (the same on every run).
quint32 mix(const QString &text)
{
    quint32 h = 2166136261u;
    for (const QChar c : text) {
        h ^= c.unicode();
        h *= 16777619u;
    }
    return h;
}

QString fixed(double v, int decimals)
{
    return QString::number(v, 'f', decimals);
}

// The report-period holdings of a fund or fund company: 123 companies, market value falling.
QJsonArray periodHoldings(const QJsonObject &fixture, const QString &who, const QString &reportDate, bool fundOrg)
{
    const QJsonArray names = fixture.value(QStringLiteral("holdingPool")).toArray();
    const QJsonArray industries = fixture.value(QStringLiteral("industryPool")).toArray();
    QJsonArray list;
    const quint32 seed = mix(who + reportDate);
    for (int i = 0; i < 123; ++i) {
        const quint32 h = mix(QString::number(seed) + QString::number(i));
        const QString name = names.at(i % names.size()).toString() + (i < names.size() ? QString() : QString::number(i / names.size()));
        const qint64 shares = 100000 + qint64(h % 9000000);
        const double value = (123 - i) * 1000.0 + (h % 1000) / 100.0;
        const double ratio = (123 - i) / 50.0 + (h % 10000) / 100000.0;
        list.append(QJsonObject{{QStringLiteral("companyName"), name},
                                {QStringLiteral("industryTypeName"), industries.at(h % industries.size()).toString()},
                                {QStringLiteral("shareholdNumber"), QString::number(shares)},
                                {QStringLiteral("shareholdMarketValue"), fixed(value, fundOrg ? 2 : 4)},
                                {QStringLiteral("positionRatio"), fixed(ratio, fundOrg ? 4 : 2)}});
    }
    return list;
}

// The holdings of an institution in listed companies, "holdingCount" of them.
QJsonArray orgHoldings(const QJsonObject &fixture, const QString &code, const QJsonObject &org)
{
    if (org.contains(QStringLiteral("holdings")))
        return org.value(QStringLiteral("holdings")).toArray();
    const QJsonArray names = fixture.value(QStringLiteral("holdingPool")).toArray();
    const int count = org.value(QStringLiteral("holdingCount")).toInt();
    const QString holder = org.value(QStringLiteral("base")).toObject().value(QStringLiteral("companyname")).toString();
    QJsonArray list;
    for (int i = 0; i < count; ++i) {
        const quint32 h = mix(code + QString::number(i));
        const QDate date = QDate(2026, 9, 30).addMonths(-3 * int(h % 4));
        list.append(QJsonObject{
            {QStringLiteral("SECURITYNAME"), names.at(i % names.size()).toString() + (i < names.size() ? QString() : QString::number(i / names.size()))},
            {QStringLiteral("VPOSITION"), fixed(500 + (h % 2000000) / 10.0, 2)},
            {QStringLiteral("SHAREHDNAME"), holder + (i % 3 == 0 ? QString() : QStringLiteral("－传统－普通保险产品"))},
            {QStringLiteral("NOTICEDATE"), date.toString(QStringLiteral("yyyy-MM-dd"))}});
    }
    return list;
}

QStringList parseDates(const QString &text)
{
    QStringList dates;
    for (const QJsonValue &v : QJsonDocument::fromJson(text.toUtf8()).array())
        dates << v.toString();
    return dates;
}

// One figure per date sent; the two schemes fall after the second date and on the last one.
QJsonObject holdingChange(const QJsonObject &fixture, const QString &who, const QStringList &dates)
{
    QJsonArray figures;
    for (const QString &d : dates) {
        const quint32 h = mix(who + d);
        figures.append(QJsonObject{{QStringLiteral("date"), d},
                                   {QStringLiteral("fundShares"), QString::number(2000000 + h % 3000000)},
                                   {QStringLiteral("sharehdNum"), QString::number(1000000 + h % 2000000)}});
    }
    QJsonArray schemes;
    const QJsonArray texts = fixture.value(QStringLiteral("schemes")).toArray();
    if (dates.size() >= 3) {
        const QDate after = QDate::fromString(dates.at(1), QStringLiteral("yyyy-MM-dd")).addDays(1);
        schemes.append(QJsonObject{{QStringLiteral("exdividendDate"), after.toString(QStringLiteral("yyyy-MM-dd"))},
                                   {QStringLiteral("assignDescription"), texts.at(0).toString()}});
        schemes.append(QJsonObject{{QStringLiteral("exdividendDate"), dates.last()},
                                   {QStringLiteral("assignDescription"), texts.at(1).toString()}});
    }
    return QJsonObject{{QStringLiteral("assignSchemeList"), schemes}, {QStringLiteral("fundInfoList"), figures}};
}

// One attention value per element of "paramList".
QJsonObject attention(const QString &who, const QString &paramList)
{
    QJsonArray values;
    for (const QJsonValue &v : QJsonDocument::fromJson(paramList.toUtf8()).array()) {
        const QString date = v.toObject().value(QStringLiteral("date")).toString();
        const quint32 h = mix(who + date);
        values.append(QJsonObject{{QStringLiteral("date"), date},
                                  {QStringLiteral("emphasisValue"), fixed(2.0 + (h % 600) / 100.0, 2)}});
    }
    return QJsonObject{{QStringLiteral("fundOrgEmphasisList"), values}};
}

} // namespace

void registerOrgInfoRoutes(ServiceEmulator &emu)
{
    const QString cloud = ServiceEmulator::CloudBase;
    ServiceEmulator *e = &emu;
    auto org = [e](const QString &code) {
        const QJsonObject orgs = e->fixtureValue(QStringLiteral("orginfo")).value(QStringLiteral("orgs")).toObject();
        return orgs.contains(code) ? orgs.value(code).toObject() : demo::org(code);
    };

    emu.addRoute(cloud + "/analyze/getOrgInfo", [org](const Request &r) {
        return ok(org(r.field(QStringLiteral("companyCode"))).value(QStringLiteral("base")).toObject());
    });
    emu.addRoute(cloud + "/analyze/getInstitutionRelationInfo", [e, org](const Request &r) {
        const QString code = r.field(QStringLiteral("companyCode"));
        const QString flag = r.field(QStringLiteral("typeFlag"));
        if (flag == QLatin1String("1")) {
            QJsonObject lists = org(code).value(QStringLiteral("relations")).toObject();
            for (const char *key : {"SharehdInfo", "SeniorExecutiveInfo", "RelationshipInfo"})
                if (!lists.contains(QLatin1String(key)))
                    lists.insert(QLatin1String(key), QJsonArray());
            return ok(lists);
        }
        if (flag == QLatin1String("2"))
            return ok(QJsonObject{{QStringLiteral("OrgOwnerInfo"),
                                   orgHoldings(e->fixtureValue(QStringLiteral("orginfo")), code, org(code))}});
        return refuse(QStringLiteral("error.00011"), QStringLiteral("typeFlag参数错误"));
    });
    emu.addRoute(cloud + "/analyze/getFundHoldAllCompanyList", [e](const Request &r) {
        return ok(periodHoldings(e->fixtureValue(QStringLiteral("orginfo")), r.field(QStringLiteral("securityCode")),
                                 r.field(QStringLiteral("reportDate")), false));
    });
    emu.addRoute(cloud + "/analyze/getFundOrgHoldAllCompanyList", [e](const Request &r) {
        return ok(periodHoldings(e->fixtureValue(QStringLiteral("orginfo")), r.field(QStringLiteral("companyCode")),
                                 r.field(QStringLiteral("reportDate")), true));
    });
    emu.addRoute(cloud + "/analyze/getFundHoldingshareChangeInfo", [e](const Request &r) {
        return ok(holdingChange(e->fixtureValue(QStringLiteral("orginfo")), r.field(QStringLiteral("securityCode")),
                                parseDates(r.field(QStringLiteral("dateList")))));
    });
    emu.addRoute(cloud + "/analyze/getFundOrgHoldingshareChangeInfo", [e](const Request &r) {
        return ok(holdingChange(e->fixtureValue(QStringLiteral("orginfo")), r.field(QStringLiteral("companyCode")),
                                parseDates(r.field(QStringLiteral("dateList")))));
    });
    emu.addRoute(cloud + "/analyze/getFundHoldingEmphasisInfos", [](const Request &r) {
        return ok(attention(r.field(QStringLiteral("securityCode")), r.field(QStringLiteral("paramList"))));
    });
    emu.addRoute(cloud + "/analyze/getFundOrgHoldingEmphasisInfos", [](const Request &r) {
        return ok(attention(r.field(QStringLiteral("companyCode")), r.field(QStringLiteral("paramList"))));
    });
}

} // namespace emulator
