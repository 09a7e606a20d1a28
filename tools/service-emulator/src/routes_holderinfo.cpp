// Functions behind the single-holder tab and the institution pages: fund and fund-company
// base information, industry allocation, top holdings within the listed company's industry,
// non-fund products (fixture "fundinfo", then the demo's table), and the company's investor directory (fixture
// "investordirectory"), which keeps what is uploaded for as long as the emulator runs.
#include "demoinstitutions.h"
#include "serviceemulator.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace emulator {

namespace {

// The first n elements of the array (series come newest first); all when n is not a positive
// number.
QJsonArray slice(const QJsonArray &array, const QString &n)
{
    bool ok = false;
    const int count = n.toInt(&ok);
    if (!ok || count <= 0 || count >= array.size())
        return array;
    QJsonArray out;
    for (int i = 0; i < count; ++i)
        out.append(array.at(i));
    return out;
}

// A fund's answers for the request: the first of its "variants" whose industryStandard and
// reportDate (each when given) equal the request's replaces the entry's allocation and
// industry companies.
QJsonObject forRequest(QJsonObject entry, const Request &r)
{
    for (const QJsonValue &v : entry.value(QStringLiteral("variants")).toArray()) {
        const QJsonObject variant = v.toObject();
        bool matches = true;
        for (const char *key : {"industryStandard", "reportDate"}) {
            const QString wanted = variant.value(QLatin1String(key)).toString();
            if (!wanted.isEmpty() && wanted != r.field(QLatin1String(key)))
                matches = false;
        }
        if (!matches)
            continue;
        for (const char *key : {"allocation", "industryCompanies"})
            if (variant.contains(QLatin1String(key)))
                entry.insert(QLatin1String(key), variant.value(QLatin1String(key)));
        break;
    }
    return entry;
}

// The industry-allocation answer of one fund or fund company, its list cut to topNumber.
QJsonObject allocation(const QJsonObject &entry, const Request &r)
{
    QJsonObject o = entry.value(QStringLiteral("allocation")).toObject();
    if (o.isEmpty())
        return o;
    o.insert(QStringLiteral("industryInfoList"),
             slice(o.value(QStringLiteral("industryInfoList")).toArray(), r.field(QStringLiteral("topNumber"))));
    return o;
}

// The top-holdings answer: both rankings cut to topNumber, the industry named as in the
// allocation.
QJsonObject industryCompanies(const QJsonObject &entry, const Request &r)
{
    const QJsonObject fixture = entry.value(QStringLiteral("industryCompanies")).toObject();
    if (fixture.isEmpty())
        return fixture;
    const QString top = r.field(QStringLiteral("topNumber"));
    QJsonObject o;
    o.insert(QStringLiteral("belongIndustryName"),
             entry.value(QStringLiteral("allocation")).toObject().value(QStringLiteral("belongIndustryName")));
    o.insert(QStringLiteral("importanceDegree"), fixture.value(QStringLiteral("importanceDegree")));
    for (const char *list : {"valueRankCompanyInfoList", "revenueRankCompanyInfoList"})
        o.insert(QLatin1String(list), slice(fixture.value(QLatin1String(list)).toArray(), top));
    return o;
}

// The entries whose industry sections the demo's funds and fund companies follow, each with
// figures of its own.
const QString kIndustryTemplateFund = QStringLiteral("110011");
const QString kIndustryTemplateFundOrg = QStringLiteral("80043374");

Response tokenRefused()
{
    return refuse(QStringLiteral("error.00006"), QStringLiteral("accessToken已过期，请重新登录"));
}

} // namespace

void registerHolderInfoRoutes(ServiceEmulator &emu)
{
    const QString cloud = ServiceEmulator::CloudBase;
    ServiceEmulator *e = &emu;
    // A code of the fixture file answers from there, any other from the demo's table.
    auto fund = [e](const Request &r) {
        const QJsonObject funds = e->fixtureValue(QStringLiteral("fundinfo")).value(QStringLiteral("funds")).toObject();
        const QString code = r.field(QStringLiteral("securityCode"));
        return forRequest(funds.contains(code) ? funds.value(code).toObject()
                                               : demo::fund(code, funds.value(kIndustryTemplateFund).toObject()),
                          r);
    };
    auto fundOrg = [e](const Request &r) {
        const QJsonObject orgs = e->fixtureValue(QStringLiteral("fundinfo")).value(QStringLiteral("fundOrgs")).toObject();
        const QString code = r.field(QStringLiteral("companyCode"));
        return orgs.contains(code) ? orgs.value(code).toObject()
                                   : demo::fundOrg(code, orgs.value(kIndustryTemplateFundOrg).toObject());
    };

    emu.addRoute(cloud + "/analyze/getFundBaseInfo", [fund](const Request &r) {
        return ok(fund(r).value(QStringLiteral("base")).toObject());
    });
    emu.addRoute(cloud + "/analyze/getFundOrgBaseInfo", [fundOrg](const Request &r) {
        return ok(fundOrg(r).value(QStringLiteral("base")).toObject());
    });
    emu.addRoute(cloud + "/analyze/getFundHoldIndustryAllLocationInfo", [fund](const Request &r) {
        return ok(allocation(fund(r), r));
    });
    emu.addRoute(cloud + "/analyze/getFundOrgHoldIndustryAllocationInfo", [fundOrg](const Request &r) {
        return ok(allocation(fundOrg(r), r));
    });
    emu.addRoute(cloud + "/analyze/getFundHoldIndustryCompanyList", [fund](const Request &r) {
        return ok(industryCompanies(fund(r), r));
    });
    emu.addRoute(cloud + "/analyze/getFundOrgHoldIndustryCompanyList", [fundOrg](const Request &r) {
        return ok(industryCompanies(fundOrg(r), r));
    });

    emu.addRoute(cloud + "/analyze/getProductInfo", [e](const Request &r) {
        const QJsonObject products = e->fixtureValue(QStringLiteral("fundinfo")).value(QStringLiteral("products")).toObject();
        const QString code = r.field(QStringLiteral("securityCode"));
        QJsonObject product = products.value(code).toObject();
        if (!products.contains(code))
            product = demo::product(code, e->fixtureValue(QStringLiteral("orginfo")).value(QStringLiteral("holdingPool")).toArray());
        if (product.isEmpty())
            product = products.value(QStringLiteral("default")).toObject();
        product.insert(QStringLiteral("NetProductValueInfo"),
                       slice(product.value(QStringLiteral("NetProductValueInfo")).toArray(),
                             r.field(QStringLiteral("netValueCount"))));
        product.insert(QStringLiteral("StockOwnerInfo"),
                       slice(product.value(QStringLiteral("StockOwnerInfo")).toArray(), r.field(QStringLiteral("stockCount"))));
        return ok(product);
    });

    // "00" adds the holders the directory does not hold yet and answers the others as
    // repeatPerson; "01" overwrites (or adds) every holder sent.
    emu.addRoute(QStringLiteral("/company-api/*/api/investor_relations/addInvestorDirectory"), [e](const Request &r) {
        const QString code = r.pathArgs.value(0);
        const QString token = r.field(QStringLiteral("accessToken"));
        if (!e->tokenValid(token) || e->tokenCompany(token) != code)
            return tokenRefused();
        const QString type = r.field(QStringLiteral("type"));
        if (type != QLatin1String("00") && type != QLatin1String("01"))
            return refuse(QStringLiteral("error.00012"), QStringLiteral("type参数错误"));
        QJsonParseError err;
        const QJsonDocument doc = QJsonDocument::fromJson(r.field(QStringLiteral("holders")).toUtf8(), &err);
        if (err.error != QJsonParseError::NoError || !doc.isArray() || doc.array().isEmpty())
            return refuse(QStringLiteral("error.00011"), QStringLiteral("holders参数错误"));
        for (const QJsonValue &v : doc.array()) {
            const QJsonObject h = v.toObject();
            if (h.value(QStringLiteral("sName")).toString().isEmpty() || !h.value(QStringLiteral("sCode")).isString())
                return refuse(QStringLiteral("error.00011"), QStringLiteral("holders参数错误"));
        }

        QJsonObject &fixture = e->fixture(QStringLiteral("investordirectory"));
        QJsonObject directories = fixture.value(QStringLiteral("directories")).toObject();
        QJsonArray directory = directories.value(code).toArray();
        auto find = [&directory](const QString &sCode) {
            for (int i = 0; i < directory.size(); ++i)
                if (directory.at(i).toObject().value(QStringLiteral("sCode")).toString() == sCode)
                    return i;
            return -1;
        };
        int added = 0;
        QJsonArray repeated;
        for (const QJsonValue &v : doc.array()) {
            const QJsonObject h = v.toObject();
            const int at = find(h.value(QStringLiteral("sCode")).toString());
            if (at >= 0 && type == QLatin1String("00")) {
                repeated.append(directory.at(at));
                continue;
            }
            if (at >= 0)
                directory.replace(at, h);
            else
                directory.append(h);
            ++added;
        }
        directories.insert(code, directory);
        fixture.insert(QStringLiteral("directories"), directories);

        QJsonObject result;
        result.insert(QStringLiteral("successCount"), added);
        result.insert(QStringLiteral("failedCount"), repeated.size());
        result.insert(QStringLiteral("repeatPerson"), repeated);
        return ok(result);
    });
}

} // namespace emulator
