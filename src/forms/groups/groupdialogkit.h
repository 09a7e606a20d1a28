#pragma once
// Small parts the group dialogs share: the centred row check box and message boxes with one
// "确    定" button.
#include <QString>

class QCheckBox;
class QTableWidget;
class QWidget;

namespace groupkit {
// The check box style that centres a 14 x 14 indicator in a column of the given width.
QString rowCheckBoxStyle(int columnWidth, bool withBorderRule = false);
// A check box placed as the cell widget of (row, 0).
QCheckBox *addRowCheckBox(QTableWidget *table, int row, bool checked = false);
QCheckBox *rowCheckBox(QTableWidget *table, int row);
int checkedRowCount(QTableWidget *table);
// Table looks shared by the dialogs' lists.
void setUpListTable(QTableWidget *table, const QStringList &headers);
void critical(const QString &code, QWidget *parent);
void information(const QString &code, QWidget *parent);
} // namespace groupkit
