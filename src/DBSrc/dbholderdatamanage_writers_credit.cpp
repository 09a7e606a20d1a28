// Writers of the credit (margin account) registers: Shenzhen NA and NA2, Shanghai s5 and t5.
// Their rows go to creditDetailTable, one row per holder; the holdings table is neither
// written nor purged by them, and they always replace the date's credit data. The total share
// count comes from the date's stored totals, else from the company's share capital (and the
// totals are then offered for confirmation).
#include "dbholderdatamanage.h"
#include "dbholderdatamanage_writers_p.h"

using namespace registerwriter;

namespace {

// --- NA and NA2: QCOM_NAFileItem: 0 XH, 1 credit account, 2 name, 3 collateral account,
//     4 its name, 5 ID number, 6 credit shares, 7 ratio (NA), 8 ordinary shares, 9 address
//     (NA2 summary: date), 10 postal code, 11 telephone (NA summary: date), 12 YMTH, 13 CYRLBMS
WriterLayout naLayout(const char *name, bool na2)
{
    WriterLayout s;
    s.name = name;
    s.credit = true;
    s.fileTypePatterns = QStringList{QStringLiteral("%NA%")};
    s.xhPos = 0;
    s.summaryRows = {{"0", na2 ? 9 : 11, {}, true}};
    s.lookup = StoredLookup::CreditTotal;
    dbHolderDataManage::HolderColumns c;
    c.universalAccount = c.insertUniversalAccount = na2;
    s.holder = {2, true, false, false, 5, 12, 9, 11, 10, 13, c};
    s.creditRow = {1, 3, 4, 6, na2 ? Empty : 7, 8, 0, na2, false, true};
    return s;
}

// --- s5 and t5: the certificate id is the MD5 digest of name "|" address; no telephone or
//     postal code; the rank is the position in the list.
WriterLayout shCreditLayout(const char *name)
{
    WriterLayout s;
    s.name = name;
    s.credit = true;
    s.fileTypePatterns = QStringList{QStringLiteral("s5%"), QStringLiteral("t5%")};
    s.lookup = StoredLookup::CreditTotalAndAccounts;
    return s;
}

dbHolderDataManage::HolderColumns shCreditColumns(bool insertUniversal)
{
    dbHolderDataManage::HolderColumns c;
    c.universalAccount = c.telephone = c.postalCode = false;
    c.insertUniversalAccount = insertUniversal;
    return c;
}

} // namespace

int dbHolderDataManage::makeDBDataFromNAFile(QList<QCOM_NAFileItem *> rows, const QString &analyzeDate,
                                             const QString &stockCode)
{
    static const WriterLayout layout = naLayout("dbHolderDataManage::makeDBDataFromNAFile", false);
    return writeRegister(layout, rows.size(), fieldsOf(rows), true, analyzeDate, stockCode);
}

int dbHolderDataManage::makeDBDataFromNA2File(QList<QCOM_NAFileItem *> rows, const QString &analyzeDate,
                                              const QString &stockCode)
{
    static const WriterLayout layout = naLayout("dbHolderDataManage::makeDBDataFromNA2File", true);
    return writeRegister(layout, rows.size(), fieldsOf(rows), true, analyzeDate, stockCode);
}

// QCOM_S5FileItem: 7 DBZQZH, 8 DBZQZHMC, 9 XYDBMXZH, 10 XYDBMXZHMC, 11 ZQMX, 13 TZZLB,
// 14 TXDZ, 15 ZJDM, 16 universal account
int dbHolderDataManage::makeDBDataFromS5File(QList<QCOM_S5FileItem *> rows, const QString &analyzeDate,
                                             const QString &stockCode)
{
    static const WriterLayout layout = [] {
        WriterLayout s = shCreditLayout("dbHolderDataManage::makeDBDataFromS5File");
        s.holder = {10, false, false, true, 15, 16, 14, Empty, Empty, 13, shCreditColumns(false)};
        s.creditRow = {9, 7, 8, 11, Empty, Empty, ListPos, false, true, false};
        return s;
    }();
    return writeRegister(layout, rows.size(), fieldsOf(rows), true, analyzeDate, stockCode);
}

// QCOM_T5FileItem: 5 ZQZJDBZHMC, 6 ZQZJDBZH, 11 TZZQDBZHMC, 12 TZZQDBZH, 13 ZQMX, 15 TZZLB,
// 16 ZJHM, 17 TXDZ, 19 universal account
int dbHolderDataManage::makeDBDataFromT5File(QList<QCOM_T5FileItem *> rows, const QString &analyzeDate,
                                             const QString &stockCode)
{
    static const WriterLayout layout = [] {
        WriterLayout s = shCreditLayout("dbHolderDataManage::makeDBDataFromT5File");
        s.holder = {11, false, false, true, 16, 19, 17, Empty, Empty, 15, shCreditColumns(true)};
        s.creditRow = {12, 6, 5, 13, Empty, Empty, ListPos, false, true, false};
        return s;
    }();
    return writeRegister(layout, rows.size(), fieldsOf(rows), true, analyzeDate, stockCode);
}
