#pragma once
// Helpers shared by the dBASE and Excel converters.
#include "common/Logger.h"
#include "common/constants.h"
#include "import/registerimporter.h"

#include <QDate>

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
