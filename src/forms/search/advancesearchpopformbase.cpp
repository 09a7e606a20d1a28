/*
 * Builds the shared parts of an advanced-search popup and turns its fields into condition strings
 * and back. Setup has to run in order: buildFrame creates m_body, the other build functions place
 * their widgets in it, and orderTabs and finishPreset then use the widgets made by buildSaveRows.
 * Pressing OK runs checkInput, collects the conditions, saves them when the save box is checked,
 * sends them by signal and closes the dialog. Most stored conditions are one string with ";"
 * between entries, and the static helpers translate between that form and edits or combo boxes.
 */
#include "forms/search/advancesearchpopformbase.h"

#include "DBSrc/dbadvancesearch.h"
#include "common/AppConfig.h"
#include "common/Logger.h"
#include "common/Prompt.h"
#include "common/constants.h"
#include "forms/causemessage.h"
#include "framer/checkboxcombo.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMetaMethod>
#include <QSignalBlocker>
#include <QRegularExpressionValidator>
#include <QToolButton>

namespace {

const QString kEditStyle =
    QStringLiteral("QLineEdit{color:rgb(85,85,85);border:1px solid rgb(211,211,211);border-radius:5px;"
                   "background-color:rgb(255,255,255);padding-left:5px;font-size:")
    + FONT_SIZE_NORMAL + QStringLiteral(";font-Family:'") + FONT_FAMILY
    + QStringLiteral("';}QLineEdit::hover,QLineEdit::focus{border:1px solid rgb(16,142,233);}"
                     "QLineEdit:disabled,QLineEdit:read-only{background-color:rgb(247,247,247);}");
const QString kBarStyle = QStringLiteral("background-color:rgb(246,248,249);border:none;");
// Accepts 0 to 100 with up to two decimals. "7", "12.34" and "100" match, while "100.5" does not,
// because the 100 branch allows no decimals and the other takes at most two digits before the
// point.
const QString kRatioPattern = QStringLiteral("^(100|[0-9]?\\d(\\.\\d{1,2})?)$");
const QString kCountPattern = QStringLiteral("[0-9]+");

// Gives a null string while no configuration object exists, so the callers can pass the result on
// without testing g_appConfig themselves.
QString currentStock()
{
    return g_appConfig ? g_appConfig->currentStockCode : QString();
}

} // namespace

// Mode 1 makes a new search and gets its id only when it is saved; mode 2 edits the search named
// by searchId. on_tBtnOk_clicked, checkInput and finishPreset branch on these two numbers.
AdvanceSearchPopFormBase::AdvanceSearchPopFormBase(int mode, const QString &hostFormCode, const QString &searchId,
                                                   QWidget *parent, const Names &names)
    : DraggablePopup(parent), m_mode(mode), m_hostFormCode(hostFormCode), m_searchId(searchId), m_names(names)
{
    // Owned through a raw pointer and deleted in the destructor. checkInput and on_tBtnOk_clicked
    // use it without a null test, so it must exist for the whole life of the form.
    m_db = new dbAdvanceSearch;
}

AdvanceSearchPopFormBase::~AdvanceSearchPopFormBase()
{
    delete m_db;
}

// Writes key and value pairs in a row: a minimum of 5 and a maximum of 10 give the low key, 5, the
// high key and 10, joined by ";". An empty bound is left out with its key, and two empty bounds
// give an empty string, which appendRangeConditions takes as no condition.
QString AdvanceSearchPopFormBase::rangeConditionText(const QString &minimum, const QString &maximum)
{
    QStringList parts;
    if (!minimum.isEmpty())
        parts << CONDITION4_KEY_LOW << minimum;
    if (!maximum.isEmpty())
        parts << CONDITION4_KEY_HIGH << maximum;
    return parts.join(QLatin1Char(';'));
}

// Reverses rangeConditionText. A bound that the text does not hold leaves its output untouched, so
// callers can tell a missing bound by the value they put there before the call. Either pointer may
// be null.
void AdvanceSearchPopFormBase::splitRangeCondition(const QString &text, QString *minimum, QString *maximum)
{
    const QStringList parts = text.split(QLatin1Char(';'));
    // Stopping one entry before the end means a key with no value after it is ignored instead of
    // being read past the list. The ++i inside the branches steps over the value, so a value is
    // not tested as a key.
    for (int i = 0; i + 1 < parts.size(); ++i) {
        if (parts.at(i) == CONDITION4_KEY_LOW && minimum)
            *minimum = parts.at(++i);
        else if (parts.at(i) == CONDITION4_KEY_HIGH && maximum)
            *maximum = parts.at(++i);
    }
}

// Translates the shown, comma-separated texts into their item keys. A text that matches no item
// still adds an empty key, so the result has one entry for each shown text: a known text followed
// by an unknown one gives the first key and a trailing ";".
QString AdvanceSearchPopFormBase::keysOfBoxText(const CheckboxCombo *box)
{
    const QString text = box->currentText();
    if (text.isEmpty())
        return QString();
    QStringList keys;
    for (const QString &part : text.split(QLatin1Char(','))) {
        const int row = box->findText(part, Qt::MatchExactly | Qt::MatchCaseSensitive);
        keys << (row >= 0 ? box->itemData(row, Qt::UserRole).toString() : QString());
    }
    return keys.join(QLatin1Char(';'));
}

// The way back from keysOfBoxText, except that keys without a matching item are dropped. The box
// is set even when no key matched, which replaces its earlier choice with an empty list.
void AdvanceSearchPopFormBase::showKeysInBox(CheckboxCombo *box, const QString &keys)
{
    QStringList texts;
    for (const QString &key : keys.split(QLatin1Char(';'))) {
        const int row = box->findData(key, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
        // Splitting an empty string still yields one empty entry. Without the isEmpty test, an
        // item whose key is empty would become checked when no keys were stored.
        if (row >= 0 && !key.isEmpty())
            texts << box->itemText(row);
    }
    box->setCheckedTexts(texts);
}

// Spreads a saved search over the filter widgets and the range strings. Conditions with codes
// other than 4 to 8 go to the callback, if there is one. The list and its items stay with the
// caller; types and groups must not be null, since their line edits are fetched at once.
void AdvanceSearchPopFormBase::applyListConditions(const QList<QCOM_SearchConditionItem *> &conditions,
                                                   const ListFilterTargets &targets,
                                                   const std::function<void(const QCOM_SearchConditionItem &)> &other)
{
    // The blockers last until the function returns, so slots connected to these widgets do not run
    // on a half-applied search. The caller has to refresh whatever depends on them afterwards.
    const QSignalBlocker showCount(targets.showCount);
    // Blocking a combo box does not silence its line edit, which is a separate object with its own
    // textChanged, so both are blocked.
    const QSignalBlocker typeEdit(targets.types->lineEdit()), groupEdit(targets.groups->lineEdit());
    const QSignalBlocker typeBox(targets.types), groupBox(targets.groups);
    for (const QCOM_SearchConditionItem *c : conditions) {
        if (!c)
            continue;
        if (c->distinguish == CONDITION_CODE_4)
            splitRangeCondition(c->searchCondition, targets.ratioMin, targets.ratioMax);
        else if (c->distinguish == CONDITION_CODE_5)
            splitRangeCondition(c->searchCondition, targets.countMin, targets.countMax);
        else if (c->distinguish == CONDITION_CODE_6)
            targets.showCount->setCurrentIndex(targets.showCount->findData(c->searchCondition.toInt()));
        else if (c->distinguish == CONDITION_CODE_7)
            showKeysInBox(targets.types, c->searchCondition);
        else if (c->distinguish == CONDITION_CODE_8)
            showKeysInBox(targets.groups, c->searchCondition);
        else if (other)
            other(*c);
    }
}

// Looks names up backwards in a code-to-name map, reading the line edit text. Unlike keysOfBoxText
// it joins with "," and drops double quotes from the result. A name missing from the map leaves an
// empty entry, and for a name held by several codes QMap::key returns the first code in key order.
QString AdvanceSearchPopFormBase::codesOfShownNames(const CheckboxCombo *box, const QMap<QString, QString> &codeToName)
{
    QStringList codes;
    for (const QString &part : box->lineEdit()->text().split(QLatin1Char(',')))
        codes << codeToName.key(part, QString());
    return codes.join(QLatin1Char(',')).remove(QLatin1Char('"'));
}

// Must run before the other build functions, which use m_body as parent and, in buildSaveRows,
// also its size. The body leaves a 10 pixel edge on each side, so a 600 by 400 form gets a 580 by
// 380 body.
void AdvanceSearchPopFormBase::buildFrame(const QSize &formSize)
{
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setWindowModality(Qt::ApplicationModal);
    setWindowTitle(QStringLiteral("高级检索"));
    setFixedSize(formSize);
    setStyleSheet(QSS_DIALOG);
    m_body = new QWidget(this);
    m_body->setObjectName(QLatin1String(m_names.body));
    m_body->setGeometry(10, 10, formSize.width() - 20, formSize.height() - 20);
    // Selecting by object name keeps the white background on the body itself; a plain rule would
    // be inherited by the child widgets. The name set above must therefore match.
    m_body->setStyleSheet(QStringLiteral("QWidget#%1{background-color:rgb(255,255,255);}").arg(QLatin1String(m_names.body)));
    m_title = placed<QLabel>(m_body, m_names.title, QRect(0, 0, formSize.width() - 20, 40));
    m_title->setText(QStringLiteral("高级检索"));
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setStyleSheet(kBarStyle + QStringLiteral("color:rgb(85,85,85);font-size:") + FONT_SIZE_NORMAL
                           + QStringLiteral(";font-Family:'") + FONT_FAMILY + QStringLiteral("';"));
    // The title covers the full width of the body, so the button is made after it to lie on top.
    // With a 600 pixel form it spans 540 to 570 inside a body 580 wide, leaving 10 pixels at the
    // right.
    m_close = placed<QToolButton>(m_body, "tBtnClose", QRect(formSize.width() - 60, 5, 30, 30));
    m_close->setStyleSheet(QSS_POPUP_CLOSE_BUTTON);
    m_close->setCursor(Qt::PointingHandCursor);
    connect(m_close, &QToolButton::clicked, this, &AdvanceSearchPopFormBase::on_tBtnClose_clicked);
}

QLabel *AdvanceSearchPopFormBase::addFieldLabel(const char *name, const QString &text, const QRect &rect)
{
    auto *label = placed<QLabel>(m_body, name, rect);
    label->setText(text);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setStyleSheet(QSS_LABEL_NO_BORDER);
    return label;
}

// The background widget takes the given rectangle and a layout without margins stretches the box
// across it. Ownership runs from m_body to the background to the box, so the caller must not
// delete the returned pointer.
CheckboxCombo *AdvanceSearchPopFormBase::addCheckboxCombo(const char *name, const char *backgroundName,
                                                          const QRect &rect, const QMap<QString, QString> &items)
{
    auto *background = placed<QWidget>(m_body, backgroundName, rect);
    auto *layout = new QHBoxLayout(background);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *box = new CheckboxCombo(background);
    box->setObjectName(QLatin1String(name));
    box->setFixedHeight(rect.height());
    layout->addWidget(box);
    box->setItemMap(items);
    // Nothing is chosen until the preset or the user chooses: the box shows no text.
    if (box->lineEdit())
        box->lineEdit()->clear();
    return box;
}

// Places the ratio row and the count row with the same columns; only their y positions and
// patterns differ. presetRange, checkInput and appendRangeConditions read the four edits without
// null tests, so this has to run before them.
void AdvanceSearchPopFormBase::buildRangeRows(int ratioY, int countY, int minX, int maxX, int editWidth, int lineX,
                                              int lineWidth, int height)
{
    auto edit = [&](const char *name, int x, int y, const QString &pattern) {
        auto *e = placed<QLineEdit>(m_body, name, QRect(x, y, editWidth, height));
        e->setStyleSheet(kEditStyle);
        // The validator checks the whole text, so the count pattern works without anchors. The
        // edit is its parent and deletes it.
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), e));
        return e;
    };
    auto dash = [&](const char *name, int y) {
        auto *l = placed<QLabel>(m_body, name, QRect(lineX, y, lineWidth, height));
        l->setText(QStringLiteral("--"));
        l->setAlignment(Qt::AlignCenter);
        l->setStyleSheet(QSS_LABEL_NO_BORDER);
    };
    m_ratioMin = edit(m_names.ratioMin, minX, ratioY, kRatioPattern);
    m_ratioMax = edit(m_names.ratioMax, maxX, ratioY, kRatioPattern);
    dash(m_names.ratioLine, ratioY);
    m_countMin = edit(m_names.countMin, minX, countY, kCountPattern);
    m_countMax = edit(m_names.countMax, maxX, countY, kCountPattern);
    dash(m_names.countLine, countY);
    // Ratios are per cent: a "%" sign sits inside the right edge of both ratio boxes.
    for (QLineEdit *e : {m_ratioMin, m_ratioMax}) {
        // A disabled button without focus serves purely as a picture here: it cannot be clicked
        // and stays out of the tab order.
        auto *percent = new QToolButton(e);
        percent->setObjectName(QStringLiteral("percentButton"));
        percent->setEnabled(false);
        percent->setFocusPolicy(Qt::NoFocus);
        percent->setFixedSize(16, 16);
        percent->setIcon(QIcon(QStringLiteral(":/images/percentTextIcon.png")));
        percent->setStyleSheet(QStringLiteral("QToolButton{border:none;background:transparent;}"));
        auto *layout = new QHBoxLayout(e);
        layout->setContentsMargins(0, 0, 2, 0);
        layout->addStretch();
        layout->addWidget(percent);
        // The right margin equals the 16 pixel width of the icon, which keeps typed digits from
        // running under the percent sign. Change both together.
        e->setTextMargins(0, 1, 16, 1);
    }
}

// The y values are relative to m_body, while okRect and cancelRect are relative to the bottom bar.
// The bar fills what is left below bottomY: with a body 380 high and bottomY 330 it is 50 high.
void AdvanceSearchPopFormBase::buildSaveRows(int lineY, int saveY, int nameY, int bottomY, const QRect &okRect,
                                             const QRect &cancelRect, int saveWidth, int saveHeight, int nameLabelX,
                                             int nameHeight)
{
    const int width = m_body->width();
    auto *line = placed<QFrame>(m_body, m_names.splitLine, QRect(10, lineY, width - 20, 1));
    line->setFrameShape(QFrame::NoFrame);
    line->setStyleSheet(QStringLiteral("background-color:rgb(209,214,234);border:none;"));
    m_saveSearch = placed<QCheckBox>(m_body, "cbxSaveSearch", QRect(180, saveY, saveWidth, saveHeight));
    m_saveSearch->setText(QStringLiteral("同步设置为常用检索"));
    m_saveSearch->setStyleSheet(QSS_CHECK_BOX);
    m_saveSearch->setCursor(Qt::PointingHandCursor);
    // QCheckBox emits clicked for user action but not for setChecked, which is why finishPreset
    // calls this slot itself.
    connect(m_saveSearch, &QCheckBox::clicked, this, &AdvanceSearchPopFormBase::on_cbxSaveSearch_clicked);
    addFieldLabel("lblSearchName", QStringLiteral("输入检索名："), QRect(nameLabelX, nameY, 141, nameHeight));
    m_searchName = placed<QLineEdit>(m_body, m_names.searchName, QRect(180, nameY, 292, nameHeight));
    m_searchName->setPlaceholderText(QStringLiteral("请输入不多于20个字的检索名"));
    // The limit also applies to setText, so a longer stored name is cut to 20 characters when
    // finishPreset shows it.
    m_searchName->setMaxLength(20);
    m_searchName->setStyleSheet(kEditStyle);
    auto *bottom = placed<QWidget>(m_body, m_names.bottom, QRect(0, bottomY, width, m_body->height() - bottomY));
    bottom->setStyleSheet(QStringLiteral("QWidget#%1{background-color:rgb(246,248,249);}").arg(QLatin1String(m_names.bottom)));
    bottom->setAttribute(Qt::WA_StyledBackground, true);
    m_ok = placed<QToolButton>(bottom, m_names.ok, okRect);
    m_ok->setText(QStringLiteral("确定"));
    m_ok->setStyleSheet(QSS_BUTTON_BLUE);
    m_ok->setCursor(Qt::PointingHandCursor);
    connect(m_ok, &QToolButton::clicked, this, &AdvanceSearchPopFormBase::on_tBtnOk_clicked);
    m_cancel = placed<QToolButton>(bottom, "tBtnCancel", cancelRect);
    m_cancel->setText(QStringLiteral("取消"));
    m_cancel->setStyleSheet(QSS_BUTTON_WHITE);
    m_cancel->setCursor(Qt::PointingHandCursor);
    connect(m_cancel, &QToolButton::clicked, this, &AdvanceSearchPopFormBase::on_tBtnCancel_clicked);
}

// Chains the given fields, then the save row, the two buttons and the close button. Needs
// buildFrame and buildSaveRows first, since it uses their widgets. The first field gets the focus;
// an empty list leaves the focus alone.
void AdvanceSearchPopFormBase::orderTabs(const QList<QWidget *> &fields)
{
    QList<QWidget *> order = fields;
    order << m_saveSearch << m_searchName << m_ok << m_cancel << m_close;
    for (int i = 0; i + 1 < order.size(); ++i)
        setTabOrder(order.at(i), order.at(i + 1));
    if (!fields.isEmpty())
        fields.first()->setFocus();
}

// Makes one box for each given place, up to five. A box's position in m_behaviours is the code
// that is stored, from 0 for the first kind to 4 for the last, so reordering the table would
// change the meaning of searches already saved.
void AdvanceSearchPopFormBase::buildBehaviourBoxes(const QList<QRect> &places)
{
    struct Behaviour
    {
        const char *name;
        const char *text;
        const char *icon;
    };
    static const Behaviour kinds[] = {{"cbxStable", "稳定", ":/images/stabilize.png"},
                                      {"cbxIn", "新进", ":/images/new.png"},
                                      {"cbxOut", "退出", ":/images/exit.png"},
                                      {"cbxAdd", "增持", ":/images/add.png"},
                                      {"cbxMinus", "减持", ":/images/minus.png"}};
    for (int i = 0; i < 5 && i < places.size(); ++i) {
        auto *box = placed<QCheckBox>(m_body, kinds[i].name, places.at(i));
        // The table holds narrow strings that are read back as UTF-8, so the compiler has to store
        // them in that encoding for the Chinese labels to appear correctly.
        box->setText(QString::fromUtf8(kinds[i].text));
        box->setIcon(QIcon(QString::fromLatin1(kinds[i].icon)));
        box->setStyleSheet(QSS_CHECK_BOX + QStringLiteral("QCheckBox{font-family:'微软雅黑';font-size:11pt;}"));
        box->setCursor(Qt::PointingHandCursor);
        m_behaviours << box;
    }
}

// Code 4 selects the ratio edits and any other code the count edits, so callers should pass only
// the two range codes.
void AdvanceSearchPopFormBase::presetRange(const QString &distinguish, const QString &text)
{
    QLineEdit *low = distinguish == CONDITION_CODE_4 ? m_ratioMin : m_countMin;
    QLineEdit *high = distinguish == CONDITION_CODE_4 ? m_ratioMax : m_countMax;
    QString minimum, maximum;
    splitRangeCondition(text, &minimum, &maximum);
    // A bound absent from the text is still null here, and its edit then keeps what it already
    // shows.
    if (!minimum.isNull())
        low->setText(minimum);
    if (!maximum.isNull())
        high->setText(maximum);
}

// Checks the boxes whose codes are listed. With uncheckFirst false the listed boxes are added to
// those already checked.
void AdvanceSearchPopFormBase::presetBehaviours(const QString &text, bool uncheckFirst)
{
    if (uncheckFirst)
        for (QCheckBox *box : qAsConst(m_behaviours))
            box->setChecked(false);
    for (const QString &code : text.split(QLatin1Char(';'))) {
        bool ok = false;
        const int i = code.toInt(&ok);
        // Comparing with the number's own spelling refuses variants that toInt would accept. For
        // "0;3;04" with five boxes, boxes 0 and 3 are checked, but "04" is skipped although it
        // parses to 4.
        if (ok && i >= 0 && i < m_behaviours.size() && code == QString::number(i))
            m_behaviours.at(i)->setChecked(true);
    }
}

// Call this last, once the widgets exist. An edited search keeps its save box checked and locked,
// so OK always stores it again under its id.
void AdvanceSearchPopFormBase::finishPreset(const QString &searchName)
{
    if (m_mode == 2) {
        m_saveSearch->setChecked(true);
        m_saveSearch->setEnabled(false);
        m_searchName->setText(searchName);
    }
    // Sets the name field to match the box in either mode. It has to follow setChecked, because
    // the slot clears the name while the box is unchecked.
    on_cbxSaveSearch_clicked();
}

void AdvanceSearchPopFormBase::setNameEditable(bool editable)
{
    m_searchName->setEnabled(editable);
}

void AdvanceSearchPopFormBase::on_cbxSaveSearch_clicked()
{
    const bool saving = m_saveSearch->isChecked();
    setNameEditable(saving);
    if (!saving)
        m_searchName->clear();
}

bool AdvanceSearchPopFormBase::isSaving() const
{
    return m_saveSearch->isChecked();
}

// A name of spaces alone counts as blank, in line with on_tBtnOk_clicked, which trims the name
// before saving it.
bool AdvanceSearchPopFormBase::nameBlank() const
{
    return m_searchName->text().trimmed().isEmpty();
}

// Joins the positions of the checked boxes, the form presetBehaviours reads: the first and fourth
// boxes give "0;3". The result is empty when none is checked, and anyBehaviourChecked relies on
// that.
QString AdvanceSearchPopFormBase::behaviourCodes() const
{
    QStringList codes;
    for (int i = 0; i < m_behaviours.size(); ++i)
        if (m_behaviours.at(i)->isChecked())
            codes << QString::number(i);
    return codes.join(QLatin1Char(';'));
}

bool AdvanceSearchPopFormBase::anyBehaviourChecked() const
{
    return !behaviourCodes().isEmpty();
}

// Adds up to two items, ratio before count, and none for a row with both edits empty. The items
// are allocated here and belong to whoever holds the list.
void AdvanceSearchPopFormBase::appendRangeConditions(QList<QCOM_SearchConditionItem *> &list, const QString &id) const
{
    const QString ratio = rangeConditionText(m_ratioMin->text(), m_ratioMax->text());
    if (!ratio.isEmpty())
        list << new QCOM_SearchConditionItem(id, CONDITION_CODE_4, ratio);
    const QString count = rangeConditionText(m_countMin->text(), m_countMax->text());
    if (!count.isEmpty())
        list << new QCOM_SearchConditionItem(id, CONDITION_CODE_5, count);
}

void AdvanceSearchPopFormBase::appendBehaviourCondition(QList<QCOM_SearchConditionItem *> &list,
                                                        const QString &id) const
{
    const QString codes = behaviourCodes();
    if (!codes.isEmpty())
        list << new QCOM_SearchConditionItem(id, CONDITION_CODE_3, codes);
}

// Returns the message code of the first check that fails, or an empty string when all pass. The
// arguments are filled only for E0086 and E0087, and both pointers must be valid because they are
// written without a test.
QString AdvanceSearchPopFormBase::checkInput(QString *arg1, QString *arg2) const
{
    if (isSaving()) {
        const QString code = checkSavedInput();
        if (!code.isEmpty())
            return code;
    }
    // Only a range with both ends is compared, and equal ends pass. Comparing as numbers matters:
    // as text, "9" would sort after "10" and a valid range would be refused.
    if (!m_ratioMin->text().isEmpty() && !m_ratioMax->text().isEmpty()
        && m_ratioMin->text().toDouble() > m_ratioMax->text().toDouble())
        return QStringLiteral("E0083");
    if (!m_countMin->text().isEmpty() && !m_countMax->text().isEmpty()
        && m_countMin->text().toLongLong() > m_countMax->text().toLongLong())
        return QStringLiteral("E0084");
    // The items of this list are freed at the end of the function, so a new check that returns
    // early belongs above this line or must free them too.
    const QList<QCOM_SearchBaseInfoItem *> saved = m_db->getSearchBaseInfo(m_hostFormCode, currentStock());
    QString code;
    // A host form keeps at most ten saved searches; a database written elsewhere may hold more,
    // and then no new search is taken either.
    if (m_mode == 1 && saved.size() >= dbAdvanceSearch::kMaxSavedSearches) {
        code = QStringLiteral("E0087");
        *arg1 = QStringLiteral("检索标签");
        *arg2 = QString::number(dbAdvanceSearch::kMaxSavedSearches);
    } else {
        const QString name = m_searchName->text().trimmed();
        for (const QCOM_SearchBaseInfoItem *s : saved) {
            // Skipping the search's own id lets an edited search keep its name. The comparison is
            // case-sensitive and uses the trimmed name.
            if (s->id != m_searchId && s->name == name) {
                code = QStringLiteral("E0086");
                *arg1 = QStringLiteral("检索名称");
                break;
            }
        }
    }
    qDeleteAll(saved);
    return code;
}

// A failed check or a failed save shows a message and returns with the dialog still open and the
// input intact, so the user can correct it and press OK again.
void AdvanceSearchPopFormBase::on_tBtnOk_clicked()
{
    LOG_START("Param:%d,%s", m_mode, m_searchId.toUtf8().constData());
    QString arg1, arg2;
    const QString failure = checkInput(&arg1, &arg2);
    if (!failure.isEmpty()) {
        showMessage(PromptIcon::Critical, failure, arg1, arg2, this);
        LOG_END("Return:%s", failure.toUtf8().constData());
        return;
    }
    const bool saving = isSaving();
    // An edited search keeps its id, and a new one gets its id only when it is saved. This must be
    // settled before the conditions are built, because each item carries the id.
    QString id = m_searchId;
    if (saving && m_mode == 1)
        id = dbAdvanceSearch::createSearchId(m_hostFormCode);
    QList<QCOM_SearchConditionItem *> conditions = buildSearchConditions(id);
    const QString name = m_searchName->text().trimmed();
    if (saving) {
        if (!m_db->saveSearchConditionList(id, name, m_hostFormCode, currentStock(), conditions)) {
            qDeleteAll(conditions);
            causemessage::showStoreFailure(m_db->failureKind(), QStringLiteral("保存"), QStringLiteral("I0038"),
                                           QStringLiteral("保存"), this);
            LOG_END("Return:%s", "not saved");
            return;
        }
        // Taken over only after the save succeeded, so a failed attempt leaves m_searchId as it
        // was. It is set before the signal, which passes it on.
        m_searchId = id;
        emit searchTagSignal(m_mode, m_searchId, name);
    }
    // The list holds raw pointers. With a receiver connected, this form no longer frees them and
    // the receiver has to; with none, they are deleted here. Two receivers would get the same
    // pointers, so only one may delete them.
    if (isSignalConnected(QMetaMethod::fromSignal(&AdvanceSearchPopFormBase::searchConditionSignal)))
        emit searchConditionSignal(conditions);
    else
        qDeleteAll(conditions);
    // Comes after the signals, so directly connected receivers have finished before the dialog
    // closes.
    accept();
    LOG_END("Return:%d", int(saving));
}

// Leaves without checking, saving or emitting a search signal, so callers see only the rejected
// result.
void AdvanceSearchPopFormBase::on_tBtnCancel_clicked()
{
    reject();
}

void AdvanceSearchPopFormBase::on_tBtnClose_clicked()
{
    reject();
}
