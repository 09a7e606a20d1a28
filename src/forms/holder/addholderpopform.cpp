/*
 * Searches for holders that can be linked under a master holder, lists them with a radio button
 * per row and stores the link for the chosen one. doSearch empties the previous result and fills
 * holderList: a similarity search in one go, a name search page by page through readUpTo as
 * PagedList asks for rows. fillRow shows entry n of holderList in table row n, and
 * on_tBtnOk_clicked turns the checked row back into a record by that same number, so list and
 * table have to be filled and cleared together.
 */
#include "forms/holder/addholderpopform.h"

#include "DBSrc/dbhealth.h"
#include "DBSrc/dbholdersettingpop.h"
#include "DBSrc/holderrecompute.h"
#include "common/AppConfig.h"
#include "common/Logger.h"
#include "common/Prompt.h"
#include "common/constants.h"
#include "forms/causemessage.h"
#include "forms/holder/plaintooltip.h"
#include "forms/pagedlist.h"
#include "forms/tablecells.h"
#include "framer/comwidgets.h"
#include "framer/lineeditbutton.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QToolButton>

#include <cmath>

namespace {

const QString kTitle = QStringLiteral("添加股东");
const QString kMissing = QStringLiteral("--");
const QString kSetting = QStringLiteral("关联股东设置");
constexpr int kFirstPage = 20;
constexpr int kRowHeight = 60;
constexpr int kIndicator = 14;
// Table column numbers; their order has to match the header labels in doInit and the width shares
// in eventFilter. Columns comes last so that its value, 7, is the column count.
enum Column { Choice, Name, Date, IDNumberColumn, Universal, Address, Phone, Columns };

QTableWidgetItem *centred(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignCenter);
    return item;
}

// A value cell: "--" for an empty value, the value as its own tooltip otherwise.
QTableWidgetItem *valueCell(const QString &value)
{
    QTableWidgetItem *item = centred(value.isEmpty() ? kMissing : value);
    if (!value.isEmpty())
        item->setToolTip(plainToolTip(value));
    return item;
}

} // namespace

// These texts are both the entries of the mode box and the keys that doSearch and
// changeSearchCondition compare with, so a changed wording changes display and test together.
const QString AddHolderPopForm::ByName = QStringLiteral("按条件查询");
const QString AddHolderPopForm::BySimilarity = QStringLiteral("按相似度查询");

// Takes the master holder's data, which feed the similarity search and the checks on OK. The
// resize filter goes on last, when doInit has created the columns whose widths it sets.
AddHolderPopForm::AddHolderPopForm(const QString &date, const QString &idNumber, const QString &name,
                                   const QString &phone, const QString &address, const QString &id, QWidget *parent)
    : DraggablePopup(parent),
      currentAnalyzeDate(date),
      IDNumber(idNumber),
      accountName(name),
      telephone(phone),
      currentAddress(address),
      holderId(id)
{
    LOG_START("Param:%s,%s,%s", date.toUtf8().constData(), id.toUtf8().constData(), name.toUtf8().constData());
    buildForm();
    doInit();
    twHolderList->installEventFilter(this);
    LOG_END("%s", "");
}

// The records and sql are freed by hand. The table cells hold texts, not pointers to the records,
// so they may outlive them until the base class removes the widgets.
AddHolderPopForm::~AddHolderPopForm()
{
    qDeleteAll(holderList);
    delete sql;
}

// The buttons placed here have no connect of their own: connectSlotsByName pairs them with slots
// such as on_tBtnOk_clicked by object name, so it runs after the widgets exist and the names must
// match the slots.
void AddHolderPopForm::buildForm()
{
    backGroundWidget = setUpBody({920, 540}, "backGroundWidget");
    lblTitle = placed<QLabel>(backGroundWidget, "lblTitle", {1, 0, 898, 40});
    widget_2 = placed<QWidget>(backGroundWidget, "widget_2", {10, 50, 136, 32});
    cbxSearch = placed<QComboBox>(widget_2, "cbxSearch", {0, 0, 136, 32});
    lineEditSearchHolderName = placed<QLineEdit>(backGroundWidget, "lineEditSearchHolderName", {158, 50, 300, 32});
    // Starts at the same point as the name field, since changeSearchCondition shows one and hides
    // the other.
    tBtnSearch = placed<QToolButton>(backGroundWidget, "tBtnSearch", {158, 50, 101, 32});
    twHolderList = placed<COMTableWidget>(backGroundWidget, "twHolderList", {10, 90, 881, 334});
    widget = placed<QWidget>(backGroundWidget, "widget", {1, 460, 898, 60});
    tBtnOk = placed<QToolButton>(widget, "tBtnOk", {328, 13, 101, 32});
    tBtnCancel = placed<QToolButton>(widget, "tBtnCancel", {470, 13, 101, 32});
    tBtnClose = placed<QToolButton>(backGroundWidget, "tBtnClose", {860, 5, 30, 30});
    tBtnClose->raise();
    QMetaObject::connectSlotsByName(this);
}

void AddHolderPopForm::doInit()
{
    setWindowModality(Qt::ApplicationModal);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setWindowTitle(kTitle);
    lblTitle->setText(kTitle);
    lblTitle->setAlignment(Qt::AlignCenter);
    lblTitle->setStyleSheet(QSS_POPUP_TITLE);
    tBtnClose->setText(QString());
    tBtnClose->setStyleSheet(QSS_POPUP_CLOSE_BUTTON);

    cbxSearch->setItemDelegate(new QStyledItemDelegate(cbxSearch));
    cbxSearch->view()->window()->setWindowFlags(Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
    cbxSearch->setStyleSheet(QSS_COMBO);
    cbxSearch->setCursor(Qt::PointingHandCursor);
    lineEditSearchHolderName->setPlaceholderText(QStringLiteral("股东名称查询"));
    lineEditSearchHolderName->setStyleSheet(QSS_LINE_EDIT);
    QToolButton *searchButton = addSearchButton(lineEditSearchHolderName, QStringLiteral("btnNameSearch"));
    connect(searchButton, &QToolButton::clicked, this, &AddHolderPopForm::doSearch);

    tBtnSearch->setText(QStringLiteral("查    询"));
    tBtnSearch->setStyleSheet(QSS_BUTTON_BLUE);
    tBtnOk->setText(QStringLiteral("确    定"));
    tBtnOk->setStyleSheet(QSS_BUTTON_BLUE);
    tBtnCancel->setText(QStringLiteral("取    消"));
    tBtnCancel->setStyleSheet(QSS_BUTTON_WHITE);
    for (QToolButton *b : {tBtnSearch, tBtnOk, tBtnCancel, tBtnClose})
        b->setCursor(Qt::PointingHandCursor);

    COMTableWidget *t = twHolderList;
    t->setColumnCount(Columns);
    t->setHorizontalHeaderLabels({QStringLiteral("选择"), QStringLiteral("股东名称"), QStringLiteral("最新期数"),
                                  QStringLiteral("证件号码"), QStringLiteral("一码通"), QStringLiteral("股东地址"),
                                  QStringLiteral("联系电话")});
    setupListTable(t);
    tablecells::setListHeader(t);
    t->horizontalHeader()->setDefaultSectionSize(10);

    cbxSearch->addItems({ByName, BySimilarity});
    cbxSearch->setCurrentIndex(0);
    connect(cbxSearch, &QComboBox::currentTextChanged, this, &AddHolderPopForm::changeSearchCondition);
    // Called directly, because the index was set before the signal was connected.
    changeSearchCondition(cbxSearch->currentText());

    // A page at a time, in the order found; the table is not sorted.
    m_pages = new PagedList(t, kFirstPage, [this](int row, bool) { fillRow(row); }, this);
    // Sorting would move rows away from their holderList index, and OK would then link a different
    // holder.
    m_pages->setSortingAround(false);
    m_pages->setSelectsFirstRow(false);
    m_pages->setReader([this](int end) { return readUpTo(end); });
    m_pages->setReadAgain([this] { doSearch(); });
    // Has to exist before a search can run. The showHolderList below needs no query: readsByName
    // is still false and the list empty, so the table opens with a total of 0.
    sql = new dbHolderSettingPop;
    showHolderList();

    setFontStyle();
    connect(twHolderList, &COMTableWidget::reachedBottom, this, &AddHolderPopForm::onReachedBottom);
    connect(lineEditSearchHolderName, &QLineEdit::textChanged, this, &AddHolderPopForm::setFontStyle);
    connect(lineEditSearchHolderName, &QLineEdit::returnPressed, this, &AddHolderPopForm::doSearch);
}

// Rows already found stay when the mode changes. Their paging goes by readsByName, set when the
// search ran, and not by the current text of the box.
void AddHolderPopForm::changeSearchCondition(const QString &text)
{
    const bool bySimilarity = text == BySimilarity;
    tBtnSearch->setVisible(bySimilarity);
    lineEditSearchHolderName->setVisible(!bySimilarity);
}

void AddHolderPopForm::setFontStyle()
{
    QFont font = lineEditSearchHolderName->font();
    font.setItalic(lineEditSearchHolderName->text().isEmpty());
    lineEditSearchHolderName->setFont(font);
}

void AddHolderPopForm::clearResults()
{
    // The table's cells go before the records they show.
    twHolderList->clearContents();
    twHolderList->setRowCount(0);
    qDeleteAll(holderList);
    holderList.clear();
    namePagesLeft = false;
}

void AddHolderPopForm::doSearch()
{
    LOG_START("Param:%s", cbxSearch->currentText().toUtf8().constData());
    // Has to be created before the reads it watches, and is asked after showHolderList, which is
    // where a name search gets its first page.
    const dbhealth::ReadWatch reading;
    clearResults();
    readsByName = cbxSearch->currentText() != BySimilarity;
    if (readsByName) {
        // Every candidate of a large register may match: the rows are read as the table shows them.
        searchedName = lineEditSearchHolderName->text();
        // Set before the first read, as readUpTo would otherwise return 0 without a query.
        namePagesLeft = true;
    } else {
        holderList = sql->getSimilarityHolderInfoList(currentAnalyzeDate, IDNumber, accountName, telephone,
                                                      currentAddress, holderId);
    }
    showHolderList();
    if (reading.failed()) {
        // No "nothing matches" over a search that could not be read (the failure is told).
        m_pages->showUnread();
        LOG_END("Return:%s", "not read");
        return;
    }
    if (holderList.isEmpty())
        showMessage(PromptIcon::Information, QStringLiteral("E0049"), QString(), QString(), this);
    LOG_END("Return:%d", int(holderList.size()));
}

void AddHolderPopForm::on_tBtnSearch_clicked()
{
    doSearch();
}

void AddHolderPopForm::showHolderList()
{
    m_pages->showFirstPage(readsByName ? PagedList::UncountedTotal : int(holderList.size()));
}

// The reader of the paged table: the name search's next page when the table asks for rows not
// read yet; the similarity search has read its whole (short) list.
int AddHolderPopForm::readUpTo(int end)
{
    // Pages continue from the last id read, not from an offset. With end 20 and an empty list, 20
    // rows are asked for after an empty id; if 20 come, more may follow. With end 40 the next read
    // starts after the 20th id, and if 7 come, namePagesLeft turns false and the count stays at
    // 27. When the matches end exactly with a full page, one more, empty read finds that out.
    if (readsByName && namePagesLeft && holderList.size() < end) {
        const int rows = end - int(holderList.size());
        const QString after = holderList.isEmpty() ? QString() : holderList.last()->holderId;
        const QList<SimilarHolderItem *> page =
            sql->getHolderInfoPageByHolderName(currentAnalyzeDate, searchedName, holderId, after, rows);
        // The form now owns these records; clearResults or the destructor deletes them.
        holderList += page;
        namePagesLeft = page.size() == rows;
    }
    return int(holderList.size());
}

void AddHolderPopForm::onReachedBottom()
{
    m_pages->showNextPage();
}

int AddHolderPopForm::totalCount() const { return int(holderList.size()); }

bool AddHolderPopForm::isAllShown() const { return m_pages->allShown(); }

void AddHolderPopForm::fillRow(int row)
{
    COMTableWidget *t = twHolderList;
    // Left margin that centres the 14 pixel indicator in the choice column. For a viewport 880
    // wide the column has 44; half is 22, less 7 plus 1 gives 16. The 0.05 has to equal the first
    // share in eventFilter.
    const int margin = int(t->viewport()->width() * 0.05 * 0.5 - kIndicator / 2.0 + 1);
    const SimilarHolderItem *r = holderList.at(row);
    t->setRowHeight(row, kRowHeight);
    // Every radio button sits on the viewport, so checking one clears the others.
    auto *radio = new QRadioButton(t->viewport());
    radio->setStyleSheet(rowRadioButtonStyle(margin));
    radio->setCursor(Qt::PointingHandCursor);
    t->setCellWidget(row, Choice, radio);
    QTableWidgetItem *name = centred(r->accountName);
    name->setToolTip(plainToolTip(r->accountName));
    t->setItem(row, Name, name);
    t->setItem(row, Date, centred(r->currentAnalyzeDate));
    t->setItem(row, IDNumberColumn, valueCell(r->IDNumber));
    t->setItem(row, Universal, valueCell(r->universalAccount));
    t->setItem(row, Address, valueCell(r->currentAddress));
    t->setItem(row, Phone, valueCell(r->telephone));
}

// Null when the row has no radio button, so callers test the result.
QRadioButton *AddHolderPopForm::radioAt(int row) const
{
    return qobject_cast<QRadioButton *>(twHolderList->cellWidget(row, Choice));
}

// A failed check or a failed link returns with the dialog still open, so another row can be tried;
// accept comes after the link has been stored.
void AddHolderPopForm::on_tBtnOk_clicked()
{
    LOG_START("%s", "");
    // No "choose the holder" over a search that could not be read: it is searched again instead.
    if (!m_pages->readyForChecked()) {
        LOG_END("%s", "not read");
        return;
    }
    int chosen = -1;
    for (int row = 0; row < twHolderList->rowCount(); ++row) {
        const QRadioButton *radio = radioAt(row);
        if (radio && radio->isEnabled() && radio->isChecked()) {
            chosen = row;
            break;
        }
    }
    if (chosen < 0 || chosen >= holderList.size()) {
        showMessage(PromptIcon::Critical, QStringLiteral("E0048"), QString(), QString(), this);
        LOG_END("%s", "none chosen");
        return;
    }
    const QString chosenId = holderList.at(chosen)->holderId;
    const QString chosenDate = holderList.at(chosen)->currentAnalyzeDate;
    QString commonDate;
    // True means a conflict, and commonDate then goes into the message.
    if (sql->checkExistHolder(chosenDate, IDNumber, accountName, holderId, chosenId, &commonDate)) {
        // The message names a register date on which both held.
        showMessage(PromptIcon::Critical, QStringLiteral("E0051"), commonDate, QString(), this);
        LOG_END("Return:%s", commonDate.toUtf8().constData());
        return;
    }
    if (!sql->updateHolderId(holderId, QStringList{chosenId}, QStringList())) {
        causemessage::showStoreFailure(sql->failureKind(), kSetting, QStringLiteral("I0038"), kSetting, this,
                                       PromptIcon::Information);
        LOG_END("%s", "link failed");
        return;
    }
    const QString stock = g_appConfig ? g_appConfig->currentStockCode : QString();
    // The link is already stored at this point, so a failed recomputation is logged and the dialog
    // still ends as a success.
    if (!holderRecompute(stock, {holderId}))
        LOG_WRITE_LEVEL(LOG_ERROR, LOG_TAG_PROCESS, "Error:%s", "indicators and labels not brought up to date");
    showMessage(PromptIcon::Information, QStringLiteral("I0037"), kSetting, QString(), this);
    accept();
    LOG_END("Return:%s", chosenId.toUtf8().constData());
}

void AddHolderPopForm::on_tBtnCancel_clicked()
{
    reject();
}

void AddHolderPopForm::on_tBtnClose_clicked()
{
    reject();
}

// Derives the column widths from the viewport, which leaves out the frame and a visible scroll
// bar. At 880 wide the six shares give 44, 158, 88, 158, 132 and 176, and 124 remain for the
// telephone.
bool AddHolderPopForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == twHolderList && event->type() == QEvent::Resize) {
        const int w = twHolderList->viewport()->width();
        // Choice, name, date, ID number, universal account, address; the telephone takes the rest.
        static const double shares[6] = {0.05, 0.18, 0.10, 0.18, 0.15, 0.20};
        for (int c = 0; c < 6; ++c)
            twHolderList->setColumnWidth(c, int(w * shares[c]));
        tablecells::snapToWholeRows(twHolderList);
    }
    return DraggablePopup::eventFilter(watched, event);
}
