// Cloud, identity and company-service functions of the login.
#include "serviceemulator.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>

namespace emulator {

namespace {

QString md5Hex(const QString &text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

QString hostBase(const Request &r)
{
    return QStringLiteral("http://") + r.headers.value(QStringLiteral("host"));
}

// Compares dotted versions numerically ("2.10" is newer than "2.9").
int compareDotted(const QString &a, const QString &b)
{
    const QStringList x = a.split(QLatin1Char('.'));
    const QStringList y = b.split(QLatin1Char('.'));
    for (int i = 0; i < qMax(x.size(), y.size()); ++i) {
        const int p = x.value(i).toInt();
        const int q = y.value(i).toInt();
        if (p != q)
            return p < q ? -1 : 1;
    }
    return 0;
}

Response tokenRefused()
{
    return refuse(QStringLiteral("error.00006"), QStringLiteral("accessToken已过期，请重新登录"));
}

} // namespace

void registerLoginRoutes(ServiceEmulator &emu)
{
    const QString cloud = ServiceEmulator::CloudBase;
    const QString idm = ServiceEmulator::IdentityBase;
    ServiceEmulator *e = &emu;

    emu.addRoute(cloud + "/application/portCloudApplicationForAnalyze", [e](const Request &r) {
        const QString code = r.field(QStringLiteral("companyCode"));
        if (e->company(code).isEmpty())
            return refuse(QStringLiteral("error.00001"), QStringLiteral("公司代码不存在或未开通服务"));
        QJsonObject result;
        result.insert(QStringLiteral("appUrl"), hostBase(r) + ServiceEmulator::companyServicePath(code) + "/");
        return ok(result);
    });

    emu.addRoute(QStringLiteral("/company-api/*/api/analyzeLogin"), [e](const Request &r) {
        const QString code = r.pathArgs.value(0);
        const QJsonObject company = e->company(code);
        const QString userName = r.field(QStringLiteral("userName"));
        const QString digest = r.field(QStringLiteral("password"));
        for (const QJsonValue &v : company.value(QStringLiteral("users")).toArray()) {
            const QJsonObject user = v.toObject();
            if (user.value(QStringLiteral("userName")).toString() != userName)
                continue;
            if (md5Hex(user.value(QStringLiteral("password")).toString()) != digest)
                break;
            const auto tokens = e->issueTokens(code);
            QJsonObject result;
            result.insert(QStringLiteral("accessToken"), tokens.first);
            result.insert(QStringLiteral("refreshToken"), tokens.second);
            result.insert(QStringLiteral("personId"), user.value(QStringLiteral("personId")));
            result.insert(QStringLiteral("personName"), user.value(QStringLiteral("personName")));
            result.insert(QStringLiteral("companyShortName"),
                          company.value(QStringLiteral("companyInfo")).toObject().value(QStringLiteral("zhSortName")));
            return ok(result);
        }
        return refuse(QStringLiteral("error.00002"), QStringLiteral("用户名或密码错误"));
    });

    emu.addRoute(QStringLiteral("/company-api/*/api/analyze/getCompanyInfo"), [e](const Request &r) {
        const QString token = r.field(QStringLiteral("accessToken"));
        const QString code = r.pathArgs.value(0);
        if (!e->tokenValid(token) || e->tokenCompany(token) != code)
            return tokenRefused();
        return ok(e->company(code).value(QStringLiteral("companyInfo")));
    });

    emu.addRoute(QStringLiteral("/company-api/*/api/analyze/getManagerInfo"), [e](const Request &r) {
        const QString token = r.field(QStringLiteral("accessToken"));
        const QString code = r.pathArgs.value(0);
        if (!e->tokenValid(token) || e->tokenCompany(token) != code)
            return tokenRefused();
        return ok(e->company(code).value(QStringLiteral("managers")));
    });

    emu.addRoute(QStringLiteral("/company-api/*/api/refreshToken"), [e](const Request &r) {
        Q_UNUSED(e)
        const QString code = r.pathArgs.value(0);
        if (r.field(QStringLiteral("refreshToken")).isEmpty() || e->company(code).isEmpty())
            return refuse(QStringLiteral("error.00007"), QStringLiteral("refreshToken无效"));
        const auto tokens = e->issueTokens(code);
        QJsonObject result;
        result.insert(QStringLiteral("accessToken"), tokens.first);
        result.insert(QStringLiteral("refreshToken"), tokens.second);
        return ok(result);
    });

    // An SMS is accepted ("result": true) for a token issued for this company, with numbers
    // and a text; an empty field is refused with its own code.
    emu.addRoute(QStringLiteral("/company-api/*/api/analyze/sendSMS"), [e](const Request &r) {
        const QString token = r.field(QStringLiteral("accessToken"));
        if (!e->tokenValid(token) || e->tokenCompany(token) != r.pathArgs.value(0))
            return tokenRefused();
        if (r.field(QStringLiteral("telphone")).isEmpty())
            return refuse(QStringLiteral("error.00021"), QStringLiteral("手机号码不能为空"));
        if (r.field(QStringLiteral("content")).isEmpty())
            return refuse(QStringLiteral("error.00022"), QStringLiteral("短信内容不能为空"));
        return ok(QJsonValue(true));
    });

    emu.addRoute(idm + "/api/user/getVerifyCode", [e](const Request &r) {
        const QString mobile = r.field(QStringLiteral("userName"));
        for (const QJsonValue &c : e->fixtureValue(QStringLiteral("companies")).value(QStringLiteral("companies")).toArray())
            for (const QJsonValue &p : c.toObject().value(QStringLiteral("phones")).toArray())
                if (p.toObject().value(QStringLiteral("mobile")).toString() == mobile)
                    return ok(QJsonObject());
        return refuse(QStringLiteral("error.00010"), QStringLiteral("手机号未注册"));
    });

    emu.addRoute(idm + "/api/user/loginByType", [e](const Request &r) {
        const QString code = r.field(QStringLiteral("companyCode"));
        const QJsonObject company = e->company(code);
        if (company.isEmpty())
            return refuse(QStringLiteral("error.00001"), QStringLiteral("公司代码不存在或未开通服务"));
        const QString mobile = r.field(QStringLiteral("mobile"));
        for (const QJsonValue &v : company.value(QStringLiteral("phones")).toArray()) {
            const QJsonObject phone = v.toObject();
            if (phone.value(QStringLiteral("mobile")).toString() != mobile)
                continue;
            if (phone.value(QStringLiteral("verifyCode")).toString() != r.field(QStringLiteral("verifyCode")))
                return refuse(QStringLiteral("error.00003"), QStringLiteral("验证码错误或已失效"));
            const auto tokens = e->issueTokens(code);
            QJsonObject bind;
            bind.insert(QStringLiteral("accessToken"), tokens.first);
            bind.insert(QStringLiteral("refreshToken"), tokens.second);
            bind.insert(QStringLiteral("userId"), phone.value(QStringLiteral("userId")));
            bind.insert(QStringLiteral("personName"), phone.value(QStringLiteral("personName")));
            bind.insert(QStringLiteral("companyName"),
                        company.value(QStringLiteral("companyInfo")).toObject().value(QStringLiteral("zhSortName")));
            QJsonObject result;
            result.insert(QStringLiteral("bindCompanyInfo"), bind);
            return ok(result);
        }
        return refuse(QStringLiteral("error.00004"), QStringLiteral("手机号与公司不匹配"));
    });

    emu.addRoute(cloud + "/analyze/getCompanyABShareInfo", [e](const Request &r) {
        const QJsonObject company = e->company(r.field(QStringLiteral("companyCode")));
        if (company.isEmpty())
            return refuse(QStringLiteral("error.00001"), QStringLiteral("公司代码不存在或未开通服务"));
        return ok(company.value(QStringLiteral("abShareInfo")));
    });

    emu.addRoute(cloud + "/analyze/saveAnalyzeLog", [](const Request &) { return ok(QJsonValue()); });

    emu.addRoute(cloud + "/analyze/getLastVersion", [e](const Request &r) {
        const QString mine = r.field(QStringLiteral("version"));
        QJsonArray newer;
        for (const QJsonValue &v : e->fixtureValue(QStringLiteral("versions")).value(QStringLiteral("versions")).toArray())
            if (compareDotted(v.toObject().value(QStringLiteral("version")).toString(), mine) > 0)
                newer.append(v);
        return ok(newer);
    });
}

} // namespace emulator
