#include "investordirectorypromptpopform.h"

#include "common/Logger.h"
#include "framer/comwidgets.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QScrollBar>
#include <QToolButton>

investorDirectoryPromptPopForm::investorDirectoryPromptPopForm(int successCount, int failedCount,
                                                               QList<QCOM_InvestorDirectoryItem *> list,
                                                               QWidget *parent)
    : DraggablePopup(parent)
    , m_successCount(successCount)
    , repeatInvestorDirectoryList(list)
{
    LOG_START("Param:%d,%d,%d", successCount, failedCount, int(list.size()));
    repeatInvestorDirectoryList.removeAll(nullptr);
    initUI();
    initData();
    showInvestorDetail();
    LOG_END("Return:");
}

investorDirectoryPromptPopForm::~investorDirectoryPromptPopForm() = default;

void investorDirectoryPromptPopForm::initUI()
{
    QWidget *body = setUpPopForm(this, QStringLiteral("提示"), QSize(550, 440));

    lblAddHint = new QLabel;
    lblAddHint->setObjectName(QStringLiteral("hintDialogHugeFont"));
    lblAddHint->setAlignment(Qt::AlignCenter);
    lblAddHint->setTextFormat(Qt::RichText);
    placeInArea(body, QRect(0, 40, 530, 60), QMargins(80, 0, 80, 0), lblAddHint);

    lblExistHint = new QLabel(QStringLiteral("投资者名录已存在如下信息："));
    lblExistHint->setObjectName(QStringLiteral("hintDialogNormalFont"));
    placeInArea(body, QRect(0, 100, 530, 40), QMargins(60, 0, 60, 0), lblExistHint);

    twDetail = new COMTableWidget;
    twDetail->setObjectName(QStringLiteral("twDetail"));
    twDetail->setColumnCount(2);
    twDetail->setHorizontalHeaderLabels({QStringLiteral("股东名称"), QStringLiteral("联系方式")});
    twDetail->setRowCount(0);
    twDetail->verticalHeader()->setVisible(false);
    twDetail->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    twDetail->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    twDetail->setEditTriggers(QAbstractItemView::NoEditTriggers);
    twDetail->setSelectionBehavior(QAbstractItemView::SelectRows);
    twDetail->setSelectionMode(QAbstractItemView::SingleSelection);
    twDetail->setFrameShape(QFrame::NoFrame);
    twDetail->setFocusPolicy(Qt::NoFocus);
    QHeaderView *header = twDetail->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(true);
    header->setDefaultSectionSize(10);
    header->setStretchLastSection(true);
    header->setStyleSheet(QSS_HEADER_32);
    twDetail->setStyleSheet(QSS_TABLE_WIDGET + QStringLiteral("QTableWidget{selection-color:rgb(85,85,85);}"));
    twDetail->verticalScrollBar()->setStyleSheet(QSS_VSCROLL_HEADER_32);
    twDetail->horizontalScrollBar()->setStyleSheet(QSS_HSCROLL);
    placeInArea(body, QRect(0, 140, 530, 155), QMargins(80, 0, 80, 0), twDetail);

    lblOperateHint = new QLabel(QStringLiteral("确定覆盖更新投资者名录中的信息？"));
    lblOperateHint->setObjectName(QStringLiteral("hintDialogRedNormalFont"));
    lblOperateHint->setAlignment(Qt::AlignCenter);
    placeInArea(body, QRect(0, 295, 530, 55), QMargins(60, 0, 60, 0), lblOperateHint);

    auto *row = new QWidget(body);
    row->setGeometry(0, 350, 530, 40);
    auto *buttons = new QHBoxLayout(row);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(0);
    tBtnOk = new QToolButton(row);
    tBtnOk->setObjectName(QStringLiteral("tBtnOk"));
    tBtnOk->setText(QStringLiteral("确定"));
    tBtnOk->setStyleSheet(QSS_BUTTON_BLUE);
    tBtnCancel = new QToolButton(row);
    tBtnCancel->setObjectName(QStringLiteral("tBtnCancel"));
    tBtnCancel->setText(QStringLiteral("取消"));
    tBtnCancel->setStyleSheet(QSS_BUTTON_WHITE);
    for (QToolButton *b : {tBtnOk, tBtnCancel}) {
        b->setMinimumSize(100, 32);
        b->setCursor(Qt::PointingHandCursor);
    }
    buttons->addStretch();
    buttons->addWidget(tBtnOk);
    buttons->addSpacing(40);
    buttons->addWidget(tBtnCancel);
    buttons->addStretch();
    connect(tBtnOk, &QToolButton::clicked, this, &investorDirectoryPromptPopForm::on_tBtnOk_clicked);
    connect(tBtnCancel, &QToolButton::clicked, this, &investorDirectoryPromptPopForm::on_tBtnCancel_clicked);
}

void investorDirectoryPromptPopForm::initData()
{
    twDetail->installEventFilter(this);
    connect(twDetail, &COMTableWidget::reachedBottom, this, &investorDirectoryPromptPopForm::onReachedBottom);
    if (m_successCount > 0)
        lblAddHint->setText(QStringLiteral("已成功添加 <font color='Red'><b>") + QString::number(m_successCount)
                            + QStringLiteral("</b></font> 条股东信息到企业投资者名录"));
    else
        lblAddHint->setText(QString());
}

void investorDirectoryPromptPopForm::fillRows(int from, int to)
{
    twDetail->setSortingEnabled(false);
    for (int i = from; i < to; ++i) {
        const QCOM_InvestorDirectoryItem *entry = repeatInvestorDirectoryList.at(i);
        twDetail->setRowHeight(i, RowHeight);
        const QString texts[2] = {entry->sName, entry->phone};
        for (int c = 0; c < 2; ++c) {
            auto *item = new QTableWidgetItem(texts[c]);
            item->setTextAlignment(Qt::AlignCenter);
            item->setToolTip(texts[c]);
            twDetail->setItem(i, c, item);
        }
    }
    twDetail->setSortingEnabled(true);
}

void investorDirectoryPromptPopForm::showInvestorDetail()
{
    twDetail->clearContents();
    twDetail->setRowCount(0);
    m_total = repeatInvestorDirectoryList.size();
    m_allLoaded = m_total < FirstPageRows;
    m_loaded = m_allLoaded ? m_total : FirstPageRows;
    twDetail->setRowCount(m_loaded);
    fillRows(0, m_loaded);
    if (m_loaded > 0)
        twDetail->selectRow(0);
}

void investorDirectoryPromptPopForm::onReachedBottom()
{
    if (twDetail->rowCount() == 0 || m_allLoaded)
        return;
    int target = m_loaded + PageRows;
    if (m_total < target) {
        target = m_total;
        m_allLoaded = true;
    }
    // Rows are added at the end whatever the current sort order; sorting resumes after.
    twDetail->setSortingEnabled(false);
    twDetail->setRowCount(target);
    fillRows(m_loaded, target);
    m_loaded = target;
}

bool investorDirectoryPromptPopForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == twDetail && event->type() == QEvent::Resize)
        twDetail->setColumnWidth(0, int(twDetail->width() * 0.6));
    return DraggablePopup::eventFilter(watched, event);
}

void investorDirectoryPromptPopForm::on_tBtnOk_clicked()
{
    // The whole list in its own order, also the entries not yet shown, whatever the sort.
    const QList<QCOM_InvestorDirectoryItem *> all = repeatInvestorDirectoryList;
    emit sendCoverInvestorDirectorySignal(all);
    close();
}

void investorDirectoryPromptPopForm::on_tBtnCancel_clicked()
{
    close();
}
