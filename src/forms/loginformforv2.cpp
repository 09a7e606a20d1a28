#include "loginformforv2.h"

#include "common/AppConfig.h"
#include "common/constants.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

loginFormForV2::loginFormForV2(QWidget *parent) : BorderDialog(parent)
{
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setObjectName(QStringLiteral("loginFormForV2"));
    setWindowTitle(g_appConfig ? g_appConfig->productTitle : QString());
    resize(420, 320);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(40, 30, 40, 30);
    auto *title = new QLabel(windowTitle(), this);
    title->setObjectName(QStringLiteral("lblTitle"));
    title->setStyleSheet(QSS_LABEL_TITLE);
    layout->addWidget(title);

    auto *form = new QFormLayout;
    m_companyCode = new QLineEdit(this);
    m_companyCode->setObjectName(QStringLiteral("lineEditCompanyCode"));
    m_companyCode->setMaxLength(6);
    m_userName = new QLineEdit(this);
    m_userName->setObjectName(QStringLiteral("lineEditUserName"));
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("lineEditPassword"));
    m_password->setEchoMode(QLineEdit::Password);
    for (QLineEdit *edit : {m_companyCode, m_userName, m_password})
        edit->setStyleSheet(QSS_LINE_EDIT);
    form->addRow(QStringLiteral("公司代码"), m_companyCode);
    form->addRow(QStringLiteral("用户名"), m_userName);
    form->addRow(QStringLiteral("密码"), m_password);
    layout->addLayout(form);

    auto *buttons = new QHBoxLayout;
    m_login = new QPushButton(QStringLiteral("登    录"), this);
    m_login->setObjectName(QStringLiteral("btnLogin"));
    m_cancel = new QPushButton(QStringLiteral("取    消"), this);
    m_cancel->setObjectName(QStringLiteral("btnClose"));
    for (QPushButton *b : {m_login, m_cancel})
        b->setCursor(Qt::PointingHandCursor);
    buttons->addStretch(1);
    buttons->addWidget(m_login);
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);

    // The service login is not wired yet: leaving the dialog ends the run.
    connect(m_login, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}
