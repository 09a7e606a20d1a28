#include "forms/personal/personalcenterformlo_groupinfo.h"

#include "DBSrc/dbburiedpoint.h"
#include "DBSrc/dbhealth.h"
#include "DBSrc/dbholdersearch.h"
#include "common/Logger.h"
#include "common/Messages.h"
#include "common/Prompt.h"
#include "common/TextHelpers.h"
#include "common/constants.h"
#include "forms/causemessage.h"
#include "forms/groups/addgroupholderpopform.h"
#include "forms/groups/editgroupnamepopform.h"
#include "forms/groups/groupdialogkit.h"
#include "forms/groups/groupevents.h"
#include "forms/groups/groupflows.h"
#include "forms/groups/holdergroupinfoformlo.h"
#include "framer/comwidgets.h"
#include "framer/lineeditbutton.h"
#include "framer/tabhost.h"
#include "forms/tablecells.h"

#include <QCheckBox>
#include <QEvent>
#include <QHash>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
enum { ColCheck = 0, ColNo, ColName, ColCount, ColAction, ColGroupId };

QString anchor(const QString &href, const QString &text)
{
    return QStringLiteral("<a style='color:rgb(16, 142, 233);TEXT-DECORATION:none;font-size:") + FONT_SIZE_NORMAL
        + QStringLiteral(";font-family:") + FONT_FAMILY + QStringLiteral(";' href=") + href + QStringLiteral(">") + text
        + QStringLiteral("</a>");
}

bool confirm(const QString &code, const QString &arg, QWidget *parent)
{
    PromptRequest ask;
    ask.icon = PromptIcon::Question;
    ask.code = code;
    ask.arg1 = arg;
    ask.withCancel = true;
    ask.cancelIsDefault = true;
    ask.okText = QStringLiteral("确   定");
    ask.cancelText = QStringLiteral("取   消");
    ask.parent = parent;
    return showMessage(ask) == PROMPT_OK;
}
} // namespace

personalCenterFormLo_GroupInfo::personalCenterFormLo_GroupInfo(QTabWidget *tabHost, const QString &boardCode, QWidget *parent)
    : QWidget(parent), m_tabHost(tabHost), m_boardCode(boardCode)
{
    LOG_START("Param:%s", boardCode.toUtf8().constData());
    setObjectName(QStringLiteral("personalCenterFormLo_GroupInfo"));
    resize(880, 277);
    setMinimumHeight(277);
    auto *outer = new QVBoxLayout(this);
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *background = new QWidget(this);
    background->setObjectName(QStringLiteral("backgroundWidget"));
    background->setMinimumHeight(206);
    outer->addWidget(background);
    auto *rows = new QVBoxLayout(background);
    rows->setSpacing(0);
    rows->setContentsMargins(9, 9, 9, 4);
    auto *searchRow = new QHBoxLayout;
    searchRow->setContentsMargins(0, 0, 0, 5);
    txtSearchArea = new QLineEdit(background);
    txtSearchArea->setObjectName(QStringLiteral("txtSearchArea"));
    txtSearchArea->setMinimumWidth(140);
    txtSearchArea->setMaximumWidth(241);
    txtSearchArea->setFixedHeight(32);
    txtSearchArea->setPlaceholderText(QStringLiteral("股东分组名称查询"));
    txtSearchArea->setStyleSheet(QSS_LINE_EDIT);
    QToolButton *btnSearch = addSearchButton(txtSearchArea);
    searchRow->addWidget(txtSearchArea);
    searchRow->addStretch(1);
    rows->addLayout(searchRow);
    twGroupInfoList = new COMTableWidget(ColName, background);
    twGroupInfoList->setObjectName(QStringLiteral("twGroupInfoList"));
    twGroupInfoList->setFixedHeight(184);
    rows->addWidget(twGroupInfoList, 9);
    auto *bottom = new QHBoxLayout;
    bottom->setSpacing(6);
    bottom->setContentsMargins(0, 6, 0, 3);
    auto *boxHolder = new QWidget(background);
    boxHolder->setMinimumSize(110, 30);
    cbxSelectAll = new QCheckBox(boxHolder);
    cbxSelectAll->setObjectName(QStringLiteral("cbxSelectAll"));
    cbxSelectAll->setGeometry(0, 0, 101, 30);
    lblSelectInfo = new QLabel(background);
    lblSelectInfo->setObjectName(QStringLiteral("lblSelectInfo"));
    lblSelectInfo->setMinimumSize(200, 30);
    lblSelectInfo->setStyleSheet(QSS_LABEL);
    auto *btnDelGroup = new QToolButton(background);
    btnDelGroup->setObjectName(QStringLiteral("btnDelGroup"));
    btnDelGroup->setFixedSize(101, 32);
    btnDelGroup->setText(QStringLiteral("删除股东分组"));
    btnDelGroup->setStyleSheet(QSS_BUTTON_BLUE_OUTLINE);
    auto *btnNewGroup = new QToolButton(background);
    btnNewGroup->setObjectName(QStringLiteral("btnNewGroup"));
    btnNewGroup->setFixedSize(101, 32);
    btnNewGroup->setText(QStringLiteral("新建股东分组"));
    btnNewGroup->setStyleSheet(QSS_BUTTON_BLUE);
    for (QWidget *w : std::initializer_list<QWidget *>{cbxSelectAll, btnDelGroup, btnNewGroup})
        w->setCursor(Qt::PointingHandCursor);
    bottom->addWidget(boxHolder);
    bottom->addWidget(lblSelectInfo);
    bottom->addStretch(1);
    bottom->addWidget(btnDelGroup);
    bottom->addWidget(btnNewGroup);
    rows->addLayout(bottom, 1);
    QMetaObject::connectSlotsByName(this);

    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("QWidget#personalCenterFormLo_GroupInfo{background-color:white;}"));
    groupkit::setUpListTable(twGroupInfoList, {QStringLiteral("选择"), QStringLiteral("序号"), QStringLiteral("组名"),
                                               QStringLiteral("成员数"), QStringLiteral("操作"), QString()});
    tablecells::setListHeader(twGroupInfoList);
    twGroupInfoList->setColumnHidden(ColGroupId, true);
    twGroupInfoList->setMouseTracking(true);
    cbxSelectAll->setText(QStringLiteral("全选"));
    cbxSelectAll->setStyleSheet(QSS_CHECK_BOX);
    connect(cbxSelectAll, &QCheckBox::clicked, this, &personalCenterFormLo_GroupInfo::selectAllData);
    m_db = new dbholdersearch;
    showGroupInfoList(QString());
    connect(twGroupInfoList, &QTableWidget::cellClicked, this, &personalCenterFormLo_GroupInfo::displayGroupInfo);
    QFont italic = txtSearchArea->font();
    italic.setItalic(true);
    txtSearchArea->setFont(italic);
    connect(txtSearchArea, &QLineEdit::textChanged, this, [this](const QString &text) {
        QFont f = txtSearchArea->font();
        f.setItalic(text.isEmpty());
        txtSearchArea->setFont(f);
    });
    connect(txtSearchArea, &QLineEdit::returnPressed, this, &personalCenterFormLo_GroupInfo::doSearchByGroupName);
    connect(btnSearch, &QToolButton::clicked, this, &personalCenterFormLo_GroupInfo::doSearchByGroupName);
    twGroupInfoList->installEventFilter(this);
    LOG_END("%s", "");
}

personalCenterFormLo_GroupInfo::~personalCenterFormLo_GroupInfo()
{
    delete m_db;
}

bool personalCenterFormLo_GroupInfo::showGroupInfoList(const QString &sGroupName)
{
    const dbhealth::ReadWatch reading;
    // The member counts are those of the newest register date.
    if (!m_dateRead) {
        m_newestDate = m_db->getDateNumber().value(0);
        m_dateRead = !reading.failed();
    }
    const QList<QCOM_GroupInfoItem *> groups =
        m_dateRead ? m_db->getGroupInfoList(m_newestDate, sGroupName) : QList<QCOM_GroupInfoItem *>();
    if (reading.failed()) {
        // The groups shown stay; a list that shows none says that it could not be read, never
        // a count of none.
        qDeleteAll(groups);
        if (!m_listRead) {
            lblSelectInfo->setText(getMessageText(QStringLiteral("E0130")));
            cbxSelectAll->setChecked(false);
        }
        return false;
    }
    m_listRead = true;
    twGroupInfoList->clearContents();
    twGroupInfoList->setRowCount(groups.size());
    for (int i = 0; i < groups.size(); ++i) {
        const QCOM_GroupInfoItem *g = groups.at(i);
        twGroupInfoList->setRowHeight(i, 30);
        QCheckBox *box = groupkit::addRowCheckBox(twGroupInfoList, i);
        connect(box, &QCheckBox::clicked, this, &personalCenterFormLo_GroupInfo::doRecalculateTotal);
        auto *no = new QTableWidgetItem(QString::number(i + 1));
        no->setTextAlignment(Qt::AlignCenter);
        twGroupInfoList->setItem(i, ColNo, no);
        auto *name = new QTableWidgetItem(g->groupName);
        name->setForeground(QColor(16, 142, 233));
        name->setToolTip(g->groupName);
        name->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        twGroupInfoList->setItem(i, ColName, name);
        auto *count = new QTableWidgetItem(formatThousands(g->holderCount, 0));
        count->setTextAlignment(Qt::AlignCenter);
        twGroupInfoList->setItem(i, ColCount, count);
        twGroupInfoList->setItem(i, ColGroupId, new QTableWidgetItem(g->groupId));
        auto *holder = new QWidget(twGroupInfoList);
        holder->setStyleSheet(QStringLiteral("background:transparent;"));
        auto *layout = new QHBoxLayout(holder);
        layout->setContentsMargins(1, 1, 1, 1);
        auto *edit = new QLabel(anchor(g->groupId, QStringLiteral("编辑分组")), holder);
        edit->setObjectName(QStringLiteral("editLink"));
        connect(edit, &QLabel::linkActivated, this, &personalCenterFormLo_GroupInfo::editDetail);
        auto *del = new QLabel(g->deleteFlg == QLatin1String("1")
                                   ? QStringLiteral("<a></a>")
                                   : anchor(g->groupId + QLatin1Char(';') + encodeLinkText(g->groupName), QStringLiteral("删除")),
                               holder);
        del->setObjectName(QStringLiteral("deleteLink"));
        connect(del, &QLabel::linkActivated, this, &personalCenterFormLo_GroupInfo::deleteInfo);
        layout->addStretch(1);
        layout->addWidget(edit);
        layout->addSpacing(10);
        layout->addWidget(del);
        layout->addStretch(1);
        twGroupInfoList->setCellWidget(i, ColAction, holder);
    }
    qDeleteAll(groups);
    doRecalculateTotal();
    return true;
}

bool personalCenterFormLo_GroupInfo::listShown()
{
    return m_listRead || showGroupInfoList(txtSearchArea->text());
}

void personalCenterFormLo_GroupInfo::doRecalculateTotal()
{
    if (!m_listRead)
        return; // "数据未能读取。" stands in place of the counts
    const int k = groupkit::checkedRowCount(twGroupInfoList);
    const int n = twGroupInfoList->rowCount();
    cbxSelectAll->setChecked(n > 0 && k == n);
    lblSelectInfo->setText(QStringLiteral("共") + formatThousands(QString::number(n), 0) + QStringLiteral("个分组，已选")
                           + QString::number(k) + QStringLiteral("个分组"));
}

void personalCenterFormLo_GroupInfo::selectAllData(bool checkState)
{
    if (!m_listRead) {
        cbxSelectAll->setChecked(false);
        return;
    }
    for (int r = 0; r < twGroupInfoList->rowCount(); ++r)
        if (QCheckBox *box = groupkit::rowCheckBox(twGroupInfoList, r))
            box->setChecked(checkState);
    doRecalculateTotal();
}

void personalCenterFormLo_GroupInfo::doSearchByGroupName()
{
    showGroupInfoList(txtSearchArea->text());
    if (twGroupInfoList->rowCount() > 0)
        twGroupInfoList->selectRow(0);
}

void personalCenterFormLo_GroupInfo::displayGroupInfo(int row, int column)
{
    if (column != ColName || !twGroupInfoList->item(row, ColGroupId))
        return;
    openGroupInfoTab(twGroupInfoList->item(row, ColGroupId)->text() + QLatin1Char(';')
                     + encodeLinkText(twGroupInfoList->item(row, ColName)->text()));
}

void personalCenterFormLo_GroupInfo::openGroupInfoTab(const QString &sParam)
{
    const QStringList parts = sParam.split(QLatin1Char(';'));
    if (parts.size() < 2 || !m_tabHost)
        return;
    const QString groupId = parts.at(0);
    const QString latest = m_db->getMaxDate();
    openOrReuseTab(m_tabHost, groupflow::groupTabTitle(decodeLinkText(parts.at(1))), [&]() -> QWidget * {
        return new holderGroupInfoFormLo(m_tabHost, groupId, latest, m_boardCode);
    });
}

void personalCenterFormLo_GroupInfo::editDetail(const QString &sParamHref)
{
    if (groupflow::editGroup(sParamHref, QString(), this) != groupflow::GroupEdit::Unchanged)
        showGroupInfoList(QString());
}

void personalCenterFormLo_GroupInfo::deleteInfo(const QString &sParamHref)
{
    const QStringList parts = sParamHref.split(QLatin1Char(';'));
    if (parts.size() < 2 || !confirm(QStringLiteral("Q0022"), decodeLinkText(parts.at(1)), this))
        return;
    if (m_db->deleteGroupInfoById(parts.at(0)) == 1) {
        showGroupInfoList(QString());
        GroupEvents::announceDeleted({parts.at(0)});
        groupkit::information(QStringLiteral("I0003"), this);
    } else {
        causemessage::showStoreFailure(m_db->failureKind(), QStringLiteral("删除"), QStringLiteral("I0004"), QString(), this);
    }
}

void personalCenterFormLo_GroupInfo::on_btnDelGroup_clicked()
{
    // No "none chosen" over a list that could not be read.
    if (!listShown())
        return;
    if (groupkit::checkedRowCount(twGroupInfoList) == 0) {
        groupkit::critical(QStringLiteral("E0077"), this);
        return;
    }
    if (!confirm(QStringLiteral("Q0042"), QString(), this))
        return;
    // Protected groups offer no delete link; the bulk delete leaves them alone as well, and
    // says which of the checked groups it kept.
    QHash<QString, QString> protectedNames;
    const dbhealth::ReadWatch reading;
    for (const QCOM_GroupInfoItem *g : m_db->getGroupInfoList(m_newestDate, QString())) {
        if (g->deleteFlg == QLatin1String("1"))
            protectedNames.insert(g->groupId, g->groupName);
        delete g;
    }
    // Which groups are protected could not be read: nothing is deleted on it.
    if (reading.failed())
        return;
    bool allDeleted = true;
    dbfailure::Kind failure = dbfailure::Kind::None;
    QStringList kept, deleted;
    for (int r = 0; r < twGroupInfoList->rowCount(); ++r) {
        QCheckBox *box = groupkit::rowCheckBox(twGroupInfoList, r);
        const QString groupId = twGroupInfoList->item(r, ColGroupId)->text();
        if (!box || !box->isChecked())
            continue;
        const auto isProtected = protectedNames.constFind(groupId);
        if (isProtected != protectedNames.constEnd()) {
            kept << QStringLiteral("“") + isProtected.value() + QStringLiteral("”");
            continue;
        }
        if (m_db->deleteGroupInfoById(groupId) == 1) {
            deleted << groupId;
        } else {
            allDeleted = false;
            failure = dbfailure::firstKnown(failure, m_db->failureKind());
        }
    }
    showGroupInfoList(QString());
    GroupEvents::announceDeleted(deleted);
    if (!allDeleted)
        causemessage::showStoreFailure(failure, QStringLiteral("删除"), QStringLiteral("I0004"), QString(), this);
    else if (!kept.isEmpty()) // "删除分组“重点”、“观察”失败。"
        showMessage(PromptIcon::Warning, QStringLiteral("I0067"), QStringLiteral("删除分组") + kept.join(QStringLiteral("、")),
                    QString(), this);
    else
        groupkit::information(QStringLiteral("I0003"), this);
}

void personalCenterFormLo_GroupInfo::on_btnNewGroup_clicked()
{
    ClickRecorder record(QStringLiteral("个人中心--新建股东分组"));
    m_db->deleteWkSelected();
    if (groupflow::newGroupFromSelection(QString())) {
        showGroupInfoList(QString());
        if (twGroupInfoList->rowCount() > 0)
            twGroupInfoList->selectRow(0);
    }
}

bool personalCenterFormLo_GroupInfo::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == twGroupInfoList && event->type() == QEvent::Resize) {
        const int w = twGroupInfoList->width();
        const int percent[] = {5, 5, 55, 15};
        for (int c = 0; c < 4; ++c)
            twGroupInfoList->setColumnWidth(c, w * percent[c] / 100);
        tablecells::fitCheckTable(twGroupInfoList, cbxSelectAll);
    }
    return QWidget::eventFilter(watched, event);
}
