#pragma once
// The register layout catalogue (installation file "dat/fmt/dbf.fmt") and the recognition of
// a register's kind from its column names.
//
// A catalogue list matches a set of column names when it is not empty and every name of
// the list occurs among the columns, exactly and with case; order and extra columns do not
// matter. Lists are tested in catalogue order and the first match decides, also when the
// matching list yields no kind for the file's form (an Excel-only layout in a dBASE table,
// a Shanghai s layout in a workbook): the file then has no kind.
#include <QList>
#include <QString>
#include <QStringList>

// The catalogue's place relative to the installation folder (getInstallFolderPath()).
extern const QString LAYOUT_CATALOGUE_PATH;

// Register kinds as the recognition names them.
namespace RegisterKind {
extern const QString CACB, GAGB, NA, MC, CACB2, GAGB2, NA2, MC2, CAALL;
extern const QString S1S1C, S4, S5, S10, T1, T2, T3, T5, T2_V1_EXCEL, T3_V1_EXCEL;
}

struct LayoutRecognition
{
    QString kind;          // empty: no kind
    QString variant;       // Shenzhen Excel CA/CB and GA/GB layouts only
    bool variantSet = false;
    int index = -1;        // index of the list that matched, -1 none
};

class LayoutCatalogue
{
public:
    // Keys in test order ("/SZ_A/CACB" ...), 17 Shenzhen and 12 Shanghai.
    static const QStringList &szKeys();
    static const QStringList &shKeys();

    // Loads the lists of one market: marketCode 4 Shanghai; 0, 2, 3 Shenzhen; any other
    // loads nothing. A missing file or key gives empty lists. The file is an INI file in
    // UTF-8 whose values are comma-separated name lists.
    void load(const QString &path, int marketCode);
    void clear();

    const QList<QStringList> &szLayouts() const { return m_sz; }
    const QList<QStringList> &shLayouts() const { return m_sh; }
    void setSzLayouts(const QList<QStringList> &lists) { m_sz = lists; }
    void setShLayouts(const QList<QStringList> &lists) { m_sh = lists; }

    LayoutRecognition recogniseSzDbf(const QStringList &columns) const;
    LayoutRecognition recogniseShDbf(const QStringList &columns) const;
    // header: the header cells joined by "," (empty parts kept).
    LayoutRecognition recogniseSzExcel(const QString &header) const;
    LayoutRecognition recogniseShExcel(const QString &header) const;

    // The Chinese-header CA/CB and GA/GB layouts that a sheet's header texts leave possible:
    // the recognised layout first, then, in catalogue order, every other Chinese-header
    // layout of the same family whose list matches once the version markers are left out.
    // The version markers are the pledge/freeze columns ("质押/冻结总数", "冻结数量"): the
    // catalogue lists them only to tell versions with otherwise equal header texts apart,
    // no converter reads them, and a sheet may well lack them. Empty when the recognition
    // did not end at a Chinese-header layout.
    QStringList szExcelCandidates(const QString &header, const LayoutRecognition &recognised) const;
    static const QStringList &versionMarkerColumns();

    // Index of the first list that matches, or -1.
    static int firstMatch(const QList<QStringList> &lists, const QStringList &columns);

private:
    QList<QStringList> m_sz;
    QList<QStringList> m_sh;
};
