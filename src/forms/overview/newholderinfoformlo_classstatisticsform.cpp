/*
 * Lists holders by type for one register date, with a check box in each row, and writes the ticked
 * rows to an Excel workbook. The range combo and the display-all box both lead to
 * showHolderTypeClassStatisticsList, which reads the items anew and, when that worked, refills the
 * table with every box ticked. Header box and row boxes keep in step through clicked, a signal
 * that setChecked does not send. A failed reading leaves the table as it was, and the export tries
 * again if the table is empty.
 */
#include "newholderinfoformlo_classstatisticsform.h"
#include "ui_newholderinfoformlo_classstatisticsform.h"

#include "forms/causemessage.h"
#include "forms/excelexportflow.h"
#include "statisticstable.h"

#include "DBSrc/dbburiedpoint.h"
#include "DBSrc/dbnewholderinfo.h"
#include "common/ExcelExportLayout.h"
#include "common/Logger.h"
#include "common/Prompt.h"
#include "common/RatioText.h"
#include "common/TextHelpers.h"
#include "common/constants.h"
#include "framer/comwidgets.h"

#include <QCheckBox>
#include <QEvent>
#include <QHeaderView>
#include <QScrollBar>

namespace {

// Columns 3 to 6 (shares, ratio, ordinary shares, credit shares) have no name here and are
// addressed by position. ColPlainName is the eighth and last column.
enum Column { ColSelect, ColName, ColHolders, ColPlainName = 7 };
const int kRowHeight = 30;
const int kHeaderHeight = 32;
const QString kShanghaiBoard = QStringLiteral("04");
const statisticstable::Columns kColumns{ColName, ColHolders, ColPlainName};

// One text per table column, in column order; the empty one belongs to ColPlainName. A new column
// also means changes to Column, the width fractions in eventFilter and the lists in the export.
QStringList headerTexts()
{
    return {QStringLiteral("选择"),         QStringLiteral("股东性质"),         QStringLiteral("股东数量(个)"),
            QStringLiteral("持股数量(股)"), QStringLiteral("持股比例(%)"),      QStringLiteral("普通持股数量(股)"),
            QStringLiteral("信用持股数量(股)"), QString()};
}

} // namespace

ClassStatisticsForm::ClassStatisticsForm(const QString &date, QTabWidget *tabs, const QString &plate, QWidget *parent)
    : QWidget(parent), ui(new Ui::ClassStatisticsForm), analyzeDate(date), tabWidget(tabs), belongsPlate(plate)
{
    LOG_START("Param:%s,%s", date.toUtf8().constData(), plate.toUtf8().constData());
    ui->setupUi(this);
    doInit();
    // Installed after doInit, so that a resize during the set-up does not reach eventFilter.
    ui->twClassStatistics->installEventFilter(this);
    LOG_END("%s", "");
}

ClassStatisticsForm::~ClassStatisticsForm()
{
    // The form owns the items in rows. The row check boxes are not deleted here, as setCellWidget
    // gave them to the table.
    qDeleteAll(rows);
    delete query;
    delete ui;
}

void ClassStatisticsForm::doInit()
{
    LOG_START("%s", "");
    setStyleSheet(QSS_NAMED_WIDGET_WHITE);
    statisticstable::styleCombo(ui->cbxSearchRank);
    statisticstable::setupControls(ui->cbAllDisplay, ui->btnExportExcel, QStringLiteral("导出所选项"), ui->progressBar);
    statisticstable::setupTable(ui->twClassStatistics, headerTexts(), kColumns, QSS_HEADER_32, QSS_VSCROLL_HEADER_32);

    ui->cbAllSelected->setStyleSheet(QSS_CHECK_BOX);
    ui->cbAllSelected->setCursor(Qt::PointingHandCursor);
    ui->cbAllSelected->setText(QStringLiteral("全选"));
    connect(ui->cbAllSelected, &QCheckBox::clicked, this, &ClassStatisticsForm::selectAllData);
    ui->cbAllSelected->setChecked(true);
    selectAllData(true);

    statisticstable::addShowCountItems(ui->cbxSearchRank);
    // Set before the connection below, so choosing the default range does not start a reading of
    // its own; doInit reads the list once, at its end.
    ui->cbxSearchRank->setCurrentIndex(4);
    connect(ui->cbxSearchRank, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ClassStatisticsForm::changeShowCount);

    showHolderTypeClassStatisticsList();
    LOG_END("%s", "");
}

QCheckBox *ClassStatisticsForm::rowCheckBox(int row) const
{
    // Gives null when the cell has no widget or the widget is no check box, so callers test the
    // result.
    return qobject_cast<QCheckBox *>(ui->twClassStatistics->cellWidget(row, ColSelect));
}

void ClassStatisticsForm::showHolderTypeClassStatisticsList()
{
    LOG_START("Param:%s", analyzeDate.toUtf8().constData());
    QTableWidget *t = ui->twClassStatistics;
    if (!query)
        query = new dbNewHolderInfo;
    // readRows returns true for success, hence the negation. The range goes to the query as the
    // data of the combo's current item, not as its visible text.
    m_unread = !statisticstable::readRows(&rows, [this] {
        return query->getHolderTypeClassStatisticsList(analyzeDate, ui->cbxSearchRank->currentData().toString());
    });
    // Raised before the test for failure, so loadCount() includes attempts that read nothing.
    ++m_loads;
    if (m_unread) {
        LOG_END("%s", "not read");
        return;
    }
    // The table is cleared only after a good reading; clearing it earlier would lose what a failed
    // one has to leave on show.
    t->clearContents();

    // Half the column less half of a box taken as 14 pixels wide, plus 1, centres the box: a
    // column of 60 gives 30 - 7 + 1 = 24. styleRowBoxes uses the same sum, so the two must change
    // together.
    const int margin = t->columnWidth(ColSelect) / 2 - 14 / 2 + 1;
    const int shown = statisticstable::fillRows(t, rows, kColumns, false, kRowHeight, ui->cbAllDisplay->isChecked(),
                                                [this, t, margin](int row) {
                                                    auto *box = new QCheckBox;
                                                    box->setStyleSheet(statisticstable::checkBoxStyle(margin));
                                                    box->setCursor(Qt::PointingHandCursor);
                                                    // clicked answers the user and not setChecked, so
                                                    // selectAllData can tick all rows without a recount
                                                    // for each box.
                                                    connect(box, &QCheckBox::clicked, this,
                                                            &ClassStatisticsForm::setSelectedAllCheckBoxStatus);
                                                    t->setCellWidget(row, ColSelect, box);
                                                });
    // New boxes start unticked, so header and rows are ticked explicitly. Ticks the user had
    // removed before a refill are not kept.
    ui->cbAllSelected->setChecked(true);
    selectAllData(true);
    LOG_END("Return:%d", shown);
}

// Needed after each change of column width, because the margin that centres the boxes is part of
// their style text.
void ClassStatisticsForm::styleRowBoxes()
{
    const int margin = ui->twClassStatistics->columnWidth(ColSelect) / 2 - 7 + 1;
    for (int r = 0; r < ui->twClassStatistics->rowCount(); ++r) {
        if (QCheckBox *box = rowCheckBox(r))
            box->setStyleSheet(statisticstable::checkBoxStyle(margin));
    }
    // section() from field 1 drops the first rule of the shared style, up to its closing brace:
    // "a{x}b{y}" leaves "b{y}". The rule in front takes its place and gives the header box its
    // text colour and font.
    ui->cbAllSelected->setStyleSheet(
        QStringLiteral("QCheckBox{color:rgb(95,107,123);background-color:transparent;font-size:") + FONT_SIZE_NORMAL
        + QStringLiteral(";font-Family:'") + FONT_FAMILY + QStringLiteral("';}")
        + statisticstable::checkBoxStyle(margin).section(QLatin1Char('}'), 1));
}

bool ClassStatisticsForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->twClassStatistics && event->type() == QEvent::Resize) {
        // The six fractions belong to columns 0 to 5 and add up to 0.84, which leaves 0.16 of the
        // width for the seventh. The boxes are styled afterwards because their margin depends on
        // the new width.
        statisticstable::fitTable(ui->twClassStatistics, {0.06, 0.26, 0.11, 0.15, 0.11, 0.15}, kHeaderHeight,
                                  kRowHeight);
        styleRowBoxes();
    }
    return QWidget::eventFilter(watched, event);
}

// Changes the row boxes only; code that calls this directly sets cbAllSelected itself.
void ClassStatisticsForm::selectAllData(bool checkState)
{
    LOG_START("Param:%s", checkState ? "1" : "0");
    for (int r = 0; r < ui->twClassStatistics->rowCount(); ++r) {
        if (QCheckBox *box = rowCheckBox(r))
            box->setChecked(checkState);
    }
    LOG_END("%s", "");
}

void ClassStatisticsForm::setSelectedAllCheckBoxStatus()
{
    int checked = 0;
    for (int r = 0; r < ui->twClassStatistics->rowCount(); ++r) {
        if (QCheckBox *box = rowCheckBox(r); box && box->isChecked())
            ++checked;
    }
    // Four ticked rows out of five clear the header box. An empty table compares 0 with 0 and
    // shows it ticked.
    ui->cbAllSelected->setChecked(checked == ui->twClassStatistics->rowCount());
}

void ClassStatisticsForm::changeShowCount()
{
    showHolderTypeClassStatisticsList();
    selectAllData(true);
}

void ClassStatisticsForm::on_cbAllDisplay_clicked()
{
    LOG_START("%s", "");
    showHolderTypeClassStatisticsList();
    ui->twClassStatistics->selectRow(0);
    ui->cbAllSelected->setChecked(true);
    selectAllData(true);
    LOG_END("%s", "");
}

void ClassStatisticsForm::on_btnExportExcel_clicked()
{
    // Nothing read from a damaged file is exported: the click says so before any check.
    if (causemessage::refuseWhileDamaged(this))
        return;
    LOG_WRITE(LOG_TAG_EXCEL_START, "Param:%s", analyzeDate.toUtf8().constData());
    ClickRecorder click(QStringLiteral("股东性质分类统计--导出所选项"));
    QTableWidget *t = ui->twClassStatistics;
    // No "choose what to export" over figures that could not be read: they are read again first.
    if (m_unread && t->rowCount() == 0)
        showHolderTypeClassStatisticsList();
    if (m_unread && t->rowCount() == 0) {
        LOG_WRITE(LOG_TAG_EXCEL_END, "%s", "not read");
        return;
    }
    QList<int> ticked;
    for (int r = 0; r < t->rowCount(); ++r) {
        if (QCheckBox *box = rowCheckBox(r); box && box->isChecked())
            ticked << r;
    }
    if (ticked.isEmpty()) {
        showError(QStringLiteral("E0009"), QString(), QString(), this);
        LOG_WRITE(LOG_TAG_EXCEL_END, "%s", "nothing ticked");
        return;
    }
    const QString title = QStringLiteral("期 股东性质分类统计");
    exportPath = excelexportflow::askTargetPath(this, QStringLiteral("导出股东性质分类统计文件"),
                                                getMarketLabel() + analyzeDate + title + QStringLiteral(".xlsx"));
    if (exportPath.isEmpty())
        return;
    // The range has one step more than there are rows: 1 marks the start and the last step the
    // finished file. With 10 rows it is 0 to 11.
    ui->progressBar->setRange(0, t->rowCount() + 1);
    ui->progressBar->setValue(1);
    ui->progressBar->show();

    using excelexport::CellKind;
    // For the plate kShanghaiBoard the ordinary and credit share columns are written as
    // CountCentre, for other plates as Count.
    const CellKind wide = belongsPlate == kShanghaiBoard ? CellKind::CountCentre : CellKind::Count;
    // Widths and cell kinds have seven entries each and must match the exported columns in order.
    // The callback turns its k into a table row: with rows 2 and 5 ticked, k = 2 gives
    // ticked.value(1) + 1 = 6. value() returns 0 for a k outside the list.
    const bool saved = excelexport::writeTableWorkbook(
        exportPath, analyzeDate + title, statisticstable::exportHeaders(t, kColumns), {7.71, 21.71, 12.71, 18.71, 16.71, 18.71, 18.71},
        {CellKind::Sequence, CellKind::Left, CellKind::Count, CellKind::Count, CellKind::RatioPlain, wide, wide},
        statisticstable::exportRows(t, ticked, kColumns),
        [this, &ticked](int k) { ui->progressBar->setValue(ticked.value(k - 1) + 1); });
    ui->progressBar->setValue(t->rowCount() + 1);
    excelexportflow::finish(this, exportPath, saved);
    ui->progressBar->hide();
    LOG_WRITE(LOG_TAG_EXCEL_END, "%s", "");
}
