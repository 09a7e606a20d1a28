#include "newholderinfoformlo_groupinfo.h"

#include "common/Logger.h"
#include "common/constants.h"

#include <QLabel>
#include <QVBoxLayout>

newHolderInfoFormLO_GroupInfo::newHolderInfoFormLO_GroupInfo(const QString &date, QTabWidget *tabWidget,
                                                             const QString &belongsPlate, QWidget *parent)
    : QWidget(parent), analyzeDate(date), m_tabWidget(tabWidget), m_belongsPlate(belongsPlate)
{
    LOG_START("Param:%s,%s", date.toUtf8().constData(), belongsPlate.toUtf8().constData());
    setObjectName(QStringLiteral("widget"));
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QSS_NAMED_WIDGET_WHITE);
    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("lblGroupInfoUnavailable"));
    m_text->setAlignment(Qt::AlignCenter);
    m_text->setStyleSheet(QStringLiteral("color:rgb(85,85,85);border:none;font-size:") + FONT_SIZE_NORMAL
                          + QStringLiteral(";font-Family:'") + FONT_FAMILY + QStringLiteral("';"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 20, 10, 20);
    layout->addWidget(m_text);
    setMinimumHeight(80);
    showGroupInfoList();
    LOG_END("%s", "");
}

void newHolderInfoFormLO_GroupInfo::showGroupInfoList()
{
    ++m_loads;
    m_text->setText(QStringLiteral("股东分组统计暂未提供：分组功能将在后续版本中提供。"));
}
