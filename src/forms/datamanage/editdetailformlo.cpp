/*
 * Hosts one EditDetail in a scroll area and passes refreshes on to it. The constructor builds the
 * outer frame and must create the scroll area before doInit(), which puts the editor into it.
 */
#include "forms/datamanage/editdetailformlo.h"

#include "forms/datamanage/editdetailformlo_editdetail.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

EditDetailFormLo::EditDetailFormLo(const QString &d, QTabWidget *tabs) : date(d), tabWidget(tabs)
{
    setObjectName(QStringLiteral("EditDetailFormLo"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *background = new QWidget(this);
    background->setObjectName(QStringLiteral("backgroundWidget"));
    layout->addWidget(background);
    auto *inner = new QVBoxLayout(background);
    inner->setContentsMargins(0, 0, 0, 0);
    scrollArea = new QScrollArea(background);
    scrollArea->setObjectName(QStringLiteral("scrollArea"));
    scrollArea->setWidgetResizable(true);
    inner->addWidget(scrollArea);
    doInit();
}

void EditDetailFormLo::doInit()
{
    setStyleSheet(QStringLiteral("QWidget{background-color:white;border:0px;}"));
    editDetail = new EditDetail(date, tabWidget);
    auto *content = new QWidget;
    auto *layout = new QHBoxLayout(content);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(editDetail);
    scrollArea->setWidget(content);
    scrollArea->setMinimumHeight(editDetail->height());
}

void EditDetailFormLo::doRefresh()
{
    // Groups come first, because the reload builds each group box from the map read here. A
    // successful reload replaces all rows, so choices not yet stored with OK are dropped.
    editDetail->getHolderGroupMap();
    editDetail->setEditDetailTable();
}
