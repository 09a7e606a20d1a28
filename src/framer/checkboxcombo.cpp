#include "framer/checkboxcombo.h"

#include "common/constants.h"
#include "framer/comwidgets.h"
#include "framer/sectionform.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QMouseEvent>
#include <QWheelEvent>

const QString CheckboxCombo::AllText = QStringLiteral("全部");

namespace {
// The open list: white, so that the style, which fills an entry's tick box with the list's base
// colour, draws no black squares in the popup window; the tick boxes are the program's own.
QString listStyleSheet()
{
    return QStringLiteral(
        "QAbstractItemView{selection-background-color:rgb(236,246,253);outline:0px;"
        "selection-color:rgb(16,142,233);border-radius:5px;border:1px solid rgb(215,215,215);"
        "background:rgb(255,255,255);}"
        "QAbstractItemView::item{min-height:28px;border-radius:5px;}"
        "QAbstractItemView::item:selected{background:rgb(236,246,253);}"
        "QAbstractItemView::indicator:unchecked{image:url(:/images/checkBoxUnchecked.png);}"
        "QAbstractItemView::indicator:checked{image:url(:/images/checkBoxChecked.png);}"
        "QScrollBar{background:transparent;width:8px;}"
        "QScrollBar::handle{background:rgb(197,209,252);border:2px solid transparent;border-radius:3px;}"
        "QScrollBar::handle:hover{background:rgb(197,209,252);}"
        "QScrollBar::sub-line,QScrollBar::add-line{background:transparent;}");
}
} // namespace

QString CheckboxCombo::comboStyleSheet()
{
    return listStyleSheet()
        + QStringLiteral("QComboBox{color:rgb(85,85,85);border:1px solid rgb(211,211,211);border-radius:5px;"
                         "padding-left:5px;font-size:")
        + FONT_SIZE_NORMAL + QStringLiteral(";font-family:'") + FONT_FAMILY
        + QStringLiteral("';selection-background-color:rgb(16,142,233);}"
                         "QComboBox::drop-down{border:none;padding-right:4px;}"
                         "QComboBox::down-arrow{image:url(:/images/btnCbxDownArrowIcon.png);}");
}

namespace {
// The combo box rewrites its line edit whenever the data of its current item changes (a check
// state included). The box's text is the selection, so it is kept, silently, while states change.
class TextKeeper
{
public:
    explicit TextKeeper(QLineEdit *edit) : m_edit(edit), m_blocker(edit)
    {
        if (m_edit)
            m_text = m_edit->text();
    }
    ~TextKeeper()
    {
        if (m_edit && m_edit->text() != m_text)
            m_edit->setText(m_text);
    }

private:
    QLineEdit *m_edit;
    QSignalBlocker m_blocker;
    QString m_text;
};
} // namespace

CheckboxCombo::CheckboxCombo(QWidget *parent) : QComboBox(parent) { initBox(); }

CheckboxCombo::CheckboxCombo(const QMap<QString, QString> &items) : QComboBox(nullptr)
{
    initBox();
    appendItems(items, false);
    installClickLineEdit();
}

CheckboxCombo::~CheckboxCombo() = default;

void CheckboxCombo::initBox()
{
    m_separator = QStringLiteral(",");
    // The popup's view and its container exist from here on; filters run newest first, so this
    // filter sees a release before the container would close the popup.
    view()->viewport()->installEventFilter(this);
    view()->installEventFilter(this);
    setStyleSheet(comboStyleSheet());
    // Pages give the box the frame of the boxes beside it; its list keeps this look whatever
    // the box's sheet (a widget's own sheet goes before the sheets around it).
    view()->setStyleSheet(listStyleSheet());
    applyComboPopupStyle(this);
}

void CheckboxCombo::appendItems(const QMap<QString, QString> &items, bool withKeys)
{
    for (auto it = items.cbegin(); it != items.cend(); ++it)
        addItem(it.value(), withKeys ? QVariant(it.key()) : QVariant());
}

void CheckboxCombo::installClickLineEdit()
{
    // A second fill replaces the earlier line edit; the box deletes the old one.
    m_lineEdit = new COMLineEdit(this);
    setLineEdit(m_lineEdit);
    m_lineEdit->setReadOnly(true);
    // The list was made for a box without a line edit, which pages its entries with arrows at
    // the list's ends and so has no scroll bar; an editable box draws no such arrows.
    view()->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    connect(m_lineEdit, &COMLineEdit::LineEditClicked, this, &CheckboxCombo::popupComboBoxList);
}

void CheckboxCombo::setItemMap(const QMap<QString, QString> &items)
{
    appendItems(items, true);
    installClickLineEdit();
}

bool CheckboxCombo::isChecked(int row) const
{
    return itemData(row, Qt::CheckStateRole).toInt() != Qt::Unchecked
        && itemData(row, Qt::CheckStateRole).isValid();
}

void CheckboxCombo::setChecked(int row, bool checked)
{
    setItemData(row, checked ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
}

bool CheckboxCombo::hasAllSwitch() const { return count() > 0 && itemText(0) == AllText; }

void CheckboxCombo::setCheckStateByText()
{
    const QString text = currentText();
    const QStringList parts = text.split(m_separator, Qt::KeepEmptyParts, Qt::CaseSensitive);
    const bool all = text == AllText;
    const TextKeeper keep(lineEdit());
    for (int row = 0; row < count(); ++row) {
        setChecked(row, all || parts.contains(itemText(row)));
        setItemData(row, QSize(100, 20), Qt::SizeHintRole);
    }
}

void CheckboxCombo::setTextFromCheckState()
{
    QString text;
    if (hasAllSwitch() && isChecked(0)) {
        text = AllText;
    } else {
        QStringList picked;
        for (int row = 0; row < count(); ++row)
            if (isChecked(row))
                picked << itemText(row);
        text = picked.join(m_separator);
    }
    if (lineEdit()) {
        setCurrentText(text);
        lineEdit()->setText(text);
    }
    setToolTip(text);
}

QStringList CheckboxCombo::checkedTexts() const
{
    QStringList texts;
    for (int row = hasAllSwitch() ? 1 : 0; row < count(); ++row)
        if (isChecked(row))
            texts << itemText(row);
    return texts;
}

QStringList CheckboxCombo::checkedKeys() const
{
    QStringList keys;
    for (int row = hasAllSwitch() ? 1 : 0; row < count(); ++row)
        if (isChecked(row))
            keys << itemData(row, Qt::UserRole).toString();
    return keys;
}

bool CheckboxCombo::isAllChecked() const { return hasAllSwitch() && isChecked(0); }

void CheckboxCombo::setCheckedTexts(const QStringList &texts)
{
    {
        const TextKeeper keep(lineEdit());
        const bool all = texts.contains(AllText);
        for (int row = 0; row < count(); ++row)
            setChecked(row, all || texts.contains(itemText(row)));
        if (!all && hasAllSwitch() && count() > 1) {
            bool every = true;
            for (int row = 1; row < count() && every; ++row)
                every = isChecked(row);
            setChecked(0, every);
        }
    }
    setTextFromCheckState();
}

void CheckboxCombo::popupComboBoxList() { showPopup(); }

void CheckboxCombo::showPopup()
{
    setCheckStateByText();
    // Opening an editable combo box puts its current item's text into the line edit; the box's
    // text is the selection, so it is kept (and pages see no text change from opening).
    const TextKeeper keep(lineEdit());
    QComboBox::showPopup();
}

void CheckboxCombo::hidePopup()
{
    setTextFromCheckState();
    QComboBox::hidePopup();
}

bool CheckboxCombo::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == view() && event->type() == QEvent::KeyPress) {
        // Enter in the open list would make its current entry the box's only text while the
        // ticks stay as they are; here it closes the list and the text follows the ticks.
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Select) {
            hidePopup();
            return true;
        }
        return QComboBox::eventFilter(watched, event);
    }
    if (event->type() != QEvent::MouseButtonRelease || watched != view()->viewport())
        return QComboBox::eventFilter(watched, event);

    const auto *mouse = static_cast<QMouseEvent *>(event);
    const QModelIndex index = view()->indexAt(mouse->pos());
    // A release below the last entry toggles nothing; the popup stays open all the same.
    if (!index.isValid())
        return true;

    const int row = index.row();
    {
        const TextKeeper keep(lineEdit());
        const bool nowChecked = !isChecked(row);
        setChecked(row, nowChecked);
        if (itemText(row) == AllText) {
            for (int other = 0; other < count(); ++other)
                setChecked(other, nowChecked);
        } else if (hasAllSwitch()) {
            if (nowChecked) {
                int checked = 0;
                for (int other = 1; other < count(); ++other)
                    checked += isChecked(other) ? 1 : 0;
                if (checked == count() - 1)
                    setChecked(0, true);
            } else {
                setChecked(0, false);
            }
        }
    }
    setTextFromCheckState();
    return true;
}

// The field is read-only: Space opens the list, as F4 and Alt+Down do.
void CheckboxCombo::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier) {
        showPopup();
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
}

// The wheel never changes the pick; it goes on to the page around the box.
void CheckboxCombo::wheelEvent(QWheelEvent *event) { event->ignore(); }
