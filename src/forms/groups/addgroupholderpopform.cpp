/*
 * Runs a modal dialog that moves holders from a searched list on the left to a chosen list on the
 * right and stores the choice on save. Searches read the database into searchResults, which the
 * left table shows page by page, while choices live in chosenList, with their keys mirrored in
 * chosenIds. Row buttons and the two bulk buttons end in reFreshGroupHolderList, which changes the
 * chosen list in memory, redraws both tables and greys the left rows already taken. The database
 * is written by the save handler alone. The constructor loads the chosen holders before the first
 * search, because the left rows are marked from chosenIds.
 */
#include "forms/groups/addgroupholderpopform.h"

#include "DBSrc/dbaddgroupholderpop.h"
#include "DBSrc/dbhealth.h"
#include "common/Logger.h"
#include "common/Messages.h"
#include "common/Prompt.h"
#include "common/TextHelpers.h"
#include "common/constants.h"
#include "forms/causemessage.h"
#include "forms/groups/groupdialogkit.h"
#include "framer/checkboxcombo.h"
#include "framer/comwidgets.h"
#include "framer/lineeditbutton.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace {
// Rows a list shows at first, and rows added each time its bottom is reached. With 50 results the
// left table grows from 20 to 35 to 50 rows, so cell widgets are built just for rows the user has
// scrolled to.
constexpr int kFirstPage = 20;
constexpr int kNextPage = 15;
// Left columns in display order. The order matters: the width table in the constructor is indexed
// by the first five, and markLeftRow tints from LName through LAction. The last two are hidden and
// carry the identity that chosenKey needs back from a row.
enum { LName = 0, LDate, LGroups, LCount, LRatio, LAction, LHolderId, LCertificate };
enum { RName = 0, RAction, RHolderId, RCertificate };

// The "+" and "×" of the rows. They are push buttons: the shared button looks select tool
// buttons, so they carry looks of their own, and the transparent holder names itself so that
// its look does not reach the button.
QString rowButtonStyle(bool enabled)
{
    const QString colours = enabled
        ? QStringLiteral("color:rgb(255,255,255);background-color:rgb(16,142,233);border:1px solid rgb(16,142,233);")
        : QStringLiteral("color:rgb(170,170,170);background-color:rgb(247,247,247);border:1px solid rgb(231,231,235);");
    QString style = QStringLiteral("QPushButton{") + colours
        + QStringLiteral("border-radius:3px;padding:0px;font-size:") + FONT_SIZE_NORMAL + QStringLiteral(";font-family:'")
        + FONT_FAMILY + QStringLiteral("';}");
    // The hover rule is left out for a disabled button, so it stays grey under the mouse.
    if (enabled)
        style += QStringLiteral("QPushButton:hover{background-color:rgb(14,132,217);border-color:rgb(14,132,217);}");
    return style;
}

// Builds a centred 20 by 20 button inside a holder widget, since a widget set directly as the cell
// widget would be stretched to the cell. The caller connects the click; the button carries its row
// number in the "row" property, which the click slots read back through sender().
QPushButton *cellButton(QTableWidget *table, int row, int column, const QString &text)
{
    auto *holder = new QWidget(table);
    holder->setObjectName(QStringLiteral("rowButtonCell"));
    holder->setStyleSheet(QStringLiteral("QWidget#rowButtonCell{background:transparent;}"));
    auto *layout = new QHBoxLayout(holder);
    layout->setContentsMargins(1, 1, 1, 1);
    auto *button = new QPushButton(text, holder);
    button->setFixedSize(20, 20);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    button->setProperty("row", row);
    button->setObjectName(QStringLiteral("rowButton"));
    button->setStyleSheet(rowButtonStyle(true));
    layout->addWidget(button);
    // An empty item goes under the widget so that markLeftRow has something to tint; the
    // transparent holder lets that background show through.
    table->setItem(row, column, new QTableWidgetItem);
    table->setCellWidget(row, column, holder);
    return button;
}

// Returns null when the cell has no widget, so callers must check before using the button.
QPushButton *buttonAt(QTableWidget *table, int row, int column)
{
    QWidget *holder = table->cellWidget(row, column);
    return holder ? holder->findChild<QPushButton *>() : nullptr;
}
} // namespace

addGroupHolderPopForm::addGroupHolderPopForm(const QString &group, const QString &date, const QString &name,
                                             const QString &mode, QWidget *parent)
    : DraggablePopup(parent), groupId(group), analyzeDate(date), groupName(name), saveMode(mode)
{
    LOG_START("Param:%s,%s", date.toUtf8().constData(), group.toUtf8().constData());
    QWidget *body = setUpBody({1120, 540}, "backGroundWidget");
    auto *lblTitle = placed<QLabel>(body, "lblTitle", {1, 0, 1098, 40});
    auto *btnClose = placed<QToolButton>(body, "btnClose", {1061, 5, 30, 30});
    auto *lblHolderType = placed<QLabel>(body, "lblHolderType", {11, 55, 61, 25});
    cbxHolderType = placed<CheckboxCombo>(body, "cbxHolderType", {72, 52, 210, 32});
    txtSearch = placed<QLineEdit>(body, "txtSearch", {294, 52, 272, 32});
    auto *lblDataRange = placed<QLabel>(body, "lblDataRange", {585, 52, 61, 32});
    cbxDateFrom = placed<QComboBox>(body, "cbxDateFrom", {650, 52, 103, 32});
    auto *lblDao = placed<QLabel>(body, "lblDao", {758, 52, 16, 32});
    cbxDateTo = placed<QComboBox>(body, "cbxDateTo", {780, 52, 103, 32});
    lblSelectedCount = placed<QLabel>(body, "lblSelectedCount", {887, 52, 201, 25});
    twHolderList = placed<COMTableWidget>(body, "twHolderList", {10, 95, 651, 339});
    auto *btnAddAll = placed<QToolButton>(body, "btnAddAll", {670, 130, 60, 45});
    auto *btnDelAll = placed<QToolButton>(body, "btnDelAll", {670, 200, 60, 45});
    lblInfo = placed<QLabel>(body, "lblInfo", {680, 290, 60, 25});
    twGroupHolderList = placed<COMTableWidget>(body, "twGroupHolderList", {739, 95, 350, 339});
    auto *bar = placed<QWidget>(body, "widget", {1, 460, 1098, 60});
    auto *btnSave = placed<QToolButton>(bar, "btnSave", {430, 14, 100, 32});
    auto *btnCancel = placed<QToolButton>(bar, "btnCancel", {570, 14, 100, 32});
    // The close button lies within the title's rectangle (x 1061 to 1091 of 1 to 1099), so it has
    // to be on top to be seen and clicked.
    btnClose->raise();
    // Binds the on_<name>_clicked slots by object name, so renaming a button or its slot breaks
    // the link without a compile error. It has to run after the named buttons exist.
    QMetaObject::connectSlotsByName(this);

    setWindowModality(Qt::ApplicationModal);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setWindowTitle(QStringLiteral("新增组成员"));
    lblTitle->setText(QStringLiteral("新增组成员"));
    lblTitle->setAlignment(Qt::AlignCenter);
    lblTitle->setStyleSheet(QSS_POPUP_TITLE);
    btnClose->setStyleSheet(QSS_POPUP_CLOSE_BUTTON);
    lblHolderType->setText(QStringLiteral("股东性质"));
    lblDataRange->setText(QStringLiteral("时间范围"));
    lblDao->setText(QStringLiteral("至"));
    lblDao->setAlignment(Qt::AlignCenter);
    for (QLabel *l : {lblHolderType, lblDataRange, lblDao, lblSelectedCount})
        l->setStyleSheet(QSS_LABEL);
    lblSelectedCount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txtSearch->setPlaceholderText(QStringLiteral("股东名称查询"));
    txtSearch->setStyleSheet(QSS_LINE_EDIT);
    QToolButton *btnSearch = addSearchButton(txtSearch);
    cbxDateFrom->setStyleSheet(QSS_COMBO);
    cbxDateTo->setStyleSheet(QSS_COMBO);
    btnAddAll->setText(QStringLiteral("全部添加\n>>>"));
    btnDelAll->setText(QStringLiteral("全部删除\n<<<"));
    btnAddAll->setStyleSheet(QSS_BUTTON_BLUE_OUTLINE);
    btnDelAll->setStyleSheet(QSS_BUTTON_BLUE_OUTLINE);
    lblInfo->setText(QStringLiteral("添加中..."));
    lblInfo->setStyleSheet(QSS_LABEL_RED);
    lblInfo->setAlignment(Qt::AlignCenter);
    lblInfo->hide();
    bar->setStyleSheet(QSS_POPUP_TITLE_BAR);
    btnSave->setText(QStringLiteral("保    存"));
    btnSave->setStyleSheet(QSS_BUTTON_BLUE);
    btnCancel->setText(QStringLiteral("取    消"));
    btnCancel->setStyleSheet(QSS_BUTTON_WHITE);
    for (QToolButton *b : {btnClose, btnAddAll, btnDelAll, btnSave, btnCancel})
        b->setCursor(Qt::PointingHandCursor);

    groupkit::setUpListTable(twHolderList, {QStringLiteral("股东名称"), QStringLiteral("最新期数"), QStringLiteral("已添加\n分组"),
                                            QStringLiteral("最新持股\n数量(股)"), QStringLiteral("最新持股\n比例(%)"),
                                            QStringLiteral("操作"), QString(), QString()});
    twHolderList->setColumnHidden(LHolderId, true);
    twHolderList->setColumnHidden(LCertificate, true);
    const int lw = twHolderList->width();
    // Percentages for the five data columns add up to 92, leaving the rest for the "+" column.
    // Integer division rounds down: a width of 651 gives 227, 97, 65, 130 and 78 pixels.
    const int leftPercent[] = {35, 15, 10, 20, 12};
    for (int c = 0; c < 5; ++c)
        twHolderList->setColumnWidth(c, lw * leftPercent[c] / 100);
    groupkit::setUpListTable(twGroupHolderList, {QStringLiteral("已添加股东名称"), QStringLiteral("操作"), QString(), QString()});
    twGroupHolderList->setColumnHidden(RHolderId, true);
    twGroupHolderList->setColumnHidden(RCertificate, true);
    twGroupHolderList->setColumnWidth(RName, twGroupHolderList->width() * 86 / 100);
    // Over an empty left list: its search could not be read (no "no holders found").
    lblUnread = new QLabel(getMessageText(QStringLiteral("E0130")), twHolderList->viewport());
    lblUnread->setObjectName(QStringLiteral("lblUnread"));
    lblUnread->setAlignment(Qt::AlignCenter);
    lblUnread->setStyleSheet(QSS_LABEL_NO_BORDER);
    // The label must exist before the first search further down, as showSearchUnread uses it
    // without a null check.
    lblUnread->hide();

    m_db = new dbAddGroupHolderPop;
    // Without a date from the caller, the database supplies the one whose group members are loaded
    // on the right.
    if (analyzeDate.isEmpty())
        analyzeDate = m_db->getDateNumber();
    // The "all" entry uses the same code, "00", that selectedTypeCodes starts with. The first
    // search therefore agrees with the box although textChanged is not connected yet and does not
    // run for the preset text.
    holderTypeMap.insert(QStringLiteral("00"), QStringLiteral("全部"));
    for (const auto &t : m_db->getHolderTypeList())
        holderTypeMap.insert(t.first, t.second);
    cbxHolderType->setItemMap(holderTypeMap);
    cbxHolderType->setCheckedTexts({QStringLiteral("全部")});
    const QStringList dates = m_db->getDateList();
    cbxDateFrom->addItems(dates);
    cbxDateTo->addItems(dates);
    // The start box takes the last entry and the end box the first, which spans the whole list
    // when the dates come newest first. With no dates both boxes stay empty, which doSearch does
    // not treat as a reversed range.
    if (!dates.isEmpty()) {
        cbxDateFrom->setCurrentIndex(dates.size() - 1);
        cbxDateTo->setCurrentIndex(0);
    }
    // Loads the stored members into chosenList but does not touch chosenIds; the loop that follows
    // fills the keys, and only then can the left rows be marked correctly.
    setGroupHolderListAtRight(true);
    for (const HolderSearchResultItem *c : chosenList)
        chosenIds.insert(chosenKey(c->holderId, c->certificateId, c->accountName));
    setSearchHolderListAtLeft(true);

    setFontStyle();
    // The signals are connected after the boxes are filled. Connected earlier, addItems and
    // setCurrentIndex would each start a search of their own while the dialog is still being set
    // up.
    connect(btnSearch, &QToolButton::clicked, this, &addGroupHolderPopForm::doSearch);
    connect(txtSearch, &QLineEdit::returnPressed, this, &addGroupHolderPopForm::doSearch);
    connect(txtSearch, &QLineEdit::textChanged, this, &addGroupHolderPopForm::setFontStyle);
    connect(cbxDateFrom, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &addGroupHolderPopForm::doSearch);
    connect(cbxDateTo, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &addGroupHolderPopForm::doSearch);
    connect(twHolderList, &COMTableWidget::reachedBottom, this, &addGroupHolderPopForm::onReachedBottomByLeft);
    connect(twGroupHolderList, &COMTableWidget::reachedBottom, this, &addGroupHolderPopForm::onReachedBottomByRight);
    if (cbxHolderType->lineEdit())
        connect(cbxHolderType->lineEdit(), &QLineEdit::textChanged, this, &addGroupHolderPopForm::textChanged);
    LOG_END("%s", "");
}

addGroupHolderPopForm::~addGroupHolderPopForm()
{
    // Both lists hold raw pointers owned by this form. They never share an item, because choosing
    // a holder makes a copy, so nothing is deleted twice.
    qDeleteAll(searchResults);
    qDeleteAll(chosenList);
    delete m_db;
}

QComboBox *addGroupHolderPopForm::dateFromBox() const { return cbxDateFrom; }
QComboBox *addGroupHolderPopForm::dateToBox() const { return cbxDateTo; }

// Builds the key by which a holder counts as already chosen. Holder id "12" gives "H12" whatever
// the certificate and name; an empty id or "0" means unbound, and the certificate and name
// together identify the holder instead.
QString addGroupHolderPopForm::chosenKey(const QString &holderId, const QString &certificateId, const QString &accountName)
{
    // A bound holder is one choice whatever register identity it comes with.
    if (!holderId.isEmpty() && holderId != QLatin1String("0"))
        return QStringLiteral("H") + holderId;
    // The separator keeps the two parts apart: certificate "A1" with name "B" must not give the
    // same key as "A" with "1B". The prefix "U" keeps unbound keys from matching bound ones.
    return QStringLiteral("U") + certificateId + QChar(0x1F) + accountName;
}

void addGroupHolderPopForm::doSearch()
{
    // No holder type, or an end date before the start date, cannot match anything, so the left
    // list is emptied without a query. The dates are compared as text, which follows time order
    // only for a fixed-width format with the year first. The chosen list is left alone.
    if (cbxHolderType->currentText().isEmpty() || cbxDateTo->currentText() < cbxDateFrom->currentText()) {
        twHolderList->clearContents();
        twHolderList->setRowCount(0);
        qDeleteAll(searchResults);
        searchResults.clear();
        leftShown = 0;
        // Nothing was read here, so an earlier read failure no longer applies; leaving the flag
        // set would make "add all" search again.
        showSearchUnread(false);
        return;
    }
    setSearchHolderListAtLeft(true);
}

// Keeps the flag even when the label stays hidden: after a failed search the old rows may still be
// on show, and the label appears only over an empty table. The geometry is taken anew on each call
// because the viewport's size can change.
void addGroupHolderPopForm::showSearchUnread(bool unread)
{
    m_searchUnread = unread;
    lblUnread->setGeometry(twHolderList->viewport()->rect());
    lblUnread->setVisible(unread && twHolderList->rowCount() == 0);
}

void addGroupHolderPopForm::textChanged(const QString &text)
{
    // Turns the box's comma-separated names into codes by looking each one up backwards in
    // holderTypeMap, for example "全部" into "00". A name the map does not hold yields an empty
    // code. The codes must be set before doSearch, which passes them to the query.
    QStringList codes;
    for (const QString &part : text.split(QLatin1Char(','), Qt::SkipEmptyParts))
        codes << holderTypeMap.key(part);
    selectedTypeCodes = codes.join(QLatin1Char(','));
    doSearch();
}

// With reload the database is searched again; without it the results in memory are redrawn, which
// is enough when only the chosen marks changed. Either way a successful call goes back to the
// first page and selects the first row.
void addGroupHolderPopForm::setSearchHolderListAtLeft(bool reload)
{
    if (reload) {
        // The watch has to be in place before the query, so that failed() speaks for this read.
        const dbhealth::ReadWatch reading;
        QList<HolderSearchResultItem *> found = m_db->getSearchHolderList(
            txtSearch->text(), selectedTypeCodes, cbxDateFrom->currentText(), cbxDateTo->currentText());
        if (reading.failed()) {
            // A search that could not be read found nothing: the holders shown stay, and the
            // next search reads again (the failure is told).
            qDeleteAll(found);
            showSearchUnread(true);
            return;
        }
        // The old results are released only after the new read succeeded, as the rows still shown
        // after a failure page through them. The form owns the new items from here on.
        qDeleteAll(searchResults);
        searchResults = found;
        showSearchUnread(false);
    }
    twHolderList->clearContents();
    leftShown = qMin(int(searchResults.size()), kFirstPage);
    twHolderList->setRowCount(leftShown);
    for (int r = 0; r < leftShown; ++r)
        fillLeftRow(r);
    if (leftShown > 0)
        twHolderList->selectRow(0);
}

void addGroupHolderPopForm::fillLeftRow(int r)
{
    const HolderSearchResultItem *h = searchResults.at(r);
    twHolderList->setRowHeight(r, 30);
    auto *name = new QTableWidgetItem(h->accountName);
    name->setToolTip(h->accountName);
    twHolderList->setItem(r, LName, name);
    auto *date = new QTableWidgetItem(h->analyzeDate);
    date->setTextAlignment(Qt::AlignCenter);
    twHolderList->setItem(r, LDate, date);
    // Joined group names can be longer than the narrow column, so they get a tooltip; the
    // placeholder for none is centred instead.
    auto *groups = new QTableWidgetItem(h->spare.isEmpty() ? QStringLiteral("--") : h->spare);
    if (h->spare.isEmpty())
        groups->setTextAlignment(Qt::AlignCenter);
    else
        groups->setToolTip(h->spare);
    twHolderList->setItem(r, LGroups, groups);
    // The zero checks compare exact text: only "0" and "0.00" become "--", and a ratio written in
    // another way, such as "0", is shown as it stands.
    auto *count = new QTableWidgetItem(h->totalCount == QLatin1String("0") ? QStringLiteral("--")
                                                                           : formatThousands(h->totalCount, 0));
    count->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    twHolderList->setItem(r, LCount, count);
    auto *ratio = new QTableWidgetItem(h->totalRatio == QLatin1String("0.00") ? QStringLiteral("--") : h->totalRatio);
    ratio->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    twHolderList->setItem(r, LRatio, ratio);
    QPushButton *add = cellButton(twHolderList, r, LAction, QStringLiteral("+"));
    connect(add, &QPushButton::clicked, this, &addGroupHolderPopForm::OnBtnAddClicked);
    twHolderList->setItem(r, LHolderId, new QTableWidgetItem(h->holderId));
    twHolderList->setItem(r, LCertificate, new QTableWidgetItem(h->certificateId));
    // Has to come last, since markLeftRow reads the name and the two hidden cells without null
    // checks and restyles the button made above.
    markLeftRow(r);
}

// Greys a row and disables its "+" when its holder is in chosenIds, and undoes both when it is
// not. It works from the cell texts rather than searchResults, so the name cell must hold the
// account name unchanged.
void addGroupHolderPopForm::markLeftRow(int r)
{
    const bool taken = chosenIds.contains(chosenKey(twHolderList->item(r, LHolderId)->text(),
                                                    twHolderList->item(r, LCertificate)->text(),
                                                    twHolderList->item(r, LName)->text()));
    for (int c = LName; c <= LAction; ++c)
        if (QTableWidgetItem *item = twHolderList->item(r, c)) {
            item->setBackground(taken ? QColor(244, 244, 244) : QColor(Qt::white));
            item->setForeground(taken ? QColor(160, 163, 171) : QColor(95, 107, 123));
        }
    if (QPushButton *b = buttonAt(twHolderList, r, LAction)) {
        b->setEnabled(!taken);
        b->setStyleSheet(rowButtonStyle(!taken));
    }
}

void addGroupHolderPopForm::setGroupHolderListAtRight(bool reload)
{
    twGroupHolderList->clearContents();
    if (reload) {
        qDeleteAll(chosenList);
        chosenList = m_db->getGroupHolderList(analyzeDate, groupId);
    }
    // A redraw without reload keeps the rows already paged in. With 60 chosen and 35 shown,
    // removing one gives min(59, max(20, 35)) = 35 rows; a reload starts again from at most 20.
    // The label below counts the whole list, not just the rows shown.
    rightShown = qMin(int(chosenList.size()), qMax(kFirstPage, reload ? 0 : rightShown));
    twGroupHolderList->setRowCount(rightShown);
    for (int r = 0; r < rightShown; ++r)
        fillRightRow(r);
    lblSelectedCount->setText(QStringLiteral("已选股东：") + formatThousands(QString::number(chosenList.size()), 0)
                              + QStringLiteral("个"));
}

void addGroupHolderPopForm::fillRightRow(int r)
{
    const HolderSearchResultItem *h = chosenList.at(r);
    twGroupHolderList->setRowHeight(r, 30);
    auto *name = new QTableWidgetItem(h->accountName);
    name->setToolTip(h->accountName);
    twGroupHolderList->setItem(r, RName, name);
    QPushButton *del = cellButton(twGroupHolderList, r, RAction, QStringLiteral("×"));
    connect(del, &QPushButton::clicked, this, &addGroupHolderPopForm::OnBtnDelClicked);
    twGroupHolderList->setItem(r, RHolderId, new QTableWidgetItem(h->holderId));
    twGroupHolderList->setItem(r, RCertificate, new QTableWidgetItem(h->certificateId));
}

void addGroupHolderPopForm::onReachedBottomByLeft()
{
    if (twHolderList->rowCount() == 0 || leftShown >= searchResults.size())
        return;
    // Only the new rows are built, so the existing ones keep their buttons and the scroll position
    // holds. With 28 results the second page ends at min(35, 28) = 28.
    const int from = leftShown;
    leftShown = qMin(leftShown + kNextPage, int(searchResults.size()));
    twHolderList->setRowCount(leftShown);
    for (int r = from; r < leftShown; ++r)
        fillLeftRow(r);
}

void addGroupHolderPopForm::onReachedBottomByRight()
{
    // Stops once the whole list is shown; an empty table has nothing to page.
    if (twGroupHolderList->rowCount() == 0 || rightShown >= chosenList.size())
        return;
    const int from = rightShown;
    rightShown = qMin(rightShown + kNextPage, int(chosenList.size()));
    twGroupHolderList->setRowCount(rightShown);
    for (int r = from; r < rightShown; ++r)
        fillRightRow(r);
}

void addGroupHolderPopForm::addLeftRow(int row)
{
    // Also catches the -1 that the click slot passes when there is no sender.
    if (row < 0 || row >= twHolderList->rowCount())
        return;
    twHolderList->selectRow(row);
    reFreshGroupHolderList(QStringLiteral("ADD"), twHolderList->item(row, LName)->text(),
                           twHolderList->item(row, LCertificate)->text(), twHolderList->item(row, LHolderId)->text());
}

void addGroupHolderPopForm::removeRightRow(int row)
{
    if (row < 0 || row >= twGroupHolderList->rowCount())
        return;
    // The cell texts are passed as copies, which matters because the refresh clears this table,
    // and its items with it, while the arguments are still in use.
    reFreshGroupHolderList(QStringLiteral("DEL"), twGroupHolderList->item(row, RName)->text(),
                           twGroupHolderList->item(row, RCertificate)->text(),
                           twGroupHolderList->item(row, RHolderId)->text());
}

void addGroupHolderPopForm::OnBtnAddClicked()
{
    // The stored row number stays right because the tables are refilled from the top or extended
    // at the end; single rows are not taken out of them.
    addLeftRow(sender() ? sender()->property("row").toInt() : -1);
}

void addGroupHolderPopForm::OnBtnDelClicked()
{
    removeRightRow(sender() ? sender()->property("row").toInt() : -1);
}

void addGroupHolderPopForm::on_btnAddAll_clicked()
{
    // Not every holder of a search that could not be read: it is searched again first, and
    // nothing is added while it cannot be.
    if (m_searchUnread)
        doSearch();
    if (m_searchUnread)
        return;
    if (searchResults.isEmpty() || twHolderList->rowCount() == 0)
        return;
    PromptRequest ask;
    ask.icon = PromptIcon::Question;
    ask.code = QStringLiteral("Q0028");
    // The number asked about is the full search result, including rows not paged in yet and
    // holders already chosen, which the adding then skips. With 50 found and 10 of them chosen,
    // the question says 50 and 40 are added.
    ask.arg1 = formatThousands(QString::number(searchResults.size()), 0);
    ask.withCancel = true;
    ask.parent = this;
    if (showMessage(ask) == PROMPT_OK)
        reFreshGroupHolderList(QStringLiteral("ALLADD"), QString(), QString(), QString());
}

void addGroupHolderPopForm::on_btnDelAll_clicked()
{
    if (twGroupHolderList->rowCount() == 0)
        return;
    PromptRequest ask;
    ask.icon = PromptIcon::Question;
    ask.code = QStringLiteral("Q0027");
    // Counts the whole chosen list, of which the table may show only the first pages.
    ask.arg1 = formatThousands(QString::number(chosenList.size()), 0);
    ask.withCancel = true;
    ask.parent = this;
    if (showMessage(ask) == PROMPT_OK)
        reFreshGroupHolderList(QStringLiteral("ALLDEL"), QString(), QString(), QString());
}

// Applies "ADD", "DEL", "ALLADD" or "ALLDEL" to the chosen list, then redraws. chosenList and
// chosenIds must change together, and before any redraw, because the left marks are read from the
// keys. The name, certificate and holder id are used by the two single-row actions and are empty
// for the others.
void addGroupHolderPopForm::reFreshGroupHolderList(const QString &action, const QString &accountName,
                                                   const QString &certificateId, const QString &holderId)
{
    if (action == QLatin1String("ADD")) {
        const QString key = chosenKey(holderId, certificateId, accountName);
        if (chosenIds.contains(key)) {
            groupkit::information(QStringLiteral("I0051"), this);
            return;
        }
        lblInfo->show();
        // Painted at once because the work below blocks the event loop; a normal update would come
        // only after the label is hidden again.
        lblInfo->repaint();
        auto *c = new HolderSearchResultItem;
        c->certificateId = certificateId;
        c->accountName = accountName;
        c->holderId = holderId;
        chosenList << c;
        chosenIds.insert(key);
    } else if (action == QLatin1String("DEL")) {
        for (int i = 0; i < chosenList.size(); ++i)
            if (chosenList.at(i)->certificateId == certificateId && chosenList.at(i)->accountName == accountName) {
                // takeAt hands the item back without freeing it, so it is deleted here.
                delete chosenList.takeAt(i);
                break;
            }
        chosenIds.remove(chosenKey(holderId, certificateId, accountName));
    } else if (action == QLatin1String("ALLADD")) {
        lblInfo->show();
        lblInfo->repaint();
        for (const HolderSearchResultItem *h : qAsConst(searchResults)) {
            const QString key = chosenKey(h->holderId, h->certificateId, h->accountName);
            if (chosenIds.contains(key))
                continue;
            // A copy, not the search result itself: the next search deletes the results, while the
            // choice has to last until the dialog closes.
            auto *c = new HolderSearchResultItem;
            c->certificateId = h->certificateId;
            c->accountName = h->accountName;
            c->holderId = h->holderId;
            c->totalCount = h->totalCount;
            chosenList << c;
            // Recording the key inside the loop also drops repeats within the results, such as one
            // bound holder listed under two certificates.
            chosenIds.insert(key);
        }
    } else if (action == QLatin1String("ALLDEL")) {
        qDeleteAll(chosenList);
        chosenList.clear();
        chosenIds.clear();
    }
    setGroupHolderListAtRight(false);
    if (action == QLatin1String("ADD")) {
        // Marks the left rows in place, so the pages loaded and the scroll position survive and
        // the user can go on adding from where they are. The other actions refill the left table
        // from its first page.
        for (int r = 0; r < twHolderList->rowCount(); ++r)
            markLeftRow(r);
        if (twGroupHolderList->rowCount() > 0)
            twGroupHolderList->selectRow(twGroupHolderList->rowCount() - 1);
    } else {
        setSearchHolderListAtLeft(false);
    }
    // After a change of many rows, or a removal, the first rows are the ones in view.
    if (action == QLatin1String("ALLADD") || action == QLatin1String("DEL")) {
        selectFirstRow(twHolderList);
        selectFirstRow(twGroupHolderList);
    } else if (action == QLatin1String("ALLDEL")) {
        selectFirstRow(twHolderList);
    }
    lblInfo->hide();
}

void addGroupHolderPopForm::selectFirstRow(QTableWidget *table)
{
    if (table->rowCount() > 0)
        table->selectRow(0);
}

void addGroupHolderPopForm::setFontStyle()
{
    setItalicWhileEmpty(txtSearch);
}

// Saves in one of two ways, with 1 as the success value of both calls. A new group reports success
// and keeps the created number for createdGroupId(); the other mode closes without a message. A
// failure shows its cause and then closes the dialog with reject(), so the caller can tell the
// outcomes apart by the dialog's result.
void addGroupHolderPopForm::on_btnSave_clicked()
{
    LOG_START("Param:%s", saveMode.toUtf8().constData());
    if (saveMode == QLatin1String("saveGroupFlag")) {
        const int saved = m_db->saveGroupDetail(groupName, chosenList, &m_createdGroupId);
        if (saved == 1) {
            groupkit::information(QStringLiteral("I0041"), this);
            accept();
        } else {
            // The failure kind is read right after the failed save, before another database call
            // is made through m_db.
            causemessage::showStoreFailure(m_db->failureKind(), QStringLiteral("分组创建"), QStringLiteral("I0042"), QString(),
                                           this);
            reject();
        }
    } else {
        if (m_db->saveWKDetail(chosenList) == 1) {
            accept();
        } else {
            causemessage::showStoreFailure(m_db->failureKind(), QStringLiteral("分组修改"), QStringLiteral("I0046"), QString(),
                                           this);
            reject();
        }
    }
    LOG_END("%s", "");
}
