#include "forms/personal/personalcenterformlo_companyinfo.h"

#include "common/AppConfig.h"
#include "common/constants.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

personalCenterFormLo_companyInfo::personalCenterFormLo_companyInfo(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("personalCenterFormLo_companyInfo"));
    resize(880, 120);
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *background = new QWidget(this);
    background->setObjectName(QStringLiteral("backgroundWidget"));
    background->setFixedHeight(120);
    outer->addWidget(background);
    auto *rows = new QVBoxLayout(background);
    rows->setSpacing(0);
    rows->setContentsMargins(50, 5, 0, 5);
    auto label = [&](const char *name) {
        auto *l = new QLabel(background);
        l->setObjectName(QLatin1String(name));
        l->setFixedHeight(32);
        // A company's name is data, never markup.
        l->setTextFormat(Qt::PlainText);
        rows->addWidget(l);
        return l;
    };
    lblCompanyCode = label("lblCompanyCode");
    lblCompanySimpleName = label("lblCompanySimpleName");
    lblCompanyName = label("lblCompanyName");
    doInit();
}

void personalCenterFormLo_companyInfo::doInit()
{
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("QWidget#personalCenterFormLo_companyInfo{background-color:white;}"));
    for (QLabel *l : {lblCompanyCode, lblCompanySimpleName, lblCompanyName})
        l->setStyleSheet(QSS_LABEL);
    setCompanyInfo();
}

void personalCenterFormLo_companyInfo::setCompanyInfo()
{
    lblCompanyCode->setText(QStringLiteral("公司代码：") + g_appConfig->companyCode);
    lblCompanySimpleName->setText(QStringLiteral("公司简称：") + g_appConfig->companyShortName);
    lblCompanyName->setText(QStringLiteral("公司名称：") + g_appConfig->companyName);
}
