// Writers of the Shanghai ordinary registers: s1/s1c, s4, s10, t1 (plain and merged with the
// credit accounts), t2 and t3. A Shanghai register carries no identity key of its own: a
// holder's certificate id is the MD5 digest of name "|" address. The last row of the list is
// the closing (summary) row and is never a holder.
#include "dbholderdatamanage.h"
#include "dbholderdatamanage_writers_p.h"

using namespace registerwriter;
using Arithmetic = dbHolderDataManage::CountArithmetic;
using M = dbHolderDataManage;

namespace {

WriterLayout shLayout(const char *name, Extent extent)
{
    WriterLayout s;
    s.name = name;
    s.fileTypePatterns = shOrdinaryPatterns();
    s.extent = extent;
    return s;
}

// A new holding row of the general account only: the count as an integer, the total the same.
HoldingLayout generalHolding(int account, int count, HoldingColumn ratio)
{
    return {{{{account, Form::AsIs, account == Empty ? Merge::Keep : Merge::Join},
              {count, Form::Integer, Merge::Add},
              {Empty, Form::AsIs, Merge::Keep},
              {Empty, Form::AsIs, Merge::Keep},
              {count, Form::Integer, Merge::SameAsGeneral},
              ratio,
              {ListPos, Form::AsIs, Merge::Keep}}},
            Arithmetic::Integer64};
}

// --- s1/s1c: QCOM_S1FileItem: 2 HWTCYSL, 5 HWTGDQC, 6 HWTTXDZ ------------------------------
const WriterLayout &s1Layout()
{
    static const WriterLayout s = [] {
        WriterLayout w = shLayout("dbHolderDataManage::makeDBDataFromS1S1cFile", Extent::AllButLast);
        w.closingRow = {{&M::totalAccountCount, 2}};
        w.lookup = StoredLookup::TotalOrCapital;
        // No identity number, universal account, telephone or postal code in this layout.
        dbHolderDataManage::HolderColumns c;
        c.idNumber = c.universalAccount = c.telephone = c.postalCode = c.insertUniversalAccount = false;
        w.holder = {5, false, false, true, Empty, Empty, 6, Empty, Empty, Empty, c};
        w.holding = generalHolding(Empty, 2, {2, Form::RatioOfTotal, Merge::RatioOfTotal});
        return w;
    }();
    return s;
}

// --- s4: QCOM_S4FileItem: 2 HSTGDDM, 3 HSTYMTDM, 10 HSTCYSL, 11 HSTCYBL, 14 HSTGDQC,
//     15 HSTCYRLB, 16 HSTTXDZ, 17 HSTYZBM, 19 HSTZJDM, 23 HSTLXDH ----------------------------
const WriterLayout &s4Layout()
{
    static const WriterLayout s = [] {
        WriterLayout w = shLayout("dbHolderDataManage::makeDBDataFromS4File", Extent::AllButLast);
        w.closingRow = {{&M::totalCount, 10}};
        w.lookup = StoredLookup::Accounts;
        w.holder = {14, false, false, true, 19, 3, 16, 23, 17, 15, dbHolderDataManage::HolderColumns()};
        w.holding = generalHolding(2, 10, {11, Form::Ratio2, Merge::AddRatio2});
        return w;
    }();
    return s;
}

// --- s10: QCOM_S10FileItem: 2 HSTYMTDM, 4 HSTCYSL, 5 HSTCGBL, 7 HSTGDQC, 8 HSTCYRLB,
//     9 HSTZJDM, 10 HSTTXDZ, 11 HSTLXDH ------------------------------------------------------
const WriterLayout &s10Layout()
{
    static const WriterLayout s = [] {
        WriterLayout w = shLayout("dbHolderDataManage::makeDBDataFromS10File", Extent::AllButLast);
        w.closingRow = {{&M::totalAccountCount, 4}};
        w.lookup = StoredLookup::TotalOrCapital;
        dbHolderDataManage::HolderColumns c;
        c.universalAccount = c.postalCode = false;
        w.holder = {7, false, false, true, 9, 2, 10, 11, Empty, 8, c};
        // Only the total columns: no account numbers in this layout.
        w.holding = {{{{Empty, Form::AsIs, Merge::Keep},
                       {Empty, Form::AsIs, Merge::Keep},
                       {Empty, Form::AsIs, Merge::Keep},
                       {Empty, Form::AsIs, Merge::Keep},
                       {4, Form::Integer, Merge::Add},
                       {5, Form::RatioShort, Merge::AddRatioShort},
                       {ListPos, Form::AsIs, Merge::Keep}}},
                     Arithmetic::Integer64};
        return w;
    }();
    return s;
}

// --- t1: QCOM_T1FileItem: 5 CYRMC, 6 YMTZHHM, 7 ZQZHHM, 8 ZJHM, 13 CYRLB, 14 CYSL, 15 CYBL,
//     17 TXDZ, 18 LXDH, 19 YZBM; summary 23 to 28; merged rows 31 to 34 -----------------------
dbHolderDataManage::HolderColumns keepNulls()
{
    dbHolderDataManage::HolderColumns c;
    c.keepNulls = true;
    return c;
}

WriterLayout t1Layout(const char *name, bool merged)
{
    WriterLayout w = shLayout(name, Extent::TopNButLast);
    w.merged = merged;
    w.closingRow = {{&M::totalCount, 23},
                    {&M::naturalPersonHoldingCount, 24},
                    {&M::organizationHoldingCount, 25},
                    {&M::totalAccountCount, 26},
                    {&M::naturalPersonAccountCount, 27},
                    {&M::organizationAccountCount, 28}};
    w.holder = {5, false, false, true, 8, 6, 17, 18, 19, 13, keepNulls()};
    if (merged)
        w.holding = {{{{7, Form::AsIs, Merge::Join},
                       {14, Form::AsIs, Merge::Add},
                       {33, Form::AsIs, Merge::Join},
                       {34, Form::AsIs, Merge::Add},
                       {31, Form::AsIs, Merge::Add},
                       {32, Form::AsIs, Merge::AddRatio2},
                       {ListPos, Form::AsIs, Merge::Keep}}},
                     Arithmetic::Integer64};
    else
        w.holding = generalHolding(7, 14, {15, Form::Ratio2, Merge::AddRatio2});
    return w;
}

// --- t2: QCOM_T2FileItem: 5 CYRMC, 6 YMTZHHM, 7 ZQZHHM, 8 ZJHM, 9 CYRLB, 10 CYSL, 11 CYBL,
//     13 TXDZ, 14 LXDH, 15 YZBM; summary 17 to 22 ------------------------------------------
const WriterLayout &t2Layout()
{
    static const WriterLayout s = [] {
        WriterLayout w = shLayout("dbHolderDataManage::makeDBDataFromT2File", Extent::AllButLast);
        w.closingRow = {{&M::totalCount, 17},
                        {&M::naturalPersonHoldingCount, 18},
                        {&M::organizationHoldingCount, 19},
                        {&M::totalAccountCount, 20},
                        {&M::naturalPersonAccountCount, 21},
                        {&M::organizationAccountCount, 22}};
        w.holder = {5, false, false, true, 8, 6, 13, 14, 15, 9, keepNulls()};
        w.holding = generalHolding(7, 10, {11, Form::Ratio2, Merge::AddRatio2});
        return w;
    }();
    return s;
}

// --- t3: QCOM_T3FileItem: 5 CYRMC, 6 YMTZHHM, 7 ZJHM, 8 CYRLB, 9 ZCYSL, 10 CYBL,
//     11 PTZQZHHM, 12 PTZQZHCYSL, 13 XYZQZHHM, 14 XYCYSL, 16 TXDZ, 17 LXDH, 18 YZBM;
//     summary 20 ZQZSL, 21 CYRS -------------------------------------------------------------
const WriterLayout &t3Layout()
{
    static const WriterLayout s = [] {
        WriterLayout w = shLayout("dbHolderDataManage::makeDBDataFromT3File", Extent::AllButLast);
        w.closingRow = {{&M::totalCount, 20}, {&M::totalAccountCount, 21}};
        w.holder = {5, false, false, true, 7, 6, 16, 17, 18, 8, keepNulls()};
        // Ordinary and credit account side by side, as the register gives them.
        w.holding = {{{{11, Form::AsIs, Merge::Join},
                       {12, Form::AsIs, Merge::Add},
                       {13, Form::AsIs, Merge::Join},
                       {14, Form::AsIs, Merge::Add},
                       {9, Form::AsIs, Merge::Add},
                       {10, Form::AsIs, Merge::AddRatio2},
                       {ListPos, Form::AsIs, Merge::Keep}}},
                     Arithmetic::Integer64};
        return w;
    }();
    return s;
}

} // namespace

int dbHolderDataManage::makeDBDataFromS1S1cFile(QList<QCOM_S1FileItem *> rows, bool hadData,
                                                const QString &analyzeDate, const QString &stockCode)
{
    return writeRegister(s1Layout(), rows.size(), fieldsOf(rows), hadData, analyzeDate, stockCode);
}

int dbHolderDataManage::makeDBDataFromS4File(QList<QCOM_S4FileItem *> rows, bool hadData, const QString &analyzeDate,
                                             const QString &stockCode)
{
    return writeRegister(s4Layout(), rows.size(), fieldsOf(rows), hadData, analyzeDate, stockCode);
}

int dbHolderDataManage::makeDBDataFromS10File(QList<QCOM_S10FileItem *> rows, bool hadData,
                                              const QString &analyzeDate, const QString &stockCode)
{
    return writeRegister(s10Layout(), rows.size(), fieldsOf(rows), hadData, analyzeDate, stockCode);
}

int dbHolderDataManage::makeDBDataFromT1File(QList<QCOM_T1FileItem *> rows, bool hadData, const QString &analyzeDate,
                                             const QString &stockCode)
{
    static const WriterLayout layout = t1Layout("dbHolderDataManage::makeDBDataFromT1File", false);
    return writeRegister(layout, rows.size(), fieldsOf(rows), hadData, analyzeDate, stockCode);
}

int dbHolderDataManage::makeDBDataFromT1FileHB(QList<QCOM_T1FileItem *> rows, bool hadData,
                                               const QString &analyzeDate, const QString &stockCode)
{
    static const WriterLayout layout = t1Layout("dbHolderDataManage::makeDBDataFromT1FileHB", true);
    return writeRegister(layout, rows.size(), fieldsOf(rows), hadData, analyzeDate, stockCode);
}

int dbHolderDataManage::makeDBDataFromT2File(QList<QCOM_T2FileItem *> rows, bool hadData, const QString &analyzeDate,
                                             const QString &stockCode)
{
    return writeRegister(t2Layout(), rows.size(), fieldsOf(rows), hadData, analyzeDate, stockCode);
}

int dbHolderDataManage::makeDBDataFromT3File(QList<QCOM_T3FileItem *> rows, bool hadData, const QString &analyzeDate,
                                             const QString &stockCode)
{
    return writeRegister(t3Layout(), rows.size(), fieldsOf(rows), hadData, analyzeDate, stockCode);
}
