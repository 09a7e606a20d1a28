#include "tablecells.h"

#include <QTableWidget>
#include <QVariant>

namespace tablecells {

QString checkIndicatorStyle()
{
    return QStringLiteral("QCheckBox::indicator:checked{image: url(:/images/checkBoxChecked.png);}"
                          "QCheckBox::indicator:unchecked{image: url(:/images/checkBoxUnchecked.png);}");
}

QString rowCheckBoxStyle(int columnWidth, bool withBorderRule)
{
    constexpr int indicator = 14;
    const int margin = columnWidth / 2 - indicator / 2 + 1;
    return QStringLiteral("QCheckBox::indicator {width:%1px;height:%1px;}QCheckBox{margin:1px 1px 1px %2px;"
                          "background-color:transparent;%3}")
               .arg(indicator)
               .arg(margin)
               .arg(withBorderRule ? QStringLiteral("border:0px;") : QString())
        + checkIndicatorStyle();
}

QTableWidgetItem *textItem(const QString &text, Qt::Alignment align, bool tooltip)
{
    auto *item = new QTableWidgetItem(text);
    item->setTextAlignment(int(align | Qt::AlignVCenter));
    if (tooltip)
        item->setToolTip(text);
    return item;
}

QTableWidgetItem *numberItem(const QString &text, bool whole, Qt::Alignment align)
{
    auto *item = new QTableWidgetItem;
    bool ok = false;
    const QVariant value = whole ? QVariant(text.toLongLong(&ok)) : QVariant(text.toDouble(&ok));
    item->setData(Qt::DisplayRole, ok ? value : QVariant(text));
    item->setTextAlignment(int(align | Qt::AlignVCenter));
    return item;
}

void setTotalCell(QTableWidget *table, int column, const QString &text)
{
    table->setItem(0, column, textItem(text, Qt::AlignRight));
}

} // namespace tablecells
