#pragma once
// The change cells of the multi-period grids and how the exports classify them.
//
// Plain comparison: each compared date against the main date. A holder with nothing at the
// compared date is new ("≤ " + main count); otherwise the earlier holding is brought to the
// main date's basis (common/ShareTransfer.h) and the difference shown with the add, minus or
// stable icon.
// Linked comparison: each date against the next older one (newer Nw, older Od). Held at
// neither: "--"; left between them: "≥ " + (−Od); arrived: "≤ " + Nw; otherwise as above.
// Totals: the difference of the sums on the later basis, "0" within the tolerance.
#include <QList>
#include <QString>

namespace multiperiod {

enum class ChangeIcon { None, New, Exit, Add, Minus, Stable };

struct ChangeCell
{
    QString text;
    qint64 sortValue = 0;
    ChangeIcon icon = ChangeIcon::None;
};

// The picture of an icon (":/images/new.png", ...); empty for None.
QString iconPath(ChangeIcon icon);

ChangeCell plainChange(qint64 mainCount, qint64 comparedCount, const QList<double> &factors);
ChangeCell linkedChange(qint64 newerCount, qint64 olderCount, const QList<double> &factors);
// The change of a totals row: laterSum − earlierSum on the later basis, "0" within n shares.
QString totalChange(qint64 laterSum, qint64 earlierSum, const QList<double> &factors);

// What an export writes for a change cell: the type ("稳定", "增持", "减持", "新进≤", "退出≥",
// "--") and the amount text.
struct ExportChange
{
    QString type;
    QString amount;
};
// Plain workbook: from the change text and the count text of the compared date.
ExportChange plainExportChange(const QString &changeText, const QString &countText);
// Linked workbook: from the change text of a pair and the count text of its newer date.
ExportChange linkedExportChange(const QString &changeText, const QString &countText);
// The amount of a classified linked change as a number ("≤", "≥" and "," removed; 0 for "--").
qint64 exportAmount(const QString &changeText);

} // namespace multiperiod
