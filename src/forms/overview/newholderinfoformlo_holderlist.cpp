/*
 * Supplies what is particular to the latest overview's holder list, with the paging and the list
 * itself left to the base class. The form is built first, then styled and described in a Look, and
 * startList comes last because the list needs both the Look and the query object by then. From
 * there the overrides answer for the data: startQuery fixes the filters and gives the row count,
 * readRows fetches one page, and readWholeList and writeWorkbook serve the export. One
 * dbNewHolderInfo stands behind all of these and behind the follow and group buttons.
 */
#include "forms/overview/newholderinfoformlo_holderlist.h"

#include "DBSrc/dbburiedpoint.h"
#include "DBSrc/dbnewholderinfo.h"
#include "common/AppConfig.h"
#include "common/ExcelExportLayout.h"
#include "common/Logger.h"
#include "common/Prompt.h"
#include "common/constants.h"
#include "forms/causemessage.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QTableWidget>
#include <QIcon>
#include <QPushButton>
#include <QToolButton>

namespace {

// Share of the table width per visible column in per mille (the last one stretches).
const QVector<int> kWidthPerMille = {50, 50, 130, 100, 90, 70, 70, 120, 100, 110};
// These positions are used twice, for the cell roles in look.cells and for the export columns, so
// a moved column has to be changed here and the two ownHeaders texts kept in the same order.
constexpr int ColLabels = 3;
constexpr int ColTypes = 4;

} // namespace

newHolderInfoFormLO_HolderList::newHolderInfoFormLO_HolderList(const QString &period, QTabWidget *tabWidget,
                                                               const QString &belongsPlate, QWidget *parent)
    : HolderListSection(period, tabWidget, parent)
{
    LOG_START("Param:%s,%s", period.toUtf8().constData(), belongsPlate.toUtf8().constData());
    buildForm();
    doInit();
    LOG_END("Return:");
}

newHolderInfoFormLO_HolderList::~newHolderInfoFormLO_HolderList()
{
    // The base class got this same pointer through useQueries. Its destructor runs after this one,
    // so it must neither use nor delete the object.
    delete m_db;
}

void newHolderInfoFormLO_HolderList::buildForm()
{
    // The base creates the shared parts first; cbxShowCount, the progress bar and the bottom row
    // used below exist only after this call.
    const pagedlist::ListSection form = buildSection(QStringLiteral("newHolderInfoFormLO_HolderList"));
    QWidget *background = form.background;
    cbxShowCount->setMaximumHeight(32);

    QHBoxLayout *bottom = form.bottom;
    btnInfo = new QPushButton(background);
    btnInfo->setObjectName(QStringLiteral("btnInfo"));
    btnInfo->setFixedSize(200, 25);
    btnFocusHolders = new QToolButton(background);
    btnFocusHolders->setObjectName(QStringLiteral("btnFocusHolders"));
    btnFocusHolders->setFixedSize(101, 32);
    btnAddGroup = new QToolButton(background);
    btnAddGroup->setObjectName(QStringLiteral("btnAddGroup"));
    btnAddGroup->setMinimumSize(101, 32);
    addExportButton(background);
    bottom->addSpacing(10);
    bottom->addWidget(btnInfo);
    bottom->addStretch();
    bottom->addWidget(progressBar);
    bottom->addWidget(btnFocusHolders);
    bottom->addWidget(btnAddGroup);
    bottom->addWidget(btnExportExcel);

    // Connecting by name finds children by their object names, so this has to stay after every
    // button has been created and named. A button renamed without its on_..._clicked slot loses
    // its click silently apart from a runtime warning.
    QMetaObject::connectSlotsByName(this);
}

void newHolderInfoFormLO_HolderList::doInit()
{
    // Styles and texts.
    setStyleSheet(QSS_WIDGET_WHITE);
    twSelectedCount->setStyleSheet(QSS_TABLE_WIDGET);
    btnFocusHolders->setStyleSheet(QSS_BUTTON_BLUE_OUTLINE);
    btnAddGroup->setStyleSheet(QSS_BUTTON_BLUE_OUTLINE);
    btnInfo->setStyleSheet(QStringLiteral("QPushButton{border:none;background:transparent;color:rgb(231,0,49);font-size:")
                           + FONT_SIZE_SMALL + QStringLiteral(";font-family:'") + FONT_FAMILY + QStringLiteral("';}"));
    btnInfo->setText(QStringLiteral("股东特征标签需重新匹配！"));
    // The button has a fixed width of 200, so the tooltip gives the full text where the label is
    // cut.
    btnInfo->setToolTip(btnInfo->text());
    btnInfo->setIcon(QIcon(QStringLiteral(":/images/labelUpdateIcon.png")));
    btnFocusHolders->setText(QStringLiteral("关注股东"));
    btnAddGroup->setText(QStringLiteral("添加到分组"));
    for (QWidget *w : {static_cast<QWidget *>(btnFocusHolders), static_cast<QWidget *>(btnAddGroup)})
        w->setCursor(Qt::PointingHandCursor);

    Look look;
    look.ownHeaders = QStringList{QStringLiteral("股东特征标签"), QStringLiteral("股东性质")};
    look.cells.labels = ColLabels;
    look.cells.types = ColTypes;
    look.widthPerMille = kWidthPerMille;
    look.firstSpanEnd = 3;
    look.secondSpanEnd = 6;
    // Without a period total (no totals row, or 0) the share cannot be given: "--".
    look.noRatioText = QStringLiteral("--");
    look.endsPastTotal = true;
    look.exportColumns = {ColRank, ColPlainName, ColLabels, ColTypes, ColRegion, ColGroups, ColTotal, ColRatio,
                          ColGeneral, ColCredit};
    // Created before useQueries and startList, since startQuery and readRows dereference m_db
    // without a check.
    m_db = new dbNewHolderInfo;
    useQueries(m_db);
    startList(look);
}

// Each comma becomes ',' and the whole is put between quotes, so "01,02" turns into '01','02'. An
// empty filter would leave just two quotes; that case is returned as an empty string instead.
// Quotes inside the filter are not escaped, so it is meant for plain codes and names.
QString newHolderInfoFormLO_HolderList::quotedFilterList(const QString &filter)
{
    const QString quoted = QLatin1Char('\'') + QString(filter).replace(QLatin1Char(','), QStringLiteral("','")) + QLatin1Char('\'');
    return quoted == QStringLiteral("''") ? QString() : quoted;
}

int newHolderInfoFormLO_HolderList::startQuery(const QString &typeCodes, const QString &regionNames,
                                               const QString &showCount)
{
    // The quoted forms are stored, not the raw ones, so later page and export reads pass them on
    // unchanged. The period is not copied: those reads take m_period as it is at that moment.
    m_queryTypes = quotedFilterList(typeCodes);
    m_queryRegions = quotedFilterList(regionNames);
    m_queryShowCount = showCount;
    return m_db->getHolderListCountByDate(m_period, m_queryTypes, m_queryShowCount, m_queryRegions);
}

QList<QCOM_HolderListItem *> newHolderInfoFormLO_HolderList::readRows(int from, int count) const
{
    return m_db->getHolderListPageByDate(m_period, m_queryTypes, m_queryShowCount, m_queryRegions, from, count);
}

void newHolderInfoFormLO_HolderList::listShown()
{
    showLabelMateWarning();
}

void newHolderInfoFormLO_HolderList::on_btnFocusHolders_clicked()
{
    LOG_START("Param:");
    ClickRecorder record(QStringLiteral("股东列表--关注股东"));
    // No "choose the holders" over a list that could not be read: it is read again instead.
    if (!m_pages->readyForChecked()) {
        LOG_END("Return:%s", "list not read");
        return;
    }
    // The returned items belong to this method, which frees them after the save; the empty list
    // has nothing to free.
    const QList<QCOM_HolderListItem *> holders = m_pages->checkedHolders();
    if (holders.isEmpty()) {
        showError(QStringLiteral("E0068"), QString(), QString(), this);
        LOG_END("Return:%s", "none ticked");
        return;
    }
    const int saved = m_db->saveFocusHolders(holders, g_appConfig->personId);
    qDeleteAll(holders);
    // Only 1 counts as success. For any other result the message depends on failureKind, so no
    // further query should be put between the save and this call.
    if (saved == 1)
        showInformation(QStringLiteral("I0035"), QString(), QString(), this);
    else
        causemessage::showStoreFailure(m_db->failureKind(), QStringLiteral("关注"), QStringLiteral("I0036"), QString(), this);
    LOG_END("Return:%d", saved);
}

void newHolderInfoFormLO_HolderList::on_btnAddGroup_clicked()
{
    LOG_START("Param:");
    ClickRecorder record(QStringLiteral("股东列表--添加到分组"));
    // The group dialog flow decides when to save; this only tells it how. The closure captures
    // this and is used within the call below.
    const auto save = [this](const QList<QCOM_HolderListItem *> &holders) { return m_db->saveWkSelected(holders); };
    // False means there is nothing to refresh, so the list keeps its state and no signal goes out.
    if (m_pages->addCheckedToGroups(this, save, m_period)) {
        // Membership changed: the list's group column and the groups section follow.
        showHolderList();
        doInitTotalInfo();
        emit sendRefreshGroupInfoSignal();
    }
    LOG_END("Return:%s", "done");
}

void newHolderInfoFormLO_HolderList::showLabelMateWarning()
{
    pagedlist::showLabelMateWarning(btnInfo);
}

// Reads the full result in one go rather than joining the loaded pages, so rows not scrolled to
// yet are exported too. The items are turned into text rows and freed at once; the totals are then
// worked out from those text rows and the first value of the period's holder count.
void newHolderInfoFormLO_HolderList::readWholeList(QList<QStringList> *rows, QStringList *totals) const
{
    const QList<QCOM_HolderListItem *> all =
        m_db->getHolderListByDate(m_period, m_queryTypes, m_queryShowCount, m_queryRegions);
    for (const QCOM_HolderListItem *item : all)
        rows->append(excelexport::holderListRow(*item));
    qDeleteAll(all);
    *totals = excelexport::holderListTotals(*rows, m_db->getHolderCountByDate(m_period).first);
}

bool newHolderInfoFormLO_HolderList::writeWorkbook(const QString &path, const QList<QStringList> &rows,
                                                   const QStringList &totals,
                                                   const std::function<void(int)> &progress) const
{
    // Rows and totals come in ready made, so no query runs here; progress is handed through to the
    // writer.
    return excelexport::writeHolderListWorkbook(path, m_period, excelexport::holderListHeaders(), rows, totals, progress);
}
