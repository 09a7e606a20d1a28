/*
 * Shows one folder of a user's register file library as a table and lets the user walk through it,
 * import, export, rename, delete and add folders. The folder on display is held in three members
 * that must agree: m_currentFolderId for the database, m_currentFolderPath (with a trailing slash)
 * for the disk, and pathLevels for the breadcrumb. Long file work is sent by signal to a worker in
 * its own thread; a completion slot then ends the busy state, reloads the list where it may have
 * changed, reports the result and emits jobFinished. Opening entries and making a folder happen
 * directly on the page.
 */
#include "filesmanageformlo_manage.h"

#include "app/dialogrunner.h"
#include "app/mainwindow.h"
#include "common/AppConfig.h"
#include "common/Logger.h"
#include "common/Messages.h"
#include "common/Paths.h"
#include "common/Prompt.h"
#include "common/TextHelpers.h"
#include "common/constants.h"
#include "filesmanageformlo_editinfopop.h"
#include "filesmanageformlo_manage_worker.h"
#include "framer/waitingspinnerwidget.h"
#include "forms/causemessage.h"
#include "forms/tablecells.h"
#include "platform/files/writecause.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QTableWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The first five columns are visible; those from ColId on are hidden and carry the record's
// fields, so each row keeps its own data when the user sorts. A new hidden column belongs after
// ColId and before ColumnCount, because doInit hides exactly that range.
enum Column { ColCheck, ColName, ColTime, ColSize, ColActions, ColId, ColType, ColPath, ColFather, ColumnCount };

const char kText[] = "color:rgb(85,85,85);font-size:14px;font-family:'微软雅黑';";

// The id becomes the link's target, which QLabel hands back through linkActivated, so the slots
// learn their entry from the link itself. Both values are put in by one call of arg, so a "%2"
// inside an id would not be replaced in turn.
QString linkText(const QString &fileId, const QString &caption)
{
    return QStringLiteral("<a style='color:rgb(16, 142, 233);TEXT-DECORATION:none;font-size:14px;font-family:微软雅黑;' href=%1>%2</a>")
        .arg(fileId.toHtmlEscaped(), caption);
}

QToolButton *toolbarButton(QWidget *parent, const char *name, const QString &caption, int width)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setFixedSize(width, 40);
    b->setText(caption);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(QStringLiteral("QToolButton{border:1px solid rgb(247,247,247);background:rgb(247,247,247);color:rgb(85,85,85);font-size:14px;font-family:'微软雅黑';}"
                                    "QToolButton:hover{color:rgb(14,132,217);border-radius:5px;border:1px solid rgb(14,132,217);}"
                                    "QToolButton:disabled{color:rgb(170,170,170);}"));
    return b;
}

} // namespace

// ---- size column ----------------------------------------------------------------------

QString CTableWidgetSortItemDelegateForFileSize::displayText(const QVariant &value)
{
    // An empty value stands for a folder, which gets no size, and shows "--". A file of 0 bytes
    // has the text "0", which is not empty, and so is formatted as a size.
    const QString text = value.toString();
    return text.isEmpty() ? QStringLiteral("--") : formatFileSize(text.toLongLong());
}

// Only the painted text changes: the item keeps its plain number of bytes, which is what sorting
// compares. Sorting on the formatted text would order sizes by their characters.
void CTableWidgetSortItemDelegateForFileSize::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                                    const QModelIndex &index) const
{
    QStyleOptionViewItem copy(option);
    initStyleOption(&copy, index);
    // Without the focus state the style draws no focus rectangle around the cell.
    copy.state &= ~QStyle::State_HasFocus;
    if (index.column() != 0)
        copy.text = displayText(index.data(Qt::DisplayRole));
    const QWidget *w = copy.widget;
    QStyle *style = w ? w->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &copy, painter, w);
}

// ---- breadcrumb button ----------------------------------------------------------------

LumoFilePathButton::LumoFilePathButton(const QString &text, const QString &fileId, bool showArrow, QWidget *parent)
    : QToolButton(parent)
    , m_fileId(fileId)
    , m_fullText(text)
{
    setText(text);
    // The tooltip keeps the full name, since the button's own text may be shortened;
    // breadcrumbTexts reads it back from there. The "..." button has no name to show.
    if (text != QLatin1String("..."))
        setToolTip(text);
    setStyleSheet(QStringLiteral("QToolButton{border:0px;color:rgb(85,85,85);font-size:14px;font-Family:'微软雅黑';}"
                                 "QToolButton::hover{color:rgb(14,132,217);border:0px;}"));
    setFixedHeight(40);
    setMaximumWidth(120);
    if (showArrow)
        setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
    setAutoRaise(true);
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setCursor(Qt::PointingHandCursor);
    connect(this, &QToolButton::clicked, this, &LumoFilePathButton::clickedSlot);
}

void LumoFilePathButton::clickedSlot()
{
    emit clickedFilePathBtn(m_fileId);
}

void LumoFilePathButton::resizeEvent(QResizeEvent *event)
{
    // Shortens from the stored full name and not from the present text, so a button that grows
    // again gets its letters back. At the greatest width of 120 with an icon 16 wide, 120 - 10 -
    // 16 = 94 pixels remain for the text; qMax keeps a very narrow button from giving a negative
    // width.
    if (m_fullText != QLatin1String("..."))
        setText(fontMetrics().elidedText(m_fullText, Qt::ElideRight, qMax(0, width() - 10 - (icon().isNull() ? 0 : iconSize().width()))));
    QToolButton::resizeEvent(event);
}

// ---- page -----------------------------------------------------------------------------

filesManageFormLo_Manage::filesManageFormLo_Manage(QWidget *parent, const QString &databaseFile, const QString &personId)
    : QWidget(parent)
    , m_personId(personId.isEmpty() && g_appConfig ? g_appConfig->personId : personId)
    , m_library(filelibrary::libraryFolderFor(m_personId))
{
    // The initialiser of m_library uses m_personId, so that member has to be declared before it.
    // The form is built before doInit, which uses its widgets, and the worker is connected before
    // its thread starts.
    LOG_START("%s", "");
    buildForm();
    spinner = new WaitingSpinnerWidget(this, true, true);
    // The worker is made without a parent, because Qt does not move an object that has one to
    // another thread. After the move its slots run in workerThread, and the signals between it and
    // the page are queued.
    worker = new filesmanageformlo_manage_worker(databaseFile.isEmpty() ? g_workDb.databaseName() : databaseFile, m_personId);
    worker->moveToThread(&workerThread);
    // The worker has to be destroyed in connection with its own thread's end, not by the page; a
    // deleteLater posted on finished is still carried out as the thread ends.
    connect(&workerThread, &QThread::finished, worker, &QObject::deleteLater);
    // Queued signals store copies of their arguments, for which Qt must know the type by name.
    // Without the registration the signals that carry record lists could not be delivered to the
    // other thread.
    qRegisterMetaType<QList<QCOM_FilesManageTableItem *>>("QList<QCOM_FilesManageTableItem*>");
    connect(this, &filesManageFormLo_Manage::importFilesSignal, worker, &filesmanageformlo_manage_worker::doImportFiles);
    connect(worker, &filesmanageformlo_manage_worker::importFilesCompleteSignal, this, &filesManageFormLo_Manage::importFilesCompleteSlot);
    connect(this, &filesManageFormLo_Manage::importFolderSignal, worker, &filesmanageformlo_manage_worker::doImportFolder);
    connect(worker, &filesmanageformlo_manage_worker::importFolderCompleteSignal, this, &filesManageFormLo_Manage::importFolderCompleteSlot);
    connect(this, &filesManageFormLo_Manage::exportFileSignal, worker, &filesmanageformlo_manage_worker::doExportFile);
    connect(worker, &filesmanageformlo_manage_worker::exportFileCompleteSignal, this, &filesManageFormLo_Manage::exportFileCompleteSlot);
    connect(this, &filesManageFormLo_Manage::exportZipSignal, worker, &filesmanageformlo_manage_worker::doExportZip);
    connect(worker, &filesmanageformlo_manage_worker::exportZipCompleteSignal, this, &filesManageFormLo_Manage::exportZipCompleteSlot);
    connect(this, &filesManageFormLo_Manage::renameFileSignal, worker, &filesmanageformlo_manage_worker::doRenameFile);
    connect(this, &filesManageFormLo_Manage::renameFolderSignal, worker, &filesmanageformlo_manage_worker::doRenameFolder);
    connect(worker, &filesmanageformlo_manage_worker::renameCompleteSignal, this, &filesManageFormLo_Manage::renameCompleteSlot);
    connect(this, &filesManageFormLo_Manage::deleteSignal, worker, &filesmanageformlo_manage_worker::doDelete);
    connect(worker, &filesmanageformlo_manage_worker::deleteCompleteSignal, this, &filesManageFormLo_Manage::deleteCompleteSlot);
    workerThread.start(QThread::InheritPriority);
    doInit();
    twFilesList->installEventFilter(this);
    LOG_END("%s", "");
}

// quit lets the slot that is running come to its end, and wait blocks until then, so closing the
// page during a long import takes as long as the import needs. The thread must have stopped before
// workerThread is destroyed with the page.
filesManageFormLo_Manage::~filesManageFormLo_Manage()
{
    workerThread.quit();
    workerThread.wait();
    delete filesQuery;
}

void filesManageFormLo_Manage::buildForm()
{
    // This size matters beyond the first display: the tab host takes the page's height of 500 as
    // the least height of its scrolled content.
    resize(900, 500);
    setObjectName(QStringLiteral("filesManageFormLo_Manage"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto *header = new QWidget(this);
    header->setObjectName(QStringLiteral("wHeaderArea"));
    header->setStyleSheet(QStringLiteral("QWidget#wHeaderArea{background-color:rgb(247,247,247);border:0px;}"));
    auto *bar = new QHBoxLayout(header);
    bar->setContentsMargins(0, 5, 0, 5);
    bar->setSpacing(5);
    bar->addSpacing(15);
    btnImportFolder = toolbarButton(header, "btnImportFolder", QStringLiteral("导入文件夹"), 120);
    btnImportFiles = toolbarButton(header, "btnImportFiles", QStringLiteral("导入文件"), 110);
    btnExportFiles = toolbarButton(header, "btnExportFiles", QStringLiteral("导出"), 90);
    btnDelFiles = toolbarButton(header, "btnDelFiles", QStringLiteral("删除"), 90);
    btnNewFolder = toolbarButton(header, "btnNewFolder", QStringLiteral("新建文件夹"), 120);
    for (QToolButton *b : {btnImportFolder, btnImportFiles, btnExportFiles, btnDelFiles, btnNewFolder})
        bar->addWidget(b);
    bar->addStretch();
    outer->addWidget(header);

    auto *pathRow = new QHBoxLayout;
    pathRow->setContentsMargins(10, 5, 0, 5);
    pathRow->setSpacing(5);
    btnUpFolder = new QToolButton(this);
    btnUpFolder->setObjectName(QStringLiteral("btnUpFolder"));
    btnUpFolder->setFixedSize(35, 35);
    btnUpFolder->setIcon(style()->standardIcon(QStyle::SP_FileDialogToParent));
    btnUpFolder->setAutoRaise(true);
    btnUpFolder->setCursor(Qt::PointingHandCursor);
    btnUpFolder->setToolTip(QStringLiteral("回退到上层文件夹"));
    pathRow->addWidget(btnUpFolder);
    auto *divider = new QFrame(this);
    divider->setFrameShape(QFrame::VLine);
    divider->setFixedSize(1, 30);
    divider->setStyleSheet(QStringLiteral("background-color:rgb(231,231,231);"));
    pathRow->addWidget(divider);
    // This layout holds nothing but the breadcrumb; updateFilesPath empties it completely each
    // time, so no lasting widget may be put into it.
    hLayoutFilesPath = new QHBoxLayout;
    hLayoutFilesPath->setContentsMargins(10, 0, 10, 0);
    hLayoutFilesPath->setSpacing(0);
    pathRow->addLayout(hLayoutFilesPath, 1);
    outer->addLayout(pathRow);
    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFixedHeight(2);
    line->setStyleSheet(QStringLiteral("background-color:rgb(231,231,231);"));
    outer->addWidget(line);

    auto *tableBox = new QVBoxLayout;
    tableBox->setContentsMargins(9, 9, 9, 9);
    twFilesList = new QTableWidget(this);
    twFilesList->setObjectName(QStringLiteral("twFilesList"));
    tableBox->addWidget(twFilesList);
    wNodata = new QWidget(this);
    wNodata->setObjectName(QStringLiteral("wNodata"));
    auto *noData = new QVBoxLayout(wNodata);
    lblNullImg = new QLabel(wNodata);
    lblNullImg->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    lblNullImg->setPixmap(QPixmap(QStringLiteral(":/images/iconNull.png")));
    lblTipText = new QLabel(QStringLiteral("暂无数据"), wNodata);
    lblTipText->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblTipText->setStyleSheet(QString::fromUtf8(kText) + QStringLiteral("border:0px;"));
    noData->addWidget(lblNullImg);
    noData->addWidget(lblTipText);
    tableBox->addWidget(wNodata);
    outer->addLayout(tableBox, 10);

    auto *bottom = new QHBoxLayout;
    bottom->setContentsMargins(9, 0, 0, 0);
    cbxSelectAll = new QCheckBox(QStringLiteral("全选"), this);
    cbxSelectAll->setObjectName(QStringLiteral("cbxSelectAll"));
    cbxSelectAll->setCursor(Qt::PointingHandCursor);
    cbxSelectAll->setFixedSize(110, 30);
    bottom->addWidget(cbxSelectAll);
    bottom->addStretch();
    outer->addLayout(bottom);

    connect(btnImportFolder, &QToolButton::clicked, this, &filesManageFormLo_Manage::on_btnImportFolder_clicked);
    connect(btnImportFiles, &QToolButton::clicked, this, &filesManageFormLo_Manage::on_btnImportFiles_clicked);
    connect(btnExportFiles, &QToolButton::clicked, this, &filesManageFormLo_Manage::on_btnExportFiles_clicked);
    connect(btnDelFiles, &QToolButton::clicked, this, &filesManageFormLo_Manage::on_btnDelFiles_clicked);
    connect(btnNewFolder, &QToolButton::clicked, this, &filesManageFormLo_Manage::on_btnNewFolder_clicked);
    connect(btnUpFolder, &QToolButton::clicked, this, &filesManageFormLo_Manage::on_btnUpFolder_clicked);
}

// Runs once, after buildForm. The query object and the root level "0" have to exist before the
// first showFilesList, and the column count must be set before columns are hidden or given a
// delegate.
void filesManageFormLo_Manage::doInit()
{
    setStyleSheet(QStringLiteral("QWidget#filesManageFormLo_Manage{background-color:white;}"));
    btnExportFiles->setEnabled(false);
    btnDelFiles->setEnabled(false);
    pathLevels.clear();
    filesQuery = new dbFilesmanageform(QStringLiteral("work"), m_personId);
    setFilePathButtonLevelInfo(QStringLiteral("名册文件管理"), QStringLiteral("0"));
    twFilesList->setColumnCount(ColumnCount);
    twFilesList->setHorizontalHeaderLabels({QStringLiteral("选择"), QStringLiteral("文件名"), QStringLiteral("修改日期"),
                                            QStringLiteral("文件大小"), QStringLiteral("操作")});
    twFilesList->verticalHeader()->hide();
    twFilesList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    twFilesList->setSelectionBehavior(QAbstractItemView::SelectRows);
    twFilesList->setSelectionMode(QAbstractItemView::SingleSelection);
    twFilesList->setFrameShape(QFrame::NoFrame);
    twFilesList->setFocusPolicy(Qt::NoFocus);
    twFilesList->horizontalHeader()->setSortIndicatorShown(true);
    twFilesList->horizontalHeader()->setSectionsClickable(true);
    twFilesList->horizontalHeader()->setStretchLastSection(true);
    twFilesList->horizontalHeader()->setFixedHeight(32);
    // Hides ColId, ColType, ColPath and ColFather. Their items remain readable through item(),
    // which the commands rely on.
    for (int c = ColId; c < ColumnCount; ++c)
        twFilesList->setColumnHidden(c, true);
    // The table does not take ownership of a delegate, so the delegate is given the table as its
    // parent and goes with it.
    twFilesList->setItemDelegateForColumn(ColSize, new CTableWidgetSortItemDelegateForFileSize(twFilesList));
    // There are no rows yet to sort. The call sets the header's sort indicator, and showFilesList
    // applies that when it switches sorting on again, so the first list comes sorted by date in
    // descending order.
    twFilesList->sortItems(ColTime, Qt::DescendingOrder);
    twFilesList->setStyleSheet(QStringLiteral("QTableWidget{color:rgb(85,85,85);selection-background-color:rgb(236,247,253);selection-color:rgb(85,85,85);border:none;font-size:14px;font-family:'微软雅黑';}"
                                              "QHeaderView::section{color:rgb(85,85,85);background-color:rgb(247,247,247);height:32px;border:1px solid rgb(233,233,233);}"));
    cbxSelectAll->setStyleSheet(QSS_CHECK_BOX);
    connect(cbxSelectAll, &QCheckBox::clicked, this, &filesManageFormLo_Manage::selectAllData);
    btnUpFolder->setEnabled(false);
    m_currentFolderId = QStringLiteral("0");
    // An empty library folder means that there is no place on disk for this user. The folder path
    // then stays unset, and showFilesList shows no records instead of asking the database.
    if (!m_library.isEmpty()) {
        m_currentFolderPath = m_library + QLatin1Char('/');
        QDir().mkpath(m_library);
    } else {
        // The user's id cannot name a folder: the page stays empty and offers nothing.
        for (QToolButton *b : {btnImportFolder, btnImportFiles, btnNewFolder})
            b->setEnabled(false);
    }
    showFilesList(m_currentFolderId);
    connect(twFilesList, &QTableWidget::doubleClicked, this, &filesManageFormLo_Manage::reShowFilesList);
}

// Returns null when the cell holds no check box, so every caller tests the result before using it.
QCheckBox *filesManageFormLo_Manage::rowCheck(int row) const
{
    return qobject_cast<QCheckBox *>(twFilesList->cellWidget(row, ColCheck));
}

bool filesManageFormLo_Manage::isBusy() const
{
    return m_busy;
}

// Rebuilds the table from the database for m_currentFolderId, so a caller sets that member first.
// Ticks and the selected row are lost; the sort column and its direction are kept by the header.
void filesManageFormLo_Manage::showFilesList(const QString &folderId)
{
    Q_UNUSED(folderId)
    twFilesList->setSortingEnabled(false);
    twFilesList->clearContents();
    twFilesList->setRowCount(0);
    const QList<QCOM_FilesManageTableItem *> records = m_library.isEmpty() ? QList<QCOM_FilesManageTableItem *>()
                                                                           : filesQuery->getFilesList(m_currentFolderId);
    // The style depends on the width of the check column and is the same for each row, so it is
    // made once before the loop.
    const QString checkStyle = tablecells::rowCheckBoxStyle(twFilesList->columnWidth(ColCheck));
    // Sorting has to be off while rows are filled: otherwise setting an item in the sorted column
    // could move the row at once, and the following cells for the same i would land in another
    // row.
    twFilesList->setRowCount(records.size());
    for (int i = 0; i < records.size(); ++i) {
        const QCOM_FilesManageTableItem *r = records.at(i);
        twFilesList->setRowHeight(i, 30);
        auto *check = new QCheckBox(twFilesList);
        check->setStyleSheet(checkStyle);
        check->setCursor(Qt::PointingHandCursor);
        // clicked comes only from the user, not from setChecked, so selectAllData can tick all the
        // rows without running the recount for each of them.
        connect(check, &QCheckBox::clicked, this, &filesManageFormLo_Manage::doRecalculateTotal);
        twFilesList->setCellWidget(i, ColCheck, check);
        const bool isFile = r->fileType == QLatin1String("1");
        auto *name = new QTableWidgetItem(style()->standardIcon(isFile ? QStyle::SP_FileIcon : QStyle::SP_DirIcon), r->fileName);
        name->setToolTip(r->fileName);
        name->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        twFilesList->setItem(i, ColName, name);
        auto *time = new QTableWidgetItem(r->updateDateTime);
        time->setTextAlignment(Qt::AlignCenter);
        twFilesList->setItem(i, ColTime, time);
        auto *size = new QTableWidgetItem;
        // The size is stored as a number, so that 900 sorts before 10000; as text it would come
        // after. Folders get an item without a value, which the delegate paints as "--".
        if (isFile)
            size->setData(Qt::DisplayRole, r->fileSize.toLongLong());
        size->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        twFilesList->setItem(i, ColSize, size);
        auto *actions = new QWidget(twFilesList);
        actions->setObjectName(QStringLiteral("actions"));
        // The indent belongs to the cell, not to every link in it (a plain "margin-left" in the
        // sheet would reach each label too and push the last link out of the column).
        actions->setStyleSheet(QStringLiteral("QWidget#actions{background-color:transparent;}"));
        auto *links = new QHBoxLayout(actions);
        links->setContentsMargins(13, 1, 1, 1);
        links->setSpacing(10);
        // Pairs each caption with the slot its link calls. All four slots take the file id that
        // the link carries, so another action needs only an entry here and a slot of the same
        // form.
        const QList<QPair<QString, void (filesManageFormLo_Manage::*)(const QString &)>> kinds = {
            {QStringLiteral("打开"), &filesManageFormLo_Manage::openFile},
            {QStringLiteral("导出"), &filesManageFormLo_Manage::exportFile},
            {QStringLiteral("重命名"), &filesManageFormLo_Manage::reNameFile},
            {QStringLiteral("删除"), &filesManageFormLo_Manage::deleteFile}};
        for (const auto &kind : kinds) {
            auto *label = new QLabel(linkText(r->fileId, kind.first), actions);
            label->setObjectName(QStringLiteral("link_") + kind.first);
            label->setCursor(Qt::PointingHandCursor);
            connect(label, &QLabel::linkActivated, this, kind.second);
            links->addWidget(label);
        }
        links->addStretch();
        twFilesList->setCellWidget(i, ColActions, actions);
        twFilesList->setItem(i, ColId, new QTableWidgetItem(r->fileId));
        twFilesList->setItem(i, ColType, new QTableWidgetItem(r->fileType));
        twFilesList->setItem(i, ColPath, new QTableWidgetItem(r->filePath));
        twFilesList->setItem(i, ColFather, new QTableWidgetItem(r->fatherFolderId));
    }
    // The cells hold copies of the fields, so the records can be freed here. The list itself keeps
    // its length, and isEmpty below still answers correctly, but its pointers must not be followed
    // any more.
    qDeleteAll(records);
    // Switching sorting on sorts at once by the header's present indicator. From here on the row
    // numbers no longer follow the order of records, so any later lookup has to go through the
    // table's cells.
    twFilesList->setSortingEnabled(true);
    if (twFilesList->rowCount() > 0)
        twFilesList->selectRow(0);
    // The new check boxes start unticked, so this clears the select-all box and disables export
    // and delete until the user ticks a row.
    doRecalculateTotal();
    const bool empty = records.isEmpty();
    wNodata->setVisible(empty);
    lblNullImg->setVisible(empty);
    lblTipText->setVisible(empty);
    twFilesList->setVisible(!empty);
    cbxSelectAll->setVisible(!empty);
}

// Watches the table's resizing to set the column widths again. It returns false so that the table
// still handles the event itself.
bool filesManageFormLo_Manage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == twFilesList && event->type() == QEvent::Resize) {
        resizeTableColumns();
        return false;
    }
    return QWidget::eventFilter(watched, event);
}

// The widths are shares of the table's width: at 1000 pixels the first four columns get 60, 400,
// 150 and 150, and the action column, the last visible one, stretches over the rest. fitCheckTable
// runs last because it works on the table with these widths set.
void filesManageFormLo_Manage::resizeTableColumns()
{
    const int w = twFilesList->width();
    twFilesList->setColumnWidth(ColCheck, int(w * 0.06));
    twFilesList->setColumnWidth(ColName, int(w * 0.4));
    twFilesList->setColumnWidth(ColTime, int(w * 0.15));
    twFilesList->setColumnWidth(ColSize, int(w * 0.15));
    tablecells::fitCheckTable(twFilesList, cbxSelectAll);
}

// Takes the full names from the tooltips, because the visible text may be cut short; the "..."
// button has no tooltip and gives its text.
QStringList filesManageFormLo_Manage::breadcrumbTexts() const
{
    QStringList out;
    for (LumoFilePathButton *b : breadcrumbButtons())
        out << (b->text() == QLatin1String("...") ? b->text() : b->toolTip());
    return out;
}

// The layout also holds a stretch, which has no widget; the cast of its null pointer gives null
// and it is left out.
QList<LumoFilePathButton *> filesManageFormLo_Manage::breadcrumbButtons() const
{
    QList<LumoFilePathButton *> out;
    for (int i = 0; i < hLayoutFilesPath->count(); ++i) {
        if (auto *b = qobject_cast<LumoFilePathButton *>(hLayoutFilesPath->itemAt(i)->widget()))
            out << b;
    }
    return out;
}

// Adds one level at the end of the trail. It changes neither the current folder's id nor its path,
// which the caller keeps in step.
void filesManageFormLo_Manage::setFilePathButtonLevelInfo(const QString &fileName, const QString &fileId)
{
    pathLevels.append({fileId, fileName});
    updateFilesPath();
}

// Builds the whole breadcrumb anew from pathLevels. Up to 10 levels are all shown; beyond that the
// row holds the root, "..." and the last 9.
void filesManageFormLo_Manage::updateFilesPath()
{
    while (QLayoutItem *item = hLayoutFilesPath->takeAt(0)) {
        // A click on one of these buttons leads here while that button is still sending its
        // signal, so it may not be deleted at once; deleteLater waits until control is back in the
        // event loop.
        if (QWidget *w = item->widget())
            w->deleteLater();
        delete item;
    }
    const int n = pathLevels.size();
    auto add = [this](const QString &name, const QString &id, bool arrow) {
        auto *b = new LumoFilePathButton(name, id, arrow, this);
        // The id "-1" marks the "..." button, which leads to no folder; it is left unconnected and
        // a click on it does nothing.
        if (id != QLatin1String("-1"))
            connect(b, &LumoFilePathButton::clickedFilePathBtn, this, &filesManageFormLo_Manage::filePathBtnClickEvent);
        hLayoutFilesPath->addWidget(b);
        b->show(); // the page is already shown: a new child is not shown with it
    };
    if (n <= 10) {
        for (int k = 0; k < n; ++k)
            add(pathLevels.at(k).second, pathLevels.at(k).first, k > 0);
    } else {
        add(pathLevels.at(0).second, pathLevels.at(0).first, false);
        add(QStringLiteral("..."), QStringLiteral("-1"), true);
        // With 12 levels, numbered from 0, k runs from 3 to 11, so levels 1 and 2 are the ones
        // behind "...".
        for (int k = n - 9; k < n; ++k)
            add(pathLevels.at(k).second, pathLevels.at(k).first, true);
    }
    hLayoutFilesPath->addStretch();
}

// Drops levels from the end until the clicked one is last. In root / A / B / C a click on A
// removes C and B, stops at A and takes A's id and path as the current folder.
void filesManageFormLo_Manage::filePathBtnClickEvent(const QString &sFileId)
{
    while (!pathLevels.isEmpty()) {
        if (pathLevels.last().first == sFileId) {
            m_currentFolderId = sFileId;
            m_currentFolderPath = filesQuery->getFilePath(sFileId) + QLatin1Char('/');
            break;
        }
        if (pathLevels.size() == 1)
            break; // the root always stays
        pathLevels.removeLast();
    }
    updateFilesPath();
    showFilesList(m_currentFolderId);
    btnUpFolder->setEnabled(m_currentFolderId != QLatin1String("0"));
}

// Goes up one level. The last entry is removed first, so that last() names the parent, from which
// both id and path are taken before the list is reloaded. At the root there is nothing to remove,
// and the button is disabled there.
void filesManageFormLo_Manage::on_btnUpFolder_clicked()
{
    if (pathLevels.size() > 1) {
        pathLevels.removeLast();
        updateFilesPath();
        m_currentFolderId = pathLevels.last().first;
        m_currentFolderPath = filesQuery->getFilePath(m_currentFolderId) + QLatin1Char('/');
        showFilesList(m_currentFolderId);
    }
    btnUpFolder->setEnabled(m_currentFolderId != QLatin1String("0"));
}

// Reads the entry from the cells of the row as it now stands, which is right after any sorting. An
// index that is not valid has row -1 and is ignored.
void filesManageFormLo_Manage::reShowFilesList(const QModelIndex &index)
{
    const int row = index.row();
    if (row < 0 || !twFilesList->item(row, ColId))
        return;
    openEntry(twFilesList->item(row, ColId)->text(), twFilesList->item(row, ColType)->text(),
              twFilesList->item(row, ColName)->text(), twFilesList->item(row, ColPath)->text());
}

// The link gives only the id, so the other fields come from the database. The record is this
// method's to free, after openEntry has returned.
void filesManageFormLo_Manage::openFile(const QString &sParamHref)
{
    QCOM_FilesManageTableItem *r = filesQuery->getFileInfo(sParamHref);
    openEntry(r->fileId, r->fileType, r->fileName, r->filePath);
    delete r;
}

// Opens a file with the system's program for it, or steps into a folder. In both cases the place
// must lie inside the user's library, exist with the expected kind and not be a symbolic link;
// otherwise a message appears and the page stays where it is.
void filesManageFormLo_Manage::openEntry(const QString &fileId, const QString &fileType, const QString &fileName,
                                         const QString &filePath)
{
    if (fileType == QLatin1String("1")) {
        const QFileInfo info(filePath);
        if (!filelibrary::isInsideLibrary(m_library, filePath) || !info.isFile() || info.isSymLink()) {
            showInformation(QStringLiteral("E0090"), QString(), QString(), this);
            return;
        }
        // A file that is there but could not be opened gets a message of its own, different from
        // the one for a missing file.
        if (!MainWindow::openUrl(QUrl::fromLocalFile(info.absoluteFilePath())))
            showInformation(QStringLiteral("I0069"), QString(), QString(), this);
        return;
    }
    // Folders are looked up below the folder on display, not by filePath, so this branch works
    // only for an entry of the current list. Any type other than "1" arrives here.
    const QString folder = m_currentFolderPath + fileName;
    const QFileInfo info(folder);
    if (!filelibrary::isInsideLibrary(m_library, folder) || !info.isDir() || info.isSymLink()) {
        showInformation(QStringLiteral("E0091"), QString(), QString(), this);
        return;
    }
    // All three parts of the position move together, and only after the checks have passed. The
    // trailing slash is needed, since entry names are appended directly to this path.
    m_currentFolderPath = folder + QLatin1Char('/');
    m_currentFolderId = fileId;
    setFilePathButtonLevelInfo(fileName, fileId);
    showFilesList(m_currentFolderId);
    btnUpFolder->setEnabled(m_currentFolderId != QLatin1String("0"));
}

// Derives the state of the buttons from the ticks. With 2 of 3 rows ticked, export and delete are
// enabled and the select-all box is off; it goes on at 3 of 3. An empty table never counts as
// fully selected.
void filesManageFormLo_Manage::doRecalculateTotal()
{
    int checked = 0;
    for (int r = 0; r < twFilesList->rowCount(); ++r) {
        if (QCheckBox *c = rowCheck(r))
            checked += c->isChecked() ? 1 : 0;
    }
    cbxSelectAll->setChecked(checked > 0 && checked == twFilesList->rowCount());
    btnExportFiles->setEnabled(checked > 0);
    btnDelFiles->setEnabled(checked > 0);
}

// Sets each row to the state of the select-all box. As setChecked does not emit clicked,
// doRecalculateTotal is not called from the rows, and the two buttons are set here directly.
void filesManageFormLo_Manage::selectAllData(bool checkState)
{
    for (int r = 0; r < twFilesList->rowCount(); ++r) {
        if (QCheckBox *c = rowCheck(r))
            c->setChecked(checkState);
    }
    cbxSelectAll->setChecked(checkState);
    btnExportFiles->setEnabled(checkState && twFilesList->rowCount() > 0);
    btnDelFiles->setEnabled(checkState && twFilesList->rowCount() > 0);
}

// Gives the current folder as an absolute path without the trailing slash that m_currentFolderPath
// carries, as needed for comparing folders and for the worker.
QString filesManageFormLo_Manage::shownFolderAbsolute() const
{
    return QDir::cleanPath(QDir(m_currentFolderPath).absolutePath());
}

// Every job starts here before its signal is sent, and each completion slot has to reach
// finishJob; a slot that did not would leave the spinner turning and isBusy true.
void filesManageFormLo_Manage::startJob()
{
    m_busy = true;
    spinner->start();
}

void filesManageFormLo_Manage::finishJob()
{
    spinner->stop();
    m_busy = false;
}

// ---- commands -------------------------------------------------------------------------

void filesManageFormLo_Manage::on_btnImportFiles_clicked()
{
    const QString start = dialogStartFolder(filesQuery->getFileUrl(QStringLiteral("1")));
    const QStringList files = promptOpenFileNames(this, QStringLiteral("请选择导入的文件..."), start, QStringLiteral("所有文件(*.*)"));
    if (files.isEmpty())
        return;
    // The busy state begins only after the dialog, so a cancelled choice leaves nothing to undo.
    startJob();
    // The folder is cut out of the first chosen file, with the slash kept: "D:/docs/a.txt" gives
    // "D:/docs/". It is stored under "1", the key that both import dialogs start from; exports use
    // "2".
    const QString first = QDir::fromNativeSeparators(files.first());
    filesQuery->updateFileUrl(QStringLiteral("1"), first.left(first.lastIndexOf(QLatin1Char('/')) + 1));
    emit importFilesSignal(files, m_currentFolderPath, m_currentFolderId);
}

void filesManageFormLo_Manage::on_btnImportFolder_clicked()
{
    const QString start = dialogStartFolder(filesQuery->getFileUrl(QStringLiteral("1")));
    const QString folder = promptExistingDirectory(this, QStringLiteral("请选择导入的文件夹..."), start);
    if (folder.isEmpty())
        return;
    // cleanPath removes a slash at the end, without which the last section would be empty:
    // "D:/docs/2024/" gives "2024".
    const QString name = QDir::cleanPath(folder).section(QLatin1Char('/'), -1);
    // exists() follows a link and is false when its target is gone, so isSymLink is asked as well;
    // a broken link also occupies the name and brings up the question.
    const QFileInfo there(m_currentFolderPath + name);
    if ((there.exists() || there.isSymLink())
        && !askQuestion(QStringLiteral("Q0043"), name, QString(), true, this))
        return;
    startJob();
    emit importFolderSignal(m_currentFolderId, shownFolderAbsolute(), folder);
}

QString filesManageFormLo_Manage::exportStart()
{
    return dialogStartFolder(filesQuery->getFileUrl(QStringLiteral("2")));
}

void filesManageFormLo_Manage::exportFile(const QString &sParamHref)
{
    exportEntries({filesQuery->getFileInfo(sParamHref)});
}

// Makes fresh records from the ticked rows, with only the four fields an export needs. Their
// ownership passes to exportEntries.
void filesManageFormLo_Manage::on_btnExportFiles_clicked()
{
    QList<QCOM_FilesManageTableItem *> entries;
    for (int r = 0; r < twFilesList->rowCount(); ++r) {
        QCheckBox *c = rowCheck(r);
        if (!c || !c->isChecked())
            continue;
        auto *e = new QCOM_FilesManageTableItem;
        e->fileId = twFilesList->item(r, ColId)->text();
        e->fileType = twFilesList->item(r, ColType)->text();
        e->fileName = twFilesList->item(r, ColName)->text();
        e->filePath = twFilesList->item(r, ColPath)->text();
        entries << e;
    }
    exportEntries(entries);
}

// Owns the records it is given: every way out with entries in the list either deletes them or
// hands them to the worker, and a new early return must do the same. The checks come before
// startJob, so a refused export never shows the spinner.
void filesManageFormLo_Manage::exportEntries(QList<QCOM_FilesManageTableItem *> entries)
{
    if (entries.isEmpty())
        return;
    const QString base = exportStart();
    QString target;
    // A symbolic link counts as missing here, whatever it points to.
    const auto exists = [](const QCOM_FilesManageTableItem *e) {
        const QFileInfo i(e->filePath);
        return i.exists() && !i.isSymLink();
    };
    // One file is copied under its own name, one folder becomes a zip named after it, and several
    // entries go into a common zip.
    if (entries.size() == 1) {
        const QCOM_FilesManageTableItem *e = entries.first();
        if (!exists(e)) {
            LOG_PROCESS("%s 文件不存在！", e->filePath.toUtf8().constData());
            showInformation(QStringLiteral("E0091"), QString(), QString(), this);
            qDeleteAll(entries);
            return;
        }
        if (e->fileType == QLatin1String("1"))
            target = promptSaveFileName(this, QStringLiteral("导出文件"), base + QLatin1Char('/') + e->fileName);
        else
            target = promptSaveFileName(this, QStringLiteral("导出文件"), base + QLatin1Char('/') + e->fileName + QStringLiteral(".zip"),
                                        QStringLiteral("压缩文件(*.zip)"));
    } else {
        // One entry that exists is enough to go on. The search stops at it, so only the missing
        // entries before it are logged, and missing ones stay in the list for the worker.
        bool any = false;
        for (const QCOM_FilesManageTableItem *e : entries) {
            if (exists(e)) {
                any = true;
                break;
            }
            LOG_PROCESS("%s 文件不存在！", e->filePath.toUtf8().constData());
        }
        if (!any) {
            showInformation(QStringLiteral("E0091"), QString(), QString(), this);
            qDeleteAll(entries);
            return;
        }
        target = promptSaveFileName(this, QStringLiteral("导出文件"), base + QStringLiteral("/导出文件.zip"), QStringLiteral("压缩文件(*.zip)"));
    }
    if (target.isEmpty()) {
        qDeleteAll(entries);
        return;
    }
    const QString dir = QFileInfo(target).absolutePath();
    // Kept for the completion slot, which offers to open this folder once the worker has finished.
    lastExportFolder = dir;
    // An export into the folder on display is refused. Canonical paths are compared, so that a
    // link or another spelling of the same folder is recognised, and letter case is ignored.
    if (QFileInfo(dir).canonicalFilePath().compare(QFileInfo(shownFolderAbsolute()).canonicalFilePath(), Qt::CaseInsensitive) == 0) {
        showInformation(QStringLiteral("I0070"), QString(), QString(), this);
        qDeleteAll(entries);
        return;
    }
    // Stored only after the comparison above, so a refused folder is not remembered as the next
    // starting place.
    filesQuery->updateFileUrl(QStringLiteral("2"), dir);
    // An existing target is replaced only once the new file is complete (the worker renames
    // its finished copy over it), so a failed export leaves it as it was. One that cannot be
    // replaced: "I0025" only for a file another program has open, else the cause (a folder in
    // its place, a read-only file).
    const writecause::Cause cause = writecause::beforeReplacing(target);
    if (cause == writecause::Cause::InUse) {
        showInformation(QStringLiteral("I0025"), QString(), QString(), this);
        qDeleteAll(entries);
        return;
    }
    if (cause != writecause::Cause::None) {
        causemessage::showFileFailure(QStringLiteral("E0132"), QString(), cause, target, this);
        qDeleteAll(entries);
        return;
    }
    startJob();
    // The signal keeps copies of the two path strings, so the record can go at once. A single
    // folder takes the other branch, as it has to be packed.
    if (entries.size() == 1 && entries.first()->fileType == QLatin1String("1")) {
        emit exportFileSignal(entries.first()->filePath, target);
        qDeleteAll(entries);
    } else {
        emit exportZipSignal(entries, shownFolderAbsolute(), QString(), target); // the worker owns the records now
    }
}

// After the confirmation, builds one record for each ticked row with its id, type and path; the
// name is not filled in. The records leave with the signal and are not touched here again.
void filesManageFormLo_Manage::on_btnDelFiles_clicked()
{
    if (!askQuestion(QStringLiteral("Q0044"), QString(), QString(), true, this))
        return;
    startJob();
    QList<QCOM_FilesManageTableItem *> records;
    for (int r = 0; r < twFilesList->rowCount(); ++r) {
        QCheckBox *c = rowCheck(r);
        if (!c || !c->isChecked())
            continue;
        auto *e = new QCOM_FilesManageTableItem;
        e->fileId = twFilesList->item(r, ColId)->text();
        e->fileType = twFilesList->item(r, ColType)->text();
        e->filePath = twFilesList->item(r, ColPath)->text();
        records << e;
    }
    emit deleteSignal(records);
}

// The link's form of deletion: the same question and the same signal, with a list of one record
// read from the database. The ticks in the table play no part.
void filesManageFormLo_Manage::deleteFile(const QString &sFileId)
{
    if (!askQuestion(QStringLiteral("Q0044"), QString(), QString(), true, this))
        return;
    startJob();
    emit deleteSignal({filesQuery->getFileInfo(sFileId)});
}

// Makes the folder on disk first and records it afterwards, so that a row is added only for a
// folder that is there. This runs in the page's own thread, without the spinner.
void filesManageFormLo_Manage::on_btnNewFolder_clicked()
{
    filesManageFormLo_EditInfoPop dialog(QString(), QString(), m_currentFolderId, QStringLiteral("0"), this, filesQuery);
    if (runDialog(dialog) != 1)
        return;
    const QString name = dialog.getFileName();
    const QString path = m_currentFolderPath + name;
    const QFileInfo there(path);
    // The name is checked again on the full path, after the dialog has accepted it, since the path
    // is what mkdir will get.
    bool ok = filelibrary::nameRefusalCode(name).isEmpty() && filelibrary::isInsideLibrary(m_library, path) && !there.isSymLink();
    // Remembers whether the folder is new. One already on disk is taken over and only recorded,
    // and must then not be removed if the recording fails.
    const bool made = ok && !there.exists();
    if (made)
        ok = QDir().mkdir(path);
    // Settles both cases: a file that already has this name is not a directory and ends in the
    // error, as does a mkdir that failed.
    ok = ok && QFileInfo(path).isDir();
    if (!ok) {
        // Nothing is recorded for a folder the file system would not make.
        showError(QStringLiteral("E0111"), QString(), QString(), this);
        return;
    }
    QCOM_FilesManageTableItem row;
    row.userId = m_personId;
    // The number returned is used as the new id without change.
    row.fileId = QString::number(filesQuery->getMaxFileId());
    row.fileType = QStringLiteral("0");
    row.fileName = name;
    row.filePath = QDir::cleanPath(path);
    row.fileSize = QStringLiteral("0");
    row.fatherFolderId = m_currentFolderId;
    if (!filesQuery->insertFileManageTable({&row})) {
        // The folder this click made goes again, so that the disk matches the list.
        if (made)
            QDir().rmdir(path);
        showError(QStringLiteral("I0038"), QStringLiteral("新建文件夹"), QString(), this);
    }
    showFilesList(m_currentFolderId);
}

// Asks for the new name here and leaves the renaming to the worker, which gets the old and the new
// full path. The record's fields are copied first because it is freed before the dialog opens.
void filesManageFormLo_Manage::reNameFile(const QString &sParamHref)
{
    QCOM_FilesManageTableItem *r = filesQuery->getFileInfo(sParamHref);
    const QString oldName = r->fileName;
    const QString fileId = r->fileId;
    // Reduces the type to "1" for a file and "0" for everything else; the dialog's captions and
    // the choice of signal below both depend on it.
    const QString type = r->fileType == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("0");
    delete r;
    const QString oldPath = m_currentFolderPath + oldName;
    const QFileInfo old(oldPath);
    // An empty stored name would make oldPath the current folder itself, so it is treated like an
    // entry that is gone. A broken link still counts as present and can be renamed.
    if (oldName.isEmpty() || (!old.exists() && !old.isSymLink())) {
        showInformation(QStringLiteral("E0091"), QString(), QString(), this);
        return;
    }
    filesManageFormLo_EditInfoPop dialog(fileId, oldName, m_currentFolderId, type, this, filesQuery);
    if (runDialog(dialog) != 1)
        return;
    const QString newName = dialog.getFileName();
    // Names that differ only in letter case count as the same: "Report" to "report" ends here, and
    // no job is started.
    if (newName.compare(oldName, Qt::CaseInsensitive) == 0)
        return;
    startJob();
    const QString newPath = m_currentFolderPath + newName;
    if (type == QLatin1String("1"))
        emit renameFileSignal(fileId, newName, QDir::cleanPath(oldPath), QDir::cleanPath(newPath));
    else
        emit renameFolderSignal(fileId, newName, QDir::cleanPath(oldPath), QDir::cleanPath(newPath));
}

void filesManageFormLo_Manage::importFilesCompleteSlot(int failed, const QStringList &notRegular, const QString &writeCause)
{
    importComplete(QStringLiteral("文件"), failed, notRegular, writeCause);
}

void filesManageFormLo_Manage::importFolderCompleteSlot(int failed, const QStringList &notRegular, const QString &writeCause)
{
    importComplete(QStringLiteral("文件夹"), failed, notRegular, writeCause);
}

// Common end of both imports. The list is reloaded even when something failed, as some of the
// entries may have come in.
void filesManageFormLo_Manage::importComplete(const QString &what, int failed, const QStringList &notRegular,
                                              const QString &writeCause)
{
    finishJob();
    showFilesList(m_currentFolderId);
    PromptRequest box;
    // With failed = 3 the message is "I0090" with "3" as its second argument; with 0 it is "I0066"
    // without a number. The text is fetched here, and not left to the message box, because further
    // lines are appended to it.
    box.code = failed > 0 ? QStringLiteral("I0090") : QStringLiteral("I0066");
    box.arg1 = what;
    box.arg2 = failed > 0 ? QString::number(failed) : QString();
    box.text = getMessageText(box.code, box.arg1, box.arg2);
    // What is not a regular file is named: it was never opened.
    for (const QString &path : notRegular)
        box.text += QLatin1Char('\n') + QStringLiteral("“%1”不是普通文件（而是管道、设备或套接字），未能导入")
                                            .arg(QDir::toNativeSeparators(path));
    // Why the copies into the library could not be written (a full disk, a read-only folder).
    if (failed > 0 && !writeCause.isEmpty())
        box.text += QLatin1Char('\n') + writeCause;
    box.parent = this;
    showMessage(box);
    // Sent after the message has been closed, so whoever waits for the signal finds the list
    // reloaded and the busy state ended.
    emit jobFinished();
}

// Shows the worker's text as it came, for success and failure alike. The library is not changed by
// an export, so the list is not reloaded. The default button only closes the message; the other
// one opens the target's folder.
void filesManageFormLo_Manage::exportFileCompleteSlot(const QString &text)
{
    finishJob();
    PromptRequest r;
    r.icon = PromptIcon::Information;
    r.text = text;
    r.withCancel = true;
    r.okText = QStringLiteral("查  看");
    r.cancelText = QStringLiteral("确  定");
    r.cancelIsDefault = true;
    r.parent = this;
    if (showMessage(r) == PROMPT_OK && !lastExportFolder.isEmpty())
        MainWindow::openUrl(QUrl::fromLocalFile(lastExportFolder));
    emit jobFinished();
}

void filesManageFormLo_Manage::exportZipCompleteSlot(const QString &text)
{
    exportFileCompleteSlot(text);
}

// A rename that worked gets no message, as the reloaded list already shows the new name; any
// result other than 0 is reported.
void filesManageFormLo_Manage::renameCompleteSlot(int failed)
{
    finishJob();
    showFilesList(m_currentFolderId);
    if (failed != 0)
        showInformation(QStringLiteral("I0064"), QString(), QString(), this);
    emit jobFinished();
}

// Unlike a rename, a deletion is confirmed when it worked too. The list is reloaded first, so the
// rows behind the message are already up to date.
void filesManageFormLo_Manage::deleteCompleteSlot(int failed)
{
    finishJob();
    showFilesList(m_currentFolderId);
    if (failed == 0)
        showInformation(QStringLiteral("I0068"), QStringLiteral("删除"), QString(), this);
    else
        showInformation(QStringLiteral("I0065"), QString(), QString(), this);
    emit jobFinished();
}

// ---- tab host -------------------------------------------------------------------------

filesManageFormLo::filesManageFormLo(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("filesManageFormLo"));
    setStyleSheet(QStringLiteral("QWidget{background-color:white;border:0px;}"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    auto *content = new QWidget(scroll);
    content->setObjectName(QStringLiteral("widget"));
    auto *inner = new QHBoxLayout(content);
    inner->setContentsMargins(1, 1, 1, 1);
    // Made without a parent; adding it to the layout makes it a child of content, which then owns
    // it.
    m_page = new filesManageFormLo_Manage;
    inner->addWidget(m_page);
    // The page's height comes from the resize in buildForm. In a lower tab the content keeps this
    // height and the area scrolls; in a higher one it grows, because the area may resize its
    // widget.
    content->setMinimumHeight(m_page->height());
    scroll->setWidget(content);
    layout->addWidget(scroll);
}
