/*
 * Builds a four-sheet Excel workbook that compares the shareholders of two dates, P1 and P2, and
 * offers the grouping and ranking steps behind it as functions. writeWorkbook fills the sheets in
 * turn: 对比变化 straight from the rows, 行为合并 from groupRowsByBehaviour, 分组信息 and 分组合并 from
 * groupTotals followed by rankGroupTotals. P1 acts as the later date: a new holder's change is its
 * P1 count, an exited holder's is minus its P2 count. Blocks and groups hold pointers to the
 * caller's rows, so those rows must outlive them.
 */
#include "common/TwoPeriodExport.h"

#include "common/ExcelExportLayout.h"
#include "common/RatioText.h"
#include "common/ShareTransfer.h"
#include "common/TextHelpers.h"
#include "common/constants.h"
#include "platform/xlsx/xlsxdocument.h"

#include <QVector>

#include <algorithm>

namespace twoperiodexport {

namespace {

using Xlsx::CellRange;
using Xlsx::Document;
using Xlsx::Format;

// Stands in a cell for a value that is empty, zero or cannot be computed, so that it is not read
// as a real figure.
const QString kMissing = QStringLiteral("--");
// Takes the place of the table on both group sheets when no row belongs to a group.
const QString kNoGroups = QStringLiteral("【未设置股东分组，请设置股东分组，再重新导出Excel。】");

// An unknown kind gives an empty text. The blocks of groupRowsByBehaviour carry just the five
// kinds listed here.
QString behaviourName(const QString &kind)
{
    static const QMap<QString, QString> names{{"0", QStringLiteral("稳定")},
                                              {"1", QStringLiteral("增持")},
                                              {"2", QStringLiteral("减持")},
                                              {"3", QStringLiteral("新进")},
                                              {"4", QStringLiteral("退出")}};
    return names.value(kind);
}

// The cell formats, built once per workbook. The group variants differ from their namesakes in
// vertical alignment alone: they put the text at the top of a cell that spans all members of a
// group.
struct Styles
{
    Format header, centre, left, right, number, ratio, totalsLabel, note, block, summary;
    Format groupCentre, groupLeft, groupRight, groupNumber, groupRatio;
};

Format base()
{
    Format f;
    f.setFontName(FONT_FAMILY);
    f.setFontSize(10);
    return f;
}

// The bordered, wrapped cell that the table formats start from. Callers override single properties
// afterwards, so a change here reaches nearly every cell of the workbook.
Format body(Format::HorizontalAlignment align)
{
    Format f = base();
    f.setBorderStyle(Format::BorderThin);
    f.setBorderColor(Qt::black);
    f.setVerticalAlignment(Format::AlignVCenter);
    f.setTextWrap(true);
    f.setHorizontalAlignment(align);
    return f;
}

Styles styles()
{
    Styles s;
    const QColor fill(204, 213, 220);
    s.header = body(Format::AlignHCenter);
    s.header.setFontBold(true);
    s.header.setFillPattern(Format::PatternSolid);
    s.header.setPatternBackgroundColor(fill);
    s.centre = body(Format::AlignHCenter);
    s.left = body(Format::AlignLeft);
    s.right = body(Format::AlignRight);
    s.number = body(Format::AlignRight);
    s.number.setNumberFormat(QStringLiteral("#,##0"));
    s.ratio = body(Format::AlignRight); // a ratio with its two decimals, as the pages show it
    s.ratio.setNumberFormat(QStringLiteral("#,##0.00"));
    s.totalsLabel = body(Format::AlignHCenter);
    s.totalsLabel.setFillPattern(Format::PatternSolid);
    s.totalsLabel.setPatternBackgroundColor(fill);
    s.note = base();
    s.note.setHorizontalAlignment(Format::AlignLeft);
    s.note.setVerticalAlignment(Format::AlignVCenter);
    s.block = body(Format::AlignHCenter);
    s.block.setVerticalAlignment(Format::AlignTop);
    s.summary = body(Format::AlignLeft);
    // Must come after body(), which sets a thin border on all sides; this replaces the bottom one
    // by a thick line that closes a behaviour block.
    s.summary.setBottomBorderStyle(Format::BorderThick);
    s.summary.setFontColor(QColor(255, 0, 0));
    // The group variants are copies, so they have to be taken after the source format is complete.
    // Copied before its number format was set, groupNumber would lose the "#,##0" grouping.
    s.groupCentre = s.centre;
    s.groupCentre.setVerticalAlignment(Format::AlignTop);
    s.groupLeft = s.left;
    s.groupLeft.setVerticalAlignment(Format::AlignTop);
    s.groupRight = s.right;
    s.groupRight.setVerticalAlignment(Format::AlignTop);
    s.groupNumber = s.number;
    s.groupNumber.setVerticalAlignment(Format::AlignTop);
    s.groupRatio = s.ratio;
    s.groupRatio.setVerticalAlignment(Format::AlignTop);
    return s;
}

// The first width belongs to column 1. The widths go to the current sheet, so the call has to come
// before the next addSheet.
void widths(Document &doc, const QList<double> &list)
{
    for (int i = 0; i < list.size(); ++i)
        doc.setColumnWidth(i + 1, list.at(i));
}

void textOrMissing(Document &doc, int row, int col, const QString &text, const Format &f, const Format &missing)
{
    if (text.isEmpty())
        doc.write(row, col, kMissing, missing);
    else
        doc.write(row, col, text, f);
}

// Writes a header text over the range (r1, c1) to (r2, c2). A range of one cell is not merged; in
// a merged range the text goes into the top left cell, the one Excel shows.
void headerCell(Document &doc, int r1, int c1, int r2, int c2, const QString &text, const Format &f)
{
    if (r1 != r2 || c1 != c2)
        doc.mergeCells(CellRange(r1, c1, r2, c2), f);
    doc.write(r1, c1, text, f);
}

// Compares the texts, not numbers: "0" with "0.00" means the holder had nothing at P1, while "0"
// with an empty ratio does not match and its count is then written as 0.
bool noP1(const QCOM_HolderCompareItem &r)
{
    return (r.P1_totalCount == QLatin1String("0") && r.P1_totalRatio == QLatin1String("0.00"));
}

bool noP2(const QCOM_HolderCompareItem &r)
{
    return (r.P2_totalCount == QLatin1String("0") && r.P2_totalRatio == QLatin1String("0.00"));
}

// The change shown for a row: the difference, or the P1 count of a new holder, or minus the P2
// count of an exited one.
qint64 shownChange(const QCOM_HolderCompareItem &r)
{
    if (r.changeType == QLatin1String("3"))
        return parseIntegerText(r.P1_totalCount);
    // The minus is added here because the stored P2 count is positive: an exited holder with "300"
    // at P2 shows -300.
    if (r.changeType == QLatin1String("4"))
        return -parseIntegerText(r.P2_totalCount);
    return parseIntegerText(r.difference);
}

QString thousands(qint64 value)
{
    return formatThousands(QString::number(value), 0);
}

// A group's ratio: the per cent rounded to two decimals as a number, "--" without total shares.
QVariant groupRatio(double fraction, double totalShares)
{
    if (totalShares <= 0)
        return kMissing;
    // Going through text rounds the stored value itself, not just its display: a fraction of
    // 0.123456 becomes "12.35" and then the number 12.35.
    return QString::number(fraction * 100.0, 'f', 2).toDouble();
}

// Writes columns 1 to 10 of one group, shared by both group sheets. rows is the height of the
// group: 1 on 分组信息, the member count on 分组合并, where each column is merged downwards. number is the
// group's place in the ranked list. The caller advances the row, as nothing here does.
void writeGroupColumns(Document &doc, int row, int rows, int number, const GroupTotal &g, const Input &in,
                       const Styles &s, bool grouped)
{
    const Format &centre = grouped ? s.groupCentre : s.centre;
    const Format &left = grouped ? s.groupLeft : s.left;
    const Format &right = grouped ? s.groupRight : s.right;
    const Format &number_ = grouped ? s.groupNumber : s.number;
    const Format &ratio = grouped ? s.groupRatio : s.ratio;
    auto cell = [&](int col, const QVariant &value, const Format &f) {
        // With a single row there is nothing to merge. Otherwise the merge covers the whole height
        // first and the value then goes into its top cell.
        if (rows > 1)
            doc.mergeCells(CellRange(row, col, row + rows - 1, col), f);
        doc.write(row, col, value, f);
    };
    cell(1, number, centre);
    cell(2, g.groupName, left);
    // The rank of the group's P1 count comes from an optional callback of the caller; without one
    // the column shows 0.
    cell(3, in.rankAtP1 ? in.rankAtP1(g.p1Count) : qint64(0), centre);
    if (g.p1Count == 0) {
        cell(4, kMissing, right);
        cell(5, kMissing, right);
    } else {
        cell(4, g.p1Count, number_);
        const QVariant r = groupRatio(g.p1Ratio, in.totalShares1);
        // groupRatio returns either a number or the text "--", and the type of the variant tells
        // which, so that the two-decimal format is applied to numbers alone.
        cell(5, r, r.userType() == QMetaType::QString ? right : ratio);
    }
    cell(6, g.p1Rank, centre);
    if (g.p2Count == 0) {
        cell(7, kMissing, right);
        cell(8, kMissing, right);
    } else {
        cell(7, g.p2Count, number_);
        const QVariant r = groupRatio(g.p2Ratio, in.totalShares2);
        cell(8, r, r.userType() == QMetaType::QString ? right : ratio);
    }
    cell(9, g.p2Rank, centre);
    if (g.difference == 0)
        cell(10, kMissing, right);
    else
        cell(10, g.difference, number_);
}

// Writes the two date headings with their three sub-columns each. offset shifts the whole block to
// the right: 0 fills columns 4 to 9 for the group totals, 9 fills columns 13 to 18 for the
// members.
void groupHeader(Document &doc, const Input &in, const Styles &s, int offset)
{
    headerCell(doc, 1, offset + 4, 1, offset + 6, in.dateP1, s.header);
    headerCell(doc, 1, offset + 7, 1, offset + 9, in.dateP2, s.header);
    const QStringList labels{QStringLiteral("持股数量(股)"), QStringLiteral("持股比例(%)"), QStringLiteral("排名")};
    for (int i = 0; i < 3; ++i) {
        doc.write(2, offset + 4 + i, labels.at(i), s.header);
        doc.write(2, offset + 7 + i, labels.at(i), s.header);
    }
}

} // namespace

// Sorts the rows into one block per change type and returns all five blocks, empty ones included,
// with the largest summed change first. Callers have to skip the empty blocks themselves.
QList<BehaviourRows> groupRowsByBehaviour(const QList<QCOM_HolderCompareItem *> &rows)
{
    QList<BehaviourRows> blocks;
    // The kinds are added in numeric order so that blocks[k] and order[k] both belong to kind k.
    // This holds until the blocks are sorted at the end.
    for (const char *kind : {"0", "1", "2", "3", "4"}) {
        BehaviourRows b;
        b.kind = QLatin1String(kind);
        blocks << b;
    }
    QVector<QList<QPair<qint64, int>>> order(5);
    for (int i = 0; i < rows.size(); ++i) {
        bool ok = false;
        const int kind = rows.at(i)->changeType.toInt(&ok);
        // The length test rejects texts that toInt accepts, such as "03" or "+1". A rejected row
        // is left out of every block, though writeWorkbook still lists it on 对比变化.
        if (!ok || kind < 0 || kind > 4 || rows.at(i)->changeType.size() != 1)
            continue;
        // The row's index travels with the size of its change, to settle ties and to find the row
        // again after sorting.
        order[kind].append(qMakePair(qAbs(parseIntegerText(rows.at(i)->difference)), i));
    }
    for (int k = 0; k < 5; ++k) {
        // |difference| descending; among equals the later row first.
        std::sort(order[k].begin(), order[k].end(), [](const QPair<qint64, int> &a, const QPair<qint64, int> &b) {
            return a.first != b.first ? a.first > b.first : a.second > b.second;
        });
        for (const auto &entry : qAsConst(order[k])) {
            blocks[k].rows << rows.at(entry.second);
            // Unchanged holders add nothing to their block's sum. The other kinds add signed
            // differences, so a block of reductions of -1000 and -500 sums to -1500.
            if (k != 0)
                blocks[k].changeSum += parseIntegerText(rows.at(entry.second)->difference);
        }
    }
    // Blocks with equal sums stay in the order of their kinds. With sums of 500 for "1", -300 for
    // "2", 800 for "3" and -200 for "4", the result is 3, 1, 0, 4, 2.
    std::stable_sort(blocks.begin(), blocks.end(),
                     [](const BehaviourRows &a, const BehaviourRows &b) { return a.changeSum > b.changeSum; });
    return blocks;
}

// Adds up the holders of each group, keyed by group id. A holder listed in several groups counts
// in full in each of them, so the groups together can exceed the totals of the sheet. The ranks
// are left for rankGroupTotals to fill.
QMap<QString, GroupTotal> groupTotals(const QList<QCOM_HolderCompareItem *> &rows, const QList<double> &factors,
                                      double totalShares1, double totalShares2)
{
    QMap<QString, GroupTotal> groups;
    for (QCOM_HolderCompareItem *row : rows) {
        if (row->groupId.isEmpty())
            continue;
        const QStringList ids = row->groupId.split(QLatin1Char(','));
        // Ids and names are parallel comma lists. Empty parts are kept by the split and skipped in
        // the loop, so positions still match: ids "3,,7" with names "A,,B" give group "7" the name
        // "B".
        const QStringList names = row->groupName.split(QLatin1Char(','));
        for (int j = 0; j < ids.size(); ++j) {
            const QString &id = ids.at(j);
            if (id.isEmpty())
                continue;
            auto it = groups.find(id);
            if (it == groups.end()) {
                GroupTotal g;
                g.groupId = id;
                // The name comes from the first row that mentions the group; later rows do not
                // change it. If that row lists fewer names than ids, the name stays empty.
                g.groupName = j < names.size() ? names.at(j) : QString();
                it = groups.insert(id, g);
            }
            it->members << row;
            it->memberCount += 1;
            it->p1Count += parseIntegerText(row->P1_totalCount);
            it->p2Count += parseIntegerText(row->P2_totalCount);
        }
    }
    for (GroupTotal &g : groups) {
        // The ratio is a fraction here and becomes a per cent in groupRatio: 150000 of 1000000
        // shares is 0.15, shown as 15.00. Without total shares it is 0, which groupRatio turns
        // into "--" by testing the total again.
        g.p1Ratio = totalShares1 > 0 ? double(g.p1Count) / totalShares1 : 0;
        g.p2Ratio = totalShares2 > 0 ? double(g.p2Count) / totalShares2 : 0;
        // The factors matter just when the group held shares at both dates. A group with 500 at P1
        // and none at P2 gets 500, one with none at P1 and 300 at P2 gets -300, and one with
        // neither gets 0.
        if (g.p1Count != 0 && g.p2Count != 0)
            g.difference = ShareTransfer::difference(g.p1Count, g.p2Count, factors);
        else if (g.p2Count != 0)
            g.difference = -g.p2Count;
        else
            g.difference = g.p1Count;
    }
    return groups;
}

// Fills both ranks in groups and returns copies of the groups in P1 order. Ranks run from 1
// without sharing: groups with equal counts get successive ranks, in the order of their ids
// compared as text.
QList<GroupTotal> rankGroupTotals(QMap<QString, GroupTotal> &groups)
{
    QStringList byP1 = groups.keys();
    std::stable_sort(byP1.begin(), byP1.end(), [&](const QString &a, const QString &b) {
        const GroupTotal &x = groups[a], &y = groups[b];
        if (x.p1Count != y.p1Count)
            return x.p1Count > y.p1Count;
        // The P2 count decides just among groups without shares at P1. With (P1, P2) counts A
        // (100, 0), B (0, 50) and C (0, 80) the order is A, C, B; the P2 ranks are then C 1, B 2,
        // A 3.
        return x.p1Count == 0 && x.p2Count > y.p2Count;
    });
    QStringList byP2 = groups.keys();
    std::stable_sort(byP2.begin(), byP2.end(),
                     [&](const QString &a, const QString &b) { return groups[a].p2Count > groups[b].p2Count; });
    for (int i = 0; i < byP1.size(); ++i)
        groups[byP1.at(i)].p1Rank = i + 1;
    for (int i = 0; i < byP2.size(); ++i)
        groups[byP2.at(i)].p2Rank = i + 1;
    // The copies are taken after both ranks are set; taken earlier they would lack them.
    QList<GroupTotal> ranked;
    for (const QString &id : qAsConst(byP1))
        ranked << groups.value(id);
    return ranked;
}

// Returns whether the file could be saved. progress is optional and receives the row number,
// counted from 1, before each row of the first sheet; the later sheets report nothing. The rows
// must not contain null pointers.
bool writeWorkbook(const QString &path, const Input &in, const std::function<void(int)> &progress)
{
    const Styles s = styles();
    const QString note = NOTE_BASE_CHANGED_MARKED;
    // Share factors exist when the share base changed between the dates; the note about it is then
    // placed below the tables.
    const bool withNote = !in.factors.isEmpty();
    Document doc;

    // ---- 对比变化
    doc.addSheet(QStringLiteral("对比变化"));
    const QStringList h = in.tableHeaders;
    // A header the caller did not supply gives an empty cell instead of an out-of-range access.
    // Index 6 is not used, because the change takes two columns with fixed titles here; headers 7
    // to 9 therefore land in columns 9 to 11.
    auto header = [&](int i) { return i < h.size() ? h.at(i) : QString(); };
    const QStringList headers{header(0), header(1), header(2), header(3), header(4), header(5),
                              QStringLiteral("变化情况"), QStringLiteral("变化数(股)"), header(7), header(8), header(9),
                              QStringLiteral("通讯地址"), QStringLiteral("股东地域"), QStringLiteral("联系电话"),
                              QStringLiteral("证件号码")};
    for (int c = 0; c < headers.size(); ++c)
        doc.write(1, c + 1, headers.at(c), s.header);
    // Sums of the counts written to columns 5 and 10, for the totals row.
    qint64 s1 = 0, s2 = 0;
    int row = 2;
    for (int i = 0; i < in.rows.size(); ++i, ++row) {
        if (progress)
            progress(i + 1);
        const QCOM_HolderCompareItem &r = *in.rows.at(i);
        if (r.P1_currentRank.isEmpty())
            doc.write(row, 1, kMissing, s.centre);
        else
            doc.write(row, 1, parseIntegerText(r.P1_currentRank), s.centre);
        doc.write(row, 2, r.accountName, s.left);
        textOrMissing(doc, row, 3, r.holderTypeName, s.centre, s.centre);
        textOrMissing(doc, row, 4, r.groupName, s.centre, s.centre);
        if (noP1(r) || r.P1_totalCount.isEmpty()) {
            doc.write(row, 5, kMissing, s.right);
        } else {
            doc.write(row, 5, parseIntegerText(r.P1_totalCount), s.number);
            s1 += parseIntegerText(r.P1_totalCount);
        }
        if (noP1(r) || r.P1_totalRatio.isEmpty())
            doc.write(row, 6, kMissing, s.right);
        else
            doc.write(row, 6, parseDecimalText(r.P1_totalRatio), s.ratio);
        static const QMap<QString, QString> changeTexts{{"0", QStringLiteral("稳定")},
                                                        {"1", QStringLiteral("增持")},
                                                        {"2", QStringLiteral("减持")},
                                                        {"3", QStringLiteral("新进≤ ")},
                                                        {"4", QStringLiteral("退出≥")}};
        // A row with any other change type leaves columns 7 and 8 unwritten, without even a
        // border.
        if (changeTexts.contains(r.changeType)) {
            doc.write(row, 7, changeTexts.value(r.changeType), s.centre);
            doc.write(row, 8, shownChange(r), s.number);
        }
        if (r.P2_currentRank.isEmpty())
            doc.write(row, 9, kMissing, s.centre);
        else
            doc.write(row, 9, parseIntegerText(r.P2_currentRank), s.centre);
        if (noP2(r) || r.P2_totalCount.isEmpty()) {
            doc.write(row, 10, kMissing, s.right);
        } else {
            doc.write(row, 10, parseIntegerText(r.P2_totalCount), s.number);
            s2 += parseIntegerText(r.P2_totalCount);
        }
        if (noP2(r) || r.P2_totalRatio.isEmpty())
            doc.write(row, 11, kMissing, s.right);
        else
            doc.write(row, 11, parseDecimalText(r.P2_totalRatio), s.ratio);
        textOrMissing(doc, row, 12, r.currentAddress, s.left, s.left);
        textOrMissing(doc, row, 13, r.regionName, s.centre, s.centre);
        textOrMissing(doc, row, 14, r.telephone, s.centre, s.centre);
        textOrMissing(doc, row, 15, r.IDNumber, s.left, s.left);
    }
    // Data starts in row 2 and one row stays blank before the totals: ten holders fill rows 2 to
    // 11, and the totals stand in row 13.
    const int totalsRow = in.rows.size() + 3;
    doc.write(totalsRow, 4, in.totalsLabel, s.totalsLabel);
    doc.write(totalsRow, 5, s1, s.number);
    excelexport::writeShownCell(doc, totalsRow, 6, ratioText(double(s1), parseDecimalText(in.totalCountText1), kMissing),
                                s.number, s.number);
    doc.write(totalsRow, 7, kMissing, s.centre);
    // Computed from the two sums with the factors, not by adding up column 8.
    doc.write(totalsRow, 8, ShareTransfer::difference(s1, s2, in.factors), s.number);
    doc.write(totalsRow, 9, kMissing, s.centre);
    doc.write(totalsRow, 10, s2, s.number);
    excelexport::writeShownCell(doc, totalsRow, 11, ratioText(double(s2), parseDecimalText(in.totalCountText2), kMissing),
                                s.number, s.number);
    if (withNote)
        doc.write(totalsRow + 1, 4, note, s.note);
    widths(doc, {7.71, 65.71, 21.71, 21.71, 18.71, 16.71, 9.71, 18.71, 7.71, 18.71, 16.71, 65.71, 9.71, 18.71, 25.71});
    doc.setRowHeight(1, 30);

    // ---- 行为合并
    doc.addSheet(QStringLiteral("行为合并"));
    // Columns with a single title spanning both header rows; singleTexts lists their titles in the
    // same order. The gaps, 5 to 7 and 9 to 11, belong to the two dates.
    const QList<int> single{1, 2, 3, 4, 8, 12, 13, 14, 15};
    const QStringList singleTexts{QStringLiteral("行为特征"), QStringLiteral("序号"), QStringLiteral("股东名称"),
                                  QStringLiteral("股东性质"), QStringLiteral("变化数"), QStringLiteral("通讯地址"),
                                  QStringLiteral("股东地域"), QStringLiteral("联系电话"), QStringLiteral("证件号码")};
    for (int i = 0; i < single.size(); ++i)
        headerCell(doc, 1, single.at(i), 2, single.at(i), singleTexts.at(i), s.header);
    headerCell(doc, 1, 5, 1, 7, in.dateP1, s.header);
    headerCell(doc, 1, 9, 1, 11, in.dateP2, s.header);
    const QStringList labels{QStringLiteral("持股数量(股)"), QStringLiteral("持股比例(%)"), QStringLiteral("排名")};
    for (int i = 0; i < 3; ++i) {
        doc.write(2, 5 + i, labels.at(i), s.header);
        doc.write(2, 9 + i, labels.at(i), s.header);
    }
    row = 3;
    for (const BehaviourRows &block : groupRowsByBehaviour(in.rows)) {
        if (block.rows.isEmpty())
            continue;
        const QString name = behaviourName(block.kind);
        // Remembers where the block begins, since column 1 can be merged only once its last row is
        // known.
        const int first = row;
        for (int k = 0; k < block.rows.size(); ++k, ++row) {
            const QCOM_HolderCompareItem &r = *block.rows.at(k);
            // The numbering starts at 1 again in each block.
            doc.write(row, 2, k + 1, s.centre);
            doc.write(row, 3, r.accountName, s.left);
            doc.write(row, 4, r.holderTypeName, s.centre);
            const qint64 c1 = parseIntegerText(r.P1_totalCount);
            const double q1 = parseDecimalText(r.P1_totalRatio);
            if (c1 == 0) doc.write(row, 5, kMissing, s.number); else doc.write(row, 5, c1, s.number);
            if (q1 == 0) doc.write(row, 6, kMissing, s.right); else doc.write(row, 6, q1, s.ratio);
            excelexport::writeWholeOrText(doc, row, 7, r.P1_currentRank.isEmpty() ? kMissing : r.P1_currentRank, s.centre);
            // The change as a number; a new or exited holder's keeps its sign in the number format.
            if (parseIntegerText(r.difference) == 0) {
                doc.write(row, 8, kMissing, s.number);
            } else if (block.kind == QLatin1String("3")) {
                // A new holder's change is written with a leading sign, as "≤500" for a P1 count
                // of 500; an exited one with 300 at P2 gets "≥-300".
                excelexport::writeShownCell(doc, row, 8, QStringLiteral("≤") + QString::number(c1), s.right, s.right);
            } else if (block.kind == QLatin1String("4")) {
                excelexport::writeShownCell(doc, row, 8,
                                            QStringLiteral("≥") + QString::number(-parseIntegerText(r.P2_totalCount)),
                                            s.right, s.right);
            } else {
                doc.write(row, 8, parseIntegerText(r.difference), s.number);
            }
            const qint64 c2 = parseIntegerText(r.P2_totalCount);
            const double q2 = parseDecimalText(r.P2_totalRatio);
            if (c2 == 0) doc.write(row, 9, kMissing, s.number); else doc.write(row, 9, c2, s.number);
            if (q2 == 0) doc.write(row, 10, kMissing, s.right); else doc.write(row, 10, q2, s.ratio);
            excelexport::writeWholeOrText(doc, row, 11, r.P2_currentRank.isEmpty() ? kMissing : r.P2_currentRank, s.centre);
            textOrMissing(doc, row, 12, r.currentAddress, s.left, s.left);
            textOrMissing(doc, row, 13, r.regionName, s.centre, s.centre);
            textOrMissing(doc, row, 14, r.telephone, s.centre, s.centre);
            textOrMissing(doc, row, 15, r.IDNumber, s.left, s.left);
        }
        // row already stands one past the block. Three holders from row 3 leave it at 6: rows 3 to
        // 5 are merged, row 6 takes the summary, and the next block starts at 7.
        if (row - 1 > first)
            doc.mergeCells(CellRange(first, 1, row - 1, 1), s.block);
        doc.write(first, 1, name, s.block);
        QString tail;
        // Unchanged holders get a fixed text because their block has no sum. Other blocks state
        // it: two reductions totalling -1500 read "共2名股东减持,合计减持-1,500股" where the locale groups
        // with commas.
        if (block.kind == QLatin1String("0")) {
            tail = QStringLiteral("持股未变化");
        } else {
            const QString sign = block.kind == QLatin1String("3") ? QStringLiteral("≤")
                : block.kind == QLatin1String("4")               ? QStringLiteral("≥")
                                                                  : QString();
            tail = name + QStringLiteral(",合计") + name + sign + thousands(block.changeSum) + QStringLiteral("股");
        }
        doc.mergeCells(CellRange(row, 1, row, 15), s.summary);
        doc.write(row, 1, QStringLiteral("共%1名股东").arg(block.rows.size()) + tail, s.summary);
        ++row;
    }
    if (withNote)
        doc.write(row, 1, note, s.note);
    widths(doc, {9.71, 7.71, 65.71, 21.71, 18.71, 16.71, 7.71, 18.71, 18.71, 16.71, 7.71, 65.71, 9.71, 18.71, 25.71});
    doc.setRowHeight(1, 20);

    // ---- 分组信息 and 分组合并
    QMap<QString, GroupTotal> groups = groupTotals(in.rows, in.factors, in.totalShares1, in.totalShares2);
    // Both group sheets use this one list, so a group carries the same number on each.
    const QList<GroupTotal> ranked = rankGroupTotals(groups);

    doc.addSheet(QStringLiteral("分组信息"));
    headerCell(doc, 1, 1, 2, 1, QStringLiteral("序号"), s.header);
    headerCell(doc, 1, 2, 2, 2, QStringLiteral("分组名称"), s.header);
    headerCell(doc, 1, 3, 2, 3, QStringLiteral("在名册中排名"), s.header);
    headerCell(doc, 1, 10, 2, 10, QStringLiteral("变化数(股)"), s.header);
    groupHeader(doc, in, s, 0);
    row = 3;
    for (int i = 0; i < ranked.size(); ++i) {
        // Group "00" is not shown but keeps its place in the ranking. If it is second, the numbers
        // in column 1 run 1, 3, 4, while the rows stay contiguous because row advances only for
        // written groups.
        if (ranked.at(i).groupId == QLatin1String("00"))
            continue;
        writeGroupColumns(doc, row++, 1, i + 1, ranked.at(i), in, s, false);
    }
    // The message excludes the note: without any group there is no table for the note to refer to.
    if (ranked.isEmpty())
        doc.write(4, 2, kNoGroups, s.note);
    else if (withNote)
        doc.write(row, 1, note, s.note);
    widths(doc, {9.71, 20.71, 9.71, 18.71, 16.71, 7.71, 18.71, 16.71, 7.71, 25.71});
    doc.setRowHeight(1, 20);

    doc.addSheet(QStringLiteral("分组合并"));
    const QList<QPair<int, QString>> merged{{1, QStringLiteral("序号")},       {2, QStringLiteral("分组名称")},
                                            {3, QStringLiteral("在名册中排名")}, {10, QStringLiteral("变化数(股)")},
                                            {11, QStringLiteral("股东名称")},   {12, QStringLiteral("股东性质")},
                                            {19, QStringLiteral("变化情况")},   {20, QStringLiteral("变化数")},
                                            {21, QStringLiteral("通讯地址")},   {22, QStringLiteral("股东地域")},
                                            {23, QStringLiteral("联系方式")},   {24, QStringLiteral("证件号码")}};
    for (const auto &m : merged)
        headerCell(doc, 1, m.first, 2, m.first, m.second, s.header);
    groupHeader(doc, in, s, 0);
    groupHeader(doc, in, s, 9);
    row = 3;
    for (int i = 0; i < ranked.size(); ++i) {
        const GroupTotal &g = ranked.at(i);
        if (g.groupId == QLatin1String("00") || g.members.isEmpty())
            continue;
        // The group's columns are laid over as many rows as it has members, before the members are
        // written beside them. The loop below must advance row exactly once per member, or the
        // next group's merged cells would overlap these.
        writeGroupColumns(doc, row, g.members.size(), i + 1, g, in, s, true);
        for (const QCOM_HolderCompareItem *m : g.members) {
            const QCOM_HolderCompareItem &r = *m;
            doc.write(row, 11, r.accountName, s.left);
            doc.write(row, 12, r.holderTypeName, s.centre);
            const qint64 c1 = parseIntegerText(r.P1_totalCount), c2 = parseIntegerText(r.P2_totalCount);
            const double q1 = parseDecimalText(r.P1_totalRatio), q2 = parseDecimalText(r.P2_totalRatio);
            // Counts, ratios and ranks are each tested by their own parsed number here, so a count
            // of "0" shows "--" whatever the ratio says, unlike on 对比变化, where both texts are
            // needed.
            if (c1 == 0) doc.write(row, 13, kMissing, s.right); else doc.write(row, 13, c1, s.number);
            if (q1 == 0) doc.write(row, 14, kMissing, s.right); else doc.write(row, 14, q1, s.ratio);
            if (parseIntegerText(r.P1_currentRank) == 0) doc.write(row, 15, kMissing, s.centre);
            else doc.write(row, 15, parseIntegerText(r.P1_currentRank), s.centre);
            if (c2 == 0) doc.write(row, 16, kMissing, s.right); else doc.write(row, 16, c2, s.number);
            if (q2 == 0) doc.write(row, 17, kMissing, s.right); else doc.write(row, 17, q2, s.ratio);
            if (parseIntegerText(r.P2_currentRank) == 0) doc.write(row, 18, kMissing, s.centre);
            else doc.write(row, 18, parseIntegerText(r.P2_currentRank), s.centre);
            static const QMap<QString, QString> changeTexts{{"0", QStringLiteral("稳定")},
                                                            {"1", QStringLiteral("增持")},
                                                            {"2", QStringLiteral("减持")},
                                                            {"3", QStringLiteral("新进≤")},
                                                            {"4", QStringLiteral("退出≥")}};
            if (changeTexts.contains(r.changeType)) {
                doc.write(row, 19, changeTexts.value(r.changeType), s.centre);
                doc.write(row, 20, shownChange(r), s.number);
            }
            textOrMissing(doc, row, 21, r.currentAddress, s.left, s.left);
            textOrMissing(doc, row, 22, r.regionName, s.centre, s.centre);
            textOrMissing(doc, row, 23, r.telephone, s.centre, s.centre);
            textOrMissing(doc, row, 24, r.IDNumber, s.left, s.left);
            ++row;
        }
    }
    if (ranked.isEmpty())
        doc.write(4, 2, kNoGroups, s.note);
    else if (withNote)
        doc.write(row, 1, note, s.note);
    widths(doc, {9.71, 20.71, 9.71, 18.71, 16.71, 7.71, 18.71, 16.71, 7.71, 25.71, 65.71, 21.71, 18.71, 16.71, 7.71,
                 18.71, 16.71, 7.71, 9.71, 25.71, 65.71, 9.71, 18.71, 25.71});
    doc.setRowHeight(1, 20);

    // Adding sheets moved the current sheet onwards; this returns to the first one before saving.
    doc.selectSheet(QStringLiteral("对比变化"));
    // Nothing reaches path before this call, so its result covers the whole export.
    return doc.saveAs(path);
}

} // namespace twoperiodexport
