#include "loginchain.h"

#include "DBSrc/dbburiedpoint.h"
#include "DBSrc/dbloginform.h"
#include "common/AppConfig.h"
#include "common/Logger.h"
#include "common/TextHelpers.h"
#include "common/constants.h"
#include "companydatabase.h"
#include "serviceprotocol.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>

namespace {

// Reads a reply body as a JSON object; false when it is not a non-empty object.
bool readObject(const QByteArray &body, QJsonObject *object)
{
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(body, &err);
    LOG_PROCESS("Param:%s,%d", err.errorString().toUtf8().constData(), int(body.size()));
    if (err.error != QJsonParseError::NoError || !doc.isObject() || doc.object().isEmpty())
        return false;
    *object = doc.object();
    return true;
}

bool successIsFalse(const QJsonObject &o)
{
    const QJsonValue s = o.value(QStringLiteral("success"));
    return s.isBool() && !s.toBool();
}

QString stringOf(const QJsonObject &o, const char *key)
{
    const QJsonValue v = o.value(QLatin1String(key));
    return v.isString() ? v.toString() : QString();
}

QString refusal(const QJsonObject &o)
{
    return stringOf(o, "errorCode") + QLatin1Char(':') + stringOf(o, "errorMsg");
}

// The managers of a company: a short list.
const int kMaxManagers = 1000;

// Every key named is a text, or missing, or null.
bool textsOnly(const QJsonObject &o, std::initializer_list<const char *> keys)
{
    service::FieldReader r;
    for (const char *key : keys)
        r.string(o, key);
    if (!r.ok())
        service::logFailure(r.failure());
    return r.ok();
}

// Stores a key of the object into target only when it is present as a string.
void takeString(const QJsonObject &o, const char *key, QString *target)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isString())
        *target = v.toString();
}

} // namespace

LoginChain::LoginChain(QObject *parent)
    : QObject(parent)
    , m_manager(new QNetworkAccessManager(this))
    , m_db(new dbLoginForm(this))
{
    qRegisterMetaType<LoginMessage>();
}

LoginChain::~LoginChain()
{
    for (QNetworkReply *reply : m_manager->findChildren<QNetworkReply *>())
        reply->disconnect(this);
}

QString LoginChain::passwordDigest(const QString &password)
{
    return getHashHex(password, QCryptographicHash::Md5);
}

QNetworkReply *LoginChain::post(const QString &base, const QString &route, const QByteArray &body, const char *slot,
                                int timeoutMs)
{
    const QString url = service::serviceAddress(base, route);
    QNetworkReply *reply = service::postBounded(*m_manager, service::makeRequest(service::serviceUrl(url, QString())),
                                                body, {timeoutMs > 0 ? timeoutMs : m_timeoutMs, service::kRecordReplyBytes});
    connect(reply, SIGNAL(finished()), this, slot);
    // Bodies carry passwords, tokens and codes: only their size and the address are logged.
    LOG_PROCESS("Param:%d,%s", int(body.size()), url.toUtf8().constData());
    return reply;
}

void LoginChain::fail(LoginMessage::Icon icon, const QString &code, const QString &text, const QString &arg1,
                      const QString &arg2)
{
    LoginMessage m;
    m.icon = code.startsWith(QLatin1Char('E')) ? LoginMessage::Critical : icon;
    m.code = code;
    m.text = text;
    m.arg1 = arg1;
    m.arg2 = arg2;
    LOG_PROCESS("Error:%s", code.isEmpty() ? text.toUtf8().constData() : code.toUtf8().constData());
    emit failed(m);
}

QString LoginChain::networkFailureCode(int error) const
{
    if (error == QNetworkReply::UnknownServerError)
        return QStringLiteral("I0054");
    return m_proxyInUse ? QStringLiteral("I0053") : QStringLiteral("I0026");
}

bool LoginChain::failOnTransport(QNetworkReply *reply, LoginMessage::Icon icon, QByteArray *body)
{
    *body = service::takeBody(reply);
    const service::Failure f = service::transportFailure(reply);
    if (f.ok() && reply->error() == QNetworkReply::NoError)
        return false;
    service::logFailure(f);
    LOG_PROCESS("Error:%s", service::networkErrorName(reply->error()).toUtf8().constData());
    // No answer in time, an answer past its bound, one that is not HTTP, a refused
    // certificate, a connection kept from the service for a known cause and a proxy that could
    // not get the request to the service, or its answer back (its status named), are said as
    // such; a network that fails otherwise is told as before.
    if (f.namedObstacle() || f.proxyFault == service::ProxyFault::Onward || f.fault == service::Fault::Timeout
        || f.fault == service::Fault::TooLarge || f.fault == service::Fault::BadReply) {
        const service::FailureMessage m = service::failureMessage(f);
        fail(icon, m.code, QString(), m.arg1, m.arg2);
    } else {
        fail(icon, networkFailureCode(reply->error()));
    }
    return true;
}

void LoginChain::startPasswordLogin(const QString &companyCode, const QString &userName, const QString &password)
{
    LOG_START("Param:%s", companyCode.toUtf8().constData());
    m_companyCode = companyCode;
    m_userName = userName;
    m_password = password;
    post(g_appConfig->cloudApiUrl, API_COMPANY_APPLICATION,
         service::formBody({{QStringLiteral("companyCode"), companyCode}}), SLOT(authorizationReply()));
}

void LoginChain::startPhoneLogin(const QString &companyCode, const QString &phoneNumber, const QString &verifyCode)
{
    LOG_START("Param:%s", companyCode.toUtf8().constData());
    m_companyCode = companyCode;
    m_phoneNumber = phoneNumber;
    m_verifyCode = verifyCode;
    post(g_appConfig->cloudApiUrl, API_COMPANY_APPLICATION,
         service::formBody({{QStringLiteral("companyCode"), companyCode}}), SLOT(authorizationReplyForPhoneMode()));
}

QNetworkReply *LoginChain::takeReply()
{
    // The reply whose finished() ran the slot; released once the slot is done with it.
    auto *reply = qobject_cast<QNetworkReply *>(sender());
    if (reply) {
        reply->disconnect(this);
        reply->deleteLater();
    }
    return reply;
}

void LoginChain::authorizationReply()
{
    handleLookup(false);
}

void LoginChain::authorizationReplyForPhoneMode()
{
    handleLookup(true);
}

void LoginChain::handleLookup(bool phoneMode)
{
    QNetworkReply *reply = takeReply();
    if (!reply)
        return;
    LOG_PROCESS("Param:%d", int(reply->error()));
    QByteArray body;
    if (failOnTransport(reply, LoginMessage::Information, &body))
        return;
    QJsonObject o;
    if (!readObject(body, &o)) {
        fail(LoginMessage::Information, QStringLiteral("E0053"));
        return;
    }
    if (successIsFalse(o)) {
        fail(LoginMessage::Information, QString(), refusal(o));
        return;
    }
    if (!o.contains(QStringLiteral("result"))) {
        fail(LoginMessage::Information, QStringLiteral("E0053"));
        return;
    }
    const QJsonValue result = o.value(QStringLiteral("result"));
    if (!result.isObject()) {
        fail(LoginMessage::Information, QStringLiteral("E0053"));
        return;
    }
    const QJsonValue appUrl = result.toObject().value(QStringLiteral("appUrl"));
    if (!appUrl.isString() && !appUrl.isUndefined() && !appUrl.isNull()) {
        fail(LoginMessage::Information, QStringLiteral("E0053"));
        return;
    }
    if (!phoneMode)
        g_appConfig->companyServiceUrl = appUrl.isString() ? appUrl.toString() : QString();
    else if (appUrl.isString())
        g_appConfig->companyServiceUrl = appUrl.toString();
    if (g_appConfig->companyServiceUrl.endsWith(QLatin1Char('/')))
        g_appConfig->companyServiceUrl.chop(1);

    g_appConfig->companyCode = m_companyCode;
    if (phoneMode) {
        g_appConfig->phoneLogin = true;
        g_appConfig->phoneNumber = m_phoneNumber;
    }
    LoginMessage dbFailure;
    if (!checkAndOpenDatabase(&dbFailure)) {
        emit failed(dbFailure);
        return;
    }
    if (!phoneMode) {
        g_appConfig->userName = m_userName;
        g_appConfig->passwordHash = passwordDigest(m_password);
        g_appConfig->phoneLogin = false;
        const QByteArray body = service::formBody({{QStringLiteral("userName"), m_userName},
                                                   {QStringLiteral("password"), g_appConfig->passwordHash}});
        m_password.clear();
        post(g_appConfig->companyServiceUrl, API_ANALYZE_LOGIN, body, SLOT(loginReply()));
    } else {
        const QByteArray body = service::formBody({{QStringLiteral("companyCode"), m_companyCode},
                                                   {QStringLiteral("mobile"), m_phoneNumber},
                                                   {QStringLiteral("verifyCode"), m_verifyCode},
                                                   {QStringLiteral("type"), QStringLiteral("1")},
                                                   {QStringLiteral("appId"), QStringLiteral("analyze")},
                                                   {QStringLiteral("personName"), QStringLiteral("1")},
                                                   {QStringLiteral("sign"), QStringLiteral("1")}});
        m_verifyCode.clear();
        post(g_appConfig->identityApiUrl, API_LOGIN_BY_TYPE, body, SLOT(loginReplyForPhoneMode()));
    }
}

bool LoginChain::checkAndOpenDatabase(LoginMessage *failure)
{
    QString error;
    companydb::OpenRefusal refusal;
    const companydb::OpenResult opened = companydb::openCompanyDatabase(g_appConfig->companyCode, &error, &refusal);
    bool ok = opened != companydb::OpenResult::Failed;
    // A new copy is marked first, so that the upgrade finds its repairs done.
    if (ok && opened == companydb::OpenResult::Created)
        ok = companydb::initialiseFreshCompanyDatabase();
    if (ok)
        ok = companydb::upgradeCompanyDatabase();
    if (!ok && failure) {
        // The checks at open name what they found; any other failure is E0065 as it stands.
        failure->icon = LoginMessage::Critical;
        failure->code = refusal.code.isEmpty() ? QStringLiteral("E0065") : refusal.code;
        failure->arg1 = refusal.arg1;
        failure->text = refusal.text;
    }
    return ok;
}

void LoginChain::loginReply()
{
    handleLogin(false);
}

void LoginChain::loginReplyForPhoneMode()
{
    handleLogin(true);
}

void LoginChain::handleLogin(bool phoneMode)
{
    QNetworkReply *reply = takeReply();
    if (!reply)
        return;
    LOG_PROCESS("Param:%d", int(reply->error()));
    QJsonObject o;
    QByteArray body;
    if (failOnTransport(reply, LoginMessage::Critical, &body))
        return;
    if (!readObject(body, &o)) {
        fail(LoginMessage::Critical, QStringLiteral("E0053"));
        return;
    }
    if (successIsFalse(o)) {
        const QString msg = stringOf(o, "errorMsg");
        fail(LoginMessage::Critical, QStringLiteral("E0022"), msg);
        return;
    }
    const QJsonValue resultValue = o.value(QStringLiteral("result"));
    if (!resultValue.isObject()) {
        fail(LoginMessage::Critical, QStringLiteral("E0053"));
        return;
    }
    QJsonObject result = resultValue.toObject();
    if (!textsOnly(phoneMode ? result.value(QStringLiteral("bindCompanyInfo")).toObject() : result,
                   {"accessToken", "userId", "personId", "personName", "refreshToken", "companyName", "companyShortName"})) {
        fail(LoginMessage::Critical, QStringLiteral("E0053"));
        return;
    }
    QString personId, personName, shortName;
    if (phoneMode) {
        const QJsonValue bind = result.value(QStringLiteral("bindCompanyInfo"));
        result = bind.isObject() ? bind.toObject() : QJsonObject();
        takeString(result, "accessToken", &g_appConfig->accessToken);
        takeString(result, "userId", &g_appConfig->personId);
        takeString(result, "personName", &g_appConfig->personName);
        takeString(result, "refreshToken", &g_appConfig->refreshToken);
        takeString(result, "companyName", &g_appConfig->companyShortName);
        personId = stringOf(result, "userId");
        shortName = stringOf(result, "companyName");
    } else {
        takeString(result, "accessToken", &g_appConfig->accessToken);
        takeString(result, "personId", &g_appConfig->personId);
        takeString(result, "personName", &g_appConfig->personName);
        takeString(result, "refreshToken", &g_appConfig->refreshToken);
        takeString(result, "companyShortName", &g_appConfig->companyShortName);
        personId = m_userName;
        shortName = stringOf(result, "companyShortName");
    }
    personName = stringOf(result, "personName");
    sendGetCompanyInfoRequest();
    sendGetManagerInfoRequest();
    sendSaveAnalyzeLogRequest(personId, personName, m_companyCode, shortName);
}

void LoginChain::sendGetCompanyInfoRequest()
{
    post(g_appConfig->companyServiceUrl, API_GET_COMPANY_INFO,
         service::formBody({{QStringLiteral("accessToken"), g_appConfig->accessToken}}), SLOT(getCompanyInfoReply()));
}

void LoginChain::sendGetManagerInfoRequest()
{
    post(g_appConfig->companyServiceUrl, API_GET_MANAGER_INFO,
         service::formBody({{QStringLiteral("accessToken"), g_appConfig->accessToken}}), SLOT(getManagerInfoReply()));
}

void LoginChain::sendGetCompanyABShareInfoRequest(const QString &companyCode)
{
    post(g_appConfig->cloudApiUrl, API_GET_COMPANY_AB_SHARE_INFO,
         service::formBody({{QStringLiteral("companyCode"), companyCode}}), SLOT(getCompanyABShareInfoReply()));
}

void LoginChain::sendSaveAnalyzeLogRequest(const QString &userId, const QString &userName, const QString &companyCode,
                                           const QString &companyShortName)
{
    const QString url = service::serviceAddress(g_appConfig->cloudApiUrl, API_SAVE_ANALYZE_LOG);
    LOG_PROCESS("SaveAnalyzeLogUrl:%s", url.toUtf8().constData());
    const QString head = QStringLiteral("userId=") + userId + QStringLiteral(",userName=") + userName
                         + QStringLiteral(",companyCode=") + companyCode + QStringLiteral(",companyShortName=")
                         + companyShortName + QStringLiteral(",version=") + g_appConfig->version;
    const QNetworkRequest request = service::makeRequest(service::serviceUrl(url, QString()));
    auto send = [this, &request](const QString &record) {
        QNetworkReply *reply = service::postBounded(*m_manager, request,
                                                    service::formBody({{QStringLiteral("logContent"), record}}),
                                                    {m_timeoutMs, service::kRecordReplyBytes});
        connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
    };
    send(QLatin1Char('"') + head + QLatin1Char('"'));
    dbBuriedPoint table;
    for (const auto &event : table.getBuriedPointList())
        send(QLatin1Char('"') + head + QStringLiteral(",clickButtonName=") + event.first + QStringLiteral(",clickTime=")
             + event.second + QLatin1Char('"'));
}

void LoginChain::rewriteLoginRow()
{
    const AppConfig &c = *g_appConfig;
    QCOM_SystemInfoItem item;
    item.userCode = c.personId;
    item.userName = c.personName;
    item.companyCode = c.aShareCode;
    item.companySimpleName = c.aShareName;
    item.companyName = c.companyName;
    item.softVersion = c.version;
    item.totalCount = c.aShareCount;
    item.accessToken = c.accessToken;
    item.refreshToken = c.refreshToken;
    item.appUrl = c.companyServiceUrl;
    item.belongsPlate = c.belongsPlate;
    item.companyBCode = c.bShareCode;
    item.companyBSimpleName = c.bShareName;
    item.totalBCount = c.bShareCount;
    if (!m_db->rewriteSystemInfo(item))
        LOG_PROCESS("Error:%s", "the login row cannot be written");
}

void LoginChain::getCompanyInfoReply()
{
    QNetworkReply *reply = takeReply();
    if (!reply)
        return;
    QJsonObject o;
    QByteArray body;
    if (failOnTransport(reply, LoginMessage::Critical, &body))
        return;
    if (!readObject(body, &o) || !o.value(QStringLiteral("result")).isObject()) {
        fail(LoginMessage::Critical, QStringLiteral("E0053"));
        return;
    }
    const QJsonObject r = o.value(QStringLiteral("result")).toObject();
    // A field of the wrong type is a bad answer: nothing of it goes into the login row.
    if (!textsOnly(r, {"companyCode", "zhName", "zhSortName", "historyZhShortNames", "equityNum", "belongsPlate", "ipoFlag"})) {
        fail(LoginMessage::Critical, QStringLiteral("E0053"));
        return;
    }
    AppConfig &c = *g_appConfig;
    if (r.value(QStringLiteral("companyCode")).isString()) {
        c.listedCode = r.value(QStringLiteral("companyCode")).toString();
        c.currentStockCode = c.listedCode;
    }
    takeString(r, "zhName", &c.companyName);
    if (r.value(QStringLiteral("zhSortName")).isString()) {
        c.companyShortName = r.value(QStringLiteral("zhSortName")).toString();
        c.currentStockName = c.companyShortName;
    }
    if (r.value(QStringLiteral("historyZhShortNames")).isString()) {
        c.formerShortNames = r.value(QStringLiteral("historyZhShortNames")).toString().split(QStringLiteral("####"));
        c.currentNames = c.formerShortNames;
    }
    if (r.value(QStringLiteral("equityNum")).isString()) {
        c.equityNum = r.value(QStringLiteral("equityNum")).toString().remove(QLatin1Char(','));
        c.currentShareCount = c.equityNum;
    }
    takeString(r, "belongsPlate", &c.belongsPlate);
    takeString(r, "ipoFlag", &c.ipoFlag);
    rewriteLoginRow();
    // A repair that fails stays unmarked and is tried again at the next login.
    if (!companydb::repairIdentityOnce())
        LOG_PROCESS("Error:%s", "identity repair failed");
    if (c.ipoFlag != QLatin1String("2"))
        c.maxHolderCount = 1000;
    sendGetCompanyABShareInfoRequest(c.companyCode);
    emit companyInformationStored();
}

void LoginChain::getManagerInfoReply()
{
    QNetworkReply *reply = takeReply();
    if (!reply)
        return;
    const QByteArray body = service::takeBody(reply);
    const service::Failure transport = service::transportFailure(reply);
    if (!transport.ok() || reply->error() != QNetworkReply::NoError) {
        service::logFailure(transport);
        LOG_PROCESS("Error:%s", service::networkErrorName(reply->error()).toUtf8().constData());
        return;
    }
    QJsonObject o;
    if (!readObject(body, &o))
        return;
    // The stored managers are replaced only by a whole valid list.
    service::FieldReader r;
    QList<QCOM_ManagerInfoItem *> list;
    for (const QJsonObject &m : r.objects(o.value(QStringLiteral("result")), "result", kMaxManagers)) {
        auto *item = new QCOM_ManagerInfoItem;
        item->personName = r.string(m, "personName");
        item->jobName = r.string(m, "jobName");
        item->telephone = r.code(m, "telphone");
        item->email = r.string(m, "mail");
        item->identityTypeName = r.string(m, "identityTypeName");
        list.append(item);
    }
    if (!r.ok()) {
        service::logFailure(r.failure());
        qDeleteAll(list);
        return;
    }
    if (!m_db->replaceManagerInfo(list))
        LOG_PROCESS("Error:%s", "the managers cannot be written");
    qDeleteAll(list);
}

void LoginChain::getCompanyABShareInfoReply()
{
    QNetworkReply *reply = takeReply();
    if (!reply)
        return;
    QByteArray body;
    if (failOnTransport(reply, LoginMessage::Information, &body))
        return;
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(body, &err);
    if (err.error != QJsonParseError::NoError || !doc.isObject()) {
        fail(LoginMessage::Information, QStringLiteral("E0053"));
        return;
    }
    const QJsonObject o = doc.object();
    if (successIsFalse(o)) {
        fail(LoginMessage::Information, QString(), refusal(o));
        return;
    }
    service::FieldReader fields;
    const QJsonObject r = fields.object(o.value(QStringLiteral("result")), "result");
    auto text = [](const QString &t) { return t.isNull() ? QStringLiteral("") : t; };
    const QString aCode = text(fields.code(r, "ASECURITYCODE")), aName = text(fields.string(r, "ASECURITYSNAME")),
                  aShare = text(fields.numberText(r, "ASHARE"));
    const QString bCode = text(fields.code(r, "BSECURITYCODE")), bName = text(fields.string(r, "BSECURITYSNAME")),
                  bShare = text(fields.numberText(r, "BSHARE"));
    if (!fields.ok()) {
        service::logFailure(fields.failure());
        fail(LoginMessage::Information, QStringLiteral("E0053"));
        return;
    }
    const bool hasA = !aCode.isEmpty() && !aName.isEmpty();
    const bool hasB = !bCode.isEmpty() && !bName.isEmpty();
    AppConfig &c = *g_appConfig;
    if (hasA) {
        c.aShareCode = aCode;
        c.aShareName = aName;
        c.aShareCount = aShare;
    } else if (!hasB) {
        c.aShareCode = c.companyCode;
        c.aShareName = c.companyShortName;
        c.aShareCount = c.equityNum;
    } else {
        c.aShareCode.clear();
        c.aShareName.clear();
        c.aShareCount.clear();
    }
    if (hasB) {
        c.bShareCode = bCode;
        c.bShareName = bName;
        // A company with B shares only reports its count under "ASHARE".
        c.bShareCount = hasA ? bShare : aShare;
    } else {
        c.bShareCode.clear();
        c.bShareName.clear();
        c.bShareCount.clear();
    }
    c.shareStructure = hasA && hasB ? QStringLiteral("2") : (hasB ? QStringLiteral("1") : QStringLiteral("0"));
    rewriteLoginRow();
    if (!companydb::afterShareInformation())
        LOG_PROCESS("Error:%s", "A/B conversion or saved searches failed");
    LOG_END("Return:%s", "login accepted");
    emit succeeded();
}

void LoginChain::sendVerifyCode(const QString &phoneNumber)
{
    post(g_appConfig->identityApiUrl, API_GET_VERIFY_CODE,
         service::formBody({{QStringLiteral("appId"), QStringLiteral("analyze")},
                            {QStringLiteral("userName"), phoneNumber},
                            {QStringLiteral("sendSms"), QStringLiteral("true")}}),
         SLOT(sendVerifyCodeReply()), qMin(m_timeoutMs, VerifyCodeTimeoutMs));
}

void LoginChain::sendVerifyCodeReply()
{
    QNetworkReply *reply = takeReply();
    if (!reply)
        return;
    const QByteArray body = service::takeBody(reply);
    service::Failure f = service::transportFailure(reply);
    LoginMessage m;
    m.icon = LoginMessage::Critical;
    // A whole answer with an error status: no code was sent.
    if (f.ok() && reply->error() != QNetworkReply::NoError) {
        LOG_PROCESS("Error:%s", service::networkErrorName(reply->error()).toUtf8().constData());
        m.code = QStringLiteral("E0067");
        emit verifyCodeEnded(m);
        return;
    }
    QJsonObject o;
    if (f.ok() && !readObject(body, &o)) {
        // A page of a proxy or a gateway, or bytes of no JSON at all: not the service's answer.
        f.fault = service::Fault::BadReply;
        f.detail = QStringLiteral("not a JSON object");
    }
    if (!f.ok()) {
        service::logFailure(f);
        if (f.outcomeUnknown()) {
            // The request went out and no valid answer came (none in time, a broken connection,
            // a bad reply, a proxy that passed it on and lost the answer: 502, 504): the code
            // may have been sent or not. The countdown stops, so that a new code can be asked
            // for at once; the message says what is not known and why.
            m.icon = LoginMessage::Warning;
            m.code = QStringLiteral("I0097");
            m.arg1 = service::failureCause(f);
        } else {
            // Kept from the service (a refused certificate, a proxy that wants a login or could
            // not reach the service, no connection): no code can come, and the cause is said.
            const service::FailureMessage fm = service::failureMessage(f);
            m.code = fm.code;
            m.arg1 = fm.arg1;
            m.arg2 = fm.arg2;
        }
        emit verifyCodeEnded(m);
        return;
    }
    if (successIsFalse(o)) {
        m.icon = LoginMessage::Information;
        m.text = refusal(o);
        emit verifyCodeEnded(m);
    }
    // Otherwise the code is on its way: the countdown runs on.
}
