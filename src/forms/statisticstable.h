#pragma once
// Pieces the two statistics pages of the overview (by holder type, by region) share: the
// show-count combo, combo styling, and the numeric cells of a statistics row.
#include <QString>

class QComboBox;
class QTableWidgetItem;
struct QCOM_HolderStatisticsItem;

namespace statisticstable {

// "前50" (50), "前100" (100), "前200" (200), "前500" (500), "全部股东" (0), in this order.
void addShowCountItems(QComboBox *combo);
// The common combo style, a plain item delegate and a frameless popup without shadow.
void styleCombo(QComboBox *combo);
// A row whose counts are all zero shows "--" in its figure columns.
bool isEmptyRow(const QCOM_HolderStatisticsItem &row);
// A whole-number cell (64-bit number data, so the column sorts numerically); "--" stays text.
QTableWidgetItem *countItem(const QString &text, bool withToolTip = false);
// A ratio cell (floating-point data); "--" stays text.
QTableWidgetItem *ratioItem(const QString &text, bool withToolTip = false);
QTableWidgetItem *dashItem();
// The common table style; selected rows keep the text colour.
QString tableStyle();
// The check-box style of a row's selection cell, the box centred by the left margin.
QString checkBoxStyle(int leftMargin);

} // namespace statisticstable
