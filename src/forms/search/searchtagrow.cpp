/*
 * Keeps a map of saved searches, id to name, and rebuilds a row of tag buttons from it whenever
 * the map changes. Rebuilding is always a pair of calls, clearSearchTags and then showSearchTags.
 * The highlight moves in two steps: a click or a save puts the id in m_applying, and searchRan
 * turns it into m_shown once the search has gone through, while searchRefused drops it. A failed
 * reading is remembered in m_tagsRead, which makes the next search or save read again.
 */
#include "forms/search/searchtagrow.h"

#include "DBSrc/dbadvancesearch.h"
#include "DBSrc/dbhealth.h"
#include "common/AppConfig.h"
#include "common/Logger.h"
#include "common/Messages.h"
#include "common/Prompt.h"
#include "common/constants.h"
#include "forms/causemessage.h"
#include "framer/lumotagbutton.h"

#include <QBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QWidget>

namespace {
// These texts are both the menu captions and the values handleTagEvent compares the action with,
// so the two uses must keep sharing one constant.
const QString kEdit = QStringLiteral("编辑");
const QString kDelete = QStringLiteral("删除");

QString currentStock()
{
    return g_appConfig ? g_appConfig->currentStockCode : QString();
}
} // namespace

// Reads nothing yet. Since m_tagsRead starts as true, searchRan does not trigger a first reading
// either; the host has to call loadSearchTags and showSearchTags.
SearchTagRow::SearchTagRow(QBoxLayout *row, QWidget *caption, const QString &hostFormCode, QObject *parent)
    : QObject(parent), m_row(row), m_caption(caption), m_hostFormCode(hostFormCode)
{
}

SearchTagRow::~SearchTagRow() = default;

void SearchTagRow::loadSearchTags()
{
    // Created before the query so that it covers it: an empty map alone could not tell a failed
    // reading from a stock without saved searches.
    const dbhealth::ReadWatch reading;
    dbAdvanceSearch db;
    const QMap<QString, QString> tags = db.getSearchTagMap(m_hostFormCode, currentStock());
    m_tagsRead = !reading.failed();
    if (m_tagsRead)
        m_tags = tags;
    else
        LOG_PROCESS("%s", "saved searches not read");
}

void SearchTagRow::readTagsIfUnread()
{
    if (m_tagsRead)
        return;
    loadSearchTags();
    // Failed again: the row is left as it stands, with its notice and the tags shown before.
    if (!m_tagsRead)
        return;
    clearSearchTags();
    showSearchTags();
}

// Only appends to the row, so calling it without clearSearchTags first would show each tag twice.
void SearchTagRow::showSearchTags()
{
    QWidget *page = m_row->parentWidget();
    if (m_caption)
        m_caption->setVisible(!m_tags.isEmpty() || !m_tagsRead);
    if (!m_tagsRead) {
        auto *unread = new QLabel(getMessageText(QStringLiteral("E0130")), page);
        unread->setObjectName(QStringLiteral("lblTagsUnread"));
        unread->setStyleSheet(QSS_LABEL_NO_BORDER);
        m_row->addWidget(unread);
    }
    // QMap iterates by key and the ids are strings, so they sort as text: "10" would come before
    // "2".
    for (auto it = m_tags.cbegin(); it != m_tags.cend(); ++it) {
        auto *tag = new LumoTagButton(it.value(), it.key(), page);
        tag->setCheckable(true);
        // The menu is a child of its tag and is deleted with it.
        auto *menu = new QMenu(tag);
        menu->setObjectName(QStringLiteral("menuButton"));
        menu->addAction(kEdit);
        menu->addAction(kDelete);
        tag->setMenu(menu);
        connect(tag, &LumoTagButton::clickedMenuItem, this, &SearchTagRow::tagTriggered);
        m_row->addWidget(tag);
        m_buttons.append(tag);
    }
    m_row->addStretch(1);
    showHighlight();
}

void SearchTagRow::showHighlight()
{
    for (LumoTagButton *tag : buttons())
        tag->setChecked(tag->getSearchId() == m_shown);
}

// Example: "3" is shown and tag "7" is clicked, so m_applying is "7" while "3" stays highlighted.
// This call makes "7" the shown one and empties m_applying; a later search started without a tag
// then moves that empty value into m_shown, and the highlight goes out.
void SearchTagRow::searchRan()
{
    readTagsIfUnread();
    m_shown = m_applying;
    m_applying.clear();
    showHighlight();
}

void SearchTagRow::searchRefused()
{
    // If the id stayed, the next unrelated search would highlight this tag for results that are
    // not its own.
    m_applying.clear();
}

void SearchTagRow::clearSearchTags()
{
    // A tag may be the sender of the event being handled: it leaves the row now and is
    // deleted once the event is over.
    while (m_row->count() > 1) {
        // Always index 1, because the remaining items move down after each removal; index 0 is the
        // caption. takeAt hands over the layout item but not its widget, so the two are disposed
        // of separately, and the stretch has no widget at all.
        QLayoutItem *item = m_row->takeAt(1);
        if (QWidget *w = item->widget()) {
            // Deletion is deferred, so without hiding it the old tag would remain visible among
            // the new ones for a moment.
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    m_buttons.clear();
}

QList<LumoTagButton *> SearchTagRow::buttons() const
{
    QList<LumoTagButton *> list;
    for (const QPointer<LumoTagButton> &b : m_buttons)
        if (b)
            list << b.data();
    return list;
}

// A null tag gives kind None with nothing filled in; an unknown action also gives None, but with
// id and name set. The id and name are copied first, as the delete branch discards the tag.
SearchTagRow::Action SearchTagRow::handleTagEvent(LumoTagButton *tag, const QString &action)
{
    Action result;
    if (!tag)
        return result;
    result.id = tag->getSearchId();
    result.name = tag->toolTip();
    LOG_START("Param:%s,%s", result.id.toUtf8().constData(), action.toUtf8().constData());
    dbAdvanceSearch db;
    if (action.isEmpty()) {
        result.kind = Action::Apply;
        result.conditions = db.getSearchConditionList(result.id);
        // The click toggled the tag; it shows the results' state until its search has run.
        m_applying = result.id;
        showHighlight();
    } else if (action == kEdit) {
        result.kind = Action::Edit;
        result.conditions = db.getSearchConditionList(result.id);
    } else if (action == kDelete) {
        if (db.deleteSearchCondition(result.id, currentStock())) {
            result.kind = Action::Deleted;
            m_tags.remove(result.id);
            // The results on the page remain, but no tag stands for them any more.
            if (m_shown == result.id)
                m_shown.clear();
            clearSearchTags();
            showSearchTags();
        } else {
            result.kind = Action::DeleteFailed;
            causemessage::showStoreFailure(db.failureKind(), kDelete, QStringLiteral("I0038"), kDelete, m_row->parentWidget());
        }
    }
    LOG_END("Return:%d", int(result.kind));
    return result;
}

void SearchTagRow::applySavedSearch(int mode, const QString &id, const QString &name)
{
    LOG_START("Param:%d,%s,%s", mode, id.toUtf8().constData(), name.toUtf8().constData());
    // The saved searches not read before are read with the one just saved: no row of it alone.
    if (!m_tagsRead)
        loadSearchTags();
    if (mode == 1 || mode == 2) {
        // Must follow the load, which replaces the whole map. Inserting under an existing id
        // overwrites the name, so adding and renaming need no separate code.
        m_tags.insert(id, name);
        m_applying = id;
    } else if (mode == 0) {
        m_tags.remove(id);
        if (m_shown == id)
            m_shown.clear();
    }
    clearSearchTags();
    showSearchTags();
    LOG_END("%s", "");
}
