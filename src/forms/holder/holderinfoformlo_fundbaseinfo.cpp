/*
 * Shows the basic data of a fund in a grid of six rows and exports the shown texts to a workbook.
 * The page starts out waiting, with a spinner and a disabled export button, and leaves that state
 * in one of two ways. For a reply, setFundBaseInfo hands over the record and fundBaseInfoReplySlot
 * then displays it; for a failure, showServiceFailure does both steps with an empty record and a
 * notice. m_loaded and m_failure keep the outcome, and the export goes by them, not by what the
 * grid contains.
 */
#include "forms/holder/holderinfoformlo_fundbaseinfo.h"

#include "common/CommonItems.h"
#include "common/ExcelExportLayout.h"
#include "common/Logger.h"
#include "common/ProductInfoText.h"
#include "common/constants.h"
#include "forms/excelexportflow.h"
#include "framer/servicenotice.h"
#include "framer/waitingspinnerwidget.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QSpacerItem>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kGridStyle = QStringLiteral("QTableWidget{color:rgb(85,85,85);font-size:") + FONT_SIZE_NORMAL
                           + QStringLiteral(";font-family:'") + FONT_FAMILY + QStringLiteral("';border:none;}");

// Makes both kinds of cell, centred grey captions and left-aligned values with a tooltip. The new
// item has no owner until the caller passes it to setItem.
QTableWidgetItem *gridItem(const InfoGridCell &cell, bool isLabel)
{
    auto *item = new QTableWidgetItem(cell.text);
    if (isLabel) {
        item->setTextAlignment(Qt::AlignCenter);
        item->setBackground(QColor(247, 247, 247));
    } else {
        item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        item->setToolTip(cell.toolTip);
    }
    return item;
}

} // namespace

holderInfoFormLO_FundBaseInfo::holderInfoFormLO_FundBaseInfo(QWidget *parent) : QWidget(parent)
{
    buildForm();
    doInit();
    twFundBaseInfo->installEventFilter(this);
}

// The page owns the last record it was given.
holderInfoFormLO_FundBaseInfo::~holderInfoFormLO_FundBaseInfo()
{
    delete m_item;
}

void holderInfoFormLO_FundBaseInfo::buildForm()
{
    setObjectName(QStringLiteral("holderInfoFormLO_FundBaseInfo"));
    resize(876, 295);
    setMinimumSize(876, 295);
    auto *outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout_2"));
    outer->setSpacing(0);
    const QMargins m = outer->contentsMargins();
    outer->setContentsMargins(m.left(), m.top(), 6, 4);
    auto *inner = new QVBoxLayout;
    inner->setObjectName(QStringLiteral("verticalLayout"));
    inner->setSpacing(0);
    const QMargins im = inner->contentsMargins();
    inner->setContentsMargins(im.left(), im.top(), im.right(), 0);
    outer->addLayout(inner);
    twFundBaseInfo = new QTableWidget(this);
    twFundBaseInfo->setObjectName(QStringLiteral("twFundBaseInfo"));
    twFundBaseInfo->setColumnCount(6);
    inner->addWidget(twFundBaseInfo);
    auto *row = new QHBoxLayout;
    row->setObjectName(QStringLiteral("horizontalLayout"));
    row->setSpacing(0);
    const QMargins rm = row->contentsMargins();
    row->setContentsMargins(rm.left(), 0, 2, 2);
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    btnExportFundBaseInfo = new QToolButton(this);
    btnExportFundBaseInfo->setObjectName(QStringLiteral("btnExportFundBaseInfo"));
    btnExportFundBaseInfo->setMinimumSize(100, 32);
    row->addWidget(btnExportFundBaseInfo);
    inner->addLayout(row);
    // Needs the button and its object name to exist, since on_btnExportFundBaseInfo_clicked is
    // connected through that name.
    QMetaObject::connectSlotsByName(this);
}

void holderInfoFormLO_FundBaseInfo::doInit()
{
    QTableWidget *t = twFundBaseInfo;
    t->horizontalHeader()->hide();
    t->verticalHeader()->hide();
    t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setFrameShape(QFrame::NoFrame);
    t->setFocusPolicy(Qt::NoFocus);
    t->setSelectionMode(QAbstractItemView::NoSelection);
    // Six rows of 40 pixels take 240 of the page's minimum height of 295, which leaves 55 for the
    // margins and the export button. As the scroll bars are off, more rows need a larger minimum.
    t->setRowCount(6);
    for (int r = 0; r < 6; ++r)
        t->setRowHeight(r, 40);
    t->setStyleSheet(kGridStyle);

    btnExportFundBaseInfo->setCursor(Qt::PointingHandCursor);
    btnExportFundBaseInfo->setText(QStringLiteral("导出产品信息"));
    btnExportFundBaseInfo->setStyleSheet(QSS_BUTTON_BLUE);
    btnExportFundBaseInfo->setEnabled(false); // nothing to export while the reply is awaited

    for (const InfoGridCell &label : fundBaseInfoLabels())
        t->setItem(label.row, label.column, gridItem(label, true));
    // Rows 4 and 5 hold one long value each, in column 1 across to column 5; the export reads them
    // accordingly.
    t->setSpan(4, 1, 1, 5);
    t->setSpan(5, 1, 1, 5);

    m_spinner = new WaitingSpinnerWidget(this, true, true);
    // Started here, so the page counts as waiting from its construction until a reply or a failure
    // stops the spinner.
    m_spinner->start();
}

// Takes ownership of the record and deletes the one before. The grid is not touched, so
// fundBaseInfoReplySlot has to follow. Null is accepted and leaves the page without a record.
void holderInfoFormLO_FundBaseInfo::setFundBaseInfo(QCOM_FundBaseInfoItem *item)
{
    // Passing the current record again must not delete it, or m_item would point to freed memory.
    if (item == m_item)
        return;
    delete m_item;
    m_item = item;
}

bool holderInfoFormLO_FundBaseInfo::isWaiting() const
{
    return m_spinner->isSpinning();
}

// Expects the record to be set already. It also clears the traces of an earlier failure, both the
// notice and its text; with a null record the grid shows empty data and the export stays disabled.
void holderInfoFormLO_FundBaseInfo::fundBaseInfoReplySlot()
{
    m_spinner->stop();
    servicenotice::hide(twFundBaseInfo);
    m_loaded = m_item != nullptr;
    m_failure.clear();
    showFundBaseInfo();
    btnExportFundBaseInfo->setEnabled(m_loaded);
}

void holderInfoFormLO_FundBaseInfo::showServiceFailure(const QString &text)
{
    m_spinner->stop();
    // An empty record replaces any earlier one, so no old fund data remains under the notice.
    setFundBaseInfo(new QCOM_FundBaseInfoItem);
    // Set explicitly, because m_item is not null here although nothing was loaded.
    m_loaded = false;
    m_failure = text;
    showFundBaseInfo();
    servicenotice::show(twFundBaseInfo, text);
    // The "--" under the notice are no record: the export says so when it is asked for.
    btnExportFundBaseInfo->setEnabled(true);
}

// Replaces the value cells only; the captions from doInit stay. Without a record the cells are
// made from a default one, so texts of an earlier record do not linger.
void holderInfoFormLO_FundBaseInfo::showFundBaseInfo()
{
    const QCOM_FundBaseInfoItem empty;
    for (const InfoGridCell &cell : fundBaseInfoCells(m_item ? *m_item : empty))
        twFundBaseInfo->setItem(cell.row, cell.column, gridItem(cell, false));
}

bool holderInfoFormLO_FundBaseInfo::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == twFundBaseInfo && event->type() == QEvent::Resize) {
        const int w = twFundBaseInfo->width();
        const double shares[] = {0.13, 0.21, 0.13, 0.20, 0.13, 0.20};
        // Rounding down keeps the sum within the table: at 850 pixels the widths are 110, 178,
        // 110, 170, 110 and 170, together 848.
        for (int c = 0; c < 6; ++c)
            twFundBaseInfo->setColumnWidth(c, int(w * shares[c]));
    }
    return QWidget::eventFilter(watched, event);
}

void holderInfoFormLO_FundBaseInfo::on_btnExportFundBaseInfo_clicked()
{
    LOG_WRITE(LOG_TAG_EXCEL_START, "%s", "");
    // With a failure text the user is told why there is no export; without one the click ends
    // quietly.
    if (!m_loaded) {
        // Nothing came from the service: no file is proposed and none is written.
        if (!m_failure.isEmpty())
            excelexportflow::refuseUnloaded(this, QStringLiteral("产品信息"), m_failure);
        LOG_END("%s", "nothing loaded to export");
        return;
    }
    auto text = [this](int row, int column) {
        const QTableWidgetItem *item = twFundBaseInfo->item(row, column);
        return item ? item->text() : QString();
    };
    // The name as shown in the grid serves both the proposed file name and the title in the
    // workbook.
    const QString fullName = text(0, 1);
    m_exportPath = excelexportflow::askTargetPath(this, QStringLiteral("导出产品基本信息文件"),
                                                  fundBaseInfoExportFileName(fullName));
    // No path means no target was chosen, so nothing is written.
    if (m_exportPath.isEmpty())
        return;
    QStringList values;
    // Collects the values row by row from columns 1, 3 and 5, twelve in all, and then the two wide
    // rows, which makes 14. The writer gets them without captions, so their order is what
    // identifies them and must not change on one side alone.
    for (int row = 0; row < 4; ++row)
        for (int column : {1, 3, 5})
            values << text(row, column);
    values << text(4, 1) << text(5, 1);
    const bool saved = excelexport::writeFundBaseInfoWorkbook(m_exportPath, fundBaseInfoExportTitle(fullName), values);
    // Called whether or not the workbook was written; the result is passed on in saved.
    excelexportflow::finish(this, m_exportPath, saved, excelexportflow::OpenOffer::OpenByDefault,
                            QStringLiteral("I0068"), QStringLiteral("导出产品基本信息"));
    LOG_END("%s", m_exportPath.toUtf8().constData());
}
