#include "forms/settings/dialogcustomerservice.h"

#include "common/AppConfig.h"
#include "common/Logger.h"
#include "common/constants.h"
#include "platform/webview/webaxwidget.h"
#include "platform/webview/webpageload.h"

#include <QGridLayout>
#include <QKeySequence>
#include <QShortcut>
#include <QUrl>

DialogCustomerService::DialogCustomerService(QWidget *parent) : QDialog(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("DialogCustomerService"));
    resize(900, 600);
    auto *grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setContentsMargins(0, 0, 0, 0);
    m_axWidget = new WebAxWidget(this);
    m_axWidget->setObjectName(QStringLiteral("axWidget"));
    grid->addWidget(m_axWidget, 0, 0, 1, 1);
    setWindowTitle(QStringLiteral("Dialog"));
    doInit();
}

void DialogCustomerService::doInit()
{
    LOG_START("%s", "");
    setMinimumSize(900, 680);
    setWindowTitle(MAKER_LEGAL_NAME + QStringLiteral("-对话窗口"));
    setModal(false);
    setAttribute(Qt::WA_DeleteOnClose);
    // Esc closes the window as it closes any dialog, also while the page has the keyboard: on a
    // desktop without a window manager the window has no frame to close it by.
    new QShortcut(QKeySequence(Qt::Key_Escape), this, this, &QDialog::close, Qt::WindowShortcut);
    // The address is a web page of the provider, not a local file: a page that cannot be
    // reached is said in the window, in Chinese, with the address and a button to try again.
    const QString address = g_appConfig ? g_appConfig->customerServiceUrl : QString();
    m_load = new WebPageLoad(m_axWidget);
    m_load->open(QUrl(address));
    LOG_END("%s", "");
}
