#pragma once
// Helpers shared by the dBASE and Excel converters.
#include "common/Logger.h"
#include "common/constants.h"
#include "import/registerimporter.h"

#include <QDate>

#include <functional>
#include <type_traits>

namespace registerimport {

// A register date the database can hold: "yyyy-MM-dd" as it stands, "yyyyMMdd" rewritten;
// anything else gives empty text, and the register is not stored.
inline QString usableDate(const QString &text)
{
    const QString t = text.trimmed();
    if (QDate::fromString(t, QStringLiteral("yyyy-MM-dd")).isValid())
        return t;
    return RegisterImporter::yyyymmddToDash(t);
}

inline const QStringList &szOrdinaryKinds()
{
    static const QStringList k = {"GA", "GB", "CA", "CB", "MC", "HB"};
    return k;
}
inline const QStringList &t1Kinds()
{
    static const QStringList k = {"s1", "s1c", "s4", "s10", "t1", "t2", "t3", "HB"};
    return k;
}
inline const QStringList &shKinds()
{
    static const QStringList k = {"s1", "s1c", "s2d", "s2e", "s4", "s10", "t1", "t2", "t3", "HB"};
    return k;
}

inline const QString SUMMARY_802 = QStringLiteral("802");

inline QString pmlxKind(const QString &pmlx, const QString &q, const QString &l, const QString &otherwise)
{
    if (pmlx == QLatin1String("L"))
        return l;
    if (pmlx == QLatin1String("Q"))
        return q;
    return otherwise;
}

// The positions of a row type that hold share counts: the holdings a register states per
// account (ordinary, credit, total), which the writers store, add up and rank by, and the
// counts of the summary rows that stand in columns of counts (the register's total shares and
// accounts, the pledged or frozen shares in the holder rows). Every reading checks them with
// RegisterImporter::requireShareCount and stores a count as its plain digits
// (RegisterImporter::shareCountDigits).
inline bool isShareCountPosition(const QCOM_CACBFileItem *, int pos) { return pos == 5 || pos == 7 || pos == 8 || pos == 14; }
inline bool isShareCountPosition(const QCOM_GAGBFileItem *, int pos) { return pos == 6 || pos == 8; }
inline bool isShareCountPosition(const QCOM_MCFileItem *, int pos) { return pos == 5 || pos == 6; }
inline bool isShareCountPosition(const QCOM_NAFileItem *, int pos) { return pos == 6 || pos == 8; }
inline bool isShareCountPosition(const QCOM_S1FileItem *, int pos) { return pos == 2; }
inline bool isShareCountPosition(const QCOM_S4FileItem *, int pos) { return pos == 10; }
inline bool isShareCountPosition(const QCOM_S5FileItem *, int pos) { return pos == 11; }
inline bool isShareCountPosition(const QCOM_S10FileItem *, int pos) { return pos == 4; }
inline bool isShareCountPosition(const QCOM_T1FileItem *, int pos) { return pos == 14 || (pos >= 23 && pos <= 28); }
inline bool isShareCountPosition(const QCOM_T2FileItem *, int pos) { return pos == 10 || (pos >= 17 && pos <= 22); }
inline bool isShareCountPosition(const QCOM_T3FileItem *, int pos) { return pos == 9 || pos == 12 || pos == 14 || pos == 20 || pos == 21; }
inline bool isShareCountPosition(const QCOM_T5FileItem *, int pos) { return pos == 13; }
template <typename Row>
bool isShareCountPosition(int pos)
{
    return isShareCountPosition(static_cast<const Row *>(nullptr), pos);
}

// True when the last row read is the Shanghai summary record ("802"): a t1, t2, t3 or t5
// register ends with it, and one without it has been cut short.
template <typename Rows>
bool endsWithSummary802(const Rows &rows)
{
    return !rows.isEmpty() && rows.last()->SJLX.contains(SUMMARY_802);
}

// Whether a register of the row type closes with the Shanghai summary record ("802"): one of
// a t1, t2, t3 or t5 register read without it has been cut short.
template <typename Row>
constexpr bool closesWith802()
{
    return std::is_same<Row, QCOM_T1FileItem>::value || std::is_same<Row, QCOM_T2FileItem>::value ||
           std::is_same<Row, QCOM_T3FileItem>::value || std::is_same<Row, QCOM_T5FileItem>::value;
}

// Whether the row is the "802" summary record (never for a row type without one).
template <typename Row>
bool isSummary802(const Row *row)
{
    if constexpr (closesWith802<Row>())
        return row->SJLX.contains(SUMMARY_802);
    else
        return false;
}

// A whole register as its rows are read (RegisterImporter::readWholeDbf, readWholeExcel): the
// caller's afterRow, and whether any row and the "802" summary record have come.
template <typename Row>
class WholeReading
{
public:
    explicit WholeReading(const std::function<bool(Row *row)> &afterRow) : m_afterRow(afterRow) {}
    // Sees each row read before the caller's afterRow may drop it.
    bool after(Row *row)
    {
        m_any = true;
        m_summary = m_summary || isSummary802(row);
        return !m_afterRow || m_afterRow(row);
    }
    // A register that closes with its "802" record whose rows came without it: cut short.
    bool cutShort() const { return closesWith802<Row>() && m_any && !m_summary; }

private:
    const std::function<bool(Row *row)> &m_afterRow;
    bool m_any = false;
    bool m_summary = false;
};

} // namespace registerimport

template <typename Row, typename Reading>
bool RegisterImporter::keepWholeReading(RowList<Row> &out, const Reading &reading, const std::function<void()> &read)
{
    try {
        read();
    } catch (const Refused &refused) {
        out.clearRows();
        return refuse(refused) != 0;
    }
    if (!reading.cutShort())
        return true;
    out.clearRows();
    return refuseWithout802() != 0;
}

namespace registerimport {

// True when the rows open with the layout's "-1" summary row followed by the "0" totals row.
template <typename Rows>
bool opensWithSummaryRows(const Rows &rows)
{
    return rows.size() >= 2 && rows[0]->XH.trimmed() == QLatin1String("-1") &&
           rows[1]->XH.trimmed() == QLatin1String("0");
}
} // namespace registerimport

template <typename Row>
int RegisterImporter::write(const RegisterImportSeams::Writer<Row> &writer, const QList<Row *> &rows, bool hadData,
                            const QString &date, const QString &fileType, const QString &contextFileName)
{
    if (!writer) {
        LOG_WRITE_LEVEL(LOG_ERROR, LOG_TAG_PROCESS, "Return:0 (no writer for %s)", fileType.toLocal8Bit().constData());
        return refuse(Refusal::WriteFailed);
    }
    const RegisterImportSeams::WriteResult r = writer(rows, hadData, date, fileType, contextFileName);
    if (!r.written)
        return refuse(Refusal::WriteFailed);
    refusal = Refusal::None;
    totalsNeedConfirm = r.totalsNeedConfirm;
    importedDate = r.storedDate.isEmpty() ? date : r.storedDate;
    LOG_END("%s", "");
    return 1;
}


template <typename Row>
int RegisterImporter::storeOrdinary(const RegisterImportSeams::Writer<Row> &writer, const QList<Row *> &rows,
                                    const QString &date, const QStringList &kinds, const QString &replaceCode,
                                    const QString &fileType, int progressMax)
{
    if (date.isEmpty())
        return refuse(Refusal::NoRegisterDate);
    const int hadData = askReplace(date, kinds, replaceCode);
    if (hadData < 0)
        return 2;
    if (seams.progressRange)
        seams.progressRange(0, progressMax);
    return write(writer, rows, hadData == 1, date, fileType, fileName);
}

template <typename Row>
int RegisterImporter::storeCredit(const RegisterImportSeams::Writer<Row> &writer, const QList<Row *> &rows,
                                  const QString &date, const QString &fileType, int progressMax)
{
    if (date.isEmpty())
        return refuse(Refusal::NoRegisterDate);
    if (!askCreditMatch(date))
        return 2;
    if (seams.progressRange)
        seams.progressRange(0, progressMax);
    return write(writer, rows, true, date, fileType, fileName);
}
