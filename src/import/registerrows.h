/*
 * Keeps imported register rows as records of texts that can be reached by name or by number. In
 * each record, fieldNames() and the private members() list the same columns in the same order, and
 * field(i) goes through members(), so name i and text i agree only while both lists are kept in
 * step. Position numbers differ between the records, so a number valid for one type means another
 * column in the next. Records of RowText draw their memory from blocks the thread fills, those of
 * QString from the ordinary heap; a plain delete releases either, and RowList performs it for the
 * rows it holds.
 */
#pragma once
// Register row records: one type per register family, a fixed sequence of text fields
// named after the register columns the converters put there. The converters create and
// own them (in a RowList); the writers only read them. A field whose column the file lacks
// stays empty (null). Fields can also be reached by position (field(i)), which is how the
// column tables of the converters address them.
//
// The families whose rows only the converters and the writers handle (CA/CB, GA/GB, s1, s4,
// s10, t2, t3: the largest registers among them) hold their texts compactly (RowText), and
// their rows lie in large blocks rather than each in a heap block of its own; the families
// that the merged import also works on keep QString fields.
#include <QList>
#include <QString>
#include <array>

#include "import/rowtext.h"

// An owning list of heap rows: deletes its rows when cleared or destroyed.
template <typename Row>
class RowList : public QList<Row *>
{
public:
    // Has to be spelled out, because the declared copy constructor below suppresses the implicit
    // default constructor.
    RowList() = default;
    // Two lists with the same pointers would delete the rows twice. With copying deleted there is
    // no implicit move either, so a RowList is handed on by reference. A plain QList<Row *> copied
    // from it shares the pointers without owning them, and they dangle once this list is cleared.
    RowList(const RowList &) = delete;
    RowList &operator=(const RowList &) = delete;
    // QList has no virtual destructor: deleting a RowList through a QList<Row *> pointer would
    // skip this call and leak the rows.
    ~RowList() { clearRows(); }
    // Rows leave the list through this method or removeRow. The inherited clear, removeAt, takeAt
    // and replace are still callable, but they drop pointers without deleting the rows. On an
    // empty list nothing happens, and a cleared list can be filled again.
    void clearRows()
    {
        // From here until the list is emptied its pointers dangle, so nothing may read the list in
        // between.
        qDeleteAll(*this);
        // The base class is named because it depends on Row: an unqualified clear() would not be
        // looked up there.
        QList<Row *>::clear();
    }
    // Drops row i from the list and deletes it.
    void removeRow(int i) { delete QList<Row *>::takeAt(i); }
};

// QCOM_CACBFileItem: one row of a Shenzhen CA/CB, CA2/CB2 or CAALL2 register; the newer layouts name positions 3, 8, 9 and 13 ZJDM, CGSL, CGBL and YMTH.
struct QCOM_CACBFileItem
{
    // Serves `new` for a single row. allocateRow rounds the size up to a multiple of 8, takes room
    // from the block the calling thread is filling and throws std::bad_alloc when no block can be
    // mapped, so the caller never gets null. An array `new` would bypass it and use the global
    // operator new[].
    static void *operator new(size_t bytes) { return RowTextBlocks::allocateRow(bytes); }
    // Runs after the destructors of the fields. freeRow finds the block by masking the row's
    // address and lowers its atomic count, so a row may be deleted on another thread than the one
    // that created it. The room is not reused; the block is unmapped when its count reaches zero.
    static void operator delete(void *row) { RowTextBlocks::freeRow(row); }
    // Valid positions are 0 to FieldCount - 1, here 0 to 15. The arrays below repeat the number as
    // a literal, so adding a field means changing this constant, both array types and both lists
    // together.
    static constexpr int FieldCount = 16;
    // Positions follow the declaration: PMLX is 0, XYZQZH is 6, YZBM is 12 and CYRLBMS is 15.
    RowText PMLX, XH, ZQZHMC, ZJHM, PTZQZH, PTZHCGSL;
    RowText XYZQZH, XYZHCGSL, ZGS, ZCGBL, TXDZ, DHHM;
    RowText YZBM, YMTZH, DJGS, CYRLBMS;
    // Gives the names of the older layout whatever file the row came from: for a newer one, name 3
    // still reads ZJHM although the text there is ZJDM.
    static const std::array<const char *, 16> &fieldNames()
    {
        static const std::array<const char *, 16> names = {"PMLX", "XH", "ZQZHMC", "ZJHM", "PTZQZH", "PTZHCGSL", "XYZQZH", "XYZHCGSL", "ZGS", "ZCGBL", "TXDZ", "DHHM", "YZBM", "YMTZH", "DJGS", "CYRLBMS"};
        return names;
    }
    // Looks up the pointer to member at i and applies it to this row: field(8) finds &ZGS and
    // returns this->ZGS, which holds CGSL in the newer layouts. The index is not checked; -1 would
    // turn into a huge size_t and read outside the table.
    RowText &field(int i) { return this->*members()[size_t(i)]; }
    // The same table serves a const row: applied to a const object, the pointer to member yields a
    // const reference.
    const RowText &field(int i) const { return this->*members()[size_t(i)]; }
private:
    // Built once, on the first call, and shared by the rows of this type; the language makes that
    // first initialisation thread-safe.
    static const std::array<RowText QCOM_CACBFileItem::*, 16> &members()
    {
        // This order alone decides which text a position means. The entries have one type, so
        // swapping two still compiles and silently puts texts in the wrong fields. A list that is
        // too short compiles as well and leaves null member pointers at its end.
        static const std::array<RowText QCOM_CACBFileItem::*, 16> m = {&QCOM_CACBFileItem::PMLX, &QCOM_CACBFileItem::XH, &QCOM_CACBFileItem::ZQZHMC, &QCOM_CACBFileItem::ZJHM, &QCOM_CACBFileItem::PTZQZH, &QCOM_CACBFileItem::PTZHCGSL, &QCOM_CACBFileItem::XYZQZH, &QCOM_CACBFileItem::XYZHCGSL, &QCOM_CACBFileItem::ZGS, &QCOM_CACBFileItem::ZCGBL, &QCOM_CACBFileItem::TXDZ, &QCOM_CACBFileItem::DHHM, &QCOM_CACBFileItem::YZBM, &QCOM_CACBFileItem::YMTZH, &QCOM_CACBFileItem::DJGS, &QCOM_CACBFileItem::CYRLBMS};
        return m;
    }
};

// QCOM_GAGBFileItem: one row of a Shenzhen GA/GB or GA2/GB2 register; the newer layout names positions 3, 4, 5 and 13 ZQZHMC, ZJDM, CYRLBMS and YMTH.
struct QCOM_GAGBFileItem
{
    // Blocks are kept per thread, not per type: rows of GA/GB may lie beside rows of another
    // compact family, and one surviving row keeps the whole block mapped.
    static void *operator new(size_t bytes) { return RowTextBlocks::allocateRow(bytes); }
    static void operator delete(void *row) { RowTextBlocks::freeRow(row); }
    static constexpr int FieldCount = 14;
    // Close to QCOM_CACBFileItem but not interchangeable: position 2 is ZQZH here and ZQZHMC
    // there, and DJGS is 8 here and 14 there.
    RowText PMLX, XH, ZQZH, GDMC, ZJHM, CYRLBBS;
    RowText CGSL, CGBL, DJGS, DCZGS, TXDZ, DHHM;
    RowText YZBM, YMTZH;
    // Names 3, 4, 5 and 13 are those of the older layout, also for a row read from GA2/GB2.
    static const std::array<const char *, 14> &fieldNames()
    {
        static const std::array<const char *, 14> names = {"PMLX", "XH", "ZQZH", "GDMC", "ZJHM", "CYRLBBS", "CGSL", "CGBL", "DJGS", "DCZGS", "TXDZ", "DHHM", "YZBM", "YMTZH"};
        return names;
    }
    // For a GA2/GB2 row field(5) returns CYRLBBS, the member that then holds the CYRLBMS column.
    // The caller must keep i within 0 to 13.
    RowText &field(int i) { return this->*members()[size_t(i)]; }
    const RowText &field(int i) const { return this->*members()[size_t(i)]; }
private:
    static const std::array<RowText QCOM_GAGBFileItem::*, 14> &members()
    {
        static const std::array<RowText QCOM_GAGBFileItem::*, 14> m = {&QCOM_GAGBFileItem::PMLX, &QCOM_GAGBFileItem::XH, &QCOM_GAGBFileItem::ZQZH, &QCOM_GAGBFileItem::GDMC, &QCOM_GAGBFileItem::ZJHM, &QCOM_GAGBFileItem::CYRLBBS, &QCOM_GAGBFileItem::CGSL, &QCOM_GAGBFileItem::CGBL, &QCOM_GAGBFileItem::DJGS, &QCOM_GAGBFileItem::DCZGS, &QCOM_GAGBFileItem::TXDZ, &QCOM_GAGBFileItem::DHHM, &QCOM_GAGBFileItem::YZBM, &QCOM_GAGBFileItem::YMTZH};
        return m;
    }
};

// QCOM_MCFileItem: one row of a Shenzhen MC or MC2 register (MC2: ZQZHMC, ZJDM, CYRLBMS at 2 to 4); positions 12 to 15 are filled by the merged import only.
struct QCOM_MCFileItem
{
    // This type has no operator new of its own, so its rows are separate allocations on the
    // ordinary heap.
    static constexpr int FieldCount = 17;
    // There is no PMLX here, so XH is 0 and not 1 as in the GA/GB rows. CGBL also comes later,
    // after DJGS and DCZGS: it is 8 here and 7 there.
    QString XH, ZQZH, GDMC, ZJHM, CYRLBBS, CGSL;
    QString DJGS, DCZGS, CGBL, TXDZ, DHHM, YZBM;
    // YMTH is position 16, behind the four fields of the merged import. A column table therefore
    // jumps from YZBM at 11 to 16 and must not count on to 12, which is totalCount.
    QString totalCount, totalRatio, creditAccount, creditHoldingCount, YMTH;
    static const std::array<const char *, 17> &fieldNames()
    {
        static const std::array<const char *, 17> names = {"XH", "ZQZH", "GDMC", "ZJHM", "CYRLBBS", "CGSL", "DJGS", "DCZGS", "CGBL", "TXDZ", "DHHM", "YZBM", "totalCount", "totalRatio", "creditAccount", "creditHoldingCount", "YMTH"};
        return names;
    }
    // Returns the QString itself and not a copy, so an assignment through it changes the row.
    // Valid positions are 0 to 16.
    QString &field(int i) { return this->*members()[size_t(i)]; }
    const QString &field(int i) const { return this->*members()[size_t(i)]; }
private:
    static const std::array<QString QCOM_MCFileItem::*, 17> &members()
    {
        static const std::array<QString QCOM_MCFileItem::*, 17> m = {&QCOM_MCFileItem::XH, &QCOM_MCFileItem::ZQZH, &QCOM_MCFileItem::GDMC, &QCOM_MCFileItem::ZJHM, &QCOM_MCFileItem::CYRLBBS, &QCOM_MCFileItem::CGSL, &QCOM_MCFileItem::DJGS, &QCOM_MCFileItem::DCZGS, &QCOM_MCFileItem::CGBL, &QCOM_MCFileItem::TXDZ, &QCOM_MCFileItem::DHHM, &QCOM_MCFileItem::YZBM, &QCOM_MCFileItem::totalCount, &QCOM_MCFileItem::totalRatio, &QCOM_MCFileItem::creditAccount, &QCOM_MCFileItem::creditHoldingCount, &QCOM_MCFileItem::YMTH};
        return m;
    }
};

// QCOM_NAFileItem: one row of a Shenzhen credit register, NA layout names (NA2: XYZQZH, XYZQMC/XYZHMC, HZZQZH, HZZQZHMC/HZZHMC, XYZHZJDM, CGSL, TXDZ).
struct QCOM_NAFileItem
{
    static constexpr int FieldCount = 14;
    QString XH, TZZXYZH, TZZXYZHMC, QSXYZH, QSXYZHMC, TZZZJHM;
    // TZZYZBM (10) stands before TZZDHHM (11), the reverse of the MC rows, where DHHM is 10 and
    // YZBM is 11. A position table copied from one to the other would swap the two texts.
    QString TZZCGSL, TZZCGBL, PTZHCGSL, TZZTXDZ, TZZYZBM, TZZDHHM;
    QString YMTH, CYRLBMS;
    static const std::array<const char *, 14> &fieldNames()
    {
        static const std::array<const char *, 14> names = {"XH", "TZZXYZH", "TZZXYZHMC", "QSXYZH", "QSXYZHMC", "TZZZJHM", "TZZCGSL", "TZZCGBL", "PTZHCGSL", "TZZTXDZ", "TZZYZBM", "TZZDHHM", "YMTH", "CYRLBMS"};
        return names;
    }
    // For example, field(8) is PTZHCGSL while field(6) is TZZCGSL; both are quantities of the same
    // row, so a position that is off by two is not noticed by type.
    QString &field(int i) { return this->*members()[size_t(i)]; }
    const QString &field(int i) const { return this->*members()[size_t(i)]; }
private:
    static const std::array<QString QCOM_NAFileItem::*, 14> &members()
    {
        static const std::array<QString QCOM_NAFileItem::*, 14> m = {&QCOM_NAFileItem::XH, &QCOM_NAFileItem::TZZXYZH, &QCOM_NAFileItem::TZZXYZHMC, &QCOM_NAFileItem::QSXYZH, &QCOM_NAFileItem::QSXYZHMC, &QCOM_NAFileItem::TZZZJHM, &QCOM_NAFileItem::TZZCGSL, &QCOM_NAFileItem::TZZCGBL, &QCOM_NAFileItem::PTZHCGSL, &QCOM_NAFileItem::TZZTXDZ, &QCOM_NAFileItem::TZZYZBM, &QCOM_NAFileItem::TZZDHHM, &QCOM_NAFileItem::YMTH, &QCOM_NAFileItem::CYRLBMS};
        return m;
    }
};

// QCOM_S5FileItem: one row of a Shanghai s5 credit register; position 16 (universal account) has no column.
struct QCOM_S5FileItem
{
    static constexpr int FieldCount = 17;
    QString SJRQ, ZQDM, ZQJC, ZQLB, LTLX, QYLB;
    // The MC field follows its partner here: DBZQZH is 7 and DBZQZHMC is 8, XYDBMXZH is 9 and
    // XYDBMXZHMC is 10. In QCOM_T5FileItem the MC field comes first.
    QString GPNF, DBZQZH, DBZQZHMC, XYDBMXZH, XYDBMXZHMC, ZQMX;
    // YMTH is the last position, 16; reading a file leaves it null, so test for an empty text
    // before using it.
    QString DJ, TZZLB, TXDZ, ZJDM, YMTH;
    static const std::array<const char *, 17> &fieldNames()
    {
        static const std::array<const char *, 17> names = {"SJRQ", "ZQDM", "ZQJC", "ZQLB", "LTLX", "QYLB", "GPNF", "DBZQZH", "DBZQZHMC", "XYDBMXZH", "XYDBMXZHMC", "ZQMX", "DJ", "TZZLB", "TXDZ", "ZJDM", "YMTH"};
        return names;
    }
    QString &field(int i) { return this->*members()[size_t(i)]; }
    const QString &field(int i) const { return this->*members()[size_t(i)]; }
private:
    static const std::array<QString QCOM_S5FileItem::*, 17> &members()
    {
        static const std::array<QString QCOM_S5FileItem::*, 17> m = {&QCOM_S5FileItem::SJRQ, &QCOM_S5FileItem::ZQDM, &QCOM_S5FileItem::ZQJC, &QCOM_S5FileItem::ZQLB, &QCOM_S5FileItem::LTLX, &QCOM_S5FileItem::QYLB, &QCOM_S5FileItem::GPNF, &QCOM_S5FileItem::DBZQZH, &QCOM_S5FileItem::DBZQZHMC, &QCOM_S5FileItem::XYDBMXZH, &QCOM_S5FileItem::XYDBMXZHMC, &QCOM_S5FileItem::ZQMX, &QCOM_S5FileItem::DJ, &QCOM_S5FileItem::TZZLB, &QCOM_S5FileItem::TXDZ, &QCOM_S5FileItem::ZJDM, &QCOM_S5FileItem::YMTH};
        return m;
    }
};

// QCOM_T5FileItem: one row of a Shanghai t5 credit register; position 19 (universal account) has no column.
struct QCOM_T5FileItem
{
    static constexpr int FieldCount = 21;
    // ZQZJDBZHMC (5) comes before ZQZJDBZH (6), and TZZQDBZHMC (11) before TZZQDBZH (12), opposite
    // to the order in QCOM_S5FileItem.
    QString SJLX, XH, ZQDM, ZQJC, QYDJR, ZQZJDBZHMC;
    QString ZQZJDBZH, ZQLB, LTLX, QYLB, GPNF, TZZQDBZHMC;
    QString TZZQDBZH, ZQMX, DJ, TZZLB, ZJHM, TXDZ;
    // YMTH, the position without a column, is 19 and lies inside the sequence: BZ follows at 20,
    // so the gap has to stay for BZ to keep its place.
    QString YWDH, YMTH, BZ;
    static const std::array<const char *, 21> &fieldNames()
    {
        static const std::array<const char *, 21> names = {"SJLX", "XH", "ZQDM", "ZQJC", "QYDJR", "ZQZJDBZHMC", "ZQZJDBZH", "ZQLB", "LTLX", "QYLB", "GPNF", "TZZQDBZHMC", "TZZQDBZH", "ZQMX", "DJ", "TZZLB", "ZJHM", "TXDZ", "YWDH", "YMTH", "BZ"};
        return names;
    }
    QString &field(int i) { return this->*members()[size_t(i)]; }
    const QString &field(int i) const { return this->*members()[size_t(i)]; }
private:
    static const std::array<QString QCOM_T5FileItem::*, 21> &members()
    {
        static const std::array<QString QCOM_T5FileItem::*, 21> m = {&QCOM_T5FileItem::SJLX, &QCOM_T5FileItem::XH, &QCOM_T5FileItem::ZQDM, &QCOM_T5FileItem::ZQJC, &QCOM_T5FileItem::QYDJR, &QCOM_T5FileItem::ZQZJDBZHMC, &QCOM_T5FileItem::ZQZJDBZH, &QCOM_T5FileItem::ZQLB, &QCOM_T5FileItem::LTLX, &QCOM_T5FileItem::QYLB, &QCOM_T5FileItem::GPNF, &QCOM_T5FileItem::TZZQDBZHMC, &QCOM_T5FileItem::TZZQDBZH, &QCOM_T5FileItem::ZQMX, &QCOM_T5FileItem::DJ, &QCOM_T5FileItem::TZZLB, &QCOM_T5FileItem::ZJHM, &QCOM_T5FileItem::TXDZ, &QCOM_T5FileItem::YWDH, &QCOM_T5FileItem::YMTH, &QCOM_T5FileItem::BZ};
        return m;
    }
};

// QCOM_S1FileItem: one row of a Shanghai s1 or s1c register.
struct QCOM_S1FileItem
{
    static void *operator new(size_t bytes) { return RowTextBlocks::allocateRow(bytes); }
    // The thread also holds one count on the block it is filling. Deleting the last row therefore
    // does not unmap that block; RowTextBlocks::endOfRows, the move to a new block or the end of
    // the thread gives up this count.
    static void operator delete(void *row) { RowTextBlocks::freeRow(row); }
    static constexpr int FieldCount = 9;
    // The HWT names belong to this record alone; s4 and s10 use HST names at other positions, such
    // as HWTCYSL at 2 here and HSTCYSL at 10 in s4.
    RowText HWTMC, HWTTGDM, HWTCYSL, HWTZYDJZS, HWTGDXM, HWTGDQC;
    RowText HWTTXDZ, HWTFZSM, HWTBZ;
    static const std::array<const char *, 9> &fieldNames()
    {
        static const std::array<const char *, 9> names = {"HWTMC", "HWTTGDM", "HWTCYSL", "HWTZYDJZS", "HWTGDXM", "HWTGDQC", "HWTTXDZ", "HWTFZSM", "HWTBZ"};
        return names;
    }
    RowText &field(int i) { return this->*members()[size_t(i)]; }
    const RowText &field(int i) const { return this->*members()[size_t(i)]; }
private:
    static const std::array<RowText QCOM_S1FileItem::*, 9> &members()
    {
        static const std::array<RowText QCOM_S1FileItem::*, 9> m = {&QCOM_S1FileItem::HWTMC, &QCOM_S1FileItem::HWTTGDM, &QCOM_S1FileItem::HWTCYSL, &QCOM_S1FileItem::HWTZYDJZS, &QCOM_S1FileItem::HWTGDXM, &QCOM_S1FileItem::HWTGDQC, &QCOM_S1FileItem::HWTTXDZ, &QCOM_S1FileItem::HWTFZSM, &QCOM_S1FileItem::HWTBZ};
        return m;
    }
};

// QCOM_S4FileItem: one row of a Shanghai s4 register.
struct QCOM_S4FileItem
{
    static void *operator new(size_t bytes) { return RowTextBlocks::allocateRow(bytes); }
    static void operator delete(void *row) { RowTextBlocks::freeRow(row); }
    static constexpr int FieldCount = 28;
    // Six fields stand on a line here, so the lines begin at positions 0, 6, 12, 18 and 24, and
    // HSTBZ is 27.
    RowText HSTSJRQ, HSTMC, HSTGDDM, HSTYMTDM, HSTGLGXQR, HSTTGDM;
    RowText HSTZQLB, HSTLTLX, HSTQYLB, HSTGPNF, HSTCYSL, HSTCYBL;
    RowText HSTZYDJZS, HSTGDXM, HSTGDQC, HSTCYRLB, HSTTXDZ, HSTYZBM;
    RowText HSTZJLX, HSTZJDM, HSTXB, HSTTJRLB, HSTGJDM, HSTLXDH;
    RowText HSTZDJSCYR, HSTTGDYDM, HSTTGDYMC, HSTBZ;
    static const std::array<const char *, 28> &fieldNames()
    {
        static const std::array<const char *, 28> names = {"HSTSJRQ", "HSTMC", "HSTGDDM", "HSTYMTDM", "HSTGLGXQR", "HSTTGDM", "HSTZQLB", "HSTLTLX", "HSTQYLB", "HSTGPNF", "HSTCYSL", "HSTCYBL", "HSTZYDJZS", "HSTGDXM", "HSTGDQC", "HSTCYRLB", "HSTTXDZ", "HSTYZBM", "HSTZJLX", "HSTZJDM", "HSTXB", "HSTTJRLB", "HSTGJDM", "HSTLXDH", "HSTZDJSCYR", "HSTTGDYDM", "HSTTGDYMC", "HSTBZ"};
        return names;
    }
    // For example, field(10) is HSTCYSL and field(11) is HSTCYBL. The caller must keep i within 0
    // to 27.
    RowText &field(int i) { return this->*members()[size_t(i)]; }
    const RowText &field(int i) const { return this->*members()[size_t(i)]; }
private:
    static const std::array<RowText QCOM_S4FileItem::*, 28> &members()
    {
        static const std::array<RowText QCOM_S4FileItem::*, 28> m = {&QCOM_S4FileItem::HSTSJRQ, &QCOM_S4FileItem::HSTMC, &QCOM_S4FileItem::HSTGDDM, &QCOM_S4FileItem::HSTYMTDM, &QCOM_S4FileItem::HSTGLGXQR, &QCOM_S4FileItem::HSTTGDM, &QCOM_S4FileItem::HSTZQLB, &QCOM_S4FileItem::HSTLTLX, &QCOM_S4FileItem::HSTQYLB, &QCOM_S4FileItem::HSTGPNF, &QCOM_S4FileItem::HSTCYSL, &QCOM_S4FileItem::HSTCYBL, &QCOM_S4FileItem::HSTZYDJZS, &QCOM_S4FileItem::HSTGDXM, &QCOM_S4FileItem::HSTGDQC, &QCOM_S4FileItem::HSTCYRLB, &QCOM_S4FileItem::HSTTXDZ, &QCOM_S4FileItem::HSTYZBM, &QCOM_S4FileItem::HSTZJLX, &QCOM_S4FileItem::HSTZJDM, &QCOM_S4FileItem::HSTXB, &QCOM_S4FileItem::HSTTJRLB, &QCOM_S4FileItem::HSTGJDM, &QCOM_S4FileItem::HSTLXDH, &QCOM_S4FileItem::HSTZDJSCYR, &QCOM_S4FileItem::HSTTGDYDM, &QCOM_S4FileItem::HSTTGDYMC, &QCOM_S4FileItem::HSTBZ};
        return m;
    }
};

// QCOM_S10FileItem: one row of a Shanghai s10 register.
struct QCOM_S10FileItem
{
    static void *operator new(size_t bytes) { return RowTextBlocks::allocateRow(bytes); }
    static void operator delete(void *row) { RowTextBlocks::freeRow(row); }
    static constexpr int FieldCount = 14;
    // Many names recur from s4 at other positions: HSTCYSL is 4 here and 10 there, HSTTXDZ is 10
    // here and 16 there. Position 5 is also named HSTCGBL, where s4 has HSTCYBL.
    RowText HSTSJRQ, HSTMC, HSTYMTDM, HSTTGDM, HSTCYSL, HSTCGBL;
    RowText HSTZYDJZS, HSTGDQC, HSTCYRLB, HSTZJDM, HSTTXDZ, HSTLXDH;
    RowText HSTFZSM, HSTBZ;
    static const std::array<const char *, 14> &fieldNames()
    {
        static const std::array<const char *, 14> names = {"HSTSJRQ", "HSTMC", "HSTYMTDM", "HSTTGDM", "HSTCYSL", "HSTCGBL", "HSTZYDJZS", "HSTGDQC", "HSTCYRLB", "HSTZJDM", "HSTTXDZ", "HSTLXDH", "HSTFZSM", "HSTBZ"};
        return names;
    }
    RowText &field(int i) { return this->*members()[size_t(i)]; }
    const RowText &field(int i) const { return this->*members()[size_t(i)]; }
private:
    static const std::array<RowText QCOM_S10FileItem::*, 14> &members()
    {
        static const std::array<RowText QCOM_S10FileItem::*, 14> m = {&QCOM_S10FileItem::HSTSJRQ, &QCOM_S10FileItem::HSTMC, &QCOM_S10FileItem::HSTYMTDM, &QCOM_S10FileItem::HSTTGDM, &QCOM_S10FileItem::HSTCYSL, &QCOM_S10FileItem::HSTCGBL, &QCOM_S10FileItem::HSTZYDJZS, &QCOM_S10FileItem::HSTGDQC, &QCOM_S10FileItem::HSTCYRLB, &QCOM_S10FileItem::HSTZJDM, &QCOM_S10FileItem::HSTTXDZ, &QCOM_S10FileItem::HSTLXDH, &QCOM_S10FileItem::HSTFZSM, &QCOM_S10FileItem::HSTBZ};
        return m;
    }
};

// QCOM_T1FileItem: one row of a Shanghai t1 register; positions 31 to 34 are filled by the merged import only.
struct QCOM_T1FileItem
{
    static constexpr int FieldCount = 35;
    // Positions 0 to 8, SJLX to ZJHM, are the same in QCOM_T2FileItem; from 9 on the two differ.
    QString SJLX, XH, ZQDM, ZQJC, QYDJR, CYRMC;
    QString YMTZHHM, ZQZHHM, ZJHM, ZQLB, LTLX, QYLB;
    QString GPNF, CYRLB, CYSL, CYBL, ZYDJZS, TXDZ;
    QString LXDH, YZBM, TGDYDM, TGDYMC, GLGXSFQR, ZQZSL;
    QString QZGRCYHJ, JGCYHJ, ZHS, QZGRHSHJ, JGHSHJ, YWDH;
    // The columns of the file end with BZ at 30. The four fields behind it, 31 to 34, stay null in
    // a row that did not go through the merged import.
    QString BZ, totalCount, totalRatio, creditAccount, creditHoldingCount;
    static const std::array<const char *, 35> &fieldNames()
    {
        static const std::array<const char *, 35> names = {"SJLX", "XH", "ZQDM", "ZQJC", "QYDJR", "CYRMC", "YMTZHHM", "ZQZHHM", "ZJHM", "ZQLB", "LTLX", "QYLB", "GPNF", "CYRLB", "CYSL", "CYBL", "ZYDJZS", "TXDZ", "LXDH", "YZBM", "TGDYDM", "TGDYMC", "GLGXSFQR", "ZQZSL", "QZGRCYHJ", "JGCYHJ", "ZHS", "QZGRHSHJ", "JGHSHJ", "YWDH", "BZ", "totalCount", "totalRatio", "creditAccount", "creditHoldingCount"};
        return names;
    }
    QString &field(int i) { return this->*members()[size_t(i)]; }
    const QString &field(int i) const { return this->*members()[size_t(i)]; }
private:
    static const std::array<QString QCOM_T1FileItem::*, 35> &members()
    {
        static const std::array<QString QCOM_T1FileItem::*, 35> m = {&QCOM_T1FileItem::SJLX, &QCOM_T1FileItem::XH, &QCOM_T1FileItem::ZQDM, &QCOM_T1FileItem::ZQJC, &QCOM_T1FileItem::QYDJR, &QCOM_T1FileItem::CYRMC, &QCOM_T1FileItem::YMTZHHM, &QCOM_T1FileItem::ZQZHHM, &QCOM_T1FileItem::ZJHM, &QCOM_T1FileItem::ZQLB, &QCOM_T1FileItem::LTLX, &QCOM_T1FileItem::QYLB, &QCOM_T1FileItem::GPNF, &QCOM_T1FileItem::CYRLB, &QCOM_T1FileItem::CYSL, &QCOM_T1FileItem::CYBL, &QCOM_T1FileItem::ZYDJZS, &QCOM_T1FileItem::TXDZ, &QCOM_T1FileItem::LXDH, &QCOM_T1FileItem::YZBM, &QCOM_T1FileItem::TGDYDM, &QCOM_T1FileItem::TGDYMC, &QCOM_T1FileItem::GLGXSFQR, &QCOM_T1FileItem::ZQZSL, &QCOM_T1FileItem::QZGRCYHJ, &QCOM_T1FileItem::JGCYHJ, &QCOM_T1FileItem::ZHS, &QCOM_T1FileItem::QZGRHSHJ, &QCOM_T1FileItem::JGHSHJ, &QCOM_T1FileItem::YWDH, &QCOM_T1FileItem::BZ, &QCOM_T1FileItem::totalCount, &QCOM_T1FileItem::totalRatio, &QCOM_T1FileItem::creditAccount, &QCOM_T1FileItem::creditHoldingCount};
        return m;
    }
};

// QCOM_T2FileItem: one row of a Shanghai t2 register.
struct QCOM_T2FileItem
{
    static void *operator new(size_t bytes) { return RowTextBlocks::allocateRow(bytes); }
    static void operator delete(void *row) { RowTextBlocks::freeRow(row); }
    static constexpr int FieldCount = 25;
    // Without ZQLB, LTLX, QYLB and GPNF the fields after ZJHM move up by four against t1: CYSL is
    // 10 and not 14. TGDYDM and TGDYMC are absent too, so from GLGXSFQR on the shift is six: 16
    // and not 22.
    RowText SJLX, XH, ZQDM, ZQJC, QYDJR, CYRMC;
    RowText YMTZHHM, ZQZHHM, ZJHM, CYRLB, CYSL, CYBL;
    RowText ZYDJZS, TXDZ, LXDH, YZBM, GLGXSFQR, ZQZSL;
    RowText QZGRCYHJ, JGCYHJ, ZHS, QZGRHSHJ, JGHSHJ, YWDH;
    RowText BZ;
    static const std::array<const char *, 25> &fieldNames()
    {
        static const std::array<const char *, 25> names = {"SJLX", "XH", "ZQDM", "ZQJC", "QYDJR", "CYRMC", "YMTZHHM", "ZQZHHM", "ZJHM", "CYRLB", "CYSL", "CYBL", "ZYDJZS", "TXDZ", "LXDH", "YZBM", "GLGXSFQR", "ZQZSL", "QZGRCYHJ", "JGCYHJ", "ZHS", "QZGRHSHJ", "JGHSHJ", "YWDH", "BZ"};
        return names;
    }
    RowText &field(int i) { return this->*members()[size_t(i)]; }
    const RowText &field(int i) const { return this->*members()[size_t(i)]; }
private:
    static const std::array<RowText QCOM_T2FileItem::*, 25> &members()
    {
        static const std::array<RowText QCOM_T2FileItem::*, 25> m = {&QCOM_T2FileItem::SJLX, &QCOM_T2FileItem::XH, &QCOM_T2FileItem::ZQDM, &QCOM_T2FileItem::ZQJC, &QCOM_T2FileItem::QYDJR, &QCOM_T2FileItem::CYRMC, &QCOM_T2FileItem::YMTZHHM, &QCOM_T2FileItem::ZQZHHM, &QCOM_T2FileItem::ZJHM, &QCOM_T2FileItem::CYRLB, &QCOM_T2FileItem::CYSL, &QCOM_T2FileItem::CYBL, &QCOM_T2FileItem::ZYDJZS, &QCOM_T2FileItem::TXDZ, &QCOM_T2FileItem::LXDH, &QCOM_T2FileItem::YZBM, &QCOM_T2FileItem::GLGXSFQR, &QCOM_T2FileItem::ZQZSL, &QCOM_T2FileItem::QZGRCYHJ, &QCOM_T2FileItem::JGCYHJ, &QCOM_T2FileItem::ZHS, &QCOM_T2FileItem::QZGRHSHJ, &QCOM_T2FileItem::JGHSHJ, &QCOM_T2FileItem::YWDH, &QCOM_T2FileItem::BZ};
        return m;
    }
};

// QCOM_T3FileItem: one row of a Shanghai t3 register (ordinary and credit account side by side).
struct QCOM_T3FileItem
{
    static void *operator new(size_t bytes) { return RowTextBlocks::allocateRow(bytes); }
    static void operator delete(void *row) { RowTextBlocks::freeRow(row); }
    static constexpr int FieldCount = 24;
    // The t1 and t2 positions hold only up to YMTZHHM at 6. There is no ZQZHHM, so ZJHM is 7 and
    // not 8; the accounts come later, as PTZQZHHM (11) and XYZQZHHM (13), each followed by its own
    // quantity.
    RowText SJLX, XH, ZQDM, ZQJC, QYDJR, CYRMC;
    RowText YMTZHHM, ZJHM, CYRLB, ZCYSL, CYBL, PTZQZHHM;
    RowText PTZQZHCYSL, XYZQZHHM, XYCYSL, ZYDJZS, TXDZ, LXDH;
    RowText YZBM, GLGXSFQR, ZQZSL, CYRS, YWDH, BZ;
    static const std::array<const char *, 24> &fieldNames()
    {
        static const std::array<const char *, 24> names = {"SJLX", "XH", "ZQDM", "ZQJC", "QYDJR", "CYRMC", "YMTZHHM", "ZJHM", "CYRLB", "ZCYSL", "CYBL", "PTZQZHHM", "PTZQZHCYSL", "XYZQZHHM", "XYCYSL", "ZYDJZS", "TXDZ", "LXDH", "YZBM", "GLGXSFQR", "ZQZSL", "CYRS", "YWDH", "BZ"};
        return names;
    }
    // For example, field(9) is the total ZCYSL, while field(12) and field(14) are the quantities
    // of the two accounts. The caller must keep i within 0 to 23.
    RowText &field(int i) { return this->*members()[size_t(i)]; }
    const RowText &field(int i) const { return this->*members()[size_t(i)]; }
private:
    static const std::array<RowText QCOM_T3FileItem::*, 24> &members()
    {
        static const std::array<RowText QCOM_T3FileItem::*, 24> m = {&QCOM_T3FileItem::SJLX, &QCOM_T3FileItem::XH, &QCOM_T3FileItem::ZQDM, &QCOM_T3FileItem::ZQJC, &QCOM_T3FileItem::QYDJR, &QCOM_T3FileItem::CYRMC, &QCOM_T3FileItem::YMTZHHM, &QCOM_T3FileItem::ZJHM, &QCOM_T3FileItem::CYRLB, &QCOM_T3FileItem::ZCYSL, &QCOM_T3FileItem::CYBL, &QCOM_T3FileItem::PTZQZHHM, &QCOM_T3FileItem::PTZQZHCYSL, &QCOM_T3FileItem::XYZQZHHM, &QCOM_T3FileItem::XYCYSL, &QCOM_T3FileItem::ZYDJZS, &QCOM_T3FileItem::TXDZ, &QCOM_T3FileItem::LXDH, &QCOM_T3FileItem::YZBM, &QCOM_T3FileItem::GLGXSFQR, &QCOM_T3FileItem::ZQZSL, &QCOM_T3FileItem::CYRS, &QCOM_T3FileItem::YWDH, &QCOM_T3FileItem::BZ};
        return m;
    }
};
