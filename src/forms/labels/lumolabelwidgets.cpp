/*
 * Builds the three widgets the label editor is assembled from: an entry in the list of labels, a
 * condition row with a single choice, and a condition row with one or two comparisons against a
 * number. Each takes its starting values in its constructor and afterwards reports the user's
 * actions through signals; storing, switching and removing are left to the receiver. The slots are
 * found by object name, so in each constructor the names must be in place before
 * connectSlotsByName runs. Conditions go in and come out as string lists made of option keys and,
 * for the comparisons, typed numbers.
 */
#include "forms/labels/lumolabelwidgets.h"

#include "common/constants.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QToolButton>

namespace {

struct IndicatorRow
{
    const char *column;
    const char *caption;
};

// Looked up with kRows[int(indicator)] and no range check, so the order must follow the values of
// COM_HolderIndicators: the second row belongs to the indicator with value 1. A new indicator
// needs its row at the matching position, or later ones get the wrong column and caption.
const IndicatorRow kRows[] = {
    {"zq_ImportedNpers", ""},
    {"zq_Last_holdYN", "终期是否持有"},
    {"zq_Appear_Num", "股东出现期数"},
    {"zq_Cycle_Num", "股东持有周期数"},
    {"zq_DZQ_MostNpers", "单周期持有最多期数"},
    {"zq_DZQ_LongestDays", "单周期持有最长天数"},
    {"zq_DZQ_GfAvg", "单周期持有股份数均值"},
    {"zq_DZQ_GfMin", "单周期持有股份数最小值"},
    {"zq_DZQ_GfMax", "单周期持有股份数最大值"},
    {"bd_DZQ_Cs", "单周期波动次数"},
    {"bd_DZQ_Fs", "单周期累计波动股份数"},
    {"bd_DZQ_Avg_Fs", "单周期平均每期波动股份数"},
    {"bd_DZQ_Coeff", "单周期波动系数"},
    {"bd_DZQ_Range", "单周期波动幅度"},
    {"bd_QZQ_Cs", "全周期波动次数"},
};

// Item flags through the role the standard item model keeps them in.
const int kSelectable = 33; // Qt::ItemIsSelectable | Qt::ItemIsEnabled
// With no flags set the item stays in the list but is greyed out and cannot be picked by the user;
// setCurrentIndex can still select it.
const int kDisabled = 0;

QString rowStyle()
{
    // The captions and the comparison names are set a size smaller, so that a row with both
    // bounds fits the condition area.
    return QStringLiteral("QLabel,QComboBox{color:rgb(85,85,85);font-size:") + FONT_SIZE_SMALL + QStringLiteral(";font-Family:'")
           + FONT_FAMILY + QStringLiteral("';}QPushButton{border:none;background:transparent;}");
}

// QMap iterates in key order, so the items stand sorted by key, whatever order the options were
// added in. pairComparisons addresses items by position and relies on this. The key is kept as
// item data, and it is the key, not the shown text, that ends up in the condition values.
void fillCombo(QComboBox *combo, const QMap<QString, QString> &options)
{
    // Replaces whatever name the combo had, so a slot found by the combo's own name must be
    // connected either before this call or after giving the name back.
    combo->setObjectName(QStringLiteral("titleComboBox"));
    for (auto it = options.cbegin(); it != options.cend(); ++it)
        combo->addItem(it.value(), it.key());
    // Lets the opened list be wider than the combo itself, which the rows below make only 72
    // pixels wide.
    combo->view()->setMinimumWidth(90);
    combo->setCursor(Qt::PointingHandCursor);
}

// The position is relative to the parent, as the rows place their children without a layout. The
// name decides which on_..._clicked slot the button reaches.
QPushButton *iconButton(QWidget *parent, const char *name, const QRect &rect, const char *icon)
{
    auto *b = new QPushButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(rect);
    b->setFlat(true);
    b->setIcon(QIcon(QLatin1String(icon)));
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

} // namespace

// Rows hand their indicator through signals, also to queued receivers and signal spies.
const int kIndicatorType = qRegisterMetaType<COM_HolderIndicators>("COM_HolderIndicators");

// Also serves as the object name of a condition row, so a row can be found by its column.
QString indicatorColumnName(COM_HolderIndicators indicator) { return QLatin1String(kRows[int(indicator)].column); }

// The captions hold Chinese text and are decoded as UTF-8; the Latin-1 reading used for the plain
// ASCII column names would garble them.
QString indicatorRowCaption(COM_HolderIndicators indicator) { return QString::fromUtf8(kRows[int(indicator)].caption); }

// ---------------------------------------------------------------------------------------

LumoLabelNameButton::LumoLabelNameButton(const QString &name, const QString &code, const QString &fixFlg, QWidget *parent)
    : QWidget(parent), labelName(name), labelCode(code), labelFixFlg(fixFlg)
{
    setFixedHeight(44);
    setMinimumWidth(181);
    setMaximumWidth(201);
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    labelBackgroundWidget = new QWidget(this);
    labelBackgroundWidget->setObjectName(QStringLiteral("labelBackgroundWidget"));
    labelBackgroundWidget->setAttribute(Qt::WA_StyledBackground);
    outer->addWidget(labelBackgroundWidget);
    auto *layout = new QHBoxLayout(labelBackgroundWidget);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 6, 0);
    pBtnLabel = new QPushButton(labelBackgroundWidget);
    pBtnLabel->setObjectName(QStringLiteral("pBtnLabel"));
    pBtnLabel->setFlat(true);
    pBtnLabel->setMinimumSize(173, 44);
    pBtnLabel->setMaximumSize(200, 44);
    pBtnLabel->setText(labelName);
    pBtnLabel->setCursor(Qt::PointingHandCursor);
    pBtnLabel->setStyleSheet(QStringLiteral("QPushButton{border:none;background:transparent;color:rgb(85,85,85);font-size:")
                             + FONT_SIZE_NORMAL + QStringLiteral(";font-Family:'") + FONT_FAMILY + QStringLiteral("';}"));
    pBtnDelete = new QPushButton(labelBackgroundWidget);
    pBtnDelete->setObjectName(QStringLiteral("pBtnDelete"));
    pBtnDelete->setFlat(true);
    pBtnDelete->setMaximumSize(26, 44);
    pBtnDelete->setIcon(QIcon(QStringLiteral(":/images/delete.png")));
    pBtnDelete->setCursor(Qt::PointingHandCursor);
    pBtnDelete->setStyleSheet(QStringLiteral("QPushButton{border:none;background:transparent;}"));
    layout->addWidget(pBtnLabel);
    layout->addWidget(pBtnDelete);
    // Only a label with flag "0" can be deleted by the user; with another flag the button stays
    // hidden.
    pBtnDelete->setVisible(labelFixFlg == QLatin1String("0"));
    QMetaObject::connectSlotsByName(this);
    setUnselected();
}

// Changes the flag and the look without emitting anything, so the owner can mark an entry without
// setting off another switch. It does not unmark the entry chosen before; that one needs its own
// setUnselected.
void LumoLabelNameButton::setSelected()
{
    selected = true;
    labelBackgroundWidget->setStyleSheet(
        QStringLiteral("QWidget#labelBackgroundWidget{border-right:4px solid #ff6400;background-color:qlineargradient(x1:0,y1:0,"
                       "x2:0,y2:1,stop:0 #dadbde,stop:1 #f6f7fa);}QWidget#labelBackgroundWidget:hover{border-right:4px solid "
                       "#ff6400;background-color:qlineargradient(x1:0,y1:0,x2:0,y2:1,stop:0 #f0faff,stop:1 #f0f7fa);}"));
}

void LumoLabelNameButton::setUnselected()
{
    selected = false;
    labelBackgroundWidget->setStyleSheet(
        QStringLiteral("QWidget#labelBackgroundWidget{border:none;background-color:#ffffff;}QWidget#labelBackgroundWidget:hover{"
                       "border-right:4px solid #ff6400;background-color:qlineargradient(x1:0,y1:0,x2:0,y2:1,stop:0 #f0faff,"
                       "stop:1 #f0f7fa);}"));
}

// Name and code change together. The flag stays as constructed, and with it the visibility of the
// delete button.
void LumoLabelNameButton::renameLabel(const QString &newName, const QString &code)
{
    labelName = newName;
    labelCode = code;
    pBtnLabel->setText(newName);
}

void LumoLabelNameButton::on_pBtnLabel_clicked()
{
    // The entry does not mark itself as selected here. The highlight moves only when the receiver
    // calls setSelected, so a switch that is turned down leaves the list as it was.
    if (!selected)
        emit switchLabelSignal(this);
}

void LumoLabelNameButton::on_pBtnDelete_clicked()
{
    // Repeats the test behind the button's visibility, since a hidden button can still be clicked
    // from code.
    if (labelFixFlg == QLatin1String("0"))
        emit deleteLabelNameSignal(this);
}

// ---------------------------------------------------------------------------------------

LumoLabelIndicatorExist::LumoLabelIndicatorExist(COM_HolderIndicators ind, const QMap<QString, QString> &options,
                                                 const QStringList &vals, QWidget *parent)
    : QWidget(parent), indicator(ind), values(vals)
{
    setFixedSize(460, 30);
    setStyleSheet(rowStyle());
    pBtnDelete = iconButton(this, "pBtnDelete", {2, 2, 26, 26}, ":/images/close-circle.png");
    lblIndicatorName = new QLabel(this);
    lblIndicatorName->setObjectName(QStringLiteral("lblIndicatorName"));
    lblIndicatorName->setGeometry(29, 1, 145, 30);
    lblIndicatorName->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    auto *background = new QWidget(this);
    background->setObjectName(QStringLiteral("wtBackground"));
    background->setGeometry(176, 1, 72, 28);
    cmbBoxIndicator = new QComboBox(background);
    cmbBoxIndicator->setGeometry(0, 0, 72, 28);
    setObjectName(indicatorColumnName(indicator));
    lblIndicatorName->setText(indicatorRowCaption(indicator));
    fillCombo(cmbBoxIndicator, options);
    // Without a value the first option stays chosen, as a combo selects the first item added to
    // it. A value that is not among the options gives index -1, which leaves the combo with no
    // choice.
    if (!values.isEmpty())
        cmbBoxIndicator->setCurrentIndex(cmbBoxIndicator->findData(values.first(), Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive));
    // fillCombo has renamed the combo, so the name its slot is looked up by is given back just for
    // the connection. Connecting only now also keeps the filling and presetting above from
    // emitting a change.
    cmbBoxIndicator->setObjectName(QStringLiteral("cmbBoxIndicator"));
    QMetaObject::connectSlotsByName(this);
    cmbBoxIndicator->setObjectName(QStringLiteral("titleComboBox"));
}

// The list has exactly one element. With no choice that element is an empty string, so testing the
// list for emptiness does not tell whether something is chosen.
QStringList LumoLabelIndicatorExist::getIndicatorValues() const
{
    const int i = cmbBoxIndicator->currentIndex();
    return {i < 0 ? QString() : cmbBoxIndicator->itemData(i).toString()};
}

void LumoLabelIndicatorExist::on_cmbBoxIndicator_currentIndexChanged(int index)
{
    emit indicatorChangedSignal(zq_Last_holdYN, {index < 0 ? QString() : cmbBoxIndicator->itemData(index).toString()});
}

// The row only announces the request and passes itself along. The signal is sent from inside the
// button's click, so a receiver should dispose of the row with deleteLater rather than delete it
// on the spot.
void LumoLabelIndicatorExist::on_pBtnDelete_clicked() { emit deleteLabelIndicatorExistSignal(this, indicator); }

// ---------------------------------------------------------------------------------------

LumoLabelIndicatorRange::LumoLabelIndicatorRange(COM_HolderIndicators ind, const QMap<QString, QString> &options,
                                                 const QStringList &vals, QWidget *parent)
    : QWidget(parent), indicator(ind), values(vals)
{
    // Wide enough for both parts: the last child, the minus button, ends at 475 + 24 = 499.
    setFixedSize(500, 30);
    setStyleSheet(rowStyle());
    pBtnDelete = iconButton(this, "pBtnDelete", {2, 2, 26, 26}, ":/images/close-circle.png");
    lblIndicatorName = new QLabel(this);
    lblIndicatorName->setObjectName(QStringLiteral("lblIndicatorName"));
    lblIndicatorName->setGeometry(29, 1, 145, 30);
    lblIndicatorName->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    wtBackground1 = new QWidget(this);
    wtBackground1->setObjectName(QStringLiteral("wtBackground1"));
    wtBackground1->setGeometry(176, 1, 72, 28);
    cmbBoxIndicator1 = new QComboBox(wtBackground1);
    cmbBoxIndicator1->setObjectName(QStringLiteral("cmbBoxIndicator1"));
    cmbBoxIndicator1->setGeometry(0, 0, 72, 28);
    lEditIndicator1 = new QLineEdit(this);
    lEditIndicator1->setObjectName(QStringLiteral("lEditIndicator1"));
    lEditIndicator1->setGeometry(250, 1, 60, 28);
    pBtnAdd = iconButton(this, "pBtnAdd", {312, 2, 26, 26}, ":/images/plus-circle.png");
    lblAnd = new QLabel(QStringLiteral("且"), this);
    lblAnd->setObjectName(QStringLiteral("lblAnd"));
    lblAnd->setGeometry(312, 1, 26, 30);
    lblAnd->setAlignment(Qt::AlignCenter);
    wtBackground2 = new QWidget(this);
    wtBackground2->setObjectName(QStringLiteral("wtBackground2"));
    wtBackground2->setGeometry(340, 1, 72, 28);
    cmbBoxIndicator2 = new QComboBox(wtBackground2);
    cmbBoxIndicator2->setObjectName(QStringLiteral("cmbBoxIndicator2"));
    cmbBoxIndicator2->setGeometry(0, 0, 72, 28);
    lEditIndicator2 = new QLineEdit(this);
    lEditIndicator2->setObjectName(QStringLiteral("lEditIndicator2"));
    lEditIndicator2->setGeometry(414, 1, 60, 28);
    pBtnMinus = iconButton(this, "pBtnMinus", {475, 2, 24, 26}, ":/images/minus-circle.png");
    // Has to come before fillCombo renames the two combos. From here on, filling and presetting
    // them already runs their slots, which is wanted for pairComparisons.
    QMetaObject::connectSlotsByName(this);

    setObjectName(indicatorColumnName(indicator));
    lblIndicatorName->setText(indicatorRowCaption(indicator));
    const bool decimal = indicator == bd_DZQ_Coeff || indicator == bd_DZQ_Range;
    // The decimal rule takes one to four digits and at most two decimals: "0.25" passes, "12345"
    // does not. The other rule takes whole numbers without leading zeros: "0" and "120" pass,
    // "012" does not. The validator restricts typing only; setText below puts a stored value in
    // unchecked.
    const QRegularExpression rule(decimal ? QStringLiteral("^(\\d{1,4})(\\.\\d{1,2})?$") : QStringLiteral("^[1-9]\\d*|0$"));
    for (QLineEdit *edit : {lEditIndicator1, lEditIndicator2}) {
        edit->setValidator(new QRegularExpressionValidator(rule, edit));
        edit->setStyleSheet(QSS_LINE_EDIT_SMALL);
        if (indicator == bd_DZQ_Range) {
            auto *percent = new QToolButton(edit);
            percent->setObjectName(QStringLiteral("percentMarker"));
            percent->setEnabled(false);
            percent->setFocusPolicy(Qt::NoFocus);
            percent->setFixedSize(16, edit->sizeHint().height());
            percent->setIcon(QIcon(QStringLiteral(":/images/percentTextIcon.png")));
            percent->setStyleSheet(QStringLiteral("border:none;background:transparent;"));
            auto *layout = new QHBoxLayout(edit);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->addStretch();
            layout->addWidget(percent);
            // Keeps 16 pixels free on the right, the width of the marker, so that typed digits do
            // not run under it. The percent sign is only a picture and never part of the text or
            // the reported values.
            edit->setTextMargins(0, 1, 16, 1);
        }
    }
    // Both combos are filled before any value is set, because choosing a comparison in one sets
    // flags on the items of the other, and items not yet added would miss them.
    for (QComboBox *combo : {cmbBoxIndicator1, cmbBoxIndicator2})
        fillCombo(combo, options);
    // The values come as code, number, code, number: {"4", "3", "1", "8"} sets a lower bound of 3
    // and an upper bound of 8. Two values fill the first part only. An unknown code falls back to
    // the first item instead of clearing the combo.
    if (values.size() >= 2) {
        cmbBoxIndicator1->setCurrentIndex(qMax(0, cmbBoxIndicator1->findData(values.at(0))));
        lEditIndicator1->setText(values.at(1));
    }
    if (values.size() >= 4) {
        cmbBoxIndicator2->setCurrentIndex(qMax(0, cmbBoxIndicator2->findData(values.at(2))));
        lEditIndicator2->setText(values.at(3));
    }
    showSecondPart(values.size() >= 4);
    // Cleared last, so that the slots run by the steps above do not report the starting values as
    // edits.
    constructing = false;
}

// Asks isHidden rather than isVisible: a child counts as not visible until its window is shown,
// while isHidden reflects the last setVisible call and so is right before that too.
bool LumoLabelIndicatorRange::secondPartShown() const { return pBtnAdd->isHidden(); }

// The plus button and the "且" label occupy the same place, so exactly one of them may be shown.
// Hiding does not clear the second part; its comparison and number are back when it is opened
// again.
void LumoLabelIndicatorRange::showSecondPart(bool shown)
{
    pBtnAdd->setVisible(!shown);
    for (QWidget *w : {static_cast<QWidget *>(lblAnd), wtBackground2, static_cast<QWidget *>(cmbBoxIndicator2),
                       static_cast<QWidget *>(lEditIndicator2), static_cast<QWidget *>(pBtnMinus)})
        w->setVisible(shown);
}

// All or nothing: a part counts when its code is neither empty nor "0" and its number is not
// empty. With the second part open, {"4", "3"} beside an unfinished second comparison yields an
// empty list, not the first half.
QStringList LumoLabelIndicatorRange::getIndicatorValues() const
{
    const QString code1 = cmbBoxIndicator1->currentData().toString(), text1 = lEditIndicator1->text();
    const QString code2 = cmbBoxIndicator2->currentData().toString(), text2 = lEditIndicator2->text();
    auto filled = [](const QString &code, const QString &text) {
        return !code.isEmpty() && code != QLatin1String("0") && !text.isEmpty();
    };
    if (!secondPartShown())
        return filled(code1, text1) ? QStringList{code1, text1} : QStringList();
    return filled(code1, text1) && filled(code2, text2) ? QStringList{code1, text1, code2, text2} : QStringList();
}

// Leaves in the other combo only what can form a range with the chosen comparison. Code "4" keeps
// the upper bounds 1 and 2 and disables 3 to 5; code "1" keeps 4 and 5. Code "3", an exact value,
// disables all five, and code "0" enables them all. Only the flags change, not the other combo's
// current choice.
void LumoLabelIndicatorRange::pairComparisons(QComboBox *chosen, QComboBox *other)
{
    const QString code = chosen->currentData().toString();
    bool low = true, high = true; // items 1..3 (upper bounds and equal), items 4..5 (lower bounds)
    bool equal = true;
    if (code == QLatin1String("1") || code == QLatin1String("2")) {
        low = false;
        equal = false;
    } else if (code == QLatin1String("3")) {
        low = high = equal = false;
    } else if (code == QLatin1String("4") || code == QLatin1String("5")) {
        high = false;
        equal = false;
    }
    // Positions are taken as codes, which holds while the sorted keys run "0", "1", "2" and so on.
    // Item 0 is left out and so stays available for taking a comparison back.
    for (int i = 1; i < other->count() && i <= 5; ++i) {
        const bool enabled = i <= 2 ? low : i == 3 ? equal : high;
        other->setItemData(i, enabled ? kSelectable : kDisabled, Qt::UserRole - 1);
    }
}

void LumoLabelIndicatorRange::emitIndicatorChanged()
{
    if (constructing)
        return;
    // Unlike getIndicatorValues, this skips just the missing pieces: "4" with 3 and a second
    // comparison "1" without a number gives {"4", "3", "1"}. The receiver thus hears of
    // half-finished edits as well.
    QStringList list;
    auto add = [&list](QComboBox *combo, QLineEdit *edit) {
        const QString code = combo->currentData().toString();
        if (!code.isEmpty() && code != QLatin1String("0"))
            list << code;
        if (!edit->text().isEmpty())
            list << edit->text();
    };
    add(cmbBoxIndicator1, lEditIndicator1);
    if (secondPartShown())
        add(cmbBoxIndicator2, lEditIndicator2);
    emit indicatorChangedSignal(indicator, list);
}

void LumoLabelIndicatorRange::on_cmbBoxIndicator1_currentIndexChanged(int)
{
    // Runs during construction too, since the guard sits in emitIndicatorChanged; this is how
    // stored values get their matching flags.
    pairComparisons(cmbBoxIndicator1, cmbBoxIndicator2);
    emitIndicatorChanged();
}

void LumoLabelIndicatorRange::on_cmbBoxIndicator2_currentIndexChanged(int)
{
    pairComparisons(cmbBoxIndicator2, cmbBoxIndicator1);
    emitIndicatorChanged();
}

// editingFinished comes on Enter or loss of focus, and only for text the validator accepts, so a
// half-typed "1." is not reported.
void LumoLabelIndicatorRange::on_lEditIndicator1_editingFinished() { emitIndicatorChanged(); }

void LumoLabelIndicatorRange::on_lEditIndicator2_editingFinished() { emitIndicatorChanged(); }

void LumoLabelIndicatorRange::on_pBtnAdd_clicked()
{
    showSecondPart(true);
    emitIndicatorChanged();
}

void LumoLabelIndicatorRange::on_pBtnMinus_clicked()
{
    // The part must be hidden before the report, which asks secondPartShown what to include: {"4",
    // "3", "1", "8"} then becomes {"4", "3"}.
    showSecondPart(false);
    emitIndicatorChanged();
}

void LumoLabelIndicatorRange::on_pBtnDelete_clicked() { emit deleteLabelIndicatorRangeSignal(this, indicator); }
