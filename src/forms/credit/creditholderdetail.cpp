#include "forms/credit/creditholderdetail.h"

#include "DBSrc/Common/dbregiontable.h"
#include "DBSrc/dbcreditholderdetail.h"
#include "common/CreditExport.h"
#include "common/Logger.h"
#include "common/Paths.h"
#include "common/Prompt.h"
#include "common/TextHelpers.h"
#include "common/constants.h"
#include "forms/excelexportflow.h"
#include "forms/holdertablink.h"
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

constexpr int kPageStep = 15;
constexpr int kRowHeight = 30;
constexpr int kHeaderHeight = 37;
constexpr int kColumns = 10;
enum Column { ColRank = 0, ColName, ColHolding, ColRatio, ColBroker, ColPhone, ColAddress, ColCertificate, ColPlainName, ColHolderId };
// Share of the table width of columns 0 to 5 (the address takes the rest).
const int kWidthPercent[] = {5, 18, 11, 10, 22, 11};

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

QTableWidgetItem *valueItem(const QVariant &value, Qt::Alignment align, const QString &tip)
{
    auto *item = new QTableWidgetItem;
    item->setData(Qt::DisplayRole, value);
    item->setTextAlignment(int(align));
    item->setToolTip(tip);
    return item;
}

QString cellText(const QTableWidget *table, int row, int column)
{
    const QTableWidgetItem *item = table->item(row, column);
    return item ? item->text() : QString();
}

} // namespace

CreditHolderDetail::CreditHolderDetail(const QString &analyzeDate, QTabWidget *tabWidget, const QString &belongsPlate,
                                       QWidget *parent)
    : QWidget(parent), m_date(analyzeDate), m_tabWidget(tabWidget), m_belongsPlate(belongsPlate)
{
    LOG_START("Param:%s,%s", analyzeDate.toUtf8().constData(), belongsPlate.toUtf8().constData());
    buildForm();
    doInit();
    twCreditHolderList->installEventFilter(this);
    LOG_END("%s", "");
}

CreditHolderDetail::~CreditHolderDetail()
{
    qDeleteAll(m_result);
    delete m_db;
}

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

    QMetaObject::connectSlotsByName(this);
}

void CreditHolderDetail::doInit()
{
    // 1. The table.
    COMTableWidget *t = twCreditHolderList;
    t->verticalHeader()->setHidden(true);
    t->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    t->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setFrameShape(QFrame::NoFrame);
    t->setFocusPolicy(Qt::NoFocus);
    QHeaderView *header = t->horizontalHeader();
    header->setSectionsClickable(true);
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setDefaultSectionSize(10);
    header->setStretchLastSection(true);
    header->setFixedHeight(kHeaderHeight);
    header->setSortIndicator(ColHolding, Qt::DescendingOrder);
    t->setColumnCount(kColumns);
    t->setHorizontalHeaderLabels(excelexport::creditHolderHeaders());
    t->setItemDelegateForColumn(ColHolding, new CTableWidgetSortItemDelegate(0, t));
    // The ratio is a number (it sorts as one) shown with its two decimals.
    t->setItemDelegateForColumn(ColRatio, new CTableWidgetSortItemDelegate(2, t));
    t->setMouseTracking(true);
    t->setHyperlinkColumn(ColName);
    for (int c = ColCertificate; c <= ColHolderId; ++c)
        t->setColumnHidden(c, true);
    t->setStyleSheet(QSS_TABLE_VIEW); // selected rows keep their grey text
    header->setStyleSheet(QSS_HEADER_37);
    t->verticalScrollBar()->setStyleSheet(QSS_VSCROLL_HEADER_37);
    t->horizontalScrollBar()->setStyleSheet(QSS_HSCROLL);

    // 2. Boxes and labels.
    setStyleSheet(QStringLiteral("QWidget#widget{background-color:white;}"));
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
    txtSearchArea->setTextMargins(0, 1, 16, 1);
    btnSearch = new QToolButton(txtSearchArea);
    btnSearch->setObjectName(QStringLiteral("btnSearch"));
    btnSearch->setFixedSize(16, txtSearchArea->sizeHint().height());
    btnSearch->setFocusPolicy(Qt::NoFocus);
    btnSearch->setCursor(Qt::PointingHandCursor);
    QIcon glyph;
    glyph.addPixmap(searchGlyph(QColor(150, 150, 150)), QIcon::Normal);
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
    cbxShowCount->setCurrentIndex(6);
    initCbxHolderRegion();

    // 7. The first fill.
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
    static const int counts[] = {50, 100, 200, 500, 1000, 2000};
    for (int n : counts)
        cbxShowCount->addItem(QStringLiteral("前%1").arg(n), n);
    cbxShowCount->addItem(QStringLiteral("全部股东"), 0);
}

void CreditHolderDetail::initCbxHolderRegion()
{
    m_regionMap.clear();
    m_regionMap.insert(QStringLiteral("000000"), kAllRegions);
    const QStringList names = dbRegionTable::getRegionNameList();
    for (int i = 0; i < names.size(); ++i)
        m_regionMap.insert(QString::asprintf("%06d", i + 1), names.at(i));
    cbxHolderRegion->setItemMap(m_regionMap);
    m_regionText = kAllRegions;
    cbxHolderRegion->setCheckedTexts({kAllRegions});
    connect(cbxHolderRegion->lineEdit(), &QLineEdit::textChanged, this, &CreditHolderDetail::regionChanged);
}

void CreditHolderDetail::showCountLine()
{
    lblAllCountInfo->setText(shownCountText(m_shown, m_total));
}

void CreditHolderDetail::fillRows(int from, int to)
{
    COMTableWidget *t = twCreditHolderList;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    for (int r = from; r < to; ++r) {
        const QCOM_CreditHolderItem &h = *m_result.at(r);
        t->setRowHeight(r, kRowHeight);
        t->setItem(r, ColRank, valueItem(QVariant::fromValue<qlonglong>(h.currentCreditRank.toLongLong()),
                                         Qt::AlignCenter, h.currentCreditRank));
        QTableWidgetItem *name = textItem(h.creditAccountName, left, h.creditAccountName);
        name->setForeground(QColor(16, 142, 233));
        t->setItem(r, ColName, name);
        t->setItem(r, ColHolding, valueItem(QVariant::fromValue<qlonglong>(h.creditHoldingCount.toLongLong()), right,
                                            formatThousands(h.creditHoldingCount, 0)));
        t->setItem(r, ColRatio, valueItem(h.creditHoldingRatio.toDouble(), right, h.creditHoldingRatio));
        t->setItem(r, ColBroker, textItem(h.securitiesName, left, h.securitiesName));
        const bool phone = !h.telephone.trimmed().isEmpty();
        t->setItem(r, ColPhone, textItem(phone ? h.telephone : kMissing, Qt::AlignCenter, phone ? h.telephone : QString()));
        const bool address = !h.currentAddress.trimmed().isEmpty();
        t->setItem(r, ColAddress, textItem(address ? h.currentAddress : kMissing, left, address ? h.currentAddress : QString()));
        t->setItem(r, ColCertificate, new QTableWidgetItem(h.certificateId));
        t->setItem(r, ColPlainName, new QTableWidgetItem(h.creditAccountName));
        t->setItem(r, ColHolderId, new QTableWidgetItem(h.holderId));
    }
}

void CreditHolderDetail::setCreditHolderList()
{
    LOG_START("Param:%s,%s", m_date.toUtf8().constData(), m_regionText.toUtf8().constData());
    const QString regions = regionFilterText(m_regionText);
    COMTableWidget *t = twCreditHolderList;
    t->clearContents();
    qDeleteAll(m_result);
    m_result = m_db->getCreditHolderList(m_date, cbxShowCount->currentData().toString(), txtSearchArea->text(), regions);

    m_pageSize = getPageRowCount();
    m_total = m_result.size();
    if (m_total < m_pageSize) {
        m_shown = m_total;
        m_allShown = true;
    } else {
        m_shown = m_pageSize;
        m_allShown = false;
    }
    showCountLine();

    // A shorter table moves the scroll bar to its (new) end: that is no request for more rows.
    m_filling = true;
    t->setSortingEnabled(false);
    t->scrollToTop();
    t->setRowCount(m_shown);
    fillRows(0, m_shown);
    disconnect(t, &QTableWidget::cellClicked, this, &CreditHolderDetail::displayHolderInfo);
    connect(t, &QTableWidget::cellClicked, this, &CreditHolderDetail::displayHolderInfo);
    t->setSortingEnabled(true);
    m_filling = false;
    if (m_shown > 0)
        t->selectRow(0);
    LOG_END("Return:%d", m_total);
}

void CreditHolderDetail::onReachedBottom()
{
    if (m_allShown || m_filling)
        return;
    COMTableWidget *t = twCreditHolderList;
    const int rows = t->rowCount();
    int shown = rows + kPageStep;
    if (shown >= m_total) {
        shown = m_total;
        m_allShown = true;
    }
    LOG_PROCESS("rows:%d->%d", rows, shown);
    m_shown = shown;
    showCountLine();
    t->setSortingEnabled(false);
    t->setRowCount(shown);
    fillRows(rows, shown);
    t->setSortingEnabled(true);
}

void CreditHolderDetail::changeShowCount()
{
    setCreditHolderList();
}

void CreditHolderDetail::doSearch()
{
    setCreditHolderList();
}

void CreditHolderDetail::regionChanged()
{
    m_regionText = cbxHolderRegion->lineEdit()->text();
    doSearch();
}

void CreditHolderDetail::setFontStyle()
{
    QFont font = txtSearchArea->font();
    font.setItalic(txtSearchArea->text().isEmpty());
    txtSearchArea->setFont(font);
}

void CreditHolderDetail::displayHolderInfo(int row, int column)
{
    if (column != ColName)
        return;
    const QTableWidget *t = twCreditHolderList;
    openHolderInfoTab(makeHolderLink(cellText(t, row, ColCertificate), cellText(t, row, ColPlainName),
                                     cellText(t, row, ColHolderId)));
}

void CreditHolderDetail::openHolderInfoTab(QString sInfo)
{
    LOG_START("Param:%s", sInfo.toUtf8().constData());
    openHolderTab(m_tabWidget, sInfo, m_date);
    LOG_END("%s", "");
}

void CreditHolderDetail::on_btnExportExcel_clicked()
{
    LOG_WRITE(LOG_TAG_EXCEL_START, "Param:%s", m_date.toUtf8().constData());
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
    progressBar->setRange(0, n + 1);
    progressBar->setValue(1);
    progressBar->show();
    const bool saved = excelexport::writeCreditHolderWorkbook(path, m_date, m_result,
                                                              [this](int k) { progressBar->setValue(k); });
    progressBar->setValue(n + 1);
    excelexportflow::finish(this, path, saved);
    progressBar->hide();
    LOG_WRITE(LOG_TAG_EXCEL_END, "Return:%d,%s", n, saved ? "written" : "not written");
}

bool CreditHolderDetail::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == twCreditHolderList && event->type() == QEvent::Resize) {
        const QSize size = static_cast<QResizeEvent *>(event)->size();
        for (int c = 0; c < 6; ++c)
            twCreditHolderList->setColumnWidth(c, size.width() * kWidthPercent[c] / 100);
        // A 37-pixel header, whole 30-pixel rows and 2 pixels of border: no part row.
        const int whole = kHeaderHeight + 2 + kRowHeight * ((size.height() - kHeaderHeight) / kRowHeight);
        if (size.height() > kHeaderHeight && whole != size.height())
            twCreditHolderList->resize(size.width(), whole);
    }
    return QWidget::eventFilter(watched, event);
}
