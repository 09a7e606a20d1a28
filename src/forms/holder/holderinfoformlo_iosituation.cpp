#include "forms/holder/holderinfoformlo_iosituation.h"

#include "DBSrc/dbholderinfo.h"
#include "common/ChartScripts.h"
#include "common/ExcelExportLayout.h"
#include "common/HoldingHistoryChart.h"
#include "common/Logger.h"
#include "common/Prompt.h"
#include "common/TextHelpers.h"
#include "common/constants.h"
#include "forms/excelexportflow.h"
#include "framer/comwidgets.h"
#include "framer/daterangebar.h"
#include "platform/webview/document.h"
#include "platform/webview/webaxwidget.h"

#include <QResizeEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kMissing = QStringLiteral("--");
const QString kNoFigure = QStringLiteral("0.00");

template <typename W>
W *placed(QWidget *parent, const char *name, int x, int y, int w, int h)
{
    auto *widget = new W(parent);
    widget->setObjectName(QLatin1String(name));
    widget->setGeometry(x, y, w, h);
    return widget;
}

QTableWidgetItem *numberItem(const QVariant &value, const QString &tip)
{
    auto *item = new QTableWidgetItem;
    item->setData(Qt::DisplayRole, value);
    item->setToolTip(tip);
    return item;
}

} // namespace

QStringList holderinfoformLO_IOSituation::detailHeaders()
{
    return {QStringLiteral("股东期数"),          QStringLiteral("总持股(股)"),   QStringLiteral("总持股\n比例(%)"),
            QStringLiteral("普通持股(股)"),      QStringLiteral("普通持股\n比例(%)"), QStringLiteral("信用持股(股)"),
            QStringLiteral("信用持股\n比例(%)"), QStringLiteral("持股成本(元)"), QStringLiteral("收盘价(元)")};
}

QString holderinfoformLO_IOSituation::defaultExportFileName(const QString &accountName)
{
    // A holder name comes from the register: it must not turn the file name into another folder.
    QString name = accountName;
    for (const QChar c : QStringLiteral("\\/:*?\"<>|"))
        name.replace(c, QLatin1Char('_'));
    return getMarketLabel() + QStringLiteral("【") + name + QStringLiteral("】 持股明细.xlsx");
}

holderinfoformLO_IOSituation::holderinfoformLO_IOSituation(const QString &accountName, const QString &holderId,
                                                           QWidget *parent)
    : QWidget(parent), m_holderName(accountName), m_holderId(holderId)
{
    LOG_START("Param:%s", holderId.toUtf8().constData());
    buildForm();

    for (QRadioButton *r : {rdoNoShowDatas, rdoShowDatas, rdoNoRepairQuities, rdoBefRepairQuities, rdoAftRepairQuities}) {
        r->setStyleSheet(QSS_RADIO_BUTTON);
        r->setCursor(Qt::PointingHandCursor);
    }
    rdoNoShowDatas->setText(QStringLiteral("隐藏数据"));
    rdoNoShowDatas->setChecked(true);
    rdoShowDatas->setText(QStringLiteral("显示数据"));
    lblShowDataInfo->setStyleSheet(QSS_LABEL);
    lblShowDataInfo->setText(QStringLiteral("（ 期数过多易使显示数据重叠，请根据实际情况调整期数。）"));
    rdoNoRepairQuities->setText(QStringLiteral("不复权"));
    rdoNoRepairQuities->setChecked(true);
    rdoBefRepairQuities->setText(QStringLiteral("前复权"));
    rdoAftRepairQuities->setText(QStringLiteral("后复权"));
    btnExportExcel->setText(QStringLiteral("导出Excel"));
    btnExportExcel->setStyleSheet(QSS_BUTTON_BLUE);
    btnExportExcel->setCursor(Qt::PointingHandCursor);
    progressBar->setStyleSheet(QSS_PROGRESS_BAR);
    progressBar->setValue(0);
    progressBar->hide();

    QTableWidget *t = twHoldingDetailList;
    t->setColumnCount(9);
    t->setHorizontalHeaderLabels(detailHeaders());
    t->verticalHeader()->hide();
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    t->horizontalHeader()->setStyleSheet(QSS_HEADER_37_BOLD);
    t->verticalScrollBar()->setStyleSheet(QSS_VSCROLL_HEADER_37);
    t->horizontalScrollBar()->setStyleSheet(QSS_HSCROLL);
    t->setStyleSheet(QSS_TABLE_VIEW); // selected rows keep their grey text
    t->setFrameShape(QFrame::NoFrame);
    t->setFocusPolicy(Qt::NoFocus);
    t->horizontalHeader()->setSectionsClickable(true);
    t->horizontalHeader()->setDefaultSectionSize(10);
    t->horizontalHeader()->setStretchLastSection(true);
    t->horizontalHeader()->setFixedHeight(37);
    t->horizontalHeader()->setSortIndicator(0, Qt::DescendingOrder);
    t->setSortingEnabled(false);

    m_db = new dbHolderInfo;
    // The whole range of the stock's register dates, "全部" highlighted.
    m_rangeBar->setDates(m_db->getDateList());
    connect(m_rangeBar, &DateRangeBar::rangeChanged, this, &holderinfoformLO_IOSituation::changeValueAndChart);

    m_document = new Document;
    connect(m_document, &Document::renderLineChart, this, &holderinfoformLO_IOSituation::buildLineChart);

    showHoldingDetailList();

    m_pageLoaded = false;
    axWidget->navigate(chartPagePath(WEB_LINE_PAGE));

    t->installEventFilter(this);
    for (int column : {1, 3, 5})
        t->setItemDelegateForColumn(column, new CTableWidgetSortItemDelegate(0, t));
    // Ratios, cost and price are numbers (they sort as such) painted with two decimals.
    for (int column : {2, 4, 6, 7, 8})
        t->setItemDelegateForColumn(column, new CTableWidgetSortItemDelegate(2, t));
    LOG_END("%s", "");
}

holderinfoformLO_IOSituation::~holderinfoformLO_IOSituation()
{
    delete m_document;
    delete m_db;
}

void holderinfoformLO_IOSituation::buildForm()
{
    setObjectName(QStringLiteral("holderinfoformLO_IOSituation"));
    setWindowTitle(QStringLiteral("Form"));
    resize(860, 800);
    setMinimumHeight(800);
    auto *outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout"));
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *background = new QWidget(this);
    background->setObjectName(QStringLiteral("backgroundWidget"));
    outer->addWidget(background);
    auto *rows = new QVBoxLayout(background);
    rows->setObjectName(QStringLiteral("verticalLayout_3"));
    rows->setSpacing(0);
    rows->setContentsMargins(0, 0, 0, 0);

    // Row 1: range buttons and the register-date range.
    auto *row1 = new QHBoxLayout;
    row1->setObjectName(QStringLiteral("horizontalLayout"));
    row1->setSpacing(0);
    m_rangeBar = new DateRangeBar(background);
    row1->addWidget(m_rangeBar);
    rows->addLayout(row1, 1);

    // Row 2: data labels and price adjustment.
    auto *row2 = new QHBoxLayout;
    row2->setObjectName(QStringLiteral("horizontalLayout_2"));
    row2->setContentsMargins(20, 5, 20, row2->contentsMargins().bottom());
    gbShowDatas = new QGroupBox(background);
    gbShowDatas->setObjectName(QStringLiteral("gbShowDatas"));
    gbShowDatas->setMinimumSize(530, 27);
    gbShowDatas->setStyleSheet(QStringLiteral("QGroupBox{border:0px;}"));
    rdoNoShowDatas = placed<QRadioButton>(gbShowDatas, "rdoNoShowDatas", 0, 0, 75, 25);
    rdoShowDatas = placed<QRadioButton>(gbShowDatas, "rdoShowDatas", 90, 0, 75, 25);
    lblShowDataInfo = placed<QLabel>(gbShowDatas, "lblShowDataInfo", 170, 4, 360, 20);
    gbRepairQuites = new QGroupBox(background);
    gbRepairQuites->setObjectName(QStringLiteral("gbRepairQuites"));
    gbRepairQuites->setMinimumSize(230, 29);
    gbRepairQuites->setStyleSheet(QStringLiteral("QGroupBox{border:0px;}"));
    rdoNoRepairQuities = placed<QRadioButton>(gbRepairQuites, "rdoNoRepairQuities", 0, 0, 65, 25);
    rdoBefRepairQuities = placed<QRadioButton>(gbRepairQuites, "rdoBefRepairQuities", 80, 0, 65, 25);
    rdoAftRepairQuities = placed<QRadioButton>(gbRepairQuites, "rdoAftRepairQuities", 160, 0, 65, 25);
    row2->addWidget(gbShowDatas);
    row2->addStretch(1);
    row2->addWidget(gbRepairQuites);
    rows->addLayout(row2, 0);

    // Row 3: the chart.
    auto *row3 = new QVBoxLayout;
    row3->setObjectName(QStringLiteral("verticalLayout_2"));
    row3->setSpacing(0);
    const QMargins m = row3->contentsMargins();
    row3->setContentsMargins(m.left(), m.top(), 0, 5);
    axWidget = new WebAxWidget(background);
    axWidget->setObjectName(QStringLiteral("axWidget"));
    axWidget->setControl(QStringLiteral("{8856f961-340a-11d0-a96b-00c04fd705a2}"));
    row3->addWidget(axWidget);
    rows->addLayout(row3, 5);

    // Row 4: the detail table.
    auto *row4 = new QVBoxLayout;
    row4->setObjectName(QStringLiteral("verticalLayout_4"));
    row4->setSpacing(6);
    row4->setContentsMargins(9, 7, 9, row4->contentsMargins().bottom());
    twHoldingDetailList = new QTableWidget(background);
    twHoldingDetailList->setObjectName(QStringLiteral("twHoldingDetailList"));
    twHoldingDetailList->setMinimumHeight(200);
    row4->addWidget(twHoldingDetailList);
    rows->addLayout(row4, 4);

    // Row 5: export.
    auto *row5 = new QHBoxLayout;
    row5->setObjectName(QStringLiteral("horizontalLayout_4"));
    row5->setContentsMargins(0, 5, 9, 2);
    row5->addStretch(1);
    progressBar = new QProgressBar(background);
    progressBar->setObjectName(QStringLiteral("progressBar"));
    progressBar->setFixedSize(200, 17);
    row5->addWidget(progressBar);
    row5->addSpacing(10);
    btnExportExcel = new QToolButton(background);
    btnExportExcel->setObjectName(QStringLiteral("btnExportExcel"));
    btnExportExcel->setMinimumSize(101, 32);
    row5->addWidget(btnExportExcel);
    rows->addLayout(row5, 0);

    QMetaObject::connectSlotsByName(this);
}

void holderinfoformLO_IOSituation::changeValueAndChart()
{
    redrawLineChart();
    showHoldingDetailList();
}

void holderinfoformLO_IOSituation::setPriceKind(int kind)
{
    m_priceKind = kind;
    redrawLineChart();
    showHoldingDetailList();
}

void holderinfoformLO_IOSituation::on_rdoNoRepairQuities_clicked()
{
    setPriceKind(PriceNoAdjustment);
}

void holderinfoformLO_IOSituation::on_rdoBefRepairQuities_clicked()
{
    setPriceKind(PriceForwardAdjusted);
}

void holderinfoformLO_IOSituation::on_rdoAftRepairQuities_clicked()
{
    setPriceKind(PriceBackwardAdjusted);
}

void holderinfoformLO_IOSituation::on_rdoNoShowDatas_clicked()
{
    LOG_START("%s", "");
    m_showDatas = 0;
    lblShowDataInfo->setStyleSheet(QSS_LABEL);
    redrawLineChart();
    LOG_END("%s", "");
}

void holderinfoformLO_IOSituation::on_rdoShowDatas_clicked()
{
    LOG_START("%s", "");
    m_showDatas = 1;
    lblShowDataInfo->setStyleSheet(QSS_LABEL_RED);
    redrawLineChart();
    LOG_END("%s", "");
}

void holderinfoformLO_IOSituation::on_axWidget_NavigateComplete(QString url)
{
    Q_UNUSED(url);
    m_pageLoaded = true;
}

void holderinfoformLO_IOSituation::on_axWidget_ProgressChange(int a, int b)
{
    if (a == b && m_pageLoaded) {
        showLineChart();
        m_pageLoaded = false;
    }
}

void holderinfoformLO_IOSituation::showLineChart()
{
    LOG_START("%s", "");
    redrawLineChart();
    LOG_END("%s", "");
}

void holderinfoformLO_IOSituation::redrawLineChart()
{
    emit m_document->renderLineChart();
}

void holderinfoformLO_IOSituation::buildLineChart()
{
    LOG_START("%s", "");
    const QList<QStringList> costRows = m_db->getHolderStockCost(m_holderId, m_rangeBar->dateTo());
    const QList<QStringList> chartRows =
        m_db->getRangeListByDate(m_holderId, m_rangeBar->dateFrom(), m_rangeBar->dateTo(), m_priceKind);
    const QJsonObject option = holdingHistoryChartOption(chartRows, costRows, m_showDatas == 1);
    axWidget->execScript(lineChartScript(chartJsonText(option), axWidget->height() - 30));
    LOG_END("%s", "");
}

void holderinfoformLO_IOSituation::showHoldingDetailList()
{
    LOG_START("%s", "");
    QTableWidget *t = twHoldingDetailList;
    t->setSortingEnabled(false);
    t->clearContents();
    const QList<QStringList> rows =
        m_db->getHoldingDetail(m_holderId, m_rangeBar->dateFrom(), m_rangeBar->dateTo(), m_priceKind);
    t->setRowCount(rows.size());
    const QList<QStringList> costRows = m_db->getHolderStockCost(m_holderId, m_rangeBar->dateTo());
    for (int i = 0; i < rows.size(); ++i) {
        const QStringList &r = rows.at(i);
        t->setRowHeight(i, 30);
        const QString cost = calcHoldingCost(costRows, r.value(0));
        auto *date = new QTableWidgetItem(r.value(0));
        date->setTextAlignment(Qt::AlignCenter);
        t->setItem(i, 0, date);
        const bool heldNothing = r.value(1) == QLatin1String("0") && r.value(2) == kNoFigure
            && r.value(3) == QLatin1String("0") && r.value(4) == kNoFigure && r.value(5) == QLatin1String("0")
            && r.value(6) == kNoFigure && cost == kNoFigure;
        if (heldNothing) {
            for (int c = 1; c <= 7; ++c)
                t->setItem(i, c, new QTableWidgetItem(kMissing));
        } else {
            for (int c : {1, 3, 5})
                t->setItem(i, c, numberItem(QVariant::fromValue<qlonglong>(r.value(c).toLongLong()), formatThousands(r.value(c), 0)));
            for (int c : {2, 4, 6})
                t->setItem(i, c, numberItem(r.value(c).toDouble(), r.value(c)));
            t->setItem(i, 7, cost == kNoFigure ? new QTableWidgetItem(kMissing)
                                               : numberItem(cost.toDouble(), formatThousands(cost, 0)));
        }
        const QString price = r.value(8);
        t->setItem(i, 8, price == kNoFigure ? new QTableWidgetItem(kMissing)
                                            : numberItem(price.toDouble(), formatThousands(price, 0)));
        for (int c = 1; c <= 8; ++c)
            t->item(i, c)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    t->setSortingEnabled(true);
    if (t->rowCount() > 0)
        t->selectRow(0);
    LOG_END("%s", "");
}

void holderinfoformLO_IOSituation::on_btnExportExcel_clicked()
{
    LOG_WRITE(LOG_TAG_EXCEL_START, "%s", "");
    m_exportPath = excelexportflow::askTargetPath(this, QStringLiteral("导出股东持股过程明细列表文件"),
                                                  defaultExportFileName(m_holderName));
    if (m_exportPath.isEmpty())
        return;
    QTableWidget *t = twHoldingDetailList;
    const int count = t->rowCount();
    progressBar->setRange(0, count + 1);
    progressBar->setValue(1);
    progressBar->show();
    // The rows in the order the table shows them (the user may have sorted it).
    QList<QStringList> rows;
    for (int i = 0; i < count; ++i) {
        QStringList row;
        for (int c = 0; c < 9; ++c)
            row << (t->item(i, c) ? t->item(i, c)->text() : QString());
        rows << row;
    }
    QStringList headers;
    for (int c = 0; c < 9; ++c)
        headers << (t->horizontalHeaderItem(c) ? t->horizontalHeaderItem(c)->text() : QString());
    const bool saved = excelexport::writeHoldingHistoryWorkbook(m_exportPath, headers, rows,
                                                                [this](int k) { progressBar->setValue(k); });
    progressBar->setValue(count + 1);
    excelexportflow::finish(this, m_exportPath, saved, excelexportflow::OpenOffer::KeepClosedByDefault);
    progressBar->hide();
    LOG_WRITE(LOG_TAG_EXCEL_END, "%s", "");
}

bool holderinfoformLO_IOSituation::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == twHoldingDetailList && event->type() == QEvent::Resize) {
        const int w = static_cast<QResizeEvent *>(event)->size().width();
        static const double shares[8] = {0.11, 0.13, 0.10, 0.13, 0.10, 0.13, 0.10, 0.10};
        for (int c = 0; c < 8; ++c)
            twHoldingDetailList->setColumnWidth(c, int(w * shares[c]));
        // Only whole rows below the header: the height is cut to the header and full rows.
        const int h = static_cast<QResizeEvent *>(event)->size().height();
        const int whole = 37 + 2 + ((h - 37) / 30) * 30;
        if (h > 37 && whole != h)
            twHoldingDetailList->resize(twHoldingDetailList->width(), whole);
        return false;
    }
    return QWidget::eventFilter(watched, event);
}
