#include "forms/groups/groupdialogkit.h"

#include "common/Prompt.h"
#include "common/constants.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QTableWidget>

namespace groupkit {

QString rowCheckBoxStyle(int columnWidth, bool withBorderRule)
{
    const int margin = columnWidth / 2 - 14 / 2 + 1;
    return QStringLiteral("QCheckBox::indicator {width:14px;height:14px;}QCheckBox{margin:1px 1px 1px %1px;"
                          "background-color:transparent;%2}"
                          "QCheckBox::indicator:checked{image: url(:/images/checkBoxChecked.png);}"
                          "QCheckBox::indicator:unchecked{image: url(:/images/checkBoxUnchecked.png);}")
        .arg(margin)
        .arg(withBorderRule ? QStringLiteral("border:0px;") : QString());
}

QCheckBox *addRowCheckBox(QTableWidget *table, int row, bool checked)
{
    auto *box = new QCheckBox(table);
    box->setChecked(checked);
    box->setCursor(Qt::PointingHandCursor);
    box->setStyleSheet(rowCheckBoxStyle(table->columnWidth(0)));
    table->setCellWidget(row, 0, box);
    return box;
}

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
