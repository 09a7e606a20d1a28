/*
 * Builds the combo entries, styles and table cells that the statistics pages share. The functions
 * keep no state between calls; each new cell is handed to the caller, who owns it until a table
 * takes it. Figures are stored as numbers and missing ones as a right-aligned "--".
 */
#include "statisticstable.h"

#include "DBSrc/dbnewholderinfo.h"
#include "common/RatioText.h"
#include "common/TextHelpers.h"
#include "common/constants.h"
#include "framer/combostyle.h"

#include <QComboBox>
#include <QTableWidgetItem>

namespace statisticstable {

namespace {
const QString kDash = QStringLiteral("--");

QTableWidgetItem *aligned(QTableWidgetItem *item)
{
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}
} // namespace

void addShowCountItems(QComboBox *combo)
{
    // The second argument is the item data, the number a page reads back as its limit; 0 stands
    // for no limit.
    combo->addItem(QStringLiteral("前50"), 50);
    combo->addItem(QStringLiteral("前100"), 100);
    combo->addItem(QStringLiteral("前200"), 200);
    combo->addItem(QStringLiteral("前500"), 500);
    combo->addItem(QStringLiteral("全部股东"), 0);
}

void styleCombo(QComboBox *combo)
{
    combo->setStyleSheet(QSS_COMBO);
    applyComboPopupStyle(combo);
}

bool isEmptyRow(const QCOM_HolderStatisticsItem &row)
{
    // The texts are compared, not their values: a ratio of " 0.00 " counts as zero after trimming,
    // while "0.0" does not. One count other than "0" makes the row a filled one.
    const QString ratio = row.totalRatio.trimmed();
    return row.holderCount == QLatin1String("0") && row.totalCount == QLatin1String("0")
           && (ratio == QLatin1String("0.00") || ratio == kDash) && row.generalHoldingCount == QLatin1String("0")
           && row.creditHoldingCount == QLatin1String("0");
}

QTableWidgetItem *dashItem() { return aligned(new QTableWidgetItem(kDash)); }

QTableWidgetItem *countItem(const QString &text, bool withToolTip)
{
    if (text.trimmed() == kDash)
        return dashItem();
    auto *item = new QTableWidgetItem;
    // Stored as a number, 900 sorts before 1000; as text it would come after.
    item->setData(Qt::DisplayRole, QVariant::fromValue<qlonglong>(parseIntegerText(text)));
    if (withToolTip)
        item->setToolTip(formatThousands(text, 0));
    return aligned(item);
}

QTableWidgetItem *ratioItem(const QString &text, bool withToolTip)
{
    // An empty ratio is shown as missing, the same as "--".
    if (text.trimmed() == kDash || text.trimmed().isEmpty())
        return dashItem();
    auto *item = new QTableWidgetItem;
    item->setData(Qt::DisplayRole, parseDecimalText(text));
    // The tool tip keeps the text as it came: the number for "12.50" is drawn as 12.5.
    if (withToolTip)
        item->setToolTip(text);
    return aligned(item);
}

QString tableStyle()
{
    // The added rule stands last, so it wins over an equally specific one in the common sheet.
    return QSS_TABLE_WIDGET + QStringLiteral("QTableWidget{selection-color:rgb(85,85,85);}");
}

QString checkBoxStyle(int leftMargin)
{
    return QStringLiteral("QCheckBox{background-color:transparent;}QCheckBox::indicator{width:14px;height:14px;"
                          "margin:1px 1px 1px %1px;}QCheckBox::indicator:checked{image:url(:/images/checkBoxChecked.png);}"
                          "QCheckBox::indicator:unchecked{image:url(:/images/checkBoxUnchecked.png);}")
        .arg(leftMargin);
}

} // namespace statisticstable
