// Market data of the cloud service: stock prices, share changes, margin trading and the
// fund-product lookup. Daily figures are generated from the date, so any range can be asked.
#include "serviceemulator.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>

namespace emulator {

namespace {

const QString kDate = QStringLiteral("yyyy-MM-dd");

// A stable pseudo-random figure per code, day and salt.
double figure(const QString &code, const QDate &day, int salt, double low, double high)
{
    quint32 h = 2166136261u;
    const QByteArray key = code.toLatin1() + day.toString(kDate).toLatin1() + QByteArray::number(salt);
    for (char c : key)
        h = (h ^ quint8(c)) * 16777619u;
    return low + (high - low) * (h % 10000) / 10000.0;
}

QList<QDate> tradingDays(const QDate &from, const QDate &to, int cap)
{
    QList<QDate> days;
    for (QDate d = from; d.isValid() && d <= to && days.size() < cap; d = d.addDays(1))
        if (d.dayOfWeek() <= 5)
            days.append(d);
    return days;
}

} // namespace

void registerMarketRoutes(ServiceEmulator &emu)
{
    const QString cloud = ServiceEmulator::CloudBase;
    ServiceEmulator *e = &emu;

    emu.addRoute(cloud + "/analyze/getStockPriceInfo", [](const Request &r) {
        const QString code = r.field(QStringLiteral("companyCode"));
        const QDate start = QDate::fromString(r.field(QStringLiteral("start")), kDate);
        const QDate end = QDate::fromString(r.field(QStringLiteral("end")), kDate);
        QJsonArray days;
        for (const QDate &d : tradingDays(start, end, 4000)) {
            const double close = figure(code, d, 1, 8.0, 12.0);
            QJsonObject o;
            o.insert(QStringLiteral("SECINNERCODE"), QStringLiteral("1000") + code);
            o.insert(QStringLiteral("SECURITYCODE"), code);
            o.insert(QStringLiteral("TRADEDATE"), d.toString(kDate));
            o.insert(QStringLiteral("LCLOSE"), figure(code, d.addDays(-1), 1, 8.0, 12.0));
            o.insert(QStringLiteral("NEW"), close);
            o.insert(QStringLiteral("NEWHFQJ"), close * 1.8);
            o.insert(QStringLiteral("NEWQFQJ"), close * 0.9);
            o.insert(QStringLiteral("HIGH"), close * 1.03);
            o.insert(QStringLiteral("LOW"), close * 0.97);
            o.insert(QStringLiteral("OPEN"), figure(code, d, 2, 8.0, 12.0));
            o.insert(QStringLiteral("TURNRATE"), figure(code, d, 3, 0.2, 4.0));
            o.insert(QStringLiteral("PCHG"), figure(code, d, 4, -5.0, 5.0));
            days.append(o);
        }
        return ok(days);
    });

    emu.addRoute(cloud + "/analyze/getSharesChange", [e](const Request &r) {
        const QString code = r.field(QStringLiteral("companyCode"));
        const QString since = r.field(QStringLiteral("date"));
        const QJsonObject byCode = e->fixtureValue(QStringLiteral("market")).value(QStringLiteral("sharesChange")).toObject();
        QJsonArray out;
        // Events of the day sent are repeated: the client has to skip what it holds.
        for (const QJsonValue &v : byCode.value(code).toArray()) {
            QJsonObject o = v.toObject();
            if (!since.isEmpty() && o.value(QStringLiteral("changeDate")).toString() < since)
                continue;
            o.insert(QStringLiteral("companyCode"), code);
            out.append(o);
        }
        return ok(out);
    });

    emu.addRoute(cloud + "/analyze/getTradMtMarginData", [e](const Request &r) {
        const QString code = r.field(QStringLiteral("securityCode"));
        const QDate from = QDate::fromString(r.field(QStringLiteral("tradeDate")), kDate);
        const QJsonArray marginCodes = e->fixtureValue(QStringLiteral("market")).value(QStringLiteral("marginCodes")).toArray();
        QJsonArray out;
        if (!marginCodes.contains(code) || !from.isValid())
            return ok(out);
        const QDate to = qMin(QDate::currentDate(), from.addDays(800));
        for (const QDate &d : tradingDays(from, to, 4000)) {
            QJsonObject o;
            const double rzye = figure(code, d, 11, 2.0e8, 4.0e8);
            const double rqye = figure(code, d, 12, 1.0e6, 9.0e6);
            o.insert(QStringLiteral("TRADEDATE"), d.toString(kDate));
            o.insert(QStringLiteral("RZYE"), qRound64(rzye));
            o.insert(QStringLiteral("RQYE"), qRound64(rqye));
            o.insert(QStringLiteral("RZRQYE"), qRound64(rzye + rqye));
            o.insert(QStringLiteral("RZMRE"), qRound64(figure(code, d, 13, 1.0e6, 3.0e7)));
            o.insert(QStringLiteral("RQMCL"), qRound64(figure(code, d, 14, 1.0e3, 5.0e5)));
            o.insert(QStringLiteral("RQYL"), qRound64(figure(code, d, 15, 1.0e5, 9.0e5)));
            o.insert(QStringLiteral("RQCHL"), qRound64(figure(code, d, 16, 1.0e3, 5.0e5)));
            o.insert(QStringLiteral("RZCHE"), qRound64(figure(code, d, 17, 1.0e6, 3.0e7)));
            out.append(o);
        }
        return ok(out);
    });

    emu.addRoute(cloud + "/analyze/getFundProductList", [e](const Request &r) {
        const QJsonArray holders = QJsonDocument::fromJson(r.field(QStringLiteral("data")).toUtf8()).array();
        const QJsonArray rules = e->fixtureValue(QStringLiteral("fundproducts")).value(QStringLiteral("rules")).toArray();
        QJsonArray out;
        for (const QJsonValue &hv : holders) {
            const QJsonObject holder = hv.toObject();
            const QString name = holder.value(QStringLiteral("holderName")).toString();
            for (const QJsonValue &rv : rules) {
                const QJsonObject rule = rv.toObject();
                if (!name.contains(rule.value(QStringLiteral("contains")).toString()))
                    continue;
                QJsonObject o = rule.value(QStringLiteral("product")).toObject();
                o.insert(QStringLiteral("holderID"), holder.value(QStringLiteral("holderID")));
                o.insert(QStringLiteral("holderNameAlias"), holder.value(QStringLiteral("holderNameAlias")));
                if (!o.contains(QStringLiteral("securityname")))
                    o.insert(QStringLiteral("securityname"), holder.value(QStringLiteral("holderNameAlias")));
                out.append(o);
                break;
            }
        }
        return ok(out);
    });
}

} // namespace emulator
