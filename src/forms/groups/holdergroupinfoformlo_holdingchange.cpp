#include "forms/groups/holdergroupinfoformlo_holdingchange.h"

#include "DBSrc/dbburiedpoint.h"
#include "DBSrc/dbholdergroupinfo.h"
#include "common/ChartScripts.h"
#include "common/ExcelExportLayout.h"
#include "common/GroupCharts.h"
#include "common/Logger.h"
#include "common/Prompt.h"
#include "common/TextHelpers.h"
#include "common/constants.h"
#include "forms/compareopeners.h"
#include "forms/excelexportflow.h"
#include "forms/groups/groupdialogkit.h"
#include "framer/daterangebar.h"
#include "platform/webview/document.h"
#include "platform/webview/webaxwidget.h"
#include "forms/compare/comparepagekit.h"
#include "forms/tablecells.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QRadioButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr int kMaxPeriods = 40;
enum { ColCheck = 0, ColDate, ColTotal, ColRatio, ColGeneral, ColCredit, ColPrice };

template <typename W>
W *at(QWidget *parent, const char *name, const QRect &rect)
{
    auto *w = new W(parent);
    w->setObjectName(QLatin1String(name));
    w->setGeometry(rect);
    return w;
}
} // namespace

holderGroupInfoFormLo_holdingChange::holderGroupInfoFormLo_holdingChange(QTabWidget *tabWidget, const QString &groupId,
                                                                         const QString &belongsPlate, QWidget *parent)
    : QWidget(parent), m_tabWidget(tabWidget), m_groupId(groupId), m_belongsPlate(belongsPlate)
{
    LOG_START("Param:%s", groupId.toUtf8().constData());
    setObjectName(QStringLiteral("holderGroupInfoFormLo_holdingChange"));
    resize(878, 790);
    setMinimumHeight(790);
    auto *outer = new QVBoxLayout(this);
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *background = new QWidget(this);
    background->setObjectName(QStringLiteral("backGroundWidget"));
    outer->addWidget(background);
    auto *rows = new QVBoxLayout(background);
    rows->setSpacing(0);
    rows->setContentsMargins(0, 0, 0, 2);

    m_rangeBar = new DateRangeBar(background);
    m_rangeBar->setObjectName(QStringLiteral("dateRangeBar"));
    rows->addWidget(m_rangeBar, 1);

    auto *row2 = new QHBoxLayout;
    row2->setContentsMargins(25, 5, 25, 0);
    auto *gbShowDatas = new QGroupBox(background);
    gbShowDatas->setObjectName(QStringLiteral("gbShowDatas"));
    gbShowDatas->setMinimumSize(530, 27);
    gbShowDatas->setStyleSheet(QStringLiteral("QGroupBox{border:0px;}"));
    rdoNoShowDatas = at<QRadioButton>(gbShowDatas, "rdoNoShowDatas", {0, 0, 75, 25});
    rdoShowDatas = at<QRadioButton>(gbShowDatas, "rdoShowDatas", {90, 0, 75, 25});
    lblShowDataInfo = at<QLabel>(gbShowDatas, "lblShowDataInfo", {170, 4, 340, 20});
    auto *gbRepair = new QGroupBox(background);
    gbRepair->setObjectName(QStringLiteral("gbRepairQuites"));
    gbRepair->setMinimumSize(230, 27);
    gbRepair->setStyleSheet(QStringLiteral("QGroupBox{border:0px;}"));
    auto *rdoNo = at<QRadioButton>(gbRepair, "rdoNoRepairQuities", {0, 0, 65, 25});
    auto *rdoBef = at<QRadioButton>(gbRepair, "rdoBefRepairQuities", {80, 0, 65, 25});
    auto *rdoAft = at<QRadioButton>(gbRepair, "rdoAftRepairQuities", {160, 0, 65, 25});
    row2->addWidget(gbShowDatas);
    row2->addStretch(1);
    row2->addWidget(gbRepair);
    rows->addLayout(row2);

    axWidget = new WebAxWidget(background);
    axWidget->setObjectName(QStringLiteral("axWidget"));
    axWidget->setControl(QStringLiteral("{8856f961-340a-11d0-a96b-00c04fd705a2}"));
    rows->addWidget(axWidget, 5);

    auto *tableArea = new QVBoxLayout;
    tableArea->setContentsMargins(5, 3, 5, 0);
    tableArea->setSpacing(0);
    auto *pickRow = new QHBoxLayout;
    pickRow->setSpacing(0);
    pickRow->setContentsMargins(0, 0, 0, 5);
    auto *lblRangeInfo = new QLabel(QStringLiteral("快速选择期数"), background);
    lblRangeInfo->setObjectName(QStringLiteral("lblRangeInfo"));
    lblRangeInfo->setFixedSize(90, 30);
    lblRangeInfo->setStyleSheet(QSS_LABEL);
    cbxRangeInfo = new QComboBox(background);
    cbxRangeInfo->setObjectName(QStringLiteral("cbxRangeInfo"));
    cbxRangeInfo->setFixedSize(100, 30);
    cbxRangeInfo->setStyleSheet(QSS_COMBO);
    lblSelectCountInfo = new QLabel(background);
    lblSelectCountInfo->setObjectName(QStringLiteral("lblSelectCountInfo"));
    lblSelectCountInfo->setMinimumSize(250, 30);
    lblSelectCountInfo->setTextFormat(Qt::RichText);
    lblSelectCountInfo->setStyleSheet(QSS_LABEL_NO_BORDER);
    auto *btnCompare = new QToolButton(background);
    btnCompare->setObjectName(QStringLiteral("btnCompare"));
    btnCompare->setFixedSize(100, 32);
    btnCompare->setText(QStringLiteral("一键对比"));
    auto *btnMultCompare = new QToolButton(background);
    btnMultCompare->setObjectName(QStringLiteral("btnMultCompare"));
    btnMultCompare->setFixedSize(100, 32);
    btnMultCompare->setText(QStringLiteral("一键环比"));
    pickRow->addWidget(lblRangeInfo);
    pickRow->addSpacing(5);
    pickRow->addWidget(cbxRangeInfo);
    pickRow->addSpacing(5);
    pickRow->addWidget(lblSelectCountInfo);
    pickRow->addStretch(1);
    pickRow->addWidget(btnCompare);
    pickRow->addSpacing(10);
    pickRow->addWidget(btnMultCompare);
    tableArea->addLayout(pickRow);
    twGroupCompareList = new QTableWidget(background);
    twGroupCompareList->setObjectName(QStringLiteral("twGroupCompareList"));
    tableArea->addWidget(twGroupCompareList);
    rows->addLayout(tableArea, 4);

    auto *bottom = new QHBoxLayout;
    bottom->setSpacing(0);
    bottom->setContentsMargins(5, 0, 5, 0);
    auto *boxHolder = new QWidget(background);
    boxHolder->setObjectName(QStringLiteral("widget_3"));
    boxHolder->setFixedSize(300, 32);
    cbxSelectAll = at<QCheckBox>(boxHolder, "cbxSelectAll", {0, 0, 200, 32});
    progressBar = new QProgressBar(background);
    progressBar->setObjectName(QStringLiteral("progressBar"));
    progressBar->setFixedSize(200, 17);
    progressBar->setStyleSheet(QSS_PROGRESS_BAR);
    auto *btnOutputExcel = new QToolButton(background);
    btnOutputExcel->setObjectName(QStringLiteral("btnOutputExcel"));
    btnOutputExcel->setFixedSize(100, 32);
    btnOutputExcel->setText(QStringLiteral("导出Excel"));
    bottom->addWidget(boxHolder);
    bottom->addStretch(1);
    bottom->addWidget(progressBar);
    bottom->addSpacing(10);
    bottom->addWidget(btnOutputExcel);
    rows->addLayout(bottom);
    QMetaObject::connectSlotsByName(this);

    // Looks and texts.
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("QWidget#holderGroupInfoFormLo_holdingChange{background-color:white;}"));
    rdoNoShowDatas->setText(QStringLiteral("隐藏数据"));
    rdoShowDatas->setText(QStringLiteral("显示数据"));
    lblShowDataInfo->setText(QStringLiteral("（ 期数过多易使显示数据重叠，请根据实际情况调整期数。）"));
    // The hint of every chart page with data labels: small grey text, red while labels show.
    lblShowDataInfo->setStyleSheet(comparepage::hintStyle(false));
    fitShowDataInfo();
    rdoNo->setText(QStringLiteral("不复权"));
    rdoBef->setText(QStringLiteral("前复权"));
    rdoAft->setText(QStringLiteral("后复权"));
    for (QRadioButton *r : {rdoNoShowDatas, rdoShowDatas, rdoNo, rdoBef, rdoAft}) {
        r->setStyleSheet(QSS_RADIO_BUTTON);
        r->setCursor(Qt::PointingHandCursor);
    }
    rdoNoShowDatas->setChecked(true);
    rdoNo->setChecked(true);
    btnOutputExcel->setStyleSheet(QSS_BUTTON_BLUE);
    btnCompare->setStyleSheet(QSS_BUTTON_BLUE_OUTLINE);
    btnMultCompare->setStyleSheet(QSS_BUTTON_BLUE_OUTLINE);
    for (QWidget *w : std::initializer_list<QWidget *>{btnOutputExcel, btnCompare, btnMultCompare, cbxSelectAll})
        w->setCursor(Qt::PointingHandCursor);
    cbxSelectAll->setText(QStringLiteral("全选"));
    cbxSelectAll->setStyleSheet(QSS_CHECK_BOX);
    cbxRangeInfo->addItems({QStringLiteral("未选择"), QStringLiteral("最近三个月"), QStringLiteral("最近半年"),
                            QStringLiteral("最近一年"), QStringLiteral("本年度")});
    cbxRangeInfo->setCurrentIndex(0);
    connect(cbxRangeInfo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &holderGroupInfoFormLo_holdingChange::selectCbxDateRange);
    groupkit::setUpListTable(twGroupCompareList, {QStringLiteral("选择"), QStringLiteral("股东期数"),
                                                  QStringLiteral("持股数量(股)"), QStringLiteral("持股比例(%)"),
                                                  QStringLiteral("普通持股\n数量(股)"), QStringLiteral("信用持股\n数量(股)"),
                                                  QStringLiteral("收盘价(元)")});
    twGroupCompareList->horizontalHeader()->setFixedHeight(37);
    twGroupCompareList->horizontalHeader()->setStyleSheet(QSS_HEADER_37);
    connect(cbxSelectAll, &QCheckBox::clicked, this, &holderGroupInfoFormLo_holdingChange::selectAllData);
    progressBar->hide();

    m_db = new dbHolderGroupInfo;
    m_rangeBar->setDates(m_db->getDateList());
    connect(m_rangeBar, &DateRangeBar::rangeChanged, this, &holderGroupInfoFormLo_holdingChange::changeValueAndChart);
    m_document = new Document;
    connect(m_document, &Document::renderLineChart, this, &holderGroupInfoFormLo_holdingChange::buildLineChart);
    m_pageLoaded = false;
    axWidget->navigate(chartPagePath(WEB_LINE_PAGE));
    showCompareGroupList();
    twGroupCompareList->installEventFilter(this);
    LOG_END("%s", "");
}

holderGroupInfoFormLo_holdingChange::~holderGroupInfoFormLo_holdingChange()
{
    delete m_document;
    delete m_db;
}

void holderGroupInfoFormLo_holdingChange::changeValueAndChart()
{
    // The bar reports usable ranges only (a start after the end was refused there with I0005).
    redrawLineChart();
    showCompareGroupList();
}

void holderGroupInfoFormLo_holdingChange::redrawLineChart()
{
    emit m_document->renderLineChart();
}

void holderGroupInfoFormLo_holdingChange::setPriceMode(int mode)
{
    m_priceMode = mode;
    redrawLineChart();
    showCompareGroupList();
}

void holderGroupInfoFormLo_holdingChange::setLabelMode(int mode)
{
    m_labelMode = mode;
    lblShowDataInfo->setStyleSheet(comparepage::hintStyle(mode == 1));
    fitShowDataInfo();
    redrawLineChart();
}

void holderGroupInfoFormLo_holdingChange::fitShowDataInfo()
{
    // The hint is never cut: its label is as wide as its text, and its box makes room for it.
    lblShowDataInfo->ensurePolished();
    const QRect place = lblShowDataInfo->geometry();
    const int width = qMax(340, lblShowDataInfo->sizeHint().width());
    lblShowDataInfo->setGeometry(place.x(), place.y(), width, place.height());
    if (QWidget *box = lblShowDataInfo->parentWidget())
        box->setMinimumWidth(qMax(530, place.x() + width + 10));
}

void holderGroupInfoFormLo_holdingChange::on_axWidget_NavigateComplete(QString)
{
    m_pageLoaded = true;
}

void holderGroupInfoFormLo_holdingChange::on_axWidget_ProgressChange(int a, int b)
{
    if (a == b && m_pageLoaded) {
        m_pageLoaded = false;
        redrawLineChart();
    }
}

void holderGroupInfoFormLo_holdingChange::buildLineChart()
{
    const QString from = m_rangeBar->dateFrom(), to = m_rangeBar->dateTo();
    const QList<QStringList> rows = m_db->getRangeData(from, to, m_groupId, m_priceMode);
    m_lastScript = lineChartScript(chartJsonText(groupHoldingChartOption(rows, from, to, m_labelMode == 1)),
                                   axWidget->height() - 30);
    axWidget->execScript(m_lastScript);
}

void holderGroupInfoFormLo_holdingChange::showCompareGroupList()
{
    LOG_START("Param:%s,%s,%d", m_rangeBar->dateFrom().toUtf8().constData(), m_rangeBar->dateTo().toUtf8().constData(),
              m_priceMode);
    QTableWidget *t = twGroupCompareList;
    t->clearContents();
    const QList<QStringList> rows = m_rangeBar->dates().isEmpty()
        ? QList<QStringList>()
        : m_db->getCompareGroupList(m_rangeBar->dateFrom(), m_rangeBar->dateTo(), m_groupId, m_priceMode);
    t->setRowCount(rows.size());
    auto right = [](const QString &text) {
        auto *item = new QTableWidgetItem(text);
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return item;
    };
    for (int r = 0; r < rows.size(); ++r) {
        const QStringList &row = rows.at(r);
        t->setRowHeight(r, 30);
        QCheckBox *box = groupkit::addRowCheckBox(t, r);
        connect(box, &QCheckBox::clicked, this, &holderGroupInfoFormLo_holdingChange::doRecalculateTotal);
        auto *date = new QTableWidgetItem(row.at(0));
        date->setTextAlignment(Qt::AlignCenter);
        t->setItem(r, ColDate, date);
        const bool none = row.at(1) == QLatin1String("0") && row.at(2) == QLatin1String("0.00")
            && row.at(3) == QLatin1String("0") && row.at(5) == QLatin1String("0");
        t->setItem(r, ColTotal, right(none ? QStringLiteral("--") : formatThousands(row.at(1), 0)));
        t->setItem(r, ColRatio, right(none ? QStringLiteral("--") : row.at(2)));
        t->setItem(r, ColGeneral, right(none ? QStringLiteral("--") : formatThousands(row.at(3), 0)));
        t->setItem(r, ColCredit, right(none ? QStringLiteral("--") : formatThousands(row.at(5), 0)));
        const QString price = row.at(8) == QLatin1String("0.00") ? QStringLiteral("--") : row.at(8);
        QTableWidgetItem *priceItem = right(price);
        priceItem->setToolTip(price);
        t->setItem(r, ColPrice, priceItem);
    }
    selectCbxDateRange();
    LOG_END("Return:%d", int(rows.size()));
}

void holderGroupInfoFormLo_holdingChange::selectCbxDateRange()
{
    const int pick = cbxRangeInfo->currentIndex();
    const QDate today = QDate::currentDate();
    QString from, to = today.toString(QStringLiteral("yyyy-MM-dd"));
    if (pick == 1)
        from = today.addMonths(-3).toString(QStringLiteral("yyyy-MM-dd"));
    else if (pick == 2)
        from = today.addMonths(-6).toString(QStringLiteral("yyyy-MM-dd"));
    else if (pick == 3)
        from = today.addMonths(-12).toString(QStringLiteral("yyyy-MM-dd"));
    else if (pick == 4)
        from = QString::number(today.year()) + QStringLiteral("-01-01");
    for (int r = 0; r < twGroupCompareList->rowCount(); ++r) {
        QCheckBox *box = groupkit::rowCheckBox(twGroupCompareList, r);
        const QString date = twGroupCompareList->item(r, ColDate)->text();
        if (box)
            box->setChecked(pick != 0 && from <= date && date <= to);
    }
    doRecalculateTotal();
}

void holderGroupInfoFormLo_holdingChange::setCountLabel(int n)
{
    m_checkedCount = n;
    lblSelectCountInfo->setText(n <= kMaxPeriods
                                    ? QStringLiteral("（已选 %1 期，最多可选 40 期）").arg(n)
                                    : QStringLiteral("（已选<font color='red'> %1 </font>期，最多可选<font color='red'> 40 </font>期）").arg(n));
}

void holderGroupInfoFormLo_holdingChange::doRecalculateTotal()
{
    const int n = groupkit::checkedRowCount(twGroupCompareList);
    setCountLabel(n);
    cbxSelectAll->setChecked(n == twGroupCompareList->rowCount());
}

void holderGroupInfoFormLo_holdingChange::selectAllData(bool checkState)
{
    for (int r = 0; r < twGroupCompareList->rowCount(); ++r)
        if (QCheckBox *box = groupkit::rowCheckBox(twGroupCompareList, r))
            box->setChecked(checkState);
    setCountLabel(checkState ? twGroupCompareList->rowCount() : 0);
}

QStringList holderGroupInfoFormLo_holdingChange::checkedPeriods() const
{
    QStringList periods;
    for (int r = 0; r < twGroupCompareList->rowCount(); ++r)
        if (QCheckBox *box = groupkit::rowCheckBox(twGroupCompareList, r); box && box->isChecked())
            periods << twGroupCompareList->item(r, ColDate)->text();
    return periods;
}

void holderGroupInfoFormLo_holdingChange::on_btnCompare_clicked()
{
    ClickRecorder record(QStringLiteral("分组信息--一键对比"));
    const QStringList periods = checkedPeriods();
    if (periods.isEmpty()) {
        showError(QStringLiteral("E0012"), QString(), QString(), this);
        return;
    }
    if (periods.size() == 1) {
        showError(QStringLiteral("E0070"), QString(), QString(), this);
        return;
    }
    auto confirmed = [this](bool comparable) {
        if (comparable)
            return true;
        PromptRequest ask;
        ask.icon = PromptIcon::Question;
        ask.code = QStringLiteral("Q0030");
        ask.withCancel = true;
        ask.parent = this;
        return showMessage(ask) == PROMPT_OK;
    };
    if (periods.size() == 2) {
        if (confirmed(m_db->checkCompareFilesType(periods.at(0), periods.at(1))))
            CompareOpeners::openTwoPeriod(m_tabWidget, periods.at(0), periods.at(1), m_groupId, this);
        return;
    }
    if (periods.size() > kMaxPeriods) {
        showError(QStringLiteral("E0075"), QString(), QString(), this);
        return;
    }
    if (confirmed(m_db->checkMultiCompareFilesType(periods)))
        CompareOpeners::openMultiPeriod(m_tabWidget, periods, m_groupId, this);
}

void holderGroupInfoFormLo_holdingChange::on_btnMultCompare_clicked()
{
    ClickRecorder record(QStringLiteral("分组信息--一键环比"));
    const QStringList periods = checkedPeriods();
    if (periods.isEmpty()) {
        showError(QStringLiteral("E0012"), QString(), QString(), this);
        return;
    }
    if (periods.size() == 1) {
        showError(QStringLiteral("E0070"), QString(), QString(), this);
        return;
    }
    if (periods.size() > kMaxPeriods) {
        showError(QStringLiteral("E0075"), QString(), QString(), this);
        return;
    }
    if (!m_db->checkMultiCompareFilesType(periods)) {
        PromptRequest ask;
        ask.icon = PromptIcon::Question;
        ask.code = QStringLiteral("Q0030");
        ask.withCancel = true;
        ask.parent = this;
        if (showMessage(ask) != PROMPT_OK)
            return;
    }
    CompareOpeners::openLinked(m_tabWidget, periods, m_groupId, this);
}

QString holderGroupInfoFormLo_holdingChange::exportFileName() const
{
    const QStringList periods = checkedPeriods();
    if (periods.isEmpty())
        return QString();
    return getMarketLabel() + periods.last() + QStringLiteral("期 ~ ") + periods.first() + QStringLiteral("期 对比分析.xlsx");
}

void holderGroupInfoFormLo_holdingChange::on_btnOutputExcel_clicked()
{
    LOG_START("%s", "");
    ClickRecorder record(QStringLiteral("分组信息--导出Excel"));
    const QStringList periods = checkedPeriods();
    if (periods.isEmpty()) {
        showError(QStringLiteral("E0012"), QString(), QString(), this);
        return;
    }
    if (periods.size() == 1) {
        showError(QStringLiteral("E0070"), QString(), QString(), this);
        return;
    }
    const bool remembered = !m_db->getFileUrl(QStringLiteral("1")).isEmpty();
    const QString path = excelexportflow::askTargetPath(
        this, remembered ? QStringLiteral("导出分组分期统计信息文件") : QStringLiteral("导出分组分组统计信息文件"), exportFileName());
    if (path.isEmpty())
        return;
    QList<QStringList> rows;
    for (int r = 0; r < twGroupCompareList->rowCount(); ++r) {
        QCheckBox *box = groupkit::rowCheckBox(twGroupCompareList, r);
        if (!box || !box->isChecked())
            continue;
        QStringList row;
        for (int c = ColDate; c <= ColPrice; ++c)
            row << twGroupCompareList->item(r, c)->text();
        rows << row;
    }
    progressBar->setRange(0, twGroupCompareList->rowCount() + 1);
    progressBar->setValue(1);
    progressBar->show();
    QStringList headers;
    for (int c = ColDate; c <= ColPrice; ++c)
        headers << twGroupCompareList->horizontalHeaderItem(c)->text();
    const bool saved = excelexport::writeShownTableWorkbook(path, periods.last() + QStringLiteral("期~") + periods.first()
                                                                      + QStringLiteral("期 分组对比分析"),
                                                            headers, {12.71, 18.71, 15.71, 18.71, 18.71, 12.71}, rows,
                                                            [this](int k) { progressBar->setValue(k + 1); });
    progressBar->setValue(progressBar->maximum());
    excelexportflow::finish(this, path, saved);
    progressBar->hide();
    LOG_END("Return:%d", int(saved));
}

bool holderGroupInfoFormLo_holdingChange::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == twGroupCompareList && event->type() == QEvent::Resize) {
        const int w = twGroupCompareList->width();
        const int percent[] = {6, 13, 18, 13, 18, 18};
        for (int c = 0; c < 6; ++c)
            twGroupCompareList->setColumnWidth(c, w * percent[c] / 100);
        tablecells::fitCheckTable(twGroupCompareList, cbxSelectAll, 37);
    }
    return QWidget::eventFilter(watched, event);
}
