// Writers of the Shenzhen ordinary registers: CA/CB (three layouts), GA/GB (two layouts) and
// MC (two layouts, plain and merged with the credit accounts). Summary rows are told by their
// row number XH ("-1" organisation totals, "0" register totals with the register date).
#include "dbholderdatamanage.h"
#include "dbholderdatamanage_writers_p.h"

using namespace registerwriter;
using Arithmetic = dbHolderDataManage::CountArithmetic;
using M = dbHolderDataManage;

namespace {

// A default-constructed set, so these layouts write the holder columns that HolderColumns itself
// turns on. CA/CB, GA/GB and MC2 use it; plain MC does not.
dbHolderDataManage::HolderColumns allColumns()
{
    return dbHolderDataManage::HolderColumns();
}

// MC layout: no universal account column.
dbHolderDataManage::HolderColumns withoutUniversalAccount()
{
    // mcLayout still names field 16 as the universal account in its holder description, so these
    // two flags are what keep that field out of the plain MC import. Both are cleared together:
    // one is for the column as such, the other for inserting it.
    dbHolderDataManage::HolderColumns c;
    c.universalAccount = false;
    c.insertUniversalAccount = false;
    return c;
}

// --- CA/CB: QCOM_CACBFileItem --------------------------------------------------------------
// 1 XH, 2 ZQZHMC, 3 ZJHM/ZJDM, 4 PTZQZH, 5 PTZHCGSL, 6 XYZQZH, 7 XYZHCGSL, 8 ZGS/CGSL,
// 9 ZCGBL/CGBL, 10 TXDZ, 11 DHHM, 12 YZBM, 13 YMTZH/YMTH, 14 DJGS, 15 CYRLBMS

WriterLayout caLayout(const char *name, Arithmetic arithmetic)
{
    // The part the three CA/CB layouts share. Each caller must still add its summary rows, since
    // they differ in where the account count stands. Extent, lookup and row order keep their
    // defaults: all rows, no stored lookup, list order.
    WriterLayout s;
    s.name = name;
    s.fileTypePatterns = szOrdinaryPatterns();
    s.xhPos = 1;
    // The values are positional and follow the order of HolderFields, so a member added in the
    // middle of that struct shifts all of them. The certificate is not hashed here: the ID number
    // in field 3 is the identity, unlike the Shanghai layouts.
    s.holder = {2, true, true, false, 3, 13, 10, 11, 12, 15, allColumns()};
    // One entry per HoldingIndex, in that order. A holder listed twice, with accounts A and B, 100
    // and 50 ordinary shares and ratios 1.20 and 0.35, ends as one row with "A/B", 150 and 1.55.
    // The rank of the first row written stays.
    s.holding = {{{{4, Form::AsIs, Merge::Join},
                   {5, Form::AsIs, Merge::Add},
                   {6, Form::AsIs, Merge::Join},
                   {7, Form::AsIs, Merge::Add},
                   {8, Form::AsIs, Merge::Add},
                   {9, Form::AsIs, Merge::AddRatio2},
                   {1, Form::AsIs, Merge::Keep}}},
                 arithmetic};
    return s;
}

// The layout is built once, on the first call, and handed out by reference afterwards. It is const
// because later imports share it.
const WriterLayout &cacbLayout()
{
    static const WriterLayout s = [] {
        WriterLayout w = caLayout("dbHolderDataManage::makeDBDataFromCACBFile", Arithmetic::Integer64);
        // Fields mean something else in a summary row: the register date stands where holders have
        // their telephone (11), and the account count where they have their credit shares (7). The
        // row is required, as the register date comes from it.
        w.summaryRows = {{"0", 11, {{&M::totalCount, 8}, {&M::totalAccountCount, 7}}, true}};
        return w;
    }();
    return s;
}

const WriterLayout &cacb2Layout()
{
    static const WriterLayout s = [] {
        WriterLayout w = caLayout("dbHolderDataManage::makeDBDataFromCACB2File", Arithmetic::FloatingPoint);
        // Here the account counts come from field 14 in both rows. The "-1" row may be absent
        // without the register being refused; the "0" row may not.
        w.summaryRows = {{"-1", 11, {{&M::organizationHoldingCount, 8}, {&M::organizationAccountCount, 14}}, false},
                         {"0", 11, {{&M::totalCount, 8}, {&M::totalAccountCount, 14}}, true}};
        w.naturalPersons = NaturalPersons::FloatingPoint;
        return w;
    }();
    return s;
}

const WriterLayout &caall2Layout()
{
    static const WriterLayout s = [] {
        WriterLayout w = caLayout("dbHolderDataManage::makeDBDataFromCAALL2File", Arithmetic::FloatingPoint);
        // The account count stands in field 13, which holds the universal account in a holder row.
        // There is no "-1" row in this layout, so no organisation figures are assigned and
        // naturalPersons stays at None.
        w.summaryRows = {{"0", 11, {{&M::totalCount, 8}, {&M::totalAccountCount, 13}}, true}};
        return w;
    }();
    return s;
}

// --- GA/GB: QCOM_GAGBFileItem --------------------------------------------------------------
// 1 XH, 2 ZQZH, 3 GDMC/ZQZHMC, 4 ZJHM/ZJDM, 5 CYRLBBS/CYRLBMS, 6 CGSL, 7 CGBL, 8 DJGS,
// 10 TXDZ, 11 DHHM, 12 YZBM, 13 YMTZH/YMTH

WriterLayout gaLayout(const char *name, NaturalPersons naturalPersons)
{
    // Both GA/GB layouts have the same fields. They differ only in the log name and in the
    // arithmetic for the natural persons' figures; holding counts are added as 64-bit integers in
    // both.
    WriterLayout s;
    s.name = name;
    s.fileTypePatterns = szOrdinaryPatterns();
    s.xhPos = 1;
    s.summaryRows = {{"-1", 11, {{&M::organizationHoldingCount, 6}, {&M::organizationAccountCount, 8}}, false},
                     {"0", 11, {{&M::totalCount, 6}, {&M::totalAccountCount, 8}}, true}};
    s.naturalPersons = naturalPersons;
    // A name without a mark keeps its blanks.
    s.holder = {3, true, false, false, 4, 13, 10, 11, 12, 5, allColumns()};
    // These registers know no credit account, so that pair is written as an empty text and "0" and
    // is left alone by a merge. Field 6 feeds both the ordinary count and the total: rows of 100
    // and 50 shares give 150 in each.
    s.holding = {{{{2, Form::AsIs, Merge::Join},
                   {6, Form::AsIs, Merge::Add},
                   {Empty, Form::AsIs, Merge::Keep},
                   {Zero, Form::AsIs, Merge::Keep},
                   {6, Form::AsIs, Merge::Add},
                   {7, Form::AsIs, Merge::AddRatio2},
                   {1, Form::AsIs, Merge::Keep}}},
                 Arithmetic::Integer64};
    return s;
}

// --- MC: QCOM_MCFileItem -------------------------------------------------------------------
// 0 XH, 1 ZQZH, 2 GDMC/ZQZHMC, 3 ZJHM/ZJDM, 4 CYRLBBS/CYRLBMS, 5 CGSL, 6 DJGS, 8 CGBL,
// 9 TXDZ, 10 DHHM, 11 YZBM; merged rows: 12 totalCount, 13 totalRatio, 14 creditAccount,
// 15 creditHoldingCount; 16 YMTH

WriterLayout mcLayout(const char *name, bool mc2, bool merged)
{
    // The two flags are independent and give four layouts: mc2 chooses the summary rows, the
    // arithmetic and the holder columns, while merged chooses the extent, the holding columns and
    // whether names are still to be cleaned.
    WriterLayout s;
    s.name = name;
    s.merged = merged;
    s.fileTypePatterns = szOrdinaryPatterns();
    // XH is field 0 here, not field 1 as in CA/CB and GA/GB, and the register date is field 10,
    // not 11. Positions can't be copied from those layouts.
    s.xhPos = 0;
    if (mc2) {
        // A single "0" row carries the register totals and the organisation totals together. The
        // organisation's account count is in field 1 and the total account count in field 16,
        // which in holder rows are the securities account and the universal account.
        s.summaryRows = {{"0",
                          10,
                          {{&M::totalCount, 5},
                           {&M::totalAccountCount, 16},
                           {&M::organizationHoldingCount, 6},
                           {&M::organizationAccountCount, 1}},
                          true}};
        s.naturalPersons = NaturalPersons::FloatingPoint;
    } else {
        s.summaryRows = {{"-1", 10, {{&M::organizationHoldingCount, 5}, {&M::organizationAccountCount, 6}}, false},
                         {"0", 10, {{&M::totalCount, 5}, {&M::totalAccountCount, 6}}, true}};
        s.naturalPersons = NaturalPersons::Integer;
    }
    // The merged import has already cleaned the names.
    s.holder = {2, !merged, !merged, false, 3, 16, 9, 10, 11, 4, mc2 ? allColumns() : withoutUniversalAccount()};
    const Arithmetic arithmetic = mc2 ? Arithmetic::FloatingPoint : Arithmetic::Integer64;
    if (merged) {
        // The top N merged rows; the summary rows stand at the end of the list.
        s.extent = Extent::TopN;
        // Total and ratio come from fields 12 and 13 of the merged row, not from the ordinary
        // columns 5 and 8. The rank is the place in the merged list, so the third row gets 3
        // whatever its XH says.
        s.holding = {{{{1, Form::AsIs, Merge::Join},
                       {5, Form::AsIs, Merge::Add},
                       {14, Form::AsIs, Merge::Join},
                       {15, Form::AsIs, Merge::Add},
                       {12, Form::AsIs, Merge::Add},
                       {13, Form::AsIs, Merge::AddRatio2},
                       {ListPos, Form::AsIs, Merge::Keep}}},
                     arithmetic};
    } else {
        // MC: the summary rows stand last and are handled first; a holder listed twice ends
        // with the rank of the row handled last.
        s.reverseOrder = !mc2;
        // Because the rank is replaced, the row order decides it. For a holder on rows ranked 3
        // and 8, MC works backwards and ends with 3, while MC2 works forwards and ends with 8.
        // Changing reverseOrder therefore changes stored ranks.
        s.holding = {{{{1, Form::AsIs, Merge::Join},
                       {5, Form::AsIs, Merge::Add},
                       {Empty, Form::AsIs, Merge::Keep},
                       {Zero, Form::AsIs, Merge::Keep},
                       {5, Form::AsIs, Merge::Add},
                       {8, Form::AsIs, Merge::AddRatio2},
                       {0, Form::AsIs, Merge::Replace}}},
                     arithmetic};
    }
    return s;
}

} // namespace

int dbHolderDataManage::makeDBDataFromCACBFile(QList<QCOM_CACBFileItem *> rows, bool hadData,
                                               const QString &analyzeDate, const QString &stockCode)
{
    // The reader from fieldsOf refers to this function's own list, so it must not be kept beyond
    // the call. The list is a copy but its pointers are not: releasing a row resets the caller's
    // item, whose texts can't be relied on afterwards.
    return writeRegister(cacbLayout(), rows.size(), fieldsOf(rows), hadData, analyzeDate, stockCode);
}

int dbHolderDataManage::makeDBDataFromCACB2File(QList<QCOM_CACBFileItem *> rows, bool hadData,
                                                const QString &analyzeDate, const QString &stockCode)
{
    return writeRegister(cacb2Layout(), rows.size(), fieldsOf(rows), hadData, analyzeDate, stockCode);
}

int dbHolderDataManage::makeDBDataFromCAALL2File(QList<QCOM_CACBFileItem *> rows, bool hadData,
                                                 const QString &analyzeDate, const QString &stockCode)
{
    // CACB, CACB2 and CAALL2 take the same item type, so the compiler can't tell a wrong choice.
    // It would read the account count from another field: 7, 14 or 13.
    return writeRegister(caall2Layout(), rows.size(), fieldsOf(rows), hadData, analyzeDate, stockCode);
}

int dbHolderDataManage::makeDBDataFromGAGBFile(QList<QCOM_GAGBFileItem *> rows, bool hadData,
                                               const QString &analyzeDate, const QString &stockCode)
{
    // Built on the first call only, so the arguments given here hold for the life of the program.
    static const WriterLayout layout = gaLayout("dbHolderDataManage::makeDBDataFromGAGBFile", NaturalPersons::Integer);
    return writeRegister(layout, rows.size(), fieldsOf(rows), hadData, analyzeDate, stockCode);
}

int dbHolderDataManage::makeDBDataFromGAGB2File(QList<QCOM_GAGBFileItem *> rows, bool hadData,
                                                const QString &analyzeDate, const QString &stockCode)
{
    static const WriterLayout layout =
        gaLayout("dbHolderDataManage::makeDBDataFromGAGB2File", NaturalPersons::FloatingPoint);
    return writeRegister(layout, rows.size(), fieldsOf(rows), hadData, analyzeDate, stockCode);
}

int dbHolderDataManage::makeDBDataFromMCFile(QList<QCOM_MCFileItem *> rows, bool hadData, const QString &analyzeDate,
                                             const QString &stockCode)
{
    static const WriterLayout layout = mcLayout("dbHolderDataManage::makeDBDataFromMCFile", false, false);
    return writeRegister(layout, rows.size(), fieldsOf(rows), hadData, analyzeDate, stockCode);
}

int dbHolderDataManage::makeDBDataFromMC2File(QList<QCOM_MCFileItem *> rows, bool hadData, const QString &analyzeDate,
                                              const QString &stockCode)
{
    static const WriterLayout layout = mcLayout("dbHolderDataManage::makeDBDataFromMC2File", true, false);
    return writeRegister(layout, rows.size(), fieldsOf(rows), hadData, analyzeDate, stockCode);
}

int dbHolderDataManage::makeDBDataFromMCFileHB(QList<QCOM_MCFileItem *> rows, bool hadData,
                                               const QString &analyzeDate, const QString &stockCode)
{
    // Expects rows that are already merged: names cleaned, fields 12 to 15 filled and the summary
    // rows at the end of the list.
    static const WriterLayout layout = mcLayout("dbHolderDataManage::makeDBDataFromMCFileHB", false, true);
    return writeRegister(layout, rows.size(), fieldsOf(rows), hadData, analyzeDate, stockCode);
}

int dbHolderDataManage::makeDBDataFromMC2FileHB(QList<QCOM_MCFileItem *> rows, bool hadData,
                                                const QString &analyzeDate, const QString &stockCode)
{
    // Merged rows with the MC2 summary row: floating-point counts and the universal account
    // column, which the plain MC variant leaves out.
    static const WriterLayout layout = mcLayout("dbHolderDataManage::makeDBDataFromMC2FileHB", true, true);
    return writeRegister(layout, rows.size(), fieldsOf(rows), hadData, analyzeDate, stockCode);
}
