#include "lumofundproduct.h"

#include "DBSrc/dbfundproductinfotable.h"
#include "common/AppConfig.h"
#include "common/Logger.h"
#include "common/constants.h"
#include "serviceprotocol.h"
#include "common/Paths.h"
#include "common/TextHelpers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>

namespace {

// The send a reply answers.
const char kSendProperty[] = "lumoFundProductSend";

// A batch asks for 300 holders; a holder may be several products.
const int kMaxProducts = 3000;

// A text as a JSON string literal, escaped by the JSON writer.
QByteArray jsonString(const QString &text)
{
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

} // namespace

LumoFundProduct::LumoFundProduct(QObject *parent)
    : QObject(parent)
    , url(service::serviceAddress(g_appConfig->cloudApiUrl, API_GET_FUND_PRODUCT_LIST))
    , manager(new QNetworkAccessManager(this))
{
}

LumoFundProduct::~LumoFundProduct()
{
    disconnect(manager, nullptr, this, nullptr);
}

void LumoFundProduct::setFundProductInfoTable(dbFundProductInfoTable *t)
{
    table = t;
}

void LumoFundProduct::preSaveFundProductInfo(const QList<QCOM_FundProductInfo *> &holders)
{
    if (table)
        table->preSaveFundProductInfo(holders);
}

void LumoFundProduct::saveFundProductInfo(const QList<QCOM_FundProductInfo *> &records)
{
    if (table)
        table->saveFundProductInfo(records);
}

void LumoFundProduct::sendGetFundProductInfo(const QList<QCOM_FundProductInfo *> &holders, bool saveFlag)
{
    LOG_START("Param:%d,%s", int(holders.size()), saveFlag ? "true" : "false");
    if (!holders.isEmpty())
        preSaveFundProductInfo(holders);
    disconnect(manager, &QNetworkAccessManager::finished, this, &LumoFundProduct::replyGetFundProductInfo);
    connect(manager, &QNetworkAccessManager::finished, this, &LumoFundProduct::replyGetFundProductInfo);
    ++m_generation;
    sendRequestCount = 0;
    m_failure = service::Failure();
    QByteArray batch;
    int inBatch = 0;
    for (const QCOM_FundProductInfo *h : holders) {
        // Members in the order holderID, holderName, holderNameAlias (QJsonObject would sort them).
        const QByteArray object = "{\"holderID\":" + jsonString(h->holderId) + ",\"holderName\":"
                                  + jsonString(toHalfWidth(h->accountName)) + ",\"holderNameAlias\":"
                                  + jsonString(h->accountName) + '}';
        batch += (inBatch == 0 ? QByteArray() : QByteArray(",")) + object;
        if (++inBatch == BatchSize) {
            postBatch('[' + batch + ']', saveFlag);
            batch.clear();
            inBatch = 0;
        }
    }
    if (inBatch > 0)
        postBatch('[' + batch + ']', saveFlag);
    LOG_END("Return:%d", sendRequestCount);
}

void LumoFundProduct::postBatch(const QByteArray &jsonArray, bool saveFlag)
{
    service::FormFields fields{{QStringLiteral("data"), QString::fromUtf8(jsonArray)}};
    if (saveFlag)
        fields.append({QStringLiteral("saveFlag"), QStringLiteral("true")});
    QNetworkReply *reply =
        service::postBounded(*manager, service::makeRequest(service::serviceUrl(url, QString())), service::formBody(fields), m_limits);
    reply->setProperty(kSendProperty, m_generation);
    ++sendRequestCount;
}

void LumoFundProduct::clearSendRequestCount()
{
    sendRequestCount = 0;
    ++m_generation;
}

bool LumoFundProduct::replyGetFundProductInfo(QNetworkReply *networkReply)
{
    // A reply of a send given up or superseded is read and stored like any other: the service
    // has taken those names, and its matches are the holders' own. It counts for no newer send.
    const bool ofLatest = networkReply->property(kSendProperty).toULongLong() == m_generation && sendRequestCount > 0;
    service::Failure failure;
    const bool result = readAndSave(networkReply, &failure);
    networkReply->deleteLater();
    if (!ofLatest) {
        LOG_PROCESS("reply of an earlier send: %s", result ? "stored" : "not valid, nothing stored");
        return result;
    }
    if (!failure.ok() && m_failure.ok())
        m_failure = failure;
    --sendRequestCount;
    if (sendRequestCount == 0)
        saveFundProductFinishedSlot();
    return result;
}

bool LumoFundProduct::readAndSave(QNetworkReply *networkReply, service::Failure *failure)
{
    const QByteArray body = service::takeBody(networkReply);
    const service::Envelope env =
        service::readReply(networkReply, body, service::httpStatusOf(networkReply), service::SuccessWay::A);
    if (!env.ok()) {
        *failure = env.failure;
        return false;
    }
    // Every record is checked before any is stored.
    service::FieldReader f;
    QList<QCOM_FundProductInfo *> records;
    for (const QJsonObject &o : f.objects(env.result, "result", kMaxProducts)) {
        auto *r = new QCOM_FundProductInfo;
        r->holderId = f.code(o, "holderID", service::Need::Required);
        r->accountName = f.string(o, "holderNameAlias");
        r->companyName = f.string(o, "companyName");
        r->companyCode = f.code(o, "companycode");
        r->securitycode = f.code(o, "securitycode");
        r->securityname = f.string(o, "securityname");
        r->securitytype = f.string(o, "sec_type");
        r->fmanager = f.string(o, "fmanager");
        r->paramchName = f.string(o, "paramchName");
        r->othername = f.string(o, "othername");
        records.append(r);
    }
    if (!f.ok()) {
        service::logFailure(f.failure());
        *failure = f.failure();
    } else if (!records.isEmpty()) {
        saveFundProductInfo(records);
    }
    qDeleteAll(records);
    return f.ok();
}

void LumoFundProduct::saveFundProductFinishedSlot()
{
    emit saveFundProductFinishedSignal();
}
