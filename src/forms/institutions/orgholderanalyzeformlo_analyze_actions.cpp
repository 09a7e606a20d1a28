// The searches, the advanced search and its tags, the unmatched holders and the two
// workbooks of the institution-holder analysis page.
#include "forms/institutions/orgholderanalyzeformlo_analyze.h"

#include "DBSrc/dbburiedpoint.h"
#include "DBSrc/dbfundproductinfotable.h"
#include "DBSrc/dbhealth.h"
#include "DBSrc/dbunmatchedorgholder.h"
#include "forms/causemessage.h"
#include "InterfaceHttps/lumofundproduct.h"
#include "app/dialogrunner.h"
#include "common/Logger.h"
#include "common/OrgHolderExport.h"
#include "common/Prompt.h"
#include "common/constants.h"
#include "forms/advancesearchrun.h"
#include "forms/excelexportflow.h"
#include "forms/institutions/unmatchedorgholderpopform.h"
#include "forms/search/orgholderanalyzepopformlo_advancesearch.h"
#include "forms/search/searchtagrow.h"
#include "framer/checkboxcombo.h"
#include "framer/comwidgets.h"
#include "framer/lumotagbutton.h"
#include "platform/webview/document.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QSignalBlocker>

// ---------------------------------------------------------------- searches

void orgHolderAnalyzeFormLO_Analyze::doSearchByOrgName()
{
    // The date order is checked before anything is read, so a refused pair of dates starts no
    // search here and the lists keep what they show.
    if (compareDateAfterCurrent()) {
        showDateOrderError();
        return;
    }
    // The chart signal goes out only after both lists were read again, so a failed search does not
    // ask for a new chart.
    if (searchBoxDates())
        emit m_chartBridge->renderLineChart();
}

// Unlike doSearchByOrgName this neither checks the date order nor signals the chart, and it drops
// the result. A caller that needs the check makes it first, as setSearchConditionSlot does.
void orgHolderAnalyzeFormLO_Analyze::doSearch()
{
    searchBoxDates();
}

bool orgHolderAnalyzeFormLO_Analyze::entriesShown()
{
    if (!m_entriesRead) {
        // The boxes could not be read when the page opened: their entries come first.
        disconnectFilters();
        // The filters are disconnected around this call because filling the boxes changes their
        // current entries, which would otherwise count as the user changing a filter. Once
        // m_entriesRead is set, later calls skip this block and leave the boxes alone.
        readBoxEntries();
        connectFilters();
    }
    return m_entriesRead;
}

// Moves the boxes' dates into m_currentDate and m_compareDate, reads the institution list and then
// the rest. The old pair is kept first, so a failed reading can put it back and the members, the
// boxes and the shown lists still speak of the same dates. If the user changes P1 and the reading
// fails, P1 jumps back to the date before.
bool orgHolderAnalyzeFormLO_Analyze::searchBoxDates()
{
    const QString shownCurrent = m_currentDate, shownCompare = m_compareDate;
    // Without box entries there are no dates to take over, so the members keep their values and
    // the list reading alone decides the outcome.
    if (entriesShown()) {
        m_currentDate = cbxCurrentDate->currentText();
        m_compareDate = cbxCompareDate->currentText();
    }
    if (!showFundCompanyList()) {
        // The lists still show the dates before: so do the boxes.
        m_currentDate = shownCurrent;
        m_compareDate = shownCompare;
        // Before the first successful search there is no earlier pair to return to, and the boxes
        // are left as they are.
        if (!shownCurrent.isEmpty()) {
            // Setting the texts back would emit the boxes' change signals; they are held so that
            // undoing a failed search cannot start another one.
            const QSignalBlocker quietCurrent(cbxCurrentDate), quietCompare(cbxCompareDate);
            cbxCurrentDate->setCurrentText(shownCurrent);
            cbxCompareDate->setCurrentText(shownCompare);
        }
        if (m_tagRow)
            m_tagRow->searchRefused();
        return false;
    }
    if (m_tagRow)
        m_tagRow->searchRan();
    // The totals and the product list follow only once the institution list was read, so they
    // never move on to new dates while the list stays behind.
    doInitTotalInfo();
    showFundDetailList();
    return true;
}

bool orgHolderAnalyzeFormLO_Analyze::listShown()
{
    // A list already read is enough; only without one does this run a full search, which can also
    // change m_currentDate and m_compareDate. Callers therefore copy the dates after this call.
    return m_listRead || searchBoxDates();
}

void orgHolderAnalyzeFormLO_Analyze::resetSearchConditions()
{
    // Every filter is changed below, and with the signals connected each change could start its
    // own search. The caller refreshes once when all are set.
    disconnectFilters();
    cbxFundType->setCurrentIndex(0);
    cbxFundType->setCheckedTexts({QStringLiteral("全部")});
    cbxCurrentDate->setCurrentIndex(0);
    // With a single register date both boxes show it. With two or more, the current date takes
    // entry 0 and the compare date entry 1.
    cbxCompareDate->setCurrentIndex(cbxCurrentDate->count() == 1 ? 0 : 1);
    for (QCheckBox *b : {cbxStable, cbxIn, cbxOut, cbxAdd, cbxMinus})
        b->setChecked(true);
    txtSearchArea->clear();
    clearBounds();
    connectFilters();
}

// Empties the four bounds that setSearchCondition fills. m_productTypes is not touched here;
// setSearchConditionSlot resets it separately.
void orgHolderAnalyzeFormLO_Analyze::clearBounds()
{
    m_minRatio.clear();
    m_maxRatio.clear();
    m_minCount.clear();
    m_maxCount.clear();
}

void orgHolderAnalyzeFormLO_Analyze::on_defaultSearch_clicked()
{
    // The reset comes first because the search takes its dates from the boxes.
    resetSearchConditions();
    doSearchByOrgName();
}

void orgHolderAnalyzeFormLO_Analyze::on_advanceSearch_clicked()
{
    LOG_START("%s", "");
    QList<QCOM_SearchConditionItem *> conditions;
    // The chosen categories are read from the box's text, a comma-separated list of names, and
    // turned into the codes stored as item data. Two names with the codes a and b become "a;b". A
    // name that matches no entry still adds an empty part.
    const QString text = cbxFundType->lineEdit() ? cbxFundType->lineEdit()->text() : QString();
    QStringList codes;
    if (!text.isEmpty()) {
        for (const QString &name : text.split(QLatin1Char(','))) {
            const int index = cbxFundType->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
            codes << (index >= 0 ? cbxFundType->itemData(index, Qt::UserRole).toString() : QString());
        }
    }
    conditions << new QCOM_SearchConditionItem(QString(), CONDITION_CODE_1, codes.join(QLatin1Char(';')));
    QStringList behaviours;
    // The position in this array is the behaviour's code, and setSearchCondition uses the same
    // order to turn codes back into boxes. With cbxStable and cbxAdd checked the value is "0;3".
    // Both arrays must change together, or saved searches would check the wrong boxes.
    const QCheckBox *boxes[] = {cbxStable, cbxIn, cbxOut, cbxAdd, cbxMinus};
    for (int i = 0; i < 5; ++i)
        if (boxes[i]->isChecked())
            behaviours << QString::number(i);
    if (!behaviours.isEmpty())
        conditions << new QCOM_SearchConditionItem(QString(), CONDITION_CODE_3, behaviours.join(QLatin1Char(';')));
    runAdvanceSearchDialog(1, conditions, QString(), QString());
    // The conditions belong to this method and are only lent to the dialog. They can go now,
    // because the dialog was a local of the call above and is already destroyed.
    qDeleteAll(conditions);
    LOG_END("%s", "");
}

void orgHolderAnalyzeFormLO_Analyze::runAdvanceSearchDialog(int mode, const QList<QCOM_SearchConditionItem *> &conditions,
                                                            const QString &id, const QString &name)
{
    orgholderanalyzepopformlo_AdvanceSearch dialog(mode, m_institutionCategoryMap, m_productTypeMap, conditions, id, name,
                                                   this);
    connect(&dialog, &orgholderanalyzepopformlo_AdvanceSearch::addSearchTag, this,
            &orgHolderAnalyzeFormLO_Analyze::editSearchTag);
    advancesearchrun::runForConditions(dialog, this);
}

// Takes ownership of the conditions: they are deleted here on every path, so a caller must neither
// use nor delete them afterwards. Deleting them before the search is possible because
// setSearchCondition has already copied their values into the widgets and members.
void orgHolderAnalyzeFormLO_Analyze::setSearchConditionSlot(QList<QCOM_SearchConditionItem *> conditions)
{
    LOG_START("Param:%d", int(conditions.size()));
    setSearchCondition(conditions);
    qDeleteAll(conditions);
    // The check comes after the filters were set, so on a refusal the check boxes and categories
    // keep the new choice, while the bounds and product types are dropped and cannot leak into the
    // next search.
    if (compareDateAfterCurrent()) {
        clearBounds();
        m_productTypes = QStringLiteral("全部");
        m_tagRow->searchRefused();
        showDateOrderError();
        LOG_END("%s", "date order");
        return;
    }
    doSearch();
    // The bounds and product types of an advanced search hold for this refresh only.
    clearBounds();
    m_productTypes = QStringLiteral("全部");
    LOG_END("%s", "");
}

// Only borrows the conditions; null entries are skipped. A filter for which the set has no
// condition keeps its present state.
void orgHolderAnalyzeFormLO_Analyze::setSearchCondition(const QList<QCOM_SearchConditionItem *> &conditions)
{
    // The filter widgets change together and the caller refreshes once: their change signals
    // are held meanwhile, or each change would run a full search of its own first.
    const QSignalBlocker b1(cbxStable), b2(cbxIn), b3(cbxOut), b4(cbxAdd), b5(cbxMinus);
    const QSignalBlocker b6(cbxFundType->lineEdit()), b7(cbxFundType);
    // The value is a list of marked pairs: "0" is followed by the low bound, "1" by the high one.
    // "0;5;1;20" gives low 5 and high 20; "1;20" sets only the high bound and leaves the low one
    // as it was. The ++i steps over the bound itself: in "0;0;1;8" the second 0 is the low bound,
    // and read as a marker it would make the low bound 1. A marker at the end without a value is
    // ignored.
    const auto walkBounds = [](const QString &value, QString &low, QString &high) {
        const QStringList parts = value.split(QLatin1Char(';'));
        for (int i = 0; i < parts.size(); ++i) {
            if (parts.at(i) == QLatin1String("0") && i + 1 < parts.size())
                low = parts.at(++i);
            else if (parts.at(i) == QLatin1String("1") && i + 1 < parts.size())
                high = parts.at(++i);
        }
    };
    QCheckBox *boxes[] = {cbxStable, cbxIn, cbxOut, cbxAdd, cbxMinus};
    for (const QCOM_SearchConditionItem *c : conditions) {
        if (!c)
            continue;
        const QString value = c->searchCondition;
        if (c->distinguish == CONDITION_CODE_3) {
            // The condition names the full set of behaviours, so all boxes are cleared before the
            // named ones are checked.
            for (QCheckBox *b : boxes)
                b->setChecked(false);
            for (const QString &part : value.split(QLatin1Char(';'))) {
                bool ok = false;
                const int code = part.toInt(&ok);
                // The comparison with the number's own text accepts just the plain form: "3"
                // checks cbxAdd, while "03", an empty part or "5" is ignored. The range test also
                // keeps the index inside the five boxes.
                if (ok && part == QString::number(code) && code >= 0 && code < 5)
                    boxes[code]->setChecked(true);
            }
        } else if (c->distinguish == CONDITION_CODE_4) {
            walkBounds(value, m_minRatio, m_maxRatio);
        } else if (c->distinguish == CONDITION_CODE_5) {
            walkBounds(value, m_minCount, m_maxCount);
        } else if (c->distinguish == CONDITION_CODE_1) {
            QStringList names;
            for (const QString &code : value.split(QLatin1Char(';'))) {
                // The reverse of the step in on_advanceSearch_clicked: codes are looked up in the
                // item data and become entry texts. An unknown code adds an empty name.
                const int index = cbxFundType->findData(code, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
                names << (index >= 0 ? cbxFundType->itemText(index) : QString());
            }
            cbxFundType->setCheckedTexts(names);
            cbxFundType->setToolTip(names.join(QLatin1Char(',')));
        } else if (c->distinguish == CONDITION_CODE_2) {
            QStringList names;
            for (const QString &code : value.split(QLatin1Char(';')))
                if (m_productTypeMap.contains(code))
                    names << m_productTypeMap.value(code);
            // "全部" among the chosen types stands for all of them.
            m_productTypes = names.contains(QStringLiteral("全部")) ? QStringLiteral("全部") : names.join(QLatin1Char(','));
        }
    }
}

void orgHolderAnalyzeFormLO_Analyze::tagEvent(LumoTagButton *tag, QString action)
{
    // The tag row decides what the click means; this page acts on Apply and Edit only.
    SearchTagRow::Action a = m_tagRow->handleTagEvent(tag, action);
    if (a.kind == SearchTagRow::Action::Apply) {
        // takeConditions passes the conditions on to the slot, which deletes them. In the Edit
        // branch they are only lent to the dialog and deleted here, so neither branch may take
        // over the other's cleanup.
        setSearchConditionSlot(a.takeConditions());
    } else if (a.kind == SearchTagRow::Action::Edit) {
        runAdvanceSearchDialog(2, a.conditions, a.id, a.name);
        qDeleteAll(a.conditions);
    }
}

void orgHolderAnalyzeFormLO_Analyze::editSearchTag(int kind, QString id, QString name)
{
    m_tagRow->applySavedSearch(kind, id, name);
}

// ---------------------------------------------------------------- unmatched holders

void orgHolderAnalyzeFormLO_Analyze::on_btnUnmatchedHolder_clicked()
{
    LOG_START("%s", "");
    // The watch is created before the reading so that it covers it. An empty list alone cannot
    // tell "no unmatched holders" from a reading that failed.
    const dbhealth::ReadWatch reading;
    const QList<QCOM_UnmatchedHolderItem *> holders = dbUnmatchedOrgHolder::GetUnmatchedOrgHolderList();
    if (reading.failed()) {
        // No "no unmatched holders" from a reading that failed; the failure is told.
        qDeleteAll(holders);
        LOG_END("%s", "not read");
        return;
    }
    if (holders.isEmpty()) {
        PromptRequest request;
        request.icon = PromptIcon::Information;
        request.code = QStringLiteral("I0059");
        request.okText = QStringLiteral("确  定");
        request.parent = this;
        showMessage(request);
        LOG_END("%s", "none");
        return;
    }
    unmatchedOrgHolderPopForm dialog(holders, nullptr);
    // The items are freed as soon as the dialog is built, so the dialog must not keep these
    // pointers beyond its constructor.
    qDeleteAll(holders);
    // The dialog lives on the stack; deleting itself on close would free memory that was never
    // allocated with new.
    dialog.setAttribute(Qt::WA_DeleteOnClose, false);
    connect(&dialog, &unmatchedOrgHolderPopFormBase::uploadUnmatchedHoldersSignal, this,
            &orgHolderAnalyzeFormLO_Analyze::uploadUnmatchedHoldersSlot);
    // The dialog is the connection's context object, so the connection ends with it and the
    // lambda's reference cannot be used after the dialog is gone. The failure is asked from the
    // client when the signal arrives, not when connecting.
    connect(m_fundProductClient, &LumoFundProduct::saveFundProductFinishedSignal, &dialog,
            [&dialog, client = m_fundProductClient] { dialog.uploadUnmatchedHoldersFinishedSlot(client->lastFailure()); });
    connect(&dialog, &unmatchedOrgHolderPopFormBase::clearSendRequestCountSignal, this,
            &orgHolderAnalyzeFormLO_Analyze::clearSendRequestCountSlot);
    connect(&dialog, &unmatchedOrgHolderPopFormBase::openHolderInfoTabSignal, this,
            &orgHolderAnalyzeFormLO_Analyze::openHolderInfoTabSlot);
    runDialog(dialog);
    LOG_END("%s", "");
}

void orgHolderAnalyzeFormLO_Analyze::uploadUnmatchedHoldersSlot(QList<QCOM_FundProductInfo *> holderInfoList)
{
    LOG_START("Param:%d", int(holderInfoList.size()));
    // The client gets its product table before the request is sent. The outcome comes back through
    // saveFundProductFinishedSignal, which on_btnUnmatchedHolder_clicked connects to the open
    // dialog.
    m_fundProductClient->setFundProductInfoTable(m_fundProductTable);
    m_fundProductClient->sendGetFundProductInfo(holderInfoList, true);
    LOG_END("%s", "");
}

// ---------------------------------------------------------------- workbooks

void orgHolderAnalyzeFormLO_Analyze::on_btnExportExcel_clicked()
{
    // Nothing read from a damaged file is exported: the click says so before any check.
    if (causemessage::refuseWhileDamaged(this))
        return;
    LOG_WRITE(LOG_TAG_EXCEL_START, "%s", "");
    ClickRecorder record(QStringLiteral("机构股东分析--导出全体机构"));
    if (compareDateAfterCurrent()) {
        showDateOrderError();
        return;
    }
    if (!listShown()) {
        LOG_WRITE(LOG_TAG_EXCEL_END, "Return:%s", "not read");
        return;
    }
    // The dates are copied after listShown, which may have run a search and changed them. The file
    // name and the holdings then use the same pair.
    const QString p1 = m_currentDate;
    const QString p2 = m_compareDate;
    const QString path = excelexportflow::askTargetPath(this, QStringLiteral("导出机构持股明细文件"),
                                                        orgholderexport::allInstitutionsFileName(p1, p2));
    if (path.isEmpty()) {
        LOG_WRITE(LOG_TAG_EXCEL_END, "Return:%s", "no target");
        return;
    }
    m_exportPath = path;
    const int max = m_institutionRecords.size() + 1;
    // The holdings are read inside the export's long work: the page repaints from the moment the
    // save dialog closes, and what is clicked meanwhile waits for the end.
    orgholderexport::AllInstitutionsData data;
    // Kept apart from the result below, because a false result can mean a failed reading or a
    // failed writing. Only a failed writing goes on to excelexportflow::finish.
    bool unread = false;
    const bool saved = excelexportflow::writeWithProgress(progressBar, max - 1, [&](const std::function<void(int)> &progress) {
        const dbhealth::ReadWatch reading;
        data = orgholderexport::collectAllInstitutions(*m_query, p1, p2, [&progress, max](int k) {
            if (k <= max)
                progress(k);
        });
        unread = reading.failed();
        // After a failed reading the && stops before the workbook function, so no file is written
        // from partial data.
        return !unread && orgholderexport::writeAllInstitutionsWorkbook(path, data);
    });
    if (unread) {
        // A workbook of what could not be read is no export: nothing is written, the failure is told.
        progressBar->hide();
        LOG_WRITE(LOG_TAG_EXCEL_END, "Return:%s", "not read");
        return;
    }
    excelexportflow::finish(this, path, saved);
    progressBar->hide();
    LOG_WRITE(LOG_TAG_EXCEL_END, "Return:%d,%s", int(data.blocks.size()), saved ? "written" : "not written");
}

void orgHolderAnalyzeFormLO_Analyze::on_btnExportOrgInfo_clicked()
{
    // Nothing read from a damaged file is exported: the click says so before any check.
    if (causemessage::refuseWhileDamaged(this))
        return;
    LOG_WRITE(LOG_TAG_EXCEL_START, "%s", "");
    ClickRecorder record(QStringLiteral("机构股东分析--导出所选机构"));
    // No "nothing chosen" over a list that could not be read.
    if (!listShown()) {
        LOG_WRITE(LOG_TAG_EXCEL_END, "Return:%s", "not read");
        return;
    }
    const QList<int> checked = checkedInstitutionRows();
    if (checked.isEmpty()) {
        showError(QStringLiteral("E0074"), QString(), QString(), this);
        return;
    }
    if (compareDateAfterCurrent()) {
        showDateOrderError();
        return;
    }
    // Remembered before the save dialog opens, together with the checked rows, so both describe
    // the choice at the click.
    const bool all = selectAllBox->isChecked();
    const QString p1 = m_currentDate;
    const QString p2 = m_compareDate;
    const QString path = excelexportflow::askTargetPath(this, QStringLiteral("导出所选机构文件"),
                                                        orgholderexport::selectedFileName(p1, p2));
    if (path.isEmpty()) {
        LOG_WRITE(LOG_TAG_EXCEL_END, "Return:%s", "no target");
        return;
    }
    m_exportPath = path;
    QStringList names;
    if (all) {
        // Every institution of the list, also those that paging has not shown yet.
        for (const QCOM_FundProductHoldingItem &item : m_institutionRecords)
            names << item.companyName;
    } else {
        // The names are taken from the text in column 2 of the table. A row without an item there
        // is skipped, so there can be fewer names than checked rows.
        for (int r : checked)
            if (const QTableWidgetItem *item = twFundCompanyList->item(r, 2))
                names << item->text();
    }
    // The holdings are read inside the export's long work, as the whole list's.
    orgholderexport::SelectedData data;
    bool unread = false;
    // The bar starts with the number of institutions, since the number of rows is known only after
    // the reading. With 3 institutions holding 250 rows it begins with 3 and is then set to 0 to
    // 250 for the writing.
    const bool saved =
        excelexportflow::writeWithProgress(progressBarForOrg, int(names.size()), [&](const std::function<void(int)> &progress) {
            const dbhealth::ReadWatch reading;
            data = orgholderexport::collectSelected(*m_query, p1, p2, names, m_productTypes);
            unread = reading.failed();
            if (unread)
                return false;
            // At least 1, because a QProgressBar with the range 0 to 0 shows a busy indicator
            // instead of progress.
            const int max = qMax(1, int(data.rows.size()));
            progressBarForOrg->setRange(0, max);
            return orgholderexport::writeSelectedWorkbook(path, data, [&progress, max](int k) {
                if (k <= max)
                    progress(k);
            });
        });
    if (unread) {
        progressBarForOrg->hide();
        LOG_WRITE(LOG_TAG_EXCEL_END, "Return:%s", "not read");
        return;
    }
    excelexportflow::finish(this, path, saved);
    progressBarForOrg->hide();
    LOG_WRITE(LOG_TAG_EXCEL_END, "Return:%d,%s", int(data.rows.size()), saved ? "written" : "not written");
}
