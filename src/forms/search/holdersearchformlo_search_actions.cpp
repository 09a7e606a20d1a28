// The saved-search tags, the advanced search and the reset, the actions on the checked
// holders (follow, add to group, greeting SMS) and the Excel export of the holder search page.
#include "forms/search/holdersearchformlo_search.h"
#include "forms/groups/groupflows.h"

#include "DBSrc/dbburiedpoint.h"
#include "DBSrc/holdersearchrunner.h"
#include "app/dialogrunner.h"
#include "common/AppConfig.h"
#include "common/HolderSearchExport.h"
#include "common/Logger.h"
#include "common/LongWork.h"
#include "common/Prompt.h"
#include "common/TextHelpers.h"
#include "common/constants.h"
#include "forms/advancesearchrun.h"
#include "forms/causemessage.h"
#include "forms/excelexportflow.h"
#include "forms/pagedlist.h"
#include "forms/search/advancesearchpopformbase.h"
#include "forms/search/holdersearchformlo_advancesearchpopform.h"
#include "forms/search/searchtagrow.h"
#include "forms/personal/sendsmsmsgpopform.h"
#include "framer/checkboxcombo.h"
#include "framer/lumofrozencolumntablewidget.h"
#include "framer/lumotagbutton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QSet>
#include <QSignalBlocker>

using namespace holdersearchexport;

// ---------------------------------------------------------------- tags and conditions

void holderSearchFormLO_Search::searchTagEvent(LumoTagButton *tag, QString action)
{
    SearchTagRow::Action a = m_tagRow->handleTagEvent(tag, action);
    if (a.kind == SearchTagRow::Action::Apply) {
        setSearchConditionSlot(a.takeConditions());
    } else if (a.kind == SearchTagRow::Action::Edit) {
        runAdvanceSearchDialog(2, a.conditions, a.id, a.name);
        qDeleteAll(a.conditions);
    }
}

void holderSearchFormLO_Search::searchTagSlot(int mode, QString searchId, QString searchName)
{
    m_tagRow->applySavedSearch(mode, searchId, searchName);
}

void holderSearchFormLO_Search::setSearchConditionSlot(QList<QCOM_SearchConditionItem *> conditions)
{
    LOG_START("Param:%d", int(conditions.size()));
    applySearchConditions(conditions);
    qDeleteAll(conditions);
    doSearch();
    // Range and label conditions hold for this search (and the paging of its result) only.
    m_ratioMin.clear();
    m_ratioMax.clear();
    m_countMin.clear();
    m_countMax.clear();
    m_labelCodes.clear();
    LOG_END("%s", "");
}

void holderSearchFormLO_Search::applySearchConditions(const QList<QCOM_SearchConditionItem *> &conditions)
{
    // The boxes change silently: the one search runs when every condition is in place.
    const QSignalBlocker typeEdit(cbxHolderType->lineEdit()), regionEdit(cbxHolderRegion->lineEdit());
    const QSignalBlocker typeBox(cbxHolderType), regionBox(cbxHolderRegion);
    for (const QCOM_SearchConditionItem *c : conditions) {
        if (!c)
            continue;
        if (c->distinguish == CONDITION_CODE_4)
            AdvanceSearchPopFormBase::splitRangeCondition(c->searchCondition, &m_ratioMin, &m_ratioMax);
        else if (c->distinguish == CONDITION_CODE_5)
            AdvanceSearchPopFormBase::splitRangeCondition(c->searchCondition, &m_countMin, &m_countMax);
        else if (c->distinguish == CONDITION_CODE_7)
            AdvanceSearchPopFormBase::showKeysInBox(cbxHolderType, c->searchCondition);
        else if (c->distinguish == CONDITION_CODE_9)
            AdvanceSearchPopFormBase::showKeysInBox(cbxHolderRegion, c->searchCondition);
        else if (c->distinguish == CONDITION_CODE_13)
            m_labelCodes = QString(c->searchCondition).replace(QLatin1Char(';'), QLatin1Char(','));
    }
    txtSearchArea->clear();
    takeOverBoxChoices();
}

void holderSearchFormLO_Search::resetSearchCriteria()
{
    const QSignalBlocker typeEdit(cbxHolderType->lineEdit()), regionEdit(cbxHolderRegion->lineEdit());
    const QSignalBlocker typeBox(cbxHolderType), regionBox(cbxHolderRegion);
    const QSignalBlocker from(cbxDateFrom), to(cbxDateTo);
    cbxHolderType->setCheckedTexts({CheckboxCombo::AllText});
    cbxHolderRegion->setCheckedTexts({CheckboxCombo::AllText});
    txtSearchArea->clear();
    cbxDateFrom->setCurrentIndex(cbxDateFrom->count() - 1);
    cbxDateTo->setCurrentIndex(0);
    m_ratioMin.clear();
    m_ratioMax.clear();
    m_countMin.clear();
    m_countMax.clear();
    m_labelCodes.clear();
    takeOverBoxChoices();
}

void holderSearchFormLO_Search::on_pBtnDefaultSearch_clicked()
{
    LOG_START("%s", "");
    resetSearchCriteria();
    doSearch();
    LOG_END("%s", "");
}

void holderSearchFormLO_Search::on_pBtnAdvanceSearch_clicked()
{
    LOG_START("%s", "");
    const QList<QCOM_SearchConditionItem *> conditions{
        new QCOM_SearchConditionItem(QString(), CONDITION_CODE_7, keysOfBoxText(cbxHolderType)),
        new QCOM_SearchConditionItem(QString(), CONDITION_CODE_9, keysOfBoxText(cbxHolderRegion))};
    runAdvanceSearchDialog(1, conditions, QString(), QString());
    qDeleteAll(conditions);
    LOG_END("%s", "");
}

void holderSearchFormLO_Search::runAdvanceSearchDialog(int mode, const QList<QCOM_SearchConditionItem *> &conditions,
                                                       const QString &id, const QString &name)
{
    holderSearchFormLO_AdvanceSearchPopForm dialog(mode, m_typeMap, m_regionMap, conditions, id, name, this);
    advancesearchrun::run(dialog, this);
}

// ---------------------------------------------------------------- actions on the checked rows

void holderSearchFormLO_Search::on_FocusHolders_clicked()
{
    LOG_START("%s", "");
    ClickRecorder record(QStringLiteral("股东信息检索--批量关注股东"));
    const ResultHold hold(this);
    // No "choose the holders" over a result that could not be read: it is searched again instead.
    if (!m_pages->readyForChecked()) {
        LOG_END("Return:%s", "result not read");
        return;
    }
    const QList<int> rows = checkedRows();
    if (rows.isEmpty()) {
        showError(QStringLiteral("E0068"), QString(), QString(), this);
        LOG_END("Return:%s", "none checked");
        return;
    }
    QList<HolderSearchResultItem *> holders;
    QList<int> stored;
    for (int r : rows) {
        if (cellText(r, ColFollowed) == QLatin1String("1"))
            continue;
        auto *h = new HolderSearchResultItem;
        h->certificateId = cellText(r, ColCertificate);
        h->accountName = cellText(r, ColPlainName);
        h->holderId = cellText(r, ColHolderId);
        holders << h;
        stored << r;
    }
    const bool saved = m_db->saveFocusHolders(holders, g_appConfig->personId);
    if (saved) {
        QSet<QString> followedIds;
        twSearchList->setSortingEnabled(false);
        for (int r : qAsConst(stored)) {
            followedIds.insert(cellText(r, ColHolderId));
            QTableWidgetItem *old = twSearchList->item(r, ColName);
            QTableWidgetItem *name = old ? old->clone() : new QTableWidgetItem;
            name->setText(QStringLiteral("★ ") + cellText(r, ColPlainName));
            twSearchList->setItem(r, ColName, name);
            twSearchList->setItem(r, ColFollowed, new QTableWidgetItem(QStringLiteral("1")));
        }
        twSearchList->setSortingEnabled(true);
        // Rows shown later come from the records: they show the mark too.
        for (HolderSearchResultItem *item : qAsConst(m_result))
            if (followedIds.contains(item->holderId))
                item->hasFoucs = QStringLiteral("1");
        // A search running now may have read the follows before these: it runs again.
        if (m_runner->running() || m_held.held)
            startSearch(m_criteria);
        showInformation(QStringLiteral("I0035"), QString(), QString(), this);
    } else {
        causemessage::showStoreFailure(m_db->failureKind(), QStringLiteral("关注"), QStringLiteral("I0036"), QString(), this);
    }
    qDeleteAll(holders);
    LOG_END("Return:%d", int(saved));
}

void holderSearchFormLO_Search::on_btnAddGroup_clicked()
{
    LOG_START("%s", "");
    ClickRecorder record(QStringLiteral("股东信息查询--添加到分组"));
    const ResultHold hold(this);
    const auto save = [this](const QList<QCOM_HolderListItem *> &holders) { return m_db->saveWkSelected(holders); };
    // The date of the rows shown, also while a search for other dates runs.
    m_pages->addCheckedToGroups(this, save, m_shownDateTo.isEmpty() ? cbxDateTo->currentText() : m_shownDateTo);
    LOG_END("Return:%d", int(checkedRows().size()));
}

void holderSearchFormLO_Search::on_btnSendSmsInfo_clicked()
{
    LOG_START("%s", "");
    ClickRecorder record(QStringLiteral("股东信息查询--发送问候短信"));
    const ResultHold hold(this);
    if (!m_pages->readyForChecked()) {
        LOG_END("Return:%s", "result not read");
        return;
    }
    const QList<int> rows = checkedRows();
    if (rows.isEmpty()) {
        showError(QStringLiteral("E0028"), QString(), QString(), this);
        LOG_END("Return:%s", "none checked");
        return;
    }
    QList<QPair<QString, QString>> recipients;
    for (int r : rows)
        recipients.append({cellText(r, ColPlainName), cellText(r, ColPhone)});
    LOG_PROCESS("recipients:%d", int(recipients.size()));
    // The dialog makes itself modal and frees itself when it closes.
    auto *dialog = new sendSmsMsgPopForm(recipients);
    dialog->show();
    LOG_END("Return:%d", int(recipients.size()));
}

// ---------------------------------------------------------------- export

void holderSearchFormLO_Search::on_btnExportExcel_clicked()
{
    // Nothing read from a damaged file is exported: the click says so before any check.
    if (causemessage::refuseWhileDamaged(this))
        return;
    LOG_WRITE(LOG_TAG_EXCEL_START, "Param:%d", int(m_result.size()));
    ClickRecorder record(QStringLiteral("股东信息查询--导出Excel"));
    // The rows checked now are the rows written, whatever result comes while the save dialog is open.
    const ResultHold hold(this);
    const QList<int> rows = checkedRows();
    // "全选" checked: every result of the search, also the rows not loaded yet.
    const bool wholeResult = cbxSelectAll->isChecked();
    const QString path = pagedlist::askCheckedExportTarget(this, m_pages, QStringLiteral("导出股东信息文件"),
                                                           getMarketLabel() + QStringLiteral("股东基本信息列表.xlsx"));
    if (path.isEmpty()) {
        LOG_WRITE(LOG_TAG_EXCEL_END, "Return:%s", "nothing written");
        return;
    }
    QStringList shownHeaders;
    for (int c = 0; c <= ColAddress; ++c) {
        const QTableWidgetItem *header = twSearchList->horizontalHeaderItem(c);
        shownHeaders << (header ? header->text() : QString());
    }
    QList<QStringList> lines;
    const int steps = wholeResult ? m_result.size() : twSearchList->rowCount();
    const bool saved = excelexportflow::exportWithProgress(
        this, progressBar, path, steps, [&](const std::function<void(int)> &step) {
            // The rows are made inside the work: a whole result of 300,000 holders takes a moment,
            // and the page is painted where the save dialog was meanwhile. The result's rows count
            // as read as they are made (the first part of the bar).
            if (wholeResult) {
                lines.reserve(m_result.size());
                unsigned made = 0;
                for (int i = 0; i < m_result.size(); ++i) {
                    lines.append(rowFromResult(*m_result.at(i), i + 1));
                    longwork::rowRead(made);
                }
            } else {
                for (int i = 0; i < rows.size(); ++i) {
                    const int r = rows.at(i);
                    QStringList shown;
                    for (int c = ColLabels; c <= ColAddress; ++c)
                        shown << cellText(r, c);
                    lines.append(rowFromTable(i + 1, cellText(r, ColPlainName), shown, cellText(r, ColRegion)));
                }
            }
            return writeWorkbook(path, workbookHeaders(shownHeaders), lines, step);
        }, wholeResult ? steps : 0);
    LOG_WRITE(LOG_TAG_EXCEL_END, "Return:%d,%d", int(saved), int(lines.size()));
}
