// Holder-type classification: the register's own holder category first (a code in Shanghai
// registers, a text in Shenzhen registers), then the form of the ID number, then keywords of
// the account name. An identity keeps the type it got first.
#include "dbholderdatamanage.h"
#include "dbholderdatamanage_p.h"
#include "rowsahead.h"

#include "common/AppConfig.h"

#include <QRegularExpression>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

using HolderType = dbHolderDataManage::HolderType;

// The parts and the types are literals (QStringLiteral): a register row is classified without
// decoding them, and a type is shared by its rows without a count kept per copy.
bool has(const QString &text, const QString &part)
{
    // A case-sensitive search for the part anywhere in the text.
    return text.contains(part);
}

HolderType type(const QString &code, const QString &name)
{
    return {code, name};
}

// Tests the form only: six digits that do not start with 0, a birth date, three digits and, in the
// 18-character form, a final digit or X. The 15-character form has a two-digit year and no final
// character. Month 13 or day 00 fails, but the day is not checked against the month and the final
// character is not computed.
bool isPersonalIdNumber(const QString &idNumber)
{
    static const QRegularExpression pattern(QStringLiteral(
        "^(?:(^[1-9]\\d{5}(18|19|20|21|22|23)\\d{2}((0[1-9])|(10|11|12))(([0-2][1-9])|10|20|30|31)\\d{3}[0-9Xx]$)|"
        "(^[1-9]\\d{5}\\d{2}((0[1-9])|(10|11|12))(([0-2][1-9])|10|20|30|31)\\d{3}$))$"));
    // The length is tested first, so the pattern runs only on texts that could match.
    return (idNumber.size() == 18 || idNumber.size() == 15) && pattern.match(idNumber).hasMatch();
}

// The name rules, in their order; the first that holds decides.
struct NameRule
{
    // A plain function pointer, so a rule's lambda cannot capture anything and sees only the
    // account name and the category text.
    bool (*holds)(const QString &name, const QString &category);
    QString code;
    QString typeName;
};

// Narrow rules have to stand before the broad ones whose words they share. A name with both 银行 and
// 理财 gets "15"; if the plain 银行 rule came first it would get "14". Likewise 证券 with 资产管理 gives
// "10" before 证券 with 公司 could give "09". When adding a rule, check which later rules its words
// also meet, and which earlier ones take its names away.
const NameRule kNameRules[] = {
    {[](const QString &n, const QString &) { return n == QStringLiteral("中央汇金资产管理有限责任公司"); }, QStringLiteral("03"), QStringLiteral("汇金公司")},
    {[](const QString &n, const QString &) { return n == QStringLiteral("中国证券金融股份有限公司") || has(n, QStringLiteral("中证金融")); }, QStringLiteral("04"), QStringLiteral("证金公司")},
    {[](const QString &n, const QString &) { return has(n, QStringLiteral("社保")); }, QStringLiteral("05"), QStringLiteral("社保基金")},
    {[](const QString &n, const QString &) { return has(n, QStringLiteral("基本养老保险基金")); }, QStringLiteral("30"), QStringLiteral("基本养老保险基金")},
    {[](const QString &n, const QString &) { return has(n, QStringLiteral("北京凤山投资")) || has(n, QStringLiteral("北京坤藤投资")) || has(n, QStringLiteral("梧桐树投资")); }, QStringLiteral("31"), QStringLiteral("梧桐树投资平台")},
    {[](const QString &n, const QString &) { return has(n, QStringLiteral("客户信用交易担保证券账户")) || has(n, QStringLiteral("转融通担保证券账户")); }, QStringLiteral("29"), QStringLiteral("信用担保账户")},
    {[](const QString &n, const QString &) { return has(n, QStringLiteral("债务处置人")) || has(n, QStringLiteral("破产管理人")); }, QStringLiteral("25"), QStringLiteral("债务处置人(破产管理人)")},
    {[](const QString &n, const QString &) { return has(n, QStringLiteral("代理人")) || has(n, QStringLiteral("香港中央结算")); }, QStringLiteral("24"), QStringLiteral("代理人(境外)")},
    {[](const QString &, const QString &c) { return has(c, QStringLiteral("境外法人")); }, QStringLiteral("32"), QStringLiteral("其他境外法人")},
    {[](const QString &n, const QString &) { return has(n, QStringLiteral("企业年金")); }, QStringLiteral("23"), QStringLiteral("企业年金")},
    {[](const QString &n, const QString &) { return has(n, QStringLiteral("财务")) && has(n, QStringLiteral("公司")); }, QStringLiteral("22"), QStringLiteral("财务公司")},
    {[](const QString &n, const QString &) { return has(n, QStringLiteral("创投")) && has(n, QStringLiteral("合伙")); }, QStringLiteral("20"), QStringLiteral("非法人非合伙制创投企业")},
    {[](const QString &n, const QString &) { return has(n, QStringLiteral("合伙")); }, QStringLiteral("21"), QStringLiteral("合伙企业")},
    {[](const QString &n, const QString &) { return has(n, QStringLiteral("期货")); }, QStringLiteral("19"), QStringLiteral("期货公司资产管理计划")},
    {[](const QString &n, const QString &) { return has(n, QStringLiteral("证券投资基金")); }, QStringLiteral("06"), QStringLiteral("证券投资基金")},
    {[](const QString &n, const QString &) { return has(n, QStringLiteral("信托计划")); }, QStringLiteral("17"), QStringLiteral("信托产品")},
    {[](const QString &n, const QString &) { return has(n, QStringLiteral("银行")) && has(n, QStringLiteral("理财")); }, QStringLiteral("15"), QStringLiteral("银行理财产品")},
    {[](const QString &n, const QString &) { return has(n, QStringLiteral("保险")) && has(n, QStringLiteral("产品")); }, QStringLiteral("12"), QStringLiteral("保险产品")},
    {[](const QString &n, const QString &) { return has(n, QStringLiteral("基金")) && (has(n, QStringLiteral("理财")) || has(n, QStringLiteral("资产管理"))); }, QStringLiteral("08"), QStringLiteral("基金公司理财产品")},
    {[](const QString &n, const QString &) { return has(n, QStringLiteral("证券")) && has(n, QStringLiteral("资产管理")); }, QStringLiteral("10"), QStringLiteral("证券公司资产管理产品")},
    {[](const QString &n, const QString &) { return has(n, QStringLiteral("保险")) && has(n, QStringLiteral("资产管理")); }, QStringLiteral("13"), QStringLiteral("保险资产管理公司")},
    {[](const QString &n, const QString &) { return has(n, QStringLiteral("基金")) && has(n, QStringLiteral("公司")); }, QStringLiteral("07"), QStringLiteral("基金管理公司")},
    {[](const QString &n, const QString &) { return has(n, QStringLiteral("证券")) && has(n, QStringLiteral("公司")); }, QStringLiteral("09"), QStringLiteral("证券公司")},
    {[](const QString &n, const QString &) { return has(n, QStringLiteral("保险")) && has(n, QStringLiteral("公司")); }, QStringLiteral("11"), QStringLiteral("保险公司")},
    {[](const QString &n, const QString &) { return has(n, QStringLiteral("银行")); }, QStringLiteral("14"), QStringLiteral("银行")},
    {[](const QString &n, const QString &) { return has(n, QStringLiteral("信托")); }, QStringLiteral("16"), QStringLiteral("信托公司")},
    {[](const QString &n, const QString &) { return has(n, QStringLiteral("发行人未明确持有人")) || has(n, QStringLiteral("未确认持有人证券专用挂账账户")); }, QStringLiteral("27"), QStringLiteral("其他")},
};

} // namespace

// Returns at the first test that holds and uses no state of the object, so equal arguments give
// equal types. A category that matches none of its market's cases is not an error: the row goes on
// to the tests by ID number and name. The order matters, because a type found by category
// overrides anything the name would suggest.
dbHolderDataManage::HolderType dbHolderDataManage::classifyHolderType(const QString &idNumber,
                                                                      const QString &accountName,
                                                                      const QString &holderCategory,
                                                                      const QString &belongsPlate)
{
    // Shanghai registers carry a category code.
    if (belongsPlate == QLatin1String("04") && !holderCategory.isEmpty()) {
        const QChar c1 = holderCategory.at(0);
        // A code shorter than three characters leaves null characters here, which match none of
        // the digits below, so "1" alone still gives the personal type.
        const QChar c2 = holderCategory.size() > 1 ? holderCategory.at(1) : QChar();
        const QChar c3 = holderCategory.size() > 2 ? holderCategory.at(2) : QChar();
        if (c1 == QLatin1Char('1'))
            return type(QStringLiteral("02"), QStringLiteral("个人"));
        if (c2 == QLatin1Char('2') && c3 == QLatin1Char('2'))
            return type(QStringLiteral("28"), QStringLiteral("RQFII"));
        if (c2 == QLatin1Char('2') && c3 == QLatin1Char('1'))
            return type(QStringLiteral("26"), QStringLiteral("QFII"));
        // Has to come before the next test, which "220" would also meet: "220" gives "32" here,
        // while "320" fails the first digit and gets "24" below.
        if (c1 == QLatin1Char('2') && c2 == QLatin1Char('2') && c3 == QLatin1Char('0'))
            return type(QStringLiteral("32"), QStringLiteral("其他境外法人"));
        if (c2 == QLatin1Char('2') && c3 == QLatin1Char('0'))
            return type(QStringLiteral("24"), QStringLiteral("代理人(境外)"));
    }
    // Shenzhen registers carry a category text.
    if ((belongsPlate == QLatin1String("00") || belongsPlate == QLatin1String("01") || belongsPlate == QLatin1String("02"))
        && !holderCategory.isEmpty()) {
        // An overseas legal person with neither ID prefix is not decided in this block. It goes on
        // to the name rules, where the one that reads the category gives "32" unless an earlier
        // test holds.
        if (has(holderCategory, QStringLiteral("境外法人")) && idNumber.startsWith(QLatin1String("RQF")))
            return type(QStringLiteral("28"), QStringLiteral("RQFII"));
        if (has(holderCategory, QStringLiteral("境外法人")) && idNumber.startsWith(QLatin1String("QF")))
            return type(QStringLiteral("26"), QStringLiteral("QFII"));
        if (has(holderCategory, QStringLiteral("境内自然人")) || has(holderCategory, QStringLiteral("境外自然人")))
            return type(QStringLiteral("02"), QStringLiteral("个人"));
    }
    // The prefixes are tested again without regard to market or category, for rows whose category
    // was empty or settled nothing.
    if (idNumber.startsWith(QLatin1String("RQF")))
        return type(QStringLiteral("28"), QStringLiteral("RQFII"));
    if (idNumber.startsWith(QLatin1String("QF")))
        return type(QStringLiteral("26"), QStringLiteral("QFII"));
    // Without an ID number, a name of up to four characters is taken for a person; one of five or
    // more goes to the name rules. A row with an ID number of another form goes there whatever the
    // length of its name.
    if (isPersonalIdNumber(idNumber) || (idNumber.isEmpty() && accountName.size() < 5))
        return type(QStringLiteral("02"), QStringLiteral("个人"));
    for (const NameRule &rule : kNameRules) {
        if (rule.holds(accountName, holderCategory))
            return type(rule.code, rule.typeName);
    }
    return type(QStringLiteral("01"), QStringLiteral("一般机构法人"));
}

// Reads the identities that already have a stored type into the cache, once per cache, so that
// typeOnce can answer from memory instead of querying for every register row.
bool dbHolderDataManage::ensureTypedIdentities()
{
    if (!m_cache)
        m_cache.reset(new ImportCache);
    if (m_cache->typedLoaded)
        return true;
    QSqlQuery query = prepare(QStringLiteral("SELECT t.certificateId, t.accountName ")
                              + identityRowsOf(QStringLiteral("holderTypeTable"), m_cache->byRegisterKeys));
    if (!exec(query))
        return false;
    while (query.next())
        m_cache->addTyped(ImportCache::Key(query.value(0).toString(), query.value(1).toString()));
    // Set only after all rows are read. After a failed query the flag stays false and the next
    // call tries again.
    m_cache->typedLoaded = true;
    return true;
}

// The classification is handed over as a function and runs only when the identity has no type yet,
// so a repeated holder costs no name search. Without a configuration the market is empty, and only
// the tests that do not depend on it apply.
bool dbHolderDataManage::makeHolderTypeTableData(const QString &idNumber, const QString &accountName,
                                                 const QString &certificateId, const QString &holderCategory)
{
    return typeOnce(certificateId, accountName, typeKeyOf(certificateId, accountName), [&] {
        return classifyHolderType(idNumber, accountName, holderCategory,
                                  g_appConfig ? g_appConfig->belongsPlate : QString());
    });
}

// For a type and key worked out beforehand. The key must come from typeKeyOf with the same
// certificate id and name, because its hash is used to look the identity up and its order values
// to sort the held row.
bool dbHolderDataManage::makeHolderTypeTableData(const QString &certificateId, const QString &accountName,
                                                 const HolderType &chosen, const TypeKey &key)
{
    return typeOnce(certificateId, accountName, key, [&chosen] { return chosen; });
}

// Prepares what typeOnce and writeHeldTypeRows need of an identity: a hash of id and name for the
// lookup, and numbers that let most ids be sorted without reading their texts. It uses only its
// two arguments.
dbHolderDataManage::TypeKey dbHolderDataManage::typeKeyOf(const QString &certificateId, const QString &accountName)
{
    TypeKey key;
    key.hash = pairHash(certificateId, accountName);
    // Mostly told by the packed start of the id (orderPrefix: its first 32 characters while
    // they are digits).
    bool full = false;
    key.order = orderPrefix(certificateId, 0, &full);
    // The second number covers the characters from position 16 on and is read only if the first
    // part was full; otherwise it is 0. An 18-digit id has 16 digits in the first number and the
    // last two in the second.
    key.orderNext = full ? orderPrefix(certificateId, 16) : 0;
    // True when the two numbers stand for the complete id, so that equal numbers mean the same id
    // and the sort need not compare texts. An id that ends in X, or is longer than 32 characters,
    // is not whole.
    key.whole = certificateId.size() <= 32
        && std::all_of(certificateId.begin(), certificateId.end(),
                       [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
    return key;
}

// Both public ways of giving a type end here, which is what keeps one type per identity: load the
// known identities, leave if this one is among them, else choose a type and either hold the row in
// memory or insert it at once. currentHolderId must already be that of the row being handled, as
// it is stored with the type.
bool dbHolderDataManage::typeOnce(const QString &certificateId, const QString &accountName, const TypeKey &typeKey,
                                  const std::function<HolderType()> &choose)
{
    if (!ensureTypedIdentities())
        return false;
    const ImportCache::Key key(certificateId, accountName);
    if (m_cache->isTyped(key, typeKey.hash))
        return true; // the first type stays
    const HolderType chosen = choose();
    if (m_cache->holdTypeRows) {
        // The identity is added before its row is held: holdType is not given the texts, and a
        // held row refers to them by their position in typedKeys.
        m_cache->addTyped(key, typeKey.hash);
        m_cache->holdType(chosen, currentHolderId, typeKey);
        return true;
    }
    if (!insertHolderType(certificateId, accountName, chosen, currentHolderId))
        return false;
    // Recorded only after the insert succeeded, so an identity whose row could not be written does
    // not count as typed.
    m_cache->addTyped(key, typeKey.hash);
    return true;
}

SqliteStatement *dbHolderDataManage::holderTypeInsert()
{
    // Direct inserts and the writing of held rows share this statement, so its five placeholders
    // must keep the order in which both of them bind: id, name, type code, type name, holder id.
    return rowStatement("holderType.insert",
                        QStringLiteral("INSERT INTO holderTypeTable (certificateId, accountName, "
                                       "holderTypeCode, holderTypeName, holderId) VALUES (?, ?, ?, ?, ?)"));
}

bool dbHolderDataManage::insertHolderType(const QString &certificateId, const QString &accountName,
                                          const HolderType &type, qint64 holderId)
{
    SqliteStatement *q = holderTypeInsert();
    if (!q)
        return false;
    q->bindText(1, certificateId);
    q->bindText(2, accountName);
    q->bindText(3, type.code);
    q->bindText(4, type.name);
    q->bindInt64(5, holderId);
    // summaryHolderChanged runs only after a successful insert, and its failure makes the whole
    // call fail too.
    return execRow(q) && summaryHolderChanged();
}

// Switches typeOnce between inserting rows at once and collecting them. Collected rows reach the
// table only through writeHeldTypeRows; switching off here neither writes nor drops them.
void dbHolderDataManage::holdTypeRows(bool hold, int rows)
{
    if (!m_cache)
        m_cache.reset(new ImportCache);
    m_cache->holdTypeRows = hold;
    // Room for a type row per register row at once: growing by doubling would hold up to twice
    // that, and the old and new memory together while the rows move.
    if (hold)
        m_cache->heldTypes.reserve(qMax(rows, 0));
}

// Writes the collected rows sorted by certificate id, so that neighbouring inserts go to
// neighbouring places of the identity index. Nothing collected, or no cache at all, counts as
// success.
bool dbHolderDataManage::writeHeldTypeRows()
{
    if (!m_cache)
        return true;
    ImportCache &cache = *m_cache;
    // Holding ends before the write, so a type given from here on is inserted directly.
    cache.holdTypeRows = false;
    QVector<ImportCache::HeldType> rows;
    // The swap empties the cache's list, so a second call does not write the same rows again.
    // After a failure the remaining rows are no longer held either.
    rows.swap(cache.heldTypes);
    // In the order of their certificate ids (TypeKey); the rows of one id keep the order they
    // came in (they go to one place of the identity index whatever their names).
    std::sort(rows.begin(), rows.end(), [&cache](const ImportCache::HeldType &a, const ImportCache::HeldType &b) {
        // The packed numbers decide most comparisons, which avoids fetching two texts from distant
        // memory each time.
        if (a.order != b.order || a.orderNext != b.orderNext)
            return a.order < b.order || (a.order == b.order && a.orderNext < b.orderNext);
        if (a.whole && b.whole)
            return a.typed < b.typed; // the same id
        // Reached when the numbers are equal but at least one id is not fully described by them;
        // only the texts can then tell the ids apart. For equal texts the position in typedKeys
        // decides, which keeps the order of arrival although std::sort does not preserve it by
        // itself.
        const int c = cache.typedKeys.at(a.typed).first.compare(cache.typedKeys.at(b.typed).first);
        return c != 0 ? c < 0 : a.typed < b.typed;
    });
    // The few kinds are bound from their texts made once.
    BoundValues kinds;
    // Code and name alternate, so kind k has its code at 2k and its name at 2k + 1: kind 3 is
    // bound from 6 and 7. The kinds must be added in the order of heldKinds, since a held row
    // stores its kind as a position there.
    for (const HolderType &kind : cache.heldKinds) {
        kinds.addText(kind.code);
        kinds.addText(kind.name);
    }
    // With no rows the statement is not requested, so a null pointer is a failure only when there
    // is something to write.
    SqliteStatement *q = rows.isEmpty() ? nullptr : holderTypeInsert();
    if (!rows.isEmpty() && !q)
        return false;
    // In this order the keys lie at random places in memory: their texts are read and made
    // ready for binding a stretch ahead, on another thread.
    const ImportCache &keys = cache;
    // The function runs on another thread while the loop below inserts. It only reads typedKeys
    // and rows, and neither may change or be released as long as texts exists.
    RowsAhead<BoundValues> texts(rows.size(), [&keys, &rows](int i, BoundValues *out) {
        const ImportCache::Key &key = keys.typedKeys.at(rows.at(i).typed);
        // Cleared first so that the id is at position 0 and the name at position 1, where the loop
        // below binds them from.
        out->clear();
        out->addText(key.first);
        out->addText(key.second);
    });
    for (int i = 0; i < rows.size(); ++i) {
        const ImportCache::HeldType &row = rows.at(i);
        const BoundValues &key = texts.at(i);
        q->bindValue(1, key, 0);
        q->bindValue(2, key, 1);
        q->bindValue(3, kinds, 2 * row.kind);
        q->bindValue(4, kinds, 2 * row.kind + 1);
        q->bindInt64(5, row.holderId);
        // The same two steps as in insertHolderType, for each row: the insert, then the notice to
        // the summary. The first failure ends the write.
        if (!execRow(q) || !summaryHolderChanged())
            return false;
    }
    return true;
}
