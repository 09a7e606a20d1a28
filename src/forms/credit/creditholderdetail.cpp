/*
 * Lists the credit holders of one register date, with a row limit, a region filter and a text
 * search. A change of limit or region, or a started search, leads to setCreditHolderList(), which
 * reads the complete result into m_result and lets the pager create table rows from it through
 * fillRow() as the user scrolls. The page owns the items in m_result, and a failed reading leaves
 * them and the rows shown untouched. A click on a name goes through keys stored in hidden columns,
 * so it does not depend on the order of the rows. The export writes m_result, including the rows
 * not yet scrolled to.
 */
#include "forms/credit/creditholderdetail.h"

#include "DBSrc/Common/dbregiontable.h"
#include "DBSrc/dbcreditholderdetail.h"
#include "DBSrc/dbhealth.h"
#include "common/CreditExport.h"
#include "common/Logger.h"
#include "common/Paths.h"
#include "common/Prompt.h"
#include "common/TextHelpers.h"
#include "common/constants.h"
#include "forms/causemessage.h"
#include "forms/excelexportflow.h"
#include "forms/holdertablink.h"
#include "forms/pagedlist.h"
#include "framer/checkboxcombo.h"
#include "framer/comwidgets.h"
#include "framer/sectionform.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kRowHeight = 30;
constexpr int kHeaderHeight = 37;
constexpr int kColumns = 10;
// The values are the table's column positions, so their order has to fit the header texts and the
// width shares below. The last three are hidden as one block and must stay next to each other.
enum Column { ColRank = 0, ColName, ColHolding, ColRatio, ColBroker, ColPhone, ColAddress, ColCertificate, ColPlainName, ColHolderId };
// Share of the table width of columns 0 to 5 in per mille (the address takes the rest).
const QVector<int> kWidthPerMille = {50, 180, 110, 100, 220, 110};

const QString kMissing = QStringLiteral("--");
const QString kAllRegions = QStringLiteral("全部");

// A magnifier glyph for the button inside the search box.
QPixmap searchGlyph(const QColor &colour)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(colour, 1.8));
    // The lens has its centre at 6.5, 6.5 and a radius of 4.5, so its rim crosses the diagonal
    // near 9.7. The handle starts at 10, 10 and so joins the rim.
    p.drawEllipse(QRectF(2, 2, 9, 9));
    p.drawLine(QPointF(10, 10), QPointF(14, 14));
    return pixmap;
}

QTableWidgetItem *textItem(const QString &text, Qt::Alignment align, const QString &tip)
{
    auto *item = new QTableWidgetItem(text);
    item->setTextAlignment(int(align));
    if (!tip.isEmpty())
        item->setToolTip(tip);
    return item;
}

// Stores the value itself and not its text, so that sorting compares numbers: 9 comes before 10,
// whereas as texts "10" would come before "9". The tip can carry another form of the same value.
QTableWidgetItem *valueItem(const QVariant &value, Qt::Alignment align, const QString &tip)
{
    auto *item = new QTableWidgetItem;
    item->setData(Qt::DisplayRole, value);
    item->setTextAlignment(int(align));
    item->setToolTip(tip);
    return item;
}

} // namespace

CreditHolderDetail::CreditHolderDetail(const QString &analyzeDate, QTabWidget *tabWidget, const QString &belongsPlate,
                                       QWidget *parent)
    : QWidget(parent), m_date(analyzeDate), m_tabWidget(tabWidget), m_belongsPlate(belongsPlate)
{
    LOG_START("Param:%s,%s", analyzeDate.toUtf8().constData(), belongsPlate.toUtf8().constData());
    buildForm();
    doInit();
    LOG_END("%s", "");
}

// The result list holds plain pointers and the query object has no parent, so both are freed here.
CreditHolderDetail::~CreditHolderDetail()
{
    qDeleteAll(m_result);
    delete m_db;
}

// Turns the text of the region box into a quoted list for the query: A,B becomes 'A','B'. An empty
// text would become a pair of quotes with nothing between them, and is returned as an empty string
// instead. The text 全部 is quoted like a region name.
QString CreditHolderDetail::regionFilterText(const QString &regionText)
{
    const QString quoted = QLatin1Char('\'') + QString(regionText).replace(QLatin1Char(','), QStringLiteral("','"))
        + QLatin1Char('\'');
    return quoted == QLatin1String("''") ? QString() : quoted;
}

void CreditHolderDetail::buildForm()
{
    setObjectName(QStringLiteral("CreditHolderDetail"));
    resize(882, 427);
    QVBoxLayout *rows = addSectionBackground(this);
    QWidget *background = rows->parentWidget();

    auto *filters = new QHBoxLayout;
    filters->setSpacing(0);
    filters->setContentsMargins(0, 10, 0, 10);
    cbxShowCount = new QComboBox(background);
    cbxShowCount->setObjectName(QStringLiteral("cbxShowCount"));
    cbxShowCount->setFixedSize(82, 32);
    lblHolderRegion = new QLabel(background);
    lblHolderRegion->setObjectName(QStringLiteral("lblHolderRegion"));
    cbxHolderRegion = new CheckboxCombo(background);
    cbxHolderRegion->setObjectName(QStringLiteral("cbxHolderRegion"));
    cbxHolderRegion->setFixedSize(90, 32);
    txtSearchArea = new QLineEdit(background);
    txtSearchArea->setObjectName(QStringLiteral("txtSearchArea"));
    txtSearchArea->setFixedSize(241, 32);
    filters->addWidget(cbxShowCount);
    filters->addSpacing(20);
    filters->addWidget(lblHolderRegion);
    filters->addSpacing(10);
    filters->addWidget(cbxHolderRegion);
    filters->addSpacing(15);
    filters->addWidget(txtSearchArea);
    filters->addStretch(1);
    rows->addLayout(filters);

    twCreditHolderList = new COMTableWidget(background);
    twCreditHolderList->setObjectName(QStringLiteral("twCreditHolderList"));
    twCreditHolderList->setMinimumHeight(325);
    rows->addWidget(twCreditHolderList, 1);

    auto *bottom = new QHBoxLayout;
    bottom->setSpacing(6);
    bottom->setContentsMargins(10, 7, 0, 3);
    lblAllCountInfo = new QLabel(background);
    lblAllCountInfo->setObjectName(QStringLiteral("lblAllCountInfo"));
    progressBar = new QProgressBar(background);
    progressBar->setObjectName(QStringLiteral("progressBar"));
    progressBar->setFixedSize(200, 17);
    btnExportExcel = new QToolButton(background);
    btnExportExcel->setObjectName(QStringLiteral("btnExportExcel"));
    btnExportExcel->setFixedSize(101, 32);
    bottom->addWidget(lblAllCountInfo);
    bottom->addStretch(1);
    bottom->addWidget(progressBar);
    bottom->addSpacing(20);
    bottom->addWidget(btnExportExcel);
    rows->addLayout(bottom);

    // Connects on_btnExportExcel_clicked() through the button's object name. The search button
    // does not exist yet at this point, which is why doInit() connects it explicitly.
    QMetaObject::connectSlotsByName(this);
}

// The order matters here: the columns come before the filters, and the filters, the pager and the
// query object before the first fill, which uses all of them. The limit box and the search box are
// connected after that fill, so setting them up does not start a reading.
void CreditHolderDetail::doInit()
{
    // 1. The table.
    COMTableWidget *t = twCreditHolderList;
    pagedlist::setUpListTable(t);
    pagedlist::setViewLook(t, kHeaderHeight);
    // The ratio is a number (it sorts as one) shown with its two decimals. The sort indicator is
    // set before the columns exist, as it always was: inserting them moves it past the last one,
    // so the list keeps its rank order and shows no indicator until a header is clicked.
    pagedlist::setSortedList(t, ColHolding, {ColHolding}, {ColRatio});
    t->setColumnCount(kColumns);
    t->setHorizontalHeaderLabels(excelexport::creditHolderHeaders());
    t->setHyperlinkColumn(ColName);
    // Hidden and not left out, because these cells carry the holder's keys. They belong to the row
    // and move with it when the list is sorted.
    for (int c = ColCertificate; c <= ColHolderId; ++c)
        t->setColumnHidden(c, true);

    // 2. Boxes and labels.
    setStyleSheet(QStringLiteral("QWidget#widget{background-color:white;}"));
    // The cast gives both entries the same pointer type, without which the braced list has no type
    // the loop could deduce.
    for (QComboBox *combo : {cbxShowCount, static_cast<QComboBox *>(cbxHolderRegion)}) {
        combo->setStyleSheet(QSS_COMBO + QStringLiteral("QComboBox QAbstractItemView::item{min-height:28px;}"
                                                        "QComboBox QAbstractItemView::item:selected{color:rgb(16,142,233);"
                                                        "background-color:rgb(236,246,253);}"));
        applyComboPopupStyle(combo);
    }
    for (QLabel *label : {lblHolderRegion, lblAllCountInfo})
        label->setStyleSheet(QSS_LABEL_NO_BORDER);

    // 3. Region label and the search box with its button.
    lblHolderRegion->setText(QStringLiteral("股东地域"));
    txtSearchArea->setStyleSheet(QSS_LINE_EDIT);
    txtSearchArea->setPlaceholderText(QStringLiteral("股东名称/地址/联系方式查询"));
    // The right margin equals the width of the button placed inside the box, so that long input
    // does not run beneath the icon.
    txtSearchArea->setTextMargins(0, 1, 16, 1);
    btnSearch = new QToolButton(txtSearchArea);
    btnSearch->setObjectName(QStringLiteral("btnSearch"));
    btnSearch->setFixedSize(16, txtSearchArea->sizeHint().height());
    // A click on the button leaves the keyboard focus in the search box, so the user can go on
    // typing.
    btnSearch->setFocusPolicy(Qt::NoFocus);
    btnSearch->setCursor(Qt::PointingHandCursor);
    QIcon glyph;
    glyph.addPixmap(searchGlyph(QColor(150, 150, 150)), QIcon::Normal);
    // Qt uses the Active pixmap while the mouse is over the button, which turns the glyph blue.
    glyph.addPixmap(searchGlyph(QColor(16, 142, 233)), QIcon::Active);
    btnSearch->setIcon(glyph);
    btnSearch->setStyleSheet(QStringLiteral("QToolButton{border:none;background:transparent;}"));
    auto *inside = new QHBoxLayout(txtSearchArea);
    inside->setContentsMargins(0, 0, 6, 0);
    inside->addStretch(1);
    inside->addWidget(btnSearch, 0, Qt::AlignRight);

    // 4. Export.
    btnExportExcel->setText(QStringLiteral("导出Excel"));
    btnExportExcel->setStyleSheet(QSS_BUTTON_BLUE);
    btnExportExcel->setCursor(Qt::PointingHandCursor);
    progressBar->setStyleSheet(QSS_PROGRESS_BAR);
    progressBar->setValue(0);
    progressBar->hide();

    // 5. and 6. The filters.
    initCbxShowCount();
    // Index 6 is a seventh entry, while initCbxShowCount() passes six counts, so it relies on the
    // helper adding one. Change the list of counts and this index together.
    cbxShowCount->setCurrentIndex(6);
    initCbxHolderRegion();

    // 7. The first fill, shown a page at a time.
    m_pages = new PagedList(t, getPageRowCount(), [this](int row, bool) { fillRow(row); }, this);
    m_pages->setCountLabel(lblAllCountInfo);
    // The key columns are named before the first fill, because fillRow() stores the keys through
    // the pager.
    m_pages->setHolderKeys(ColCertificate, ColPlainName, ColHolderId);
    // The six shares add up to 770, so 230 per mille remain for the address. In a table 1000 wide
    // the name gets 180.
    m_pages->setColumnShares(kWidthPerMille);
    m_pages->setWholeRows(kHeaderHeight, kRowHeight);
    m_db = new dbcreditholderdetail;
    setCreditHolderList();

    // 8. What the user does.
    connect(btnSearch, &QToolButton::clicked, this, &CreditHolderDetail::doSearch);
    connect(txtSearchArea, &QLineEdit::returnPressed, this, &CreditHolderDetail::doSearch);
    connect(txtSearchArea, &QLineEdit::textChanged, this, &CreditHolderDetail::setFontStyle);
    connect(cbxShowCount, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &CreditHolderDetail::changeShowCount);
    connect(twCreditHolderList, &COMTableWidget::reachedBottom, this, &CreditHolderDetail::onReachedBottom);
    setFontStyle();
}

void CreditHolderDetail::initCbxShowCount()
{
    pagedlist::fillShowCountBox(cbxShowCount, {50, 100, 200, 500, 1000, 2000});
}

void CreditHolderDetail::initCbxHolderRegion()
{
    // Set by hand because the box is not connected yet and regionChanged() will not run for its
    // initial text.
    m_regionText = kAllRegions;
    m_regionMap = pagedlist::setUpRegionBox(cbxHolderRegion);
    // Connected after the box has been set up. A change of text during the setup would otherwise
    // start a reading while the pager and the query object do not exist yet.
    connect(cbxHolderRegion->lineEdit(), &QLineEdit::textChanged, this, &CreditHolderDetail::regionChanged);
}

int CreditHolderDetail::totalRows() const { return m_pages->total(); }

int CreditHolderDetail::shownRows() const { return m_pages->shown(); }

// Called by the pager for a row that is about to be shown. The row number is also the index into
// m_result, so it must lie within that list.
void CreditHolderDetail::fillRow(int r)
{
    COMTableWidget *t = twCreditHolderList;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    const QCOM_CreditHolderItem &h = *m_result.at(r);
    t->setRowHeight(r, kRowHeight);
    // A rank that is not a whole number becomes 0 in the cell, while the tip keeps the text as
    // read. The holding below works the same way, but its tip shows the digits grouped.
    t->setItem(r, ColRank, valueItem(QVariant::fromValue<qlonglong>(h.currentCreditRank.toLongLong()),
                                     Qt::AlignCenter, h.currentCreditRank));
    t->setItem(r, ColName, pagedlist::linkNameItem(h.creditAccountName, h.creditAccountName));
    t->setItem(r, ColHolding, valueItem(QVariant::fromValue<qlonglong>(h.creditHoldingCount.toLongLong()), right,
                                        formatThousands(h.creditHoldingCount, 0)));
    t->setItem(r, ColRatio, valueItem(h.creditHoldingRatio.toDouble(), right, h.creditHoldingRatio));
    t->setItem(r, ColBroker, textItem(h.securitiesName, left, h.securitiesName));
    // A phone of blanks counts as missing: the cell shows "--" and gets no tip. The address
    // follows the same rule.
    const bool phone = !h.telephone.trimmed().isEmpty();
    t->setItem(r, ColPhone, textItem(phone ? h.telephone : kMissing, Qt::AlignCenter, phone ? h.telephone : QString()));
    const bool address = !h.currentAddress.trimmed().isEmpty();
    t->setItem(r, ColAddress, textItem(address ? h.currentAddress : kMissing, left, address ? h.currentAddress : QString()));
    m_pages->putHolderKeys(r, h.certificateId, h.creditAccountName, h.holderId);
}

// Reads the list with the current filters and replaces the rows shown. The limit is taken from the
// entry's data and not from its visible text.
void CreditHolderDetail::setCreditHolderList()
{
    LOG_START("Param:%s,%s", m_date.toUtf8().constData(), m_regionText.toUtf8().constData());
    const QString regions = regionFilterText(m_regionText);
    COMTableWidget *t = twCreditHolderList;
    const dbhealth::ReadWatch reading;
    QList<QCOM_CreditHolderItem *> found =
        m_db->getCreditHolderList(m_date, cbxShowCount->currentData().toString(), txtSearchArea->text(), regions);
    m_unread = reading.failed();
    // Whatever the failed query returned belongs to nobody else and is freed here. m_result is not
    // touched, so it still fits the rows on screen, and m_unread tells the export about the
    // failure.
    if (m_unread) {
        // A list that could not be read is no empty list: the rows shown stay.
        qDeleteAll(found);
        m_pages->showUnread();
        LOG_END("Return:%s", "not read");
        return;
    }
    t->clearContents();
    // The old items are freed once the new list is at hand, and m_result is replaced before the
    // pager shows its first page, since fillRow() reads from it.
    qDeleteAll(m_result);
    m_result = found;

    t->scrollToTop();
    // The page size is asked for again on every fill, so it need not be the one the pager was
    // created with.
    m_pages->setFirstPage(getPageRowCount());
    m_pages->showFirstPage(m_result.size());
    // Removing the connection first keeps it single, as this method runs for every reading.
    // Otherwise one click after three readings would call displayHolderInfo() three times.
    disconnect(t, &QTableWidget::cellClicked, this, &CreditHolderDetail::displayHolderInfo);
    connect(t, &QTableWidget::cellClicked, this, &CreditHolderDetail::displayHolderInfo);
    LOG_END("Return:%d", m_pages->total());
}

void CreditHolderDetail::onReachedBottom()
{
    m_pages->showNextPage();
}

void CreditHolderDetail::changeShowCount()
{
    setCreditHolderList();
}

void CreditHolderDetail::doSearch()
{
    setCreditHolderList();
}

// Runs on every change of the box's text, so each change starts a new reading. The text is kept in
// m_regionText, from which the query and the log take it.
void CreditHolderDetail::regionChanged()
{
    m_regionText = cbxHolderRegion->lineEdit()->text();
    doSearch();
}

// An empty box shows its hint in italics; typed text is upright. doInit() calls this once itself,
// because textChanged does not fire for the initial state.
void CreditHolderDetail::setFontStyle()
{
    QFont font = txtSearchArea->font();
    font.setItalic(txtSearchArea->text().isEmpty());
    txtSearchArea->setFont(font);
}

// Clicks outside the name column do nothing. The row is the position in the table, which after
// sorting need not be the index in m_result, so the link comes from the pager and not from that
// list.
void CreditHolderDetail::displayHolderInfo(int row, int column)
{
    if (column != ColName)
        return;
    openHolderInfoTab(m_pages->holderLink(row));
}

void CreditHolderDetail::openHolderInfoTab(QString sInfo)
{
    LOG_START("Param:%s", sInfo.toUtf8().constData());
    openHolderTab(m_tabWidget, sInfo, m_date);
    LOG_END("%s", "");
}

void CreditHolderDetail::on_btnExportExcel_clicked()
{
    // Nothing read from a damaged file is exported: the click says so before any check.
    if (causemessage::refuseWhileDamaged(this))
        return;
    LOG_WRITE(LOG_TAG_EXCEL_START, "Param:%s", m_date.toUtf8().constData());
    // No "nothing to export" over a list that could not be read: it is read again first.
    if (m_unread && twCreditHolderList->rowCount() == 0)
        setCreditHolderList();
    // Reached with no rows after the second attempt failed too, so E0009 would be wrong here. If
    // an earlier reading still fills the table, m_unread does not stop the export: m_result holds
    // the complete result of that reading.
    if (m_unread && twCreditHolderList->rowCount() == 0) {
        LOG_WRITE(LOG_TAG_EXCEL_END, "Return:%s", "not read");
        return;
    }
    if (twCreditHolderList->rowCount() == 0) {
        showError(QStringLiteral("E0009"), QString(), QString(), this);
        LOG_WRITE(LOG_TAG_EXCEL_END, "Return:%s", "nothing to export");
        return;
    }
    const QString path = excelexportflow::askTargetPath(this, QStringLiteral("导出信用股东文件"),
                                                        excelexport::creditHolderFileName(m_date));
    if (path.isEmpty()) {
        LOG_WRITE(LOG_TAG_EXCEL_END, "Return:%s", "no target");
        return;
    }
    m_exportPath = path;
    // The whole result in rank order, whatever the table shows and however it is sorted.
    const int n = m_result.size();
    // The count is the size of the whole result and not the number of rows created so far, so the
    // progress covers everything that is written.
    const bool saved = excelexportflow::writeWithProgress(progressBar, n, [&](const std::function<void(int)> &progress) {
        return excelexport::writeCreditHolderWorkbook(path, m_date, m_result, progress);
    });
    excelexportflow::finish(this, path, saved);
    // Hidden again whether or not the file was written, which restores the state doInit() set up.
    progressBar->hide();
    LOG_WRITE(LOG_TAG_EXCEL_END, "Return:%d,%s", n, saved ? "written" : "not written");
}
