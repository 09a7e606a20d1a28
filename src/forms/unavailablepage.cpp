#include "forms/unavailablepage.h"

#include "common/constants.h"

#include <QLabel>
#include <QVBoxLayout>
#include <QVariant>

UnavailablePage::UnavailablePage(const QString &pageClass, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("unavailablePage"));
    setProperty("pageClass", pageClass);
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("QWidget#unavailablePage{background-color:white;}"));
    auto *icon = new QLabel(this);
    icon->setPixmap(QPixmap(QStringLiteral(":/images/logo.png")));
    icon->setAlignment(Qt::AlignCenter);
    auto *title = new QLabel(QStringLiteral("此功能尚未提供"), this);
    title->setObjectName(QStringLiteral("hintDialogHugeFont"));
    title->setAlignment(Qt::AlignCenter);
    auto *hint = new QLabel(QStringLiteral("该功能将在后续版本中提供，请先使用其他功能。"), this);
    hint->setObjectName(QStringLiteral("hintDialogNormalFont"));
    hint->setAlignment(Qt::AlignCenter);
    auto *layout = new QVBoxLayout(this);
    layout->addStretch(2);
    layout->addWidget(icon);
    layout->addSpacing(16);
    layout->addWidget(title);
    layout->addSpacing(8);
    layout->addWidget(hint);
    layout->addStretch(3);
}
