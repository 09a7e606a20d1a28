/*
 * Fills a label/value card with one fund company's registration data and writes the same card out
 * as an .xlsx workbook. The constructor builds the grid, sends one request and starts a guard
 * timer; whichever comes first, the reply or the timeout, stops that timer, and a reply that finds
 * it stopped is dropped. Both outcomes go through showOrgBaseInfo(), with a blank record when
 * there is nothing to show. m_loaded and m_failure keep the outcome for the export, which reads
 * its texts back from the table cells, so the cell positions tie the two halves together.
 */
#include "orgholderinfoformlo_fundorgbaseinfo.h"

#include "DBSrc/dbburiedpoint.h"
#include "InterfaceHttps/lumofundorgbaseinfohttp.h"
#include "common/ExcelExportLayout.h"
#include "common/Logger.h"
#include "forms/excelexportflow.h"
#include "forms/orginfo/orginfokit.h"
#include "framer/servicenotice.h"
#include "framer/waitingspinnerwidget.h"
#include "platform/xlsx/xlsxdocument.h"
#include "platform/xlsx/xlsxformat.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <iterator>
#include <memory>

namespace {

// A caption and its place on the card grid. Captions stand in columns 0, 2 and 4, each with its
// value in the column to its right.
struct LabelPlace
{
    int row, column;
    const char *text;
};
// Used by both the constructor and the export, so moving a caption here moves it in both; the
// spans, the merged ranges and kValues have to follow by hand.
const LabelPlace kLabels[] = {
    {1, 0, "法定名称"}, {2, 0, "英文名称"}, {3, 0, "公司属性"}, {3, 2, "成立日期"},   {3, 4, "注册资本"},
    {4, 0, "注册地址"}, {4, 4, "法定代表人"}, {5, 0, "办公地址"}, {5, 4, "总经理"},   {6, 0, "网站地址"},
    {6, 2, "电话号码"}, {6, 4, "客服邮箱"}, {7, 0, "经营范围"}, {7, 4, "管理规模"},   {8, 0, "基金数量"},
    {8, 4, "经理人数"}, {9, 0, "公司介绍"},
};
// Value cells of the card (row, column) in the order the workbook writes them.
const QPoint kValues[] = {{1, 1}, {1, 2}, {1, 3}, {3, 3}, {5, 3}, {1, 4}, {5, 4}, {1, 5},
                          {5, 5}, {1, 6}, {3, 6}, {5, 6}, {1, 7}, {5, 7}, {1, 8}, {5, 8}};

} // namespace

orgHolderInfoFormLO_fundOrgBaseInfo::orgHolderInfoFormLO_fundOrgBaseInfo(const QString &code, const QString &name,
                                                                         QWidget *parent)
    : QWidget(parent), m_code(code), m_name(name)
{
    LOG_START("Param:%s,%s", code.toUtf8().constData(), name.toUtf8().constData());
    setObjectName(QStringLiteral("orgHolderInfoFormLO_fundOrgBaseInfo"));
    resize(500, 373);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto *outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout"));
    outer->setSpacing(6);
    // Only the top and bottom margins are set to 8; left and right keep what the style gave them.
    outer->setContentsMargins(outer->contentsMargins().left(), 8, outer->contentsMargins().right(), 8);
    twBaseInfo = new QTableWidget(this);
    twBaseInfo->setObjectName(QStringLiteral("twBaseInfo"));
    twBaseInfo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::MinimumExpanding);
    outer->addWidget(twBaseInfo);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    buttons->addStretch();
    tBtnExportFundOrgInfo = new QToolButton(this);
    tBtnExportFundOrgInfo->setObjectName(QStringLiteral("tBtnExportFundOrgInfo"));
    tBtnExportFundOrgInfo->setMinimumHeight(32);
    tBtnExportFundOrgInfo->setText(QStringLiteral("导出机构信息"));
    tBtnExportFundOrgInfo->setCursor(Qt::PointingHandCursor);
    tBtnExportFundOrgInfo->setStyleSheet(QSS_BUTTON_BLUE);
    // The export reads the filled card: it waits for the reply or the timeout.
    tBtnExportFundOrgInfo->setEnabled(false);
    buttons->addWidget(tBtnExportFundOrgInfo);
    outer->addLayout(buttons);

    m_spinner = new WaitingSpinnerWidget(this, true, false);
    m_timer = new QTimer(this);
    connect(m_timer, &QTimer::timeout, this, &orgHolderInfoFormLO_fundOrgBaseInfo::replyTimeoutSlot);
    m_client = new LumoFundOrgBaseInfoHttp(this);
    orginfo::guardClient(m_client);
    connect(m_client, &LumoFundOrgBaseInfoHttp::sendFundOrgBaseInfoSignal, this,
            &orgHolderInfoFormLO_fundOrgBaseInfo::fundOrgBaseInfoSlot);

    orginfo::setUpGrid(twBaseInfo, 6, 10);
    // Row 0 is a hairline above the card: the header's minimum section size must not widen
    // it into an empty row.
    twBaseInfo->verticalHeader()->setMinimumSectionSize(1);
    twBaseInfo->setRowHeight(0, 1);
    twBaseInfo->setSpan(0, 0, 1, 6);
    for (int r = 1; r < 10; ++r)
        twBaseInfo->setRowHeight(r, 35);
    for (const LabelPlace &l : kLabels)
        twBaseInfo->setItem(l.row, l.column, orginfo::labelCell(QString::fromUtf8(l.text)));
    // These rows hold one value that runs to the right edge. Rows 4, 5, 7 and 8 stop at column 3
    // to leave room for a second pair, and rows 3 and 6 hold three pairs, so they need no span.
    for (int r : {1, 2, 9})
        twBaseInfo->setSpan(r, 1, 1, 5);
    for (int r : {4, 5, 7, 8})
        twBaseInfo->setSpan(r, 1, 1, 3);
    twBaseInfo->installEventFilter(this);
    // Binds on_tBtnExportFundOrgInfo_clicked() through the button's object name: the button must
    // exist by now, and name and slot must change together.
    QMetaObject::connectSlotsByName(this);

    m_client->sendGetFundOrgInfoRequest(m_code, m_name);
    m_spinner->start();
    // The timer is started at this one place, so the card is filled at most once in the widget's
    // life.
    orginfo::startGuard(m_timer);
    LOG_END("Return:");
}

orgHolderInfoFormLO_fundOrgBaseInfo::~orgHolderInfoFormLO_fundOrgBaseInfo() = default;

// The guard timer doubles as the waiting flag, so there is no second flag to keep in step.
bool orgHolderInfoFormLO_fundOrgBaseInfo::isWaiting() const { return m_timer->isActive(); }

void orgHolderInfoFormLO_fundOrgBaseInfo::fundOrgBaseInfoSlot(QCOM_FundOrgBaseInfoItem *fundOrgBaseInfo)
{
    // The slot owns the record, and this frees it on the early return as well.
    std::unique_ptr<QCOM_FundOrgBaseInfoItem> owned(fundOrgBaseInfo);
    if (!m_timer->isActive())
        return;
    m_timer->stop();
    m_spinner->stop();
    // A failed reply shows its reason, never its empty record as "--".
    const QString failure = orginfo::failureOf(m_client);
    // Stands in for the reply after a failure, so that showOrgBaseInfo() still creates its cells
    // and the text box.
    const QCOM_FundOrgBaseInfoItem empty;
    showOrgBaseInfo(failure.isEmpty() ? fundOrgBaseInfo : &empty);
    servicenotice::show(twBaseInfo, failure);
    m_loaded = failure.isEmpty();
    m_failure = failure;
    // After a failure the export tells why there is nothing to export.
    tBtnExportFundOrgInfo->setEnabled(true);
}

// Stopping the timer first makes fundOrgBaseInfoSlot() ignore an answer that comes later, so the
// notice is not overwritten.
void orgHolderInfoFormLO_fundOrgBaseInfo::replyTimeoutSlot()
{
    m_timer->stop();
    m_spinner->stop();
    const QCOM_FundOrgBaseInfoItem empty;
    showOrgBaseInfo(&empty);
    m_loaded = false;
    m_failure = orginfo::guardTimeoutText();
    servicenotice::show(twBaseInfo, m_failure);
    tBtnExportFundOrgInfo->setEnabled(true);
}

// Needs a non-null record. It creates the value cells, so code that formats a cell has to run
// after the loop that sets it.
void orgHolderInfoFormLO_fundOrgBaseInfo::showOrgBaseInfo(const QCOM_FundOrgBaseInfoItem *info)
{
    LOG_START("Param:");
    // Grid position, text and unit of each plain value; the fund count at (8, 1) and the profile
    // at (9, 1) are composed separately below.
    const struct { int row, column; QString value; const char *unit; } values[] = {
        {1, 1, info->companyName, ""},   {2, 1, info->fEnName, ""},         {3, 1, info->orgType, ""},
        {3, 3, info->foundDate, ""},     {4, 1, info->regAddress, ""},      {4, 5, info->legRepresent, ""},
        {5, 1, info->officeAddress, ""}, {5, 5, info->gManager, ""},        {6, 1, info->compWeb, ""},
        {6, 3, info->compPhone, ""},     {6, 5, info->customerMail, ""},    {7, 1, info->businScope, ""},
        {3, 5, info->regCapital, " 万元"}, {7, 5, info->operScale, " 亿元"}, {8, 5, info->managerCount, " 人"},
    };
    for (const auto &v : values)
        twBaseInfo->setItem(v.row, v.column, orginfo::valueCell(v.value, QString::fromUtf8(v.unit)));
    QStringList types;
    // Each type becomes name, count and "只". A total of 30 with 股票型 12 and 债券型 18 reads
    // "30（其中股票型12只，债券型18只）".
    for (const QCOM_FundTypeInfoItem *t : info->fundTypeInfoList)
        types << t->fundTypeName + t->count + QStringLiteral("只");
    // The breakdown in brackets only when there is one: "0（其中）" would read as cut off.
    QString fundCount = info->fundCount;
    if (!fundCount.isEmpty() && !types.isEmpty())
        fundCount += QStringLiteral("（其中") + types.join(QStringLiteral("，")) + QStringLiteral("）");
    twBaseInfo->setItem(8, 1, orginfo::valueCell(fundCount));
    twBaseInfo->item(7, 1)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    auto *profile = new QTextEdit;
    profile->setObjectName(QStringLiteral("txtCompProfile"));
    profile->setReadOnly(true);
    profile->setFixedHeight(105);
    profile->setPlainText(info->compProfile.isEmpty() ? orginfo::emptyValue() : QStringLiteral("  ") + info->compProfile);
    // The table takes ownership of the text box. The export finds it again through cellWidget(9,
    // 1), so both places must name the same cell.
    twBaseInfo->setCellWidget(9, 1, profile);
    twBaseInfo->setWordWrap(true);
    // Word wrap has to be on before this, or a long business scope would be measured as a single
    // line.
    twBaseInfo->resizeRowToContents(7);
    twBaseInfo->resizeRowToContents(9);
    // Rows 7 and 9 began at 35 pixels each, so taking off 70 leaves only their growth. With a
    // height of 373 and rows of 50 and 105 the signal carries 373 + 155 - 70 = 458.
    emit resizeWidgetHeightSignal(twBaseInfo->rowHeight(7) + twBaseInfo->rowHeight(9) + height() - 70);
    LOG_END("Return:");
}

// Keeps the columns in proportion to the table width. It returns false, so the table still handles
// its own resize.
bool orgHolderInfoFormLO_fundOrgBaseInfo::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == twBaseInfo && event->type() == QEvent::Resize) {
        const int w = twBaseInfo->width();
        // The shares add up to 1. Each width is cut to a whole pixel, so a few may stay unused:
        // 503 gives 50, 125, 50, 100, 50 and 125, which is 500.
        const double shares[] = {0.10, 0.25, 0.10, 0.20, 0.10, 0.25};
        for (int c = 0; c < 6; ++c)
            twBaseInfo->setColumnWidth(c, int(w * shares[c]));
    }
    return false;
}

void orgHolderInfoFormLO_fundOrgBaseInfo::on_tBtnExportFundOrgInfo_clicked()
{
    { ClickRecorder click(QStringLiteral("机构信息--导出机构信息")); }
    // The recorder's block has closed by now, so its destructor has run before the export opens a
    // dialog.
    exportExcelFundOrgInfo();
}

void orgHolderInfoFormLO_fundOrgBaseInfo::exportExcelFundOrgInfo()
{
    LOG_WRITE(LOG_TAG_EXCEL_START, "Param:%s", m_name.toUtf8().constData());
    // Nothing to read before the card has been filled from a reply; the "--" of a failed
    // one are no record.
    auto *profile = qobject_cast<QTextEdit *>(twBaseInfo->cellWidget(9, 1));
    // With m_failure set the user is told the reason; while the reply is still awaited it is empty
    // and only the log notes the refusal.
    if (!m_loaded || !profile) {
        if (!m_failure.isEmpty())
            excelexportflow::refuseUnloaded(this, QStringLiteral("机构信息"), m_failure);
        LOG_WRITE(LOG_TAG_EXCEL_END, "Return:%s", "nothing loaded to export");
        return;
    }
    const QString path = excelexportflow::askTargetPath(this, QStringLiteral("导出机构基本信息文件"),
                                                        orginfo::safeFileName(m_name) + QStringLiteral("-基本信息.xlsx"));
    // Without a path the export ends before a workbook is built.
    if (path.isEmpty())
        return;

    LOG_WRITE(LOG_TAG_EXCEL_PROCESS, "文件导出 开始");
    using namespace Xlsx;
    Format title;
    title.setFontName(FONT_FAMILY);
    title.setFontBold(true);
    title.setFontSize(16);
    title.setHorizontalAlignment(Format::AlignHCenter);
    title.setVerticalAlignment(Format::AlignVCenter);
    Format label;
    label.setFontName(FONT_FAMILY);
    label.setFontSize(10);
    label.setHorizontalAlignment(Format::AlignHCenter);
    label.setVerticalAlignment(Format::AlignVCenter);
    label.setFillPattern(Format::PatternSolid);
    label.setPatternBackgroundColor(QColor(204, 213, 220));
    label.setBorderStyle(Format::BorderThin);
    label.setBorderColor(Qt::black);
    Format value;
    value.setFontName(FONT_FAMILY);
    value.setFontSize(10);
    value.setTextWrap(true);
    value.setBorderStyle(Format::BorderThin);
    value.setBorderColor(Qt::black);
    value.setHorizontalAlignment(Format::AlignLeft);
    value.setVerticalAlignment(Format::AlignVCenter);
    // A copy of the value format, so font, border and wrapping stay the same and only the vertical
    // alignment differs.
    Format profileFormat = value;
    profileFormat.setVerticalAlignment(Format::AlignTop);

    Document doc;
    doc.addSheet(m_name + QStringLiteral("-基本信息"));
    // Workbook rows count from 1: row 1 is the title in place of the hairline, rows 2 to 9 are
    // card rows 1 to 8, and row 10 is the profile.
    doc.setRowHeight(1, 55);
    doc.setRowHeight(2, 9, 35);
    doc.setRowHeight(10, 210);
    for (int c : {1, 3, 5})
        doc.setColumnWidth(c, 15.71);
    for (int c : {2, 4, 6})
        doc.setColumnWidth(c, 25.71);
    doc.mergeCells(CellRange(QStringLiteral("A1:F1")), title);
    // The same spans as on the card, moved by one: card row 4, columns 1 to 3, becomes B5:D5.
    for (const char *range : {"B2:F2", "B3:F3", "B5:D5", "B6:D6", "B8:D8", "B9:D9", "B10:F10"})
        doc.mergeCells(CellRange(QString::fromLatin1(range)), value);
    doc.write(1, 1, m_name, title);
    // Both indexes go up by one: 注册资本 at card row 3, column 4 lands in E4.
    for (const LabelPlace &l : kLabels)
        doc.write(l.row + 1, l.column + 1, QString::fromUtf8(l.text), label);
    // The figures of the card (registered capital, managed assets, fund and manager counts) as
    // numbers that show as the card does ("12,000 万元"); names, addresses and telephone numbers as texts.
    const QPoint figures[] = {{5, 3}, {5, 7}, {1, 8}, {5, 8}};
    // A QPoint holds the column in x and the row in y, so {5, 3} is card row 3, column 5, written
    // to F4. A cell without an item is written as "--".
    for (const QPoint &p : kValues) {
        const QTableWidgetItem *item = twBaseInfo->item(p.y(), p.x());
        const QString text = item ? item->text().trimmed() : QStringLiteral("--");
        if (std::find(std::begin(figures), std::end(figures), p) != std::end(figures))
            excelexport::writeShownCell(doc, p.y() + 1, p.x() + 1, text, value, value);
        else
            doc.write(p.y() + 1, p.x() + 1, text, value);
    }
    // kValues leaves the profile out because its text is in the text box, not in an item. Trimming
    // also removes the two-space indent added for display.
    doc.write(10, 2, profile->toPlainText().trimmed(), profileFormat);
    LOG_WRITE(LOG_TAG_EXCEL_PROCESS, "文件导出 终了");
    const bool saved = doc.saveAs(path);
    // Reached whether or not the file was saved; the saved flag carries the result.
    excelexportflow::finish(this, path, saved, QStringLiteral("I0068"), QStringLiteral("导出机构基本信息"));
    LOG_WRITE(LOG_TAG_EXCEL_END, "Return:%d", int(saved));
}
