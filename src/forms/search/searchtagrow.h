#pragma once
// The row of saved searches ("常用检索：") that a host page shows above its list: one
// LumoTagButton per saved search of the page's host form and the current stock, ordered by id
// (presets first, then the user's searches in order of creation), each with the menu "编辑" /
// "删除". The five host pages (holder search, two-period comparison, the two multi-period
// comparisons, institution analysis) keep their own tag slots and delegate to this helper:
//
//   connect(row, &SearchTagRow::tagTriggered, page, &Page::searchTagEvent);
//   void Page::searchTagEvent(LumoTagButton *tag, QString action)
//   {
//       SearchTagRow::Action a = m_tagRow->handleTagEvent(tag, action);
//       if (a.kind == SearchTagRow::Action::Apply) setSearchConditionSlot(a.takeConditions());
//       else if (a.kind == SearchTagRow::Action::Edit) // run the dialog in mode 2 with a.conditions,
//                                                     // a.id and a.name, then qDeleteAll them
//   }
//   void Page::searchTagSlot(int mode, QString id, QString name) { m_tagRow->applySavedSearch(mode, id, name); }
//   void Page::doSearch() { m_tagRow->searchRan(); ... }  // every search that replaces the results
//
// Deleting happens here: the saved search is removed at once (no question) and its tag with
// it; when the removal fails, "I0038" is shown and the tag stays.
//
// Saved searches that could not be read are no saved searches: the tags shown before stay, the
// row says "数据未能读取。" after its caption, and they are read again at the next search
// (searchRan) or save (applySavedSearch).
//
// A highlighted (checked) tag names the results shown: the search a tag applies, or the one a
// dialog has just saved and runs, highlights its tag alone; any other search highlights none.
#include "common/CommonItems.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>

class LumoTagButton;
class QBoxLayout;
class QWidget;

class SearchTagRow : public QObject
{
    Q_OBJECT
public:
    // What a tag event asks of the page. The conditions are the page's to delete.
    struct Action
    {
        enum Kind { None, Apply, Edit, Deleted, DeleteFailed };
        Kind kind = None;
        QString id;
        QString name; // the full saved name (the tag's tool tip)
        QList<QCOM_SearchConditionItem *> conditions;
        QList<QCOM_SearchConditionItem *> takeConditions()
        {
            QList<QCOM_SearchConditionItem *> taken;
            taken.swap(conditions);
            return taken;
        }
    };

    // row: the page's tag row, whose first item is the caption; the tags go after it.
    SearchTagRow(QBoxLayout *row, QWidget *caption, const QString &hostFormCode, QObject *parent = nullptr);
    ~SearchTagRow() override;

    // Reads the saved searches of the host form and the current stock into the tag map (a
    // reading that fails keeps the map).
    void loadSearchTags();
    // Whether the last reading of the saved searches worked.
    bool tagsRead() const { return m_tagsRead; }
    // Builds the tags of the map after the caption (the caption hidden when there is none) and
    // a stretch at the end.
    void showSearchTags();
    // Takes every tag and the stretch out of the row; the caption stays.
    void clearSearchTags();

    // A click (empty action), "编辑" or "删除" on a tag.
    Action handleTagEvent(LumoTagButton *tag, const QString &action);
    // A dialog saved a search: mode 1 adds the tag, mode 2 renames it (adding it when missing),
    // mode 0 removes it; then the row is built again. The dialog's search that follows shows
    // the saved search's results.
    void applySavedSearch(int mode, const QString &id, const QString &name);
    // A search replaced the results shown: the tag being applied (if any) is highlighted, no
    // other one.
    void searchRan();
    // The page refused the search a tag or a dialog asked for: the results and the highlight stay.
    void searchRefused();

    QMap<QString, QString> tags() const { return m_tags; }
    QList<LumoTagButton *> buttons() const;
    QString hostFormCode() const { return m_hostFormCode; }

signals:
    // Every tag's clickedMenuItem.
    void tagTriggered(LumoTagButton *tag, const QString &action);

private:
    void showHighlight();
    // Saved searches that could not be read before are read and shown now.
    void readTagsIfUnread();

    QBoxLayout *m_row = nullptr;
    QPointer<QWidget> m_caption;
    QString m_hostFormCode;
    QMap<QString, QString> m_tags;
    bool m_tagsRead = true;
    QList<QPointer<LumoTagButton>> m_buttons;
    // The saved search whose results are shown, and the one whose search is about to run.
    QString m_shown, m_applying;
};
