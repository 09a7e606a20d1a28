/*
 * Runs the searches of a multi-period page and shows each result in three stacked grids. The
 * constructor builds the form, fills the filters, makes the first search and only then connects
 * the filter signals. Later changes mostly reach doSearch: buildGrids reads the filters, computes
 * one comparison and replaces the grids, then wireGrids links the new ones. A failed read leaves
 * the grids on screen untouched, or empty ones marked by m_unread if there were none yet. The
 * Excel export reads its texts from the models of the current grids.
 */
#include "forms/multiperiod/holdermultidatecompareformlo_comparelist.h"

#include "DBSrc/dbburiedpoint.h"
#include "DBSrc/dbhealth.h"
#include "DBSrc/dbholdermultidatecompare.h"
#include "common/Logger.h"
#include "common/Messages.h"
#include "common/MultiPeriodExport.h"
#include "common/Prompt.h"
#include "common/TextHelpers.h"
#include "common/constants.h"
#include "forms/causemessage.h"
#include "forms/excelexportflow.h"
#include "forms/holdertablink.h"
#include "forms/multiperiod/comfreezetableview.h"
#include "forms/multiperiod/multidatecomparemodel.h"
#include "framer/checkboxcombo.h"
#include "framer/lumotagbutton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A container's grid replaced: the old grid and layout go, a new layout holds the new grid.
void putGrid(QWidget *container, QWidget *grid)
{
    // A widget that has a layout does not accept a second one, so the old layout must be deleted
    // before the new one is made. Deleting the old grid also drops its signal connections. On the
    // first fill the container has no layout and this step is skipped.
    if (QLayout *old = container->layout()) {
        while (QLayoutItem *item = old->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        delete old;
    }
    auto *layout = new QHBoxLayout(container);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grid);
}

} // namespace

MultiDateCompareListPage::MultiDateCompareListPage(bool linked, const QStringList &dates, QTabWidget *tabWidget,
                                                   const QString &groupId)
    : QWidget(nullptr), m_linked(linked), dateList(dates), tabWidget(tabWidget), groupId(groupId)
{
    LOG_START("Param:%d,%s,%s", int(linked), dates.join(QLatin1Char(',')).toUtf8().constData(),
              groupId.toUtf8().constData());
    // The order matters: doInit styles and fills widgets that buildForm creates. doInit also runs
    // the first search, so the first gridsRebuilt is emitted before a creator of the page can
    // connect to it.
    buildForm();
    doInit();
    LOG_END("%s", "");
}

MultiDateCompareListPage::~MultiDateCompareListPage()
{
    // The query object is created in doInit without a parent, so the page owns it and frees it
    // here.
    delete compareDb;
}

void MultiDateCompareListPage::buildForm()
{
    setObjectName(m_linked ? QStringLiteral("holderMultiDateCompareLinkFormLo_CompareList")
                           : QStringLiteral("holderMultiDateCompareFormLo_CompareList"));
    resize(878, 420);
    auto *rows = new QVBoxLayout(this);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    const QFont captionFont(FONT_FAMILY, 11);
    auto label = [&](QWidget *parent, const char *name, const QString &text) {
        auto *l = new QLabel(text, parent);
        l->setObjectName(QLatin1String(name));
        l->setFont(captionFont);
        return l;
    };
    // Filter row (the containers' names are swapped between the two pages, as their style
    // sheet paints "widget" white).
    auto *filter = new QWidget(this);
    filter->setObjectName(m_linked ? QStringLiteral("widget_2") : QStringLiteral("widget"));
    filter->setFixedHeight(40);
    filter->setMinimumWidth(860);
    auto *filterRow = new QHBoxLayout(filter);
    filterRow->setContentsMargins(9, 4, 0, 4);
    filterRow->setSpacing(6);
    m_filters.buildRow(filter, filterRow, {110, 200, 0, true});
    rows->addWidget(filter);

    // Legend and tag row.
    auto *legendRow = new QHBoxLayout;
    legendRow->setSpacing(0);
    auto *legend = new QWidget(this);
    legend->setObjectName(m_linked ? QStringLiteral("widget") : QStringLiteral("widget_2"));
    // The linked legend is 140 pixels wider, as it also holds the check box added below.
    legend->setFixedSize(m_linked ? 660 : 520, 40);
    auto *legendLayout = new QHBoxLayout(legend);
    legendLayout->setContentsMargins(9, 4, 0, 4);
    legendLayout->setSpacing(4);
    lblBehavior = label(legend, "lblBehavior", QStringLiteral("行为特征"));
    legendLayout->addWidget(lblBehavior);
    legendLayout->addSpacing(6);
    const struct
    {
        const char *pic, *caption, *text, *image;
    } legends[] = {{"lblStabilize_Pic", "lblStabilize", "稳定", ":/images/stabilize.png"},
                   {"lblNew_Pic", "lblNew", "新进", ":/images/new.png"},
                   {"lblExit_Pic", "lblExit", "退出", ":/images/exit.png"},
                   {"lblAdd_Pic", "lblAdd", "增持", ":/images/add.png"},
                   {"lblMinus_Pic", "lblMinus", "减持", ":/images/minus.png"}};
    for (const auto &l : legends) {
        auto *pic = new QLabel(legend);
        pic->setObjectName(QLatin1String(l.pic));
        pic->setPixmap(QPixmap(QLatin1String(l.image)));
        legendLayout->addWidget(pic);
        // The caption is Chinese text and needs the UTF-8 conversion, while the object names and
        // image paths are plain ASCII and can go through QLatin1String.
        auto *caption = label(legend, l.caption, QString::fromUtf8(l.text));
        caption->setStyleSheet(QSS_LABEL_NO_BORDER);
        legendLayout->addWidget(caption);
        legendLayout->addSpacing(8);
    }
    // On the plain page checkBox stays null, so code shared by both kinds must test it before use,
    // as doInit does.
    if (m_linked) {
        checkBox = new QCheckBox(legend);
        checkBox->setObjectName(QStringLiteral("checkBox"));
        legendLayout->addWidget(checkBox);
    }
    legendLayout->addStretch(1);
    lblSearch = label(legend, "lblSearch", QString());
    legendLayout->addWidget(lblSearch);
    legendRow->addWidget(legend);
    m_filters.addTagRow(this, legendRow);
    rows->addLayout(legendRow, 1);

    // The grids.
    auto *grids = new QVBoxLayout;
    grids->setSpacing(0);
    grids->setContentsMargins(9, 0, 9, 0);
    wListHead = new QWidget(this);
    wListHead->setObjectName(QStringLiteral("wListHead"));
    wListHead->setFixedHeight(42);
    wListDetail = new QWidget(this);
    wListDetail->setObjectName(QStringLiteral("wListDetail"));
    wListTotal = new QWidget(this);
    wListTotal->setObjectName(QStringLiteral("wListTotal"));
    wListTotal->setFixedHeight(40);
    // The head and total containers have fixed heights (42 and 40), so extra height goes to the
    // detail grid whatever the stretch factors 2, 20 and 1 say.
    grids->addWidget(wListHead, 2);
    grids->addWidget(wListDetail, 20);
    grids->addWidget(wListTotal, 1);
    rows->addLayout(grids, 8);

    // Status row.
    auto *bottom = new QHBoxLayout;
    bottom->setContentsMargins(9, 5, 9, 3);
    bottom->setSpacing(0);
    lblShowCountInfo = label(this, "lblShowCountInfo", QString());
    lblShowCountInfo->setMinimumSize(125, 35);
    lblShowCountInfo->setMaximumWidth(260);
    lblEventInfo = new QLabel(this);
    lblEventInfo->setObjectName(QStringLiteral("lblEventInfo"));
    lblEventInfo->setMinimumSize(400, 28);
    progressBar = new QProgressBar(this);
    progressBar->setObjectName(QStringLiteral("progressBar"));
    progressBar->setMinimumSize(170, 17);
    progressBar->setMaximumSize(200, 17);
    btnExportExcel = new QToolButton(this);
    btnExportExcel->setObjectName(QStringLiteral("btnExportExcel"));
    btnExportExcel->setMinimumSize(100, 32);
    bottom->addWidget(lblShowCountInfo);
    bottom->addSpacing(10);
    bottom->addWidget(lblEventInfo);
    bottom->addStretch(1);
    bottom->addWidget(progressBar);
    bottom->addSpacing(10);
    bottom->addWidget(btnExportExcel);
    rows->addLayout(bottom, 1);
}

void MultiDateCompareListPage::doInit()
{
    LOG_START("%s", "");
    // 1. Styles, captions, icons.
    setStyleSheet(QStringLiteral("QWidget#widget{background-color:white;}"));
    m_filters.styleRow();
    for (QLabel *l : {lblBehavior, lblSearch, lblShowCountInfo})
        l->setStyleSheet(QSS_LABEL_NO_BORDER);
    // 2. Saved searches (host form "4", shared by both pages).
    m_filters.showTags(this, lblSearch);
    if (checkBox) {
        checkBox->setMouseTracking(true);
        checkBox->setCursor(Qt::PointingHandCursor);
        checkBox->setStyleSheet(QSS_CHECK_BOX);
        checkBox->setText(QStringLiteral("只显示变化数"));
        checkBox->setChecked(false);
    }
    // 3. Export button, progress bar, query object.
    btnExportExcel->setText(QStringLiteral("导出Excel"));
    btnExportExcel->setCursor(Qt::PointingHandCursor);
    btnExportExcel->setStyleSheet(QSS_BUTTON_BLUE);
    progressBar->setStyleSheet(QSS_PROGRESS_BAR);
    progressBar->setValue(0);
    progressBar->hide();
    // Needed before the next steps: fillBoxes, the dividend notice and the first search all use
    // this object. It is made for one kind, plain or linked, and serves each later search of the
    // page.
    compareDb = new MultiDateCompareQuery(m_linked);
    // 4. Filter boxes; 5. the default show count.
    m_filters.fillBoxes(*compareDb, groupId);
    // 6. Notice and first fill.
    showEventMessageInfo();
    // The first search is called directly, since no filter signal is connected yet. Had they been
    // connected earlier, filling the boxes above could have set off searches of its own.
    showListData();
    // 7. Only now the signals that search.
    if (checkBox)
        connect(checkBox, &QCheckBox::stateChanged, this, &MultiDateCompareListPage::onStateChanged);
    m_filters.connectTo(this);
    connect(btnExportExcel, &QToolButton::clicked, this, &MultiDateCompareListPage::on_btnExportExcel_clicked);
    LOG_END("%s", "");
}

void MultiDateCompareListPage::showEventMessageInfo()
{
    // The dates run newest first, so first() is the newest and last() the oldest end of the
    // period. The empty check comes first because both calls require a non-empty list.
    const int events = dateList.isEmpty()
        ? 0
        : compareDb->getStockDividendList(dateList.first(), dateList.last()).size();
    if (events < 1) {
        lblEventInfo->hide();
        return;
    }
    lblEventInfo->setText(NOTE_BASE_CHANGED_INDENTED);
    lblEventInfo->setStyleSheet(QSS_HINT_LONG);
    lblEventInfo->setAlignment(Qt::AlignCenter);
    lblEventInfo->show();
}

void MultiDateCompareListPage::showListData()
{
    // shownDates and columnCount are set only here; doSearch and onStateChanged reuse them on
    // every rebuild, so this must run before either.
    shownDates = dateList;
    // Four columns per date plus the leading ones. With 5 dates this gives 4 * 5 + 2 = 22 on the
    // plain page and 23 on the linked one; buildGrids adds 4 for the detail grid, so 26 and 27.
    columnCount = 4 * shownDates.size() + (m_linked ? 3 : 2);
    if (!buildGrids()) {
        // The comparison could not be read: the grids shown stay, and their count line.
        return;
    }
    updateCountCaption();
    wireGrids();
    emit gridsRebuilt(m_detailGrid->compareModel() ? m_detailGrid->compareModel()->rowCount() : 0);
}

bool MultiDateCompareListPage::buildGrids()
{
    LOG_START("%s", "");
    // The filter is collected afresh from m_filters at each build, so a caller only has to update
    // the widgets or m_filters first. The same filter then goes to the query and to all three
    // grids.
    MultiDateCompareFilter filter;
    filter.holderTypes = m_filters.holderTypeCodes();
    filter.dates = shownDates;
    filter.countLength = m_filters.showCountLimit();
    filter.groupIds = m_filters.groupCodes();
    filter.ratioMin = m_filters.ratioMin;
    filter.ratioMax = m_filters.ratioMax;
    filter.countMin = m_filters.countMin;
    filter.countMax = m_filters.countMax;
    // One comparison for the detail and the total grid of this search.
    std::function<void(int)> progress;
    // Only the linked comparison gets a progress callback; the plain one is passed an empty
    // function. The callback lets the window repaint during the work but holds back mouse and
    // keyboard input, so a click cannot start a second search inside this one.
    if (m_linked)
        progress = [](int) { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); };
    // Must be created before compare() runs, as it is asked afterwards whether a read failed in
    // between.
    const dbhealth::ReadWatch reading;
    const std::shared_ptr<const MultiDateComparison> comparison = compareDb->compare(filter, progress);
    // With grids already on screen the method leaves before touching any member, so the old grids
    // and their wiring stay valid. Without them it goes on and builds grids all the same, so that
    // later code finds non-null pointers.
    if (reading.failed()) {
        if (m_detailGrid) {
            LOG_END("Return:%s", "not read");
            return false;
        }
    }
    // Nothing shown yet: empty grids, and the count line says the comparison was not read.
    m_unread = reading.failed();
    m_headGrid = nullptr;
    m_detailGrid = nullptr;
    m_totalGrid = nullptr;
    if (m_linked) {
        m_headGrid = new comFreezeTableViewLink(filter, columnCount, QStringLiteral("H"), onlyChanges, nullptr);
        // The detail grid is 4 columns wider than the head and total grids, for the column of the
        // hidden holder id. It shares one comparison with the total grid, so the total row belongs
        // to the same read as the rows above it.
        m_detailGrid = new comFreezeTableViewLink(filter, columnCount + 4, QStringLiteral("D"), onlyChanges, comparison);
        m_totalGrid = new comFreezeTableViewLink(filter, columnCount, QStringLiteral("T"), onlyChanges, comparison);
    } else {
        m_headGrid = new comFreezeTableView(filter, columnCount, QStringLiteral("H"), nullptr);
        m_detailGrid = new comFreezeTableView(filter, columnCount + 4, QStringLiteral("D"), comparison);
        m_totalGrid = new comFreezeTableView(filter, columnCount, QStringLiteral("T"), comparison);
    }
    // The previous grids are deleted in these putGrid calls, after the members already point to
    // the new ones. A grid pointer kept from before a rebuild is invalid from here on.
    putGrid(wListHead, m_headGrid);
    putGrid(wListDetail, m_detailGrid);
    connect(m_detailGrid, &MultiDateCompareGrid::nameClicked, this, &MultiDateCompareListPage::openHolderInfoTab);
    putGrid(wListTotal, m_totalGrid);
    LOG_END("Return:%d", comparison->rowCount());
    return true;
}

void MultiDateCompareListPage::wireGrids()
{
    // Call this once after each successful buildGrids: the old connections went with the old
    // grids, and a second call on the same grids would connect everything twice.
    QScrollBar *detail = m_detailGrid->horizontalScrollBar();
    QScrollBar *total = m_totalGrid->horizontalScrollBar();
    QScrollBar *head = m_headGrid->horizontalScrollBar();
    // Detail and total drive each other, yet this does not loop: a scroll bar emits valueChanged
    // only when its value really changes. Moving detail to 300 sets total to 300, which sets
    // detail to 300 again, and there it ends.
    connect(detail, &QAbstractSlider::valueChanged, total, &QAbstractSlider::setValue);
    connect(detail, &QAbstractSlider::valueChanged, head, &QAbstractSlider::setValue);
    connect(total, &QAbstractSlider::valueChanged, detail, &QAbstractSlider::setValue);
    connect(total, &QAbstractSlider::valueChanged, head, &QAbstractSlider::setValue);
    // The head only reports the clicked column and order; the rows are sorted in the detail grid.
    // The total grid has a single row and takes no part.
    connect(m_headGrid, &MultiDateCompareGrid::sortClicked, m_detailGrid, &MultiDateCompareGrid::sortModel);
}

void MultiDateCompareListPage::updateCountCaption()
{
    // An unread comparison must not be reported as a result with 0 rows, so the message text
    // replaces the count.
    if (m_unread) {
        lblShowCountInfo->setText(getMessageText(QStringLiteral("E0130")));
        return;
    }
    const int rows = m_detailGrid && m_detailGrid->compareModel() ? m_detailGrid->compareModel()->rowCount() : 0;
    // For 5 dates and 20 rows the plain page shows "对比5期股东数据 / 显示20条"; the linked page starts with
    // "环比" instead.
    lblShowCountInfo->setText((m_linked ? QStringLiteral("环比") : QStringLiteral("对比"))
                              + QString::number(shownDates.size()) + QStringLiteral("期股东数据 / 显示")
                              + QString::number(rows) + QStringLiteral("条"));
}

// ---------------------------------------------------------------- filters and searches

void MultiDateCompareListPage::textGroupChanged(QString)
{
    // A combo that closes its pop-up while the page is hidden or torn down searches nothing.
    if (!isVisible())
        return;
    // The new selection must be in m_filters before the search, because buildGrids takes the group
    // codes from there and not from the signal's text.
    m_filters.takeOverGroupText();
    doSearch();
}

void MultiDateCompareListPage::refreshGroups()
{
    // There is no visibility check here, unlike in textGroupChanged: a page in a background tab
    // must also drop the deleted groups.
    m_filters.refillGroups(this, *compareDb);
    doSearch();
}

void MultiDateCompareListPage::textChanged(QString)
{
    if (!isVisible())
        return;
    // Skipped on a hidden page for the same reason as in textGroupChanged.
    m_filters.takeOverTypeText();
    doSearch();
}

void MultiDateCompareListPage::doSearch()
{
    // The tag row is told the outcome either way. After a refused search the caption, the wiring
    // and the gridsRebuilt signal are left alone, since the grids have not changed.
    if (!buildGrids()) {
        m_filters.tagRow->searchRefused(); // the grids shown are those of the search before
        return;
    }
    m_filters.tagRow->searchRan();
    updateCountCaption();
    wireGrids();
    emit gridsRebuilt(m_detailGrid->compareModel() ? m_detailGrid->compareModel()->rowCount() : 0);
}

void MultiDateCompareListPage::changeShowCount()
{
    // The new limit is not passed along; buildGrids asks m_filters for it.
    doSearch();
}

void MultiDateCompareListPage::onStateChanged(int state)
{
    // Only a full check counts as 1. buildGrids hands the flag to the linked grids, so it must be
    // set before the call. The tag row is not informed, as the search conditions are the same as
    // before.
    onlyChanges = state == Qt::Checked ? 1 : 0;
    // The flag changes the columns, not the rows: the caption stays.
    if (!buildGrids())
        return;
    wireGrids();
    emit gridsRebuilt(m_detailGrid->compareModel() ? m_detailGrid->compareModel()->rowCount() : 0);
}

void MultiDateCompareListPage::on_pBtnAdvanceSearch_clicked()
{
    LOG_START("%s", "");
    m_filters.openDialog(this);
    LOG_END("%s", "");
}

void MultiDateCompareListPage::setSearchConditionSlot(QList<QCOM_SearchConditionItem *> conditions)
{
    LOG_START("Param:%d", int(conditions.size()));
    // The search is handed over as a callback, so it runs after m_filters has taken in the
    // conditions rather than once per changed widget.
    m_filters.searchWith(conditions, [this] { doSearch(); });
    LOG_END("%s", "");
}

void MultiDateCompareListPage::searchTagSlot(int op, QString id, QString name)
{
    m_filters.tagRow->applySavedSearch(op, id, name);
}

void MultiDateCompareListPage::searchTagEvent(LumoTagButton *tag, QString action)
{
    m_filters.followTag(this, tag, action);
}

void MultiDateCompareListPage::on_pBtnDefaultSearch_clicked()
{
    LOG_START("%s", "");
    // All filters are reset first and searched once afterwards.
    m_filters.reset();
    doSearch();
    LOG_END("%s", "");
}

// ---------------------------------------------------------------- holder tab and export

void MultiDateCompareListPage::openHolderInfoTab(QString sHolderId)
{
    // The caller owns the returned pair, which is null when there is no holder to open. It is
    // deleted only after the link has been made from its two strings.
    QPair<QString, QString> *info = compareDb->getHolderInfo(sHolderId);
    if (!info)
        return;
    // The name as stored: the holder link carries it encoded and gives it back unchanged.
    openHolderTab(tabWidget, makeHolderLink(info->first, info->second, sHolderId), dateList.value(0));
    delete info;
}

void MultiDateCompareListPage::on_btnExportExcel_clicked()
{
    // Nothing read from a damaged file is exported: the click says so before any check.
    if (causemessage::refuseWhileDamaged(this))
        return;
    LOG_WRITE(LOG_TAG_EXCEL_START, "%s", "");
    // Reached only when the click was not refused above, but before the checks for rows and a
    // target path, so clicks that end without a workbook pass through here too.
    ClickRecorder record(m_linked ? QStringLiteral("股东对比分析--多期环比--导出Excel")
                                  : QStringLiteral("股东对比分析--多期对比--导出Excel"));
    // No "nothing to export" over a comparison that could not be read: it is read again first.
    if (m_unread)
        doSearch();
    // Still set when the repeated read failed as well: buildGrids then kept the empty grids and
    // did not touch the flag.
    if (m_unread) {
        LOG_WRITE(LOG_TAG_EXCEL_END, "%s", "not read");
        return;
    }
    // Fetched only now, because the doSearch above may have replaced the grids and deleted the
    // earlier model's view.
    MultiDateCompareModel *detail = m_detailGrid ? m_detailGrid->compareModel() : nullptr;
    const int rows = detail ? detail->rowCount() : 0;
    if (rows == 0) {
        showError(QStringLiteral("E0009"), QString(), QString(), this);
        return;
    }
    // value() gives an empty string for an index outside the list, so an empty date list does no
    // harm here. The file name runs from the newest date to the oldest.
    const QString first = dateList.value(0), last = dateList.value(dateList.size() - 1);
    const QString defaultName = getMarketLabel() + first + QStringLiteral("期  ~  ") + last
        + (m_linked ? QStringLiteral("期 多期环比.xlsx") : QStringLiteral("期 多期对比.xlsx"));
    excelExportPath = excelexportflow::askTargetPath(
        this, m_linked ? QStringLiteral("导出多期环比文件") : QStringLiteral("导出多期对比文件"), defaultName);
    // Without a chosen path the export ends here and nothing is written.
    if (excelExportPath.isEmpty())
        return;
    const bool saved = excelexportflow::exportWithProgress(
        this, progressBar, excelExportPath, rows, [&](const std::function<void(int)> &step) {
            multiperiodexport::Input input;
            input.dates = dateList;
            input.rows = rows;
            input.columns = detail->columnCount();
            // The writer gets a function to fetch each cell's text instead of a copy of the whole
            // table. It holds the plain model pointer, so the grids must not be rebuilt while the
            // workbook is being written.
            input.detailText = [detail](int row, int column) { return detail->text(row, column); };
            MultiDateCompareModel *total = m_totalGrid->compareModel();
            // The total grid has one row, so only row 0 is read. The test of total in the loop
            // condition leaves the list empty when there is no model.
            for (int c = 0; total && c < total->columnCount(); ++c)
                input.totalTexts << total->text(0, c);
            // The workbook carries the note under the same condition as the notice on the page: at
            // least one dividend event between the oldest and the newest date.
            input.basisNote = !compareDb->getStockDividendList(first, last).isEmpty();
            LOG_WRITE(LOG_TAG_EXCEL_PROCESS, "rows:%d", rows);
            return m_linked ? multiperiodexport::writeLinkedWorkbook(excelExportPath, input, step)
                            : multiperiodexport::writePlainWorkbook(excelExportPath, input, step);
        });
    LOG_WRITE(LOG_TAG_EXCEL_END, "Return:%d,%d", int(saved), rows);
}
