// Market data of the cloud service: stock prices, share changes, margin trading and the
// fund-product lookup. Daily figures are generated from the date, so any range can be asked;
// the prices follow the bonus and transfer events that the share-change route reports.
#include "demoinstitutions.h"
#include "serviceemulator.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPair>

#include <algorithm>
#include <cmath>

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


// B shares trade in another currency, at about a tenth of the A shares' figures, quoted to
// three decimals; A shares to two.
bool isBShare(const QString &code)
{
    return code.startsWith(QLatin1Char('9')) || code.startsWith(QLatin1Char('2'));
}

double rounded(double value, int places)
{
    const double scale = std::pow(10.0, places);
    return std::round(value * scale) / scale;
}

// The prices of one stock: a smooth forward-adjusted series (today's share basis) from which
// the unadjusted price follows by the bonus and transfer events of the share-change fixture.
// After the ex-date of 2.5 bonus shares per 10 the unadjusted price is 1/1.25 of the day
// before, as on the exchange; the backward-adjusted price (listing basis) runs on unbroken.
class PriceModel
{
public:
    struct Day
    {
        double previousClose; // the exchange's reference: the day before, adjusted for the day's event
        double open, high, low, close;
        double forwardClose, backwardClose;
    };

    PriceModel(const QString &code, const QJsonObject &market) : m_code(code)
    {
        m_level = figure(code, QDate(2000, 1, 1), 9, 7.0, 13.0) * (isBShare(code) ? 0.1 : 1.0);
        for (const QJsonValue &v : market.value(QStringLiteral("sharesChange")).toObject().value(code).toArray()) {
            const QJsonObject event = v.toObject();
            const double perTen = event.value(QStringLiteral("transferration")).toDouble(0.0);
            const QDate exDate = QDate::fromString(event.value(QStringLiteral("changeDate")).toString(), kDate);
            if (perTen > 0.0 && exDate.isValid()) {
                m_events.append({exDate, 1.0 + perTen / 10.0});
                m_allFactors *= 1.0 + perTen / 10.0;
            }
        }
    }

    // The product of the events' factors whose ex-date is on or before d: a holding of that
    // day divided by it is the holding on the basis before every event.
    double shareBasis(const QDate &d) const { return factorsUpTo(d); }

    Day day(const QDate &d) const
    {
        QDate before = d.addDays(-1);
        while (before.dayOfWeek() > 5)
            before = before.addDays(-1);
        Day out;
        out.forwardClose = forward(d);
        out.backwardClose = out.forwardClose * m_allFactors;
        out.close = out.forwardClose * m_allFactors / factorsUpTo(d);
        out.previousClose = forward(before) * m_allFactors / factorsUpTo(d);
        out.open = out.previousClose * (1.0 + figure(m_code, d, 2, -0.012, 0.012));
        out.high = qMax(out.open, out.close) * (1.0 + figure(m_code, d, 5, 0.0, 0.015));
        out.low = qMin(out.open, out.close) * (1.0 - figure(m_code, d, 6, 0.0, 0.015));
        return out;
    }

private:
    // Two slow waves and a little daily noise: consecutive days differ by a few per cent.
    double forward(const QDate &d) const
    {
        const double t = QDate(2000, 1, 1).daysTo(d);
        const double waves = 1.0 + 0.12 * std::sin(2.0 * M_PI * t / 230.0) + 0.06 * std::sin(2.0 * M_PI * t / 61.0 + 1.3);
        return m_level * waves * (1.0 + figure(m_code, d, 1, -0.012, 0.012));
    }

    // The product of the events' factors whose ex-date is on or before d.
    double factorsUpTo(const QDate &d) const
    {
        double f = 1.0;
        for (const auto &event : m_events)
            if (event.first <= d)
                f *= event.second;
        return f;
    }

    QString m_code;
    double m_level = 10.0;
    double m_allFactors = 1.0;
    QList<QPair<QDate, double>> m_events;
};
// The shares held in credit (margin) accounts on any day: the fixture gives them on the
// register dates; between two dates they move in a straight line on the basis before every
// event, so that a bonus issue raises them with the holdings; before the first and after the
// last date they stay.
class CreditShares
{
public:
    CreditShares(const QJsonArray &points, const PriceModel &prices) : m_prices(prices)
    {
        for (const QJsonValue &v : points) {
            const QJsonObject o = v.toObject();
            const QDate d = QDate::fromString(o.value(QStringLiteral("date")).toString(), kDate);
            if (d.isValid())
                m_points.append({d, o.value(QStringLiteral("shares")).toDouble() / prices.shareBasis(d)});
        }
        std::sort(m_points.begin(), m_points.end());
    }

    bool isEmpty() const { return m_points.isEmpty(); }

    double on(const QDate &d) const
    {
        double base = m_points.first().second;
        if (d >= m_points.last().first) {
            base = m_points.last().second;
        } else {
            for (int i = 1; i < m_points.size(); ++i) {
                if (d < m_points.at(i).first) {
                    const auto &a = m_points.at(i - 1), &b = m_points.at(i);
                    const double t = qBound(0.0, double(a.first.daysTo(d)) / double(a.first.daysTo(b.first)), 1.0);
                    base = a.second + (b.second - a.second) * t;
                    break;
                }
            }
        }
        return base * m_prices.shareBasis(d);
    }

private:
    const PriceModel &m_prices;
    QList<QPair<QDate, double>> m_points;
};

} // namespace

void registerMarketRoutes(ServiceEmulator &emu)
{
    const QString cloud = ServiceEmulator::CloudBase;
    ServiceEmulator *e = &emu;

    emu.addRoute(cloud + "/analyze/getStockPriceInfo", [e](const Request &r) {
        const QString code = r.field(QStringLiteral("companyCode"));
        const QDate start = QDate::fromString(r.field(QStringLiteral("start")), kDate);
        const QDate end = QDate::fromString(r.field(QStringLiteral("end")), kDate);
        const PriceModel model(code, e->fixtureValue(QStringLiteral("market")));
        const int places = isBShare(code) ? 3 : 2;
        auto price = [places](double value) { return rounded(value, places); };
        QJsonArray days;
        for (const QDate &d : tradingDays(start, end, 4000)) {
            const PriceModel::Day day = model.day(d);
            QJsonObject o;
            o.insert(QStringLiteral("SECINNERCODE"), QStringLiteral("1000") + code);
            o.insert(QStringLiteral("SECURITYCODE"), code);
            o.insert(QStringLiteral("TRADEDATE"), d.toString(kDate));
            o.insert(QStringLiteral("LCLOSE"), price(day.previousClose));
            o.insert(QStringLiteral("NEW"), price(day.close));
            o.insert(QStringLiteral("NEWHFQJ"), price(day.backwardClose));
            o.insert(QStringLiteral("NEWQFQJ"), price(day.forwardClose));
            o.insert(QStringLiteral("HIGH"), price(day.high));
            o.insert(QStringLiteral("LOW"), price(day.low));
            o.insert(QStringLiteral("OPEN"), price(day.open));
            o.insert(QStringLiteral("TURNRATE"), rounded(figure(code, d, 3, 0.2, 4.0), 2));
            o.insert(QStringLiteral("PCHG"), rounded((day.close / day.previousClose - 1.0) * 100.0, 2));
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

    // The margin figures stand in proportion to the shares in credit accounts and the price:
    // the financing balance is about three fifths of their market value (the rest of the
    // guarantee is the clients' own), the shares lent short about one per cent of them; a
    // day's buying, repayment, short sales and returns are a few per cent of the balances.
    emu.addRoute(cloud + "/analyze/getTradMtMarginData", [e](const Request &r) {
        const QString code = r.field(QStringLiteral("securityCode"));
        const QDate from = QDate::fromString(r.field(QStringLiteral("tradeDate")), kDate);
        const QJsonObject market = e->fixtureValue(QStringLiteral("market"));
        const QJsonArray marginCodes = market.value(QStringLiteral("marginCodes")).toArray();
        QJsonArray out;
        if (!marginCodes.contains(code) || !from.isValid())
            return ok(out);
        const PriceModel prices(code, market);
        const CreditShares credit(market.value(QStringLiteral("creditShares")).toObject().value(code).toArray(), prices);
        if (credit.isEmpty())
            return ok(out);
        const QDate to = qMin(QDate::currentDate(), from.addDays(800));
        for (const QDate &d : tradingDays(from, to, 4000)) {
            const double t = QDate(2000, 1, 1).daysTo(d);
            const double close = prices.day(d).close;
            const double shares = credit.on(d);
            const double financed = 0.6 + 0.04 * std::sin(2.0 * M_PI * t / 97.0) + 0.01 * std::sin(2.0 * M_PI * t / 13.0);
            const double rzye = shares * close * financed;
            const double lent = std::round(shares * (0.009 + 0.003 * std::sin(2.0 * M_PI * t / 71.0 + 0.7)) / 100.0) * 100.0;
            const double rqye = lent * close;
            QJsonObject o;
            o.insert(QStringLiteral("TRADEDATE"), d.toString(kDate));
            o.insert(QStringLiteral("RZYE"), qRound64(rzye));
            o.insert(QStringLiteral("RQYE"), qRound64(rqye));
            o.insert(QStringLiteral("RZRQYE"), qRound64(rzye + rqye));
            o.insert(QStringLiteral("RZMRE"), qRound64(rzye * figure(code, d, 13, 0.015, 0.06)));
            o.insert(QStringLiteral("RZCHE"), qRound64(rzye * figure(code, d, 17, 0.015, 0.06)));
            o.insert(QStringLiteral("RQYL"), qRound64(lent));
            o.insert(QStringLiteral("RQMCL"), qRound64(std::round(lent * figure(code, d, 14, 0.02, 0.12) / 100.0) * 100.0));
            o.insert(QStringLiteral("RQCHL"), qRound64(std::round(lent * figure(code, d, 16, 0.02, 0.12) / 100.0) * 100.0));
            out.append(o);
        }
        return ok(out);
    });

    emu.addRoute(cloud + "/analyze/getFundProductList", [e](const Request &r) {
        const QJsonArray holders = QJsonDocument::fromJson(r.field(QStringLiteral("data")).toUtf8()).array();
        // The fixture's rules first, then those of the demo's institutions.
        QJsonArray rules = e->fixtureValue(QStringLiteral("fundproducts")).value(QStringLiteral("rules")).toArray();
        for (const QJsonValue &rule : demo::productRules())
            rules.append(rule);
        QJsonArray out;
        for (const QJsonValue &hv : holders) {
            const QJsonObject holder = hv.toObject();
            const QString name = holder.value(QStringLiteral("holderName")).toString(); // half-width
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
