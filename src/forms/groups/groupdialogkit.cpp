/*
 * Builds and queries the check box column and the common table look of the group dialogs. The box
 * of a row lives in column 0 as a cell widget, and the table is the one place where the checked
 * state is kept. A dialog calls setUpListTable first, then sets its column widths, and then adds
 * rows.
 */
#include "forms/groups/groupdialogkit.h"
#include "forms/tablecells.h"

#include "common/Prompt.h"
#include "common/constants.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QTableWidget>

namespace groupkit {

QString rowCheckBoxStyle(int columnWidth, bool withBorderRule)
{
    return tablecells::rowCheckBoxStyle(columnWidth, withBorderRule);
}

QCheckBox *addRowCheckBox(QTableWidget *table, int row, bool checked)
{
    auto *box = new QCheckBox(table);
    box->setChecked(checked);
    box->setCursor(Qt::PointingHandCursor);
    // The style is computed from the present width of column 0; a width set after this call would
    // leave the box off centre.
    box->setStyleSheet(rowCheckBoxStyle(table->columnWidth(0)));
    table->setCellWidget(row, 0, box);
    return box;
}

// Gives null when the cell holds no widget or one of another type, so callers test the result
// before use.
QCheckBox *rowCheckBox(QTableWidget *table, int row)
{
    return qobject_cast<QCheckBox *>(table->cellWidget(row, 0));
}

int checkedRowCount(QTableWidget *table)
{
    int n = 0;
    for (int r = 0; r < table->rowCount(); ++r)
        if (QCheckBox *box = rowCheckBox(table, r); box && box->isChecked())
            ++n;
    return n;
}

void setUpListTable(QTableWidget *table, const QStringList &headers)
{
    table->setColumnCount(headers.size());
    table->setHorizontalHeaderLabels(headers);
    table->verticalHeader()->setVisible(false);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setFrameShape(QFrame::NoFrame);
    table->setFocusPolicy(Qt::NoFocus);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->horizontalHeader()->setSectionsClickable(false);
    // Columns get their real widths from the dialog afterwards; the last visible one takes
    // whatever space is left.
    table->horizontalHeader()->setDefaultSectionSize(10);
    table->horizontalHeader()->setStretchLastSection(true);
    table->setStyleSheet(QSS_TABLE_WIDGET);
}

void critical(const QString &code, QWidget *parent)
{
    showMessage(PromptIcon::Critical, code, QString(), QString(), parent);
}

void information(const QString &code, QWidget *parent)
{
    showMessage(PromptIcon::Information, code, QString(), QString(), parent);
}

} // namespace groupkit
