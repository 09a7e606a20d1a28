/*
 * Shows the shareholders of one analysis date in a paged table and lets the user tick the
 * controlling ones. The full list is read once into holderList, and table rows are built from it
 * in pages as the user scrolls down. Filling a row also records its stored mark in a string of
 * ranks, which is compared with the current ticks to tell whether anything changed. Confirming an
 * unchanged list just closes the dialog, while a changed one asks for a range and then writes
 * marks for the whole list, including rows not yet built. Cancel and close share one path that
 * asks before dropping changes.
 */
#include "popForm/actualholdersetform.h"

#include "DBSrc/dbhealth.h"
#include "common/Logger.h"
#include "common/Prompt.h"
#include "common/TextHelpers.h"
#include "common/constants.h"
#include "forms/causemessage.h"
#include "framer/comwidgets.h"
#include "popForm/actualholdersetform_confirmdialog.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <QSet>
#include <QVBoxLayout>

namespace {
constexpr int kFirstPage = 40;
constexpr int kMorePerPage = 15;
// The order must match the header labels in createTableWidget. Columns stands last so that it
// equals the number of columns, 11 here.
enum Column { Rank, Name, Count, Ratio, Credit, CreditRatio, Type, Mark, CertificateId, Date, HolderId, Columns };

// The caller takes the item over and hands it to the table with setItem, which then owns it.
QTableWidgetItem *cell(const QString &text, Qt::Alignment align)
{
    auto *item = new QTableWidgetItem(text);
    item->setTextAlignment(int(align | Qt::AlignVCenter));
    return item;
}
} // namespace

// Held in a replaceable function object, so the question can be answered without showing the
// dialog. A result below 1 means that no range was chosen, and on_pBtnOK_clicked then saves
// nothing.
std::function<int(const QString &)> ActualHolderSetDlg::chooseRange = [](const QString &date) {
    ActualHolderSetConfirm confirm(date);
    return confirm.exec() == QDialog::Accepted ? confirm.range() : 0;
};

// The order of calls matters: the table must exist before its columns are set up, and both the
// columns and sql must be ready before the list is loaded.
ActualHolderSetDlg::ActualHolderSetDlg(const QString &d, QWidget *parent) : DraggablePopup(parent), date(d)
{
    LOG_START("Param:%s", d.toUtf8().constData());
    initComponentStyle();
    createTableWidget();
    sql = new dbactualholderset;
    setActualHolderList();
    LOG_END("%s", "");
}

ActualHolderSetDlg::~ActualHolderSetDlg()
{
    // The table cells hold copies of the text, not pointers to the holders, so the holders can go
    // before the child widgets are destroyed by QWidget.
    qDeleteAll(holderList);
    delete sql;
}

void ActualHolderSetDlg::initComponentStyle()
{
    // A frameless window has no system title bar, so the title label and close button built below
    // take its place.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setWindowModality(Qt::ApplicationModal);
    setWindowTitle(QStringLiteral("设定控股股东及一致行动人"));
    resize(920, 500);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(10, 10, 10, 10);
    auto *background = new QWidget(this);
    background->setObjectName(QStringLiteral("backGroundWidget"));
    outer->addWidget(background);
    auto *layout = new QVBoxLayout(background);
    layout->setContentsMargins(0, 0, 0, 0);

    auto *titleBar = new QHBoxLayout;
    lblTitle = new QLabel(QStringLiteral("设定控股股东及一致行动人"), background);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setAlignment(Qt::AlignCenter);
    lblTitle->setFixedHeight(40);
    lblTitle->setStyleSheet(QSS_POPUP_TITLE);
    btnClose = new QToolButton(background);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setFixedSize(30, 30);
    btnClose->setStyleSheet(QSS_POPUP_CLOSE_BUTTON);
    titleBar->addWidget(lblTitle, 1);
    titleBar->addWidget(btnClose);
    layout->addLayout(titleBar);

    twActualHolderList = new COMTableWidget(background);
    twActualHolderList->setObjectName(QStringLiteral("twActualHolderList"));
    twActualHolderList->setMinimumSize(880, 333);
    twActualHolderList->setFont(QFont(FONT_FAMILY, 10));
    layout->addWidget(twActualHolderList, 1);
    lblShowCountInfo = new QLabel(background);
    lblShowCountInfo->setObjectName(QStringLiteral("lblShowCountInfo"));
    lblShowCountInfo->setStyleSheet(QSS_LABEL_NO_BORDER);
    layout->addWidget(lblShowCountInfo);

    auto *end = new QHBoxLayout;
    end->addStretch();
    pBtnOK = new QPushButton(QStringLiteral("确    认"), background);
    pBtnOK->setObjectName(QStringLiteral("pBtnOK"));
    pBtnOK->setStyleSheet(QSS_BUTTON_BLUE);
    pBtnCancel = new QPushButton(QStringLiteral("取    消"), background);
    pBtnCancel->setObjectName(QStringLiteral("pBtnCancel"));
    pBtnCancel->setStyleSheet(QSS_BUTTON_WHITE);
    for (QPushButton *b : {pBtnOK, pBtnCancel}) {
        b->setFixedSize(100, 32);
        end->addWidget(b);
    }
    end->addStretch();
    layout->addLayout(end);
    // The casts give the braced list a single element type; without them QPushButton and
    // QToolButton pointers could not share it.
    for (QAbstractButton *b : {static_cast<QAbstractButton *>(pBtnOK), static_cast<QAbstractButton *>(pBtnCancel),
                               static_cast<QAbstractButton *>(btnClose)})
        b->setCursor(Qt::PointingHandCursor);
    connect(pBtnOK, &QPushButton::clicked, this, &ActualHolderSetDlg::on_pBtnOK_clicked);
    connect(pBtnCancel, &QPushButton::clicked, this, &ActualHolderSetDlg::on_pBtnCancel_clicked);
    connect(btnClose, &QToolButton::clicked, this, &ActualHolderSetDlg::on_btnClose_clicked);
}

void ActualHolderSetDlg::createTableWidget()
{
    QTableWidget *t = twActualHolderList;
    t->setColumnCount(Columns);
    t->setHorizontalHeaderLabels({QStringLiteral("排名"), QStringLiteral("股东名称"), QStringLiteral("持股数量(股)"),
                                  QStringLiteral("持股比例(%)"), QStringLiteral("信用持股(股)"),
                                  QStringLiteral("信用持股比例(%)"), QStringLiteral("股东性质"),
                                  QStringLiteral("控股股东"), QStringLiteral("证件号码"), QStringLiteral("股东期数"),
                                  QString()});
    // Covers the first seven columns, Rank to Type. The loop takes its bound from the array, so a
    // width can be added without touching it.
    const int widths[] = {50, 170, 115, 115, 115, 120, 115};
    for (int c = 0; c < int(std::size(widths)); ++c)
        t->setColumnWidth(c, widths[c]);
    // These hidden columns carry values that save() reads back from the rows, so they must stay
    // filled although the user never sees them.
    for (int c : {CertificateId, Date, HolderId})
        t->setColumnHidden(c, true);
    setupListTable(t);
    connect(twActualHolderList, &COMTableWidget::reachedBottom, this, &ActualHolderSetDlg::onReachedBottom);
}

QString ActualHolderSetDlg::countText() const
{
    return shownCountText(loaded, total);
}

void ActualHolderSetDlg::updateCountLabel() { lblShowCountInfo->setText(countText()); }

// Reloads from the database and builds the first page. With 25 holders all 25 rows appear and
// allLoaded is set; with 60 the first 40 appear and the rest wait for scrolling.
void ActualHolderSetDlg::setActualHolderList()
{
    twActualHolderList->clearContents();
    qDeleteAll(holderList);
    // Created before the query so that failed() can report on the read that follows.
    const dbhealth::ReadWatch reading;
    holderList = sql->selectActualHolderList(date);
    m_listRead = !reading.failed();
    total = holderList.size();
    allLoaded = total < kFirstPage;
    loaded = allLoaded ? total : kFirstPage;
    updateCountLabel();
    twActualHolderList->setRowCount(loaded);
    // fillRows appends to this string, so marks from an earlier load would otherwise stay in it
    // and make an untouched list look changed.
    initialRanks.clear();
    // Rows stay in load (rank) order, so the change check reads them in the order of the snapshot.
    fillRows(0, loaded);
    initialRanksSnapshot = initialRanks;
}

// Adds the next page. With 60 holders the row count goes from 40 to 55, then the next target of 70
// is cut to 60 and allLoaded stops further calls. With exactly 40 holders the first call adds no
// rows and just sets allLoaded.
void ActualHolderSetDlg::onReachedBottom()
{
    if (twActualHolderList->rowCount() == 0 || allLoaded)
        return;
    const int from = twActualHolderList->rowCount();
    int upTo = from + kMorePerPage;
    if (total < upTo) {
        upTo = total;
        allLoaded = true;
    }
    loaded = upTo;
    updateCountLabel();
    twActualHolderList->setRowCount(loaded);
    fillRows(from, loaded);
    // Takes in the stored marks of the new rows, which the current selection now includes too.
    // Ticks the user changed earlier are not in initialRanks, so they still count as changes.
    initialRanksSnapshot = initialRanks;
}

// Builds rows from..to-1. The caller must have raised the row count to at least `to` first,
// because setItem does not place items outside the table.
void ActualHolderSetDlg::fillRows(int from, int to)
{
    QTableWidget *t = twActualHolderList;
    for (int row = from; row < to; ++row) {
        const QCOM_ActualHolderItem *h = holderList.at(row);
        t->setRowHeight(row, 30);
        t->setItem(row, Rank, cell(h->currentRank, Qt::AlignCenter));
        QTableWidgetItem *name = cell(h->accountName, Qt::AlignLeft);
        name->setToolTip(h->accountName);
        t->setItem(row, Name, name);
        t->setItem(row, Count, cell(formatThousands(h->totalCount), Qt::AlignRight));
        t->setItem(row, Ratio, cell(h->totalRatio, Qt::AlignRight));
        t->setItem(row, Credit, cell(formatThousands(h->creditHoldingCount), Qt::AlignRight));
        t->setItem(row, CreditRatio, cell(h->creditHoldingRatio, Qt::AlignRight));
        QTableWidgetItem *type =
            cell(h->holderTypeName.isEmpty() ? QStringLiteral("--") : h->holderTypeName, Qt::AlignCenter);
        // Uses the raw type name, so a row showing "--" gets an empty tooltip.
        type->setToolTip(h->holderTypeName);
        t->setItem(row, Type, type);
        t->setItem(row, CertificateId, cell(h->certificateId, Qt::AlignCenter));
        t->setItem(row, Date, cell(h->currentAnalyzeDate, Qt::AlignCenter));
        t->setItem(row, HolderId, cell(h->holderId, Qt::AlignLeft));

        // The check box sits in a wrapper widget so that a layout can centre it in the cell.
        // checkBoxAt therefore searches the children of the cell widget.
        auto *holder = new QWidget(t);
        auto *layout = new QHBoxLayout(holder);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *box = new QCheckBox(holder);
        box->setCursor(Qt::PointingHandCursor);
        box->setStyleSheet(QStringLiteral(
            "QCheckBox::indicator:checked{image: url(:/images/checkBoxChecked.png);}"
            "QCheckBox::indicator:unchecked{image: url(:/images/checkBoxUnchecked.png);}"
            "QCheckBox{margin:1px 1px 1px 10px;background-color:transparent;}"));
        // Any stored value other than "1" counts as unmarked.
        const bool marked = h->periodBigHoldingFlg == QLatin1String("1");
        box->setChecked(marked);
        if (marked)
            initialRanks += h->currentRank + QLatin1Char(';');
        layout->addWidget(box, 0, Qt::AlignCenter);
        t->setCellWidget(row, Mark, holder);
    }
}

QCheckBox *ActualHolderSetDlg::checkBoxAt(int row) const
{
    QWidget *holder = twActualHolderList->cellWidget(row, Mark);
    return holder ? holder->findChild<QCheckBox *>() : nullptr;
}

// Builds the same format as initialRanks: with ranks 1 and 3 ticked the result is "1;3;". Both
// strings follow row order, so sorting the table would make them differ without any change by the
// user.
QString ActualHolderSetDlg::getSelectedHolderCurrentRanks() const
{
    QString ranks;
    for (int row = 0; row < twActualHolderList->rowCount(); ++row) {
        const QCheckBox *box = checkBoxAt(row);
        if (box && box->isChecked())
            ranks += twActualHolderList->item(row, Rank)->text() + QLatin1Char(';');
    }
    return ranks;
}

bool ActualHolderSetDlg::selectionChanged() const { return getSelectedHolderCurrentRanks() != initialRanksSnapshot; }

// Returns true when the reads and the update succeed. On failure it shows the message itself and
// returns false, which keeps the dialog open.
bool ActualHolderSetDlg::save(int range)
{
    LOG_START("Param:%d", range);
    // Every holder of the date takes part: the rows on screen with their check boxes, the rows
    // never scrolled into view with the mark they already have, so that no holder loses a mark
    // the user never saw.
    QList<QCOM_ActualHolderItem> rows;
    rows.reserve(holderList.size());
    const QTableWidget *t = twActualHolderList;
    for (int row = 0; row < holderList.size(); ++row) {
        QCOM_ActualHolderItem r;
        if (row < t->rowCount()) {
            r.accountName = t->item(row, Name)->text();
            // The cell shows the count with thousands separators, so they are taken out again:
            // "1,234,567" becomes "1234567".
            r.totalCount = t->item(row, Count)->text().remove(QLatin1Char(','));
            const QCheckBox *box = checkBoxAt(row);
            r.periodBigHoldingFlg = box && box->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
            r.certificateId = t->item(row, CertificateId)->text();
            r.currentAnalyzeDate = t->item(row, Date)->text();
            r.holderId = t->item(row, HolderId)->text();
        } else {
            const QCOM_ActualHolderItem *h = holderList.at(row);
            r.accountName = h->accountName;
            r.totalCount = h->totalCount;
            r.periodBigHoldingFlg = h->periodBigHoldingFlg == QLatin1String("1") ? QStringLiteral("1")
                                                                                 : QStringLiteral("0");
            r.certificateId = h->certificateId;
            r.currentAnalyzeDate = h->currentAnalyzeDate;
            r.holderId = h->holderId;
        }
        rows << r;
    }
    // A controlling holder the list leaves out (no holder type recorded) keeps its mark as well.
    QSet<QString> listed;
    for (const QCOM_ActualHolderItem *h : qAsConst(holderList))
        listed.insert(h->holderId);
    // These rows carry just an id and the mark, since the list has no further data for them.
    // Skipping listed ids keeps a holder from being entered twice, and keeps a mark the user has
    // just removed from coming back.
    for (const QString &holderId : sql->selectMarkedHolderIds(date)) {
        if (listed.contains(holderId))
            continue;
        QCOM_ActualHolderItem r;
        r.holderId = holderId;
        r.periodBigHoldingFlg = QStringLiteral("1");
        rows << r;
    }
    // Checked before the next query runs, so that a failed read of the marked ids still blocks the
    // update.
    bool ok = sql->lastError().isEmpty();
    if (!rows.isEmpty()) {
        // The pointers refer to elements of `rows`, so they are taken after the last append;
        // changing the list later could leave them dangling.
        QList<QCOM_ActualHolderItem *> pointers;
        for (QCOM_ActualHolderItem &r : rows)
            pointers << &r;
        const QStringList dates = sql->selectAnalyzeDateList(date, range);
        // The && chain stops at the first failure, so the update does not run when either read
        // before it failed.
        ok = ok && sql->lastError().isEmpty() && sql->updatePeriodBigHoldingInfo(pointers, dates);
    }
    if (!ok)
        causemessage::showStoreFailure(sql->failureKind(), QStringLiteral("数据保存"), QStringLiteral("E0024"), QString(), this);
    LOG_END("%s", "");
    return ok;
}

void ActualHolderSetDlg::on_pBtnOK_clicked()
{
    // Nothing to write, so the dialog closes as rejected and the caller sees no change.
    if (!selectionChanged()) {
        reject();
        return;
    }
    const int range = chooseRange ? chooseRange(date) : 0;
    // No range was chosen: the dialog stays open with its ticks as they are.
    if (range < 1)
        return;
    if (save(range))
        accept();
}

void ActualHolderSetDlg::closeAsked()
{
    // The question appears only when something changed; refusing it leaves the dialog open.
    if (!selectionChanged() || askQuestion(QStringLiteral("Q0013"), QString(), QString(), true, this))
        reject();
}

void ActualHolderSetDlg::on_pBtnCancel_clicked() { closeAsked(); }

void ActualHolderSetDlg::on_btnClose_clicked() { closeAsked(); }
