/*
 * Finds which register layout a set of column names belongs to, by testing them against name lists
 * read from an INI file. Each market has a fixed table of entries and a loaded list of lists, tied
 * together by position: list i belongs to entry i. load fills the lists of one market, firstMatch
 * finds the position, and recognise looks up kind and variant in the table. Before load, or after
 * clear, nothing matches and the recognition comes back with index -1. szExcelCandidates starts
 * from such a result and needs the same lists still loaded.
 */
#include "import/layoutcatalogue.h"

#include <QSet>
#include <QSettings>

const QString LAYOUT_CATALOGUE_PATH = QStringLiteral(".//dat//fmt//dbf.fmt");

namespace RegisterKind {
const QString CACB = QStringLiteral("CA/CB");
const QString GAGB = QStringLiteral("GA/GB");
const QString NA = QStringLiteral("NA");
const QString MC = QStringLiteral("MC");
const QString CACB2 = QStringLiteral("CA/CB2");
const QString GAGB2 = QStringLiteral("GA/GB2");
const QString NA2 = QStringLiteral("NA2");
const QString MC2 = QStringLiteral("MC2");
const QString CAALL = QStringLiteral("CAALL");
const QString S1S1C = QStringLiteral("s1/s1c");
const QString S4 = QStringLiteral("s4");
const QString S5 = QStringLiteral("s5");
const QString S10 = QStringLiteral("s10");
const QString T1 = QStringLiteral("t1");
const QString T2 = QStringLiteral("t2");
const QString T3 = QStringLiteral("t3");
const QString T5 = QStringLiteral("t5");
const QString T2_V1_EXCEL = QStringLiteral("t2_V1_EXCEL");
const QString T3_V1_EXCEL = QStringLiteral("t3_V1_EXCEL");
} // namespace RegisterKind

namespace {

// What a match of each list yields; an empty kind ends the search without a kind.
struct LayoutEntry
{
    const char *key;
    const QString *dbfKind;   // nullptr: none
    const QString *excelKind; // nullptr: none
    const char *variant;      // nullptr: the variant stays as it was
};

using namespace RegisterKind;

// The row order is the test order and also the link to the loaded lists, so a new row moves the
// index of those below it. Where one list is contained in another, the earlier row wins: a sheet
// with the columns of both is taken as the earlier one.
const LayoutEntry kSz[] = {
    {"/SZ_A/CACB", &CACB, &CACB, "CA/CB"},
    {"/SZ_A/GAGB", &GAGB, &GAGB, "GA/GB"},
    {"/SZ_A/NA", &NA, &NA, nullptr},
    {"/SZ_A/MC", &MC, &MC, nullptr},
    {"/SZ_A/CACB_V3_EXCEL", nullptr, &CACB, "CA2"},
    {"/SZ_A/CACB_V4_EXCEL", nullptr, &CACB, "CB2"},
    {"/SZ_A/GAGB_V3_EXCEL", nullptr, &GAGB, "GA2"},
    {"/SZ_A/GAGB_V4_EXCEL", nullptr, &GAGB, "GB2"},
    {"/SZ_A/CACB_V1_EXCEL", nullptr, &CACB, "CACB1"},
    {"/SZ_A/CACB_V2_EXCEL", nullptr, &CACB, "CACB2"},
    {"/SZ_A/GAGB_V1_EXCEL", nullptr, &GAGB, "GAGB1"},
    {"/SZ_A/GAGB_V2_EXCEL", nullptr, &GAGB, "GAGB2"},
    {"/SZ_A/CACB2", &CACB2, &CACB2, nullptr},
    {"/SZ_A/GAGB2", &GAGB2, &GAGB2, nullptr},
    {"/SZ_A/NA2", &NA2, &NA2, nullptr},
    {"/SZ_A/MC2", &MC2, &MC2, nullptr},
    {"/SZ_A/CACBALL2", &CAALL, &CAALL, nullptr},
};

// The row for S2D yields no kind in either form, yet it has an effect: its match gives index 2
// with an empty kind, which the importer reports as a layout it cannot import and not as an
// unknown one.
const LayoutEntry kSh[] = {
    {"/SH_A/S1", &S1S1C, nullptr, nullptr},
    {"/SH_A/S1C", &S1S1C, nullptr, nullptr},
    {"/SH_A/S2D", nullptr, nullptr, nullptr},
    {"/SH_A/S4", &S4, nullptr, nullptr},
    {"/SH_A/S5", &S5, nullptr, nullptr},
    {"/SH_A/S10", &S10, nullptr, nullptr},
    {"/SH_A/T1", &T1, &T1, nullptr},
    {"/SH_A/T2", &T2, &T2, nullptr},
    {"/SH_A/T3", &T3, &T3, nullptr},
    {"/SH_A/T5", &T5, &T5, nullptr},
    {"/SH_A/T3_V1_EXCEL", nullptr, &T3_V1_EXCEL, nullptr},
    {"/SH_A/T2_V1_EXCEL", nullptr, &T2_V1_EXCEL, nullptr},
};

template <size_t N>
QStringList keysOf(const LayoutEntry (&entries)[N])
{
    QStringList keys;
    for (const LayoutEntry &e : entries)
        keys << QString::fromLatin1(e.key);
    return keys;
}

template <size_t N>
LayoutRecognition recognise(const LayoutEntry (&entries)[N], const QList<QStringList> &lists,
                            const QStringList &columns, bool excel)
{
    LayoutRecognition r;
    r.index = LayoutCatalogue::firstMatch(lists, columns);
    // Lists put in through the setters may be longer than the table; a match beyond it keeps its
    // index but has no entry to read.
    if (r.index < 0 || r.index >= int(N))
        return r;
    const LayoutEntry &e = entries[r.index];
    const QString *kind = excel ? e.excelKind : e.dbfKind;
    if (kind) {
        r.kind = *kind;
        if (excel && e.variant) {
            r.variant = QString::fromLatin1(e.variant);
            r.variantSet = true;
        }
    }
    return r;
}

} // namespace

const QStringList &LayoutCatalogue::szKeys()
{
    static const QStringList keys = keysOf(kSz);
    return keys;
}

const QStringList &LayoutCatalogue::shKeys()
{
    static const QStringList keys = keysOf(kSh);
    return keys;
}

void LayoutCatalogue::clear()
{
    m_sz.clear();
    m_sh.clear();
}

void LayoutCatalogue::load(const QString &path, int marketCode)
{
    QSettings ini(path, QSettings::IniFormat);
    ini.setIniCodec("UTF-8");
    auto readLists = [&ini](const QStringList &keys) {
        QList<QStringList> lists;
        for (const QString &key : keys) {
            // A single name reads as a plain text, several as a list; blank names (a key
            // without a value, a stray comma) are no names, so such a list never matches
            // the empty header cells of a sheet.
            QStringList names;
            for (const QString &name : ini.value(key).toStringList()) {
                const QString trimmed = name.trimmed();
                if (!trimmed.isEmpty())
                    names << trimmed;
            }
            // An empty list is added too, since dropping it would shift the later lists off their
            // table rows.
            lists << names;
        }
        return lists;
    };
    // Just the lists of the given market are replaced; those of the other stay as an earlier load
    // left them.
    if (marketCode == 4)
        m_sh = readLists(shKeys());
    else if (marketCode == 0 || marketCode == 2 || marketCode == 3)
        m_sz = readLists(szKeys());
}

int LayoutCatalogue::firstMatch(const QList<QStringList> &lists, const QStringList &columns)
{
    const QSet<QString> have(columns.cbegin(), columns.cend());
    for (int i = 0; i < lists.size(); ++i) {
        const QStringList &list = lists[i];
        // Without this an empty list would match every file, as no name of it is missing.
        if (list.isEmpty())
            continue;
        bool all = true;
        for (const QString &name : list) {
            if (!have.contains(name)) {
                all = false;
                break;
            }
        }
        if (all)
            return i;
    }
    return -1;
}

LayoutRecognition LayoutCatalogue::recogniseSzDbf(const QStringList &columns) const
{
    return recognise(kSz, m_sz, columns, false);
}

LayoutRecognition LayoutCatalogue::recogniseShDbf(const QStringList &columns) const
{
    return recognise(kSh, m_sh, columns, false);
}

LayoutRecognition LayoutCatalogue::recogniseSzExcel(const QString &header) const
{
    // Empty parts are kept so that the columns stand as the sheet has them. The matching looks
    // names up in a set, so an extra empty cell changes nothing.
    return recognise(kSz, m_sz, header.split(QLatin1Char(','), Qt::KeepEmptyParts), true);
}

LayoutRecognition LayoutCatalogue::recogniseShExcel(const QString &header) const
{
    return recognise(kSh, m_sh, header.split(QLatin1Char(','), Qt::KeepEmptyParts), true);
}

const QStringList &LayoutCatalogue::versionMarkerColumns()
{
    static const QStringList markers = {QStringLiteral("质押/冻结总数"), QStringLiteral("冻结数量")};
    return markers;
}

QStringList LayoutCatalogue::szExcelCandidates(const QString &header, const LayoutRecognition &recognised) const
{
    const int n = int(sizeof(kSz) / sizeof(kSz[0]));
    if (!recognised.variantSet || recognised.index < 0 || recognised.index >= n)
        return QStringList();
    const LayoutEntry &matched = kSz[recognised.index];
    // CACB itself gives an Excel variant but also a dBASE kind, so it stops here, while
    // CACB_V3_EXCEL goes on.
    if (matched.dbfKind || !matched.excelKind)
        return QStringList(); // the dBASE-name layouts have one reading
    QStringList out{recognised.variant};
    const QStringList columns = header.split(QLatin1Char(','), Qt::KeepEmptyParts);
    const QSet<QString> have(columns.cbegin(), columns.cend());
    for (int i = 0; i < n && i < m_sz.size(); ++i) {
        const LayoutEntry &e = kSz[i];
        // Comparing the pointers is enough to tell the family: CACB_V1_EXCEL and CACB_V3_EXCEL
        // both point at the CACB constant.
        if (i == recognised.index || e.dbfKind || e.excelKind != matched.excelKind || !e.variant)
            continue;
        // Starts false so that a list that is empty, or holds just version markers, is no
        // candidate.
        bool possible = false;
        for (const QString &name : m_sz.at(i)) {
            if (versionMarkerColumns().contains(name))
                continue;
            possible = have.contains(name);
            if (!possible)
                break;
        }
        if (possible)
            out << QString::fromLatin1(e.variant);
    }
    return out;
}
