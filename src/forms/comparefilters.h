#pragma once
// The conditions of the comparison lists, the two-period table and the multi-period grids: the
// show count, the holder-type and group boxes with their code maps, the two-period page's
// behaviour boxes, the ratio and count ranges an advanced search sets for one search, the
// "高级检索" / "清空检索" buttons and the row of saved searches. The page lays out its rows and
// searches; CompareFilters builds the filter row into the page's row, styles and fills the
// boxes, and reads, sets (advanced search, saved search) and resets the conditions.
//
//     CompareFilters m_filters{CompareFilters::TwoPeriod};
//     // buildForm
//     m_filters.buildRow(filterRow, filterLayout, {130, 170, 6, false});
//     m_filters.addTagRow(this, secondRow);
//     // doInit
//     m_filters.styleRow();
//     m_filters.showTags(this, lblSearch);
//     m_filters.fillBoxes(*compareDb, groupId);
//     // the page's slots
//     void Page::on_pBtnAdvanceSearch_clicked() { m_filters.openDialog(this); }
//     void Page::searchTagEvent(LumoTagButton *tag, QString action) { m_filters.followTag(this, tag, action); }
//     void Page::setSearchConditionSlot(QList<QCOM_SearchConditionItem *> conditions)
//     { m_filters.searchWith(conditions, [this] { doSearch(); }); }
#include "common/CommonItems.h"
#include "forms/advancesearchrun.h"
#include "forms/groups/groupevents.h"
#include "forms/search/holdercompareadvancesearchpopform.h"
#include "forms/search/searchtagrow.h"

#include "framer/checkboxcombo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QList>
#include <QMap>
#include <QPushButton>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class LumoTagButton;
class QHBoxLayout;
class QLabel;
class QWidget;

// The sizes of a page's filter row.
struct CompareFilterRowLook
{
    int showCountWidth;
    int boxWidth;
    // Room added after the show count and after each box (0: none).
    int gap;
    // The buttons keep their size (else they take at least it).
    bool fixedButtons;
};

class CompareFilters
{
public:
    // The two-period page (saved searches of host form "1", its dialog with the behaviours) or
    // the multi-period pages (host form "4", shared by both).
    enum Kind { TwoPeriod, MultiPeriod };

    explicit CompareFilters(Kind kind) : m_kind(kind) {}

    // ---- the widgets (children of the page's widgets)
    QComboBox *cbxShowCount = nullptr;
    QLabel *lblHolderType = nullptr;
    CheckboxCombo *cbxHolderType = nullptr;
    QLabel *lblGroup = nullptr;
    CheckboxCombo *cbxGroup = nullptr;
    QPushButton *pBtnAdvanceSearch = nullptr;
    QPushButton *pBtnDefaultSearch = nullptr;
    QHBoxLayout *searchHLayout = nullptr;
    SearchTagRow *tagRow = nullptr;
    // The two-period page's behaviour boxes, in the order of their condition values "0" to "4".
    QList<QCheckBox *> behaviours;

    // ---- the conditions
    QMap<int, QString> showCountMap;
    QMap<QString, QString> holderTypeMap;
    QMap<QString, QString> groupMap;
    QString selectedHolderTypes;
    QString selectedGroupIds;
    // Set by an advanced search for that search (and the paging of its result) only.
    QString ratioMin, ratioMax, countMin, countMax;

    // Builds the filter row into `row`, whose layout is `layout`: the show count, "股东性质" and
    // its box, "股东分组" and its box, "高级检索", "清空检索" and a stretch.
    void buildRow(QWidget *row, QHBoxLayout *layout, const CompareFilterRowLook &look);
    // Adds the row of saved searches to `row`, taking the room left.
    void addTagRow(QWidget *page, QHBoxLayout *row);
    // The boxes' and buttons' look.
    void styleRow();
    // Shows the saved searches after the caption ("常用检索："); their tags go to the page's
    // searchTagEvent.
    template <class Page>
    void showTags(Page *page, QLabel *caption)
    {
        tagRow = makeTagRow(caption, page);
        QObject::connect(tagRow, &SearchTagRow::tagTriggered, page, &Page::searchTagEvent);
        tagRow->loadSearchTags();
        tagRow->showSearchTags();
    }
    // The signals that search, wired once the first fill is done: the type and group boxes'
    // texts to the page's textChanged and textGroupChanged, the behaviours to doSearch, the
    // show count to changeShowCount, the buttons to on_pBtnAdvanceSearch_clicked and
    // on_pBtnDefaultSearch_clicked; deleted groups to refreshGroups (refillGroups, then search).
    template <class Page>
    void connectTo(Page *page)
    {
        QObject::connect(GroupEvents::instance(), &GroupEvents::groupsDeleted, page, &Page::refreshGroups);
        QObject::connect(cbxHolderType->lineEdit(), &QLineEdit::textChanged, page, &Page::textChanged);
        QObject::connect(cbxGroup->lineEdit(), &QLineEdit::textChanged, page, &Page::textGroupChanged);
        for (QCheckBox *b : behaviours)
            QObject::connect(b, &QCheckBox::stateChanged, page, &Page::doSearch);
        QObject::connect(cbxShowCount, QOverload<int>::of(&QComboBox::currentIndexChanged), page,
                         &Page::changeShowCount);
        QObject::connect(pBtnAdvanceSearch, &QPushButton::clicked, page, &Page::on_pBtnAdvanceSearch_clicked);
        QObject::connect(pBtnDefaultSearch, &QPushButton::clicked, page, &Page::on_pBtnDefaultSearch_clicked);
    }
    // Fills the boxes from the page's query: every holder type and every group checked, or the
    // group `groupId` alone when given; the show count at its default.
    template <class Query>
    void fillBoxes(Query &db, const QString &groupId)
    {
        fillHolderTypes(db.getHolderTypeList());
        const QList<QPair<QString, QString>> groups = db.getGroupList();
        fillGroups(groups, groupId, groupId.isEmpty() ? QString() : db.getGroupName(groupId));
        fillShowCounts();
        selectDefaultShowCount();
    }

    // Groups were deleted: the group box lists the groups left, with what was checked of them
    // still checked ("全部" when every checked group is gone), and is wired to the page again (a
    // fill gives the box a new line edit). The caller searches.
    template <class Page, class Query>
    void refillGroups(Page *page, Query &db)
    {
        refillGroupBox(db.getGroupList());
        QObject::connect(cbxGroup->lineEdit(), &QLineEdit::textChanged, page, &Page::textGroupChanged);
    }

    // The show count's limit ("0" all holders; empty when nothing is chosen).
    QString showCountLimit() const;
    QStringList holderTypeCodes() const;
    QStringList groupCodes() const;
    // The codes of what the type or group box shows now.
    void takeOverTypeText();
    void takeOverGroupText();

    // "高级检索": the dialog in mode 1 with the conditions shown now.
    template <class Page>
    void openDialog(Page *page)
    {
        const QList<QCOM_SearchConditionItem *> conditions = shownConditions();
        openDialog(page, 1, conditions, QString(), QString());
        qDeleteAll(conditions);
    }
    // The dialog in `mode` with `conditions` (the caller's); its conditions go to the page's
    // setSearchConditionSlot, its saved searches to searchTagSlot.
    template <class Page>
    void openDialog(Page *page, int mode, const QList<QCOM_SearchConditionItem *> &conditions, const QString &id,
                    const QString &name)
    {
        const std::unique_ptr<holderCompareAdvanceSearchPopForm> dialog = makeDialog(mode, conditions, id, name);
        advancesearchrun::run(*dialog, page);
    }
    // A tag's click searches with its saved conditions; "编辑" opens the dialog in mode 2.
    template <class Page>
    void followTag(Page *page, LumoTagButton *tag, const QString &action)
    {
        SearchTagRow::Action a = tagRow->handleTagEvent(tag, action);
        if (a.kind == SearchTagRow::Action::Apply) {
            page->setSearchConditionSlot(a.takeConditions());
        } else if (a.kind == SearchTagRow::Action::Edit) {
            openDialog(page, 2, a.conditions, a.id, a.name);
            qDeleteAll(a.conditions);
        }
    }
    // Conditions of a dialog or a saved search (taken over and deleted): shown in the widgets
    // with their signals blocked, then one `search`; the ranges hold for that search only.
    void searchWith(const QList<QCOM_SearchConditionItem *> &conditions, const std::function<void()> &search);
    // "清空检索": the default show count, every type, group and behaviour, no ranges (signals
    // blocked; the caller searches).
    void reset();
    void clearRanges();

private:
    void fillHolderTypes(const QList<QPair<QString, QString>> &types);
    void fillGroups(const QList<QPair<QString, QString>> &groups, const QString &groupId, const QString &groupName);
    void fillGroupItems(const QList<QPair<QString, QString>> &groups);
    void refillGroupBox(const QList<QPair<QString, QString>> &groups);
    void fillShowCounts();
    void selectDefaultShowCount();
    void apply(const QList<QCOM_SearchConditionItem *> &conditions);
    QList<QCOM_SearchConditionItem *> shownConditions() const;
    SearchTagRow *makeTagRow(QLabel *caption, QObject *parent);
    std::unique_ptr<holderCompareAdvanceSearchPopForm> makeDialog(int mode,
                                                                  const QList<QCOM_SearchConditionItem *> &conditions,
                                                                  const QString &id, const QString &name) const;

    Kind m_kind;
};
