#pragma once
// The provider's customer-service chat page in an embedded browser window; a page that
// cannot be reached is said in the window (WebPageLoad).
#include <QDialog>

class WebAxWidget;
class WebPageLoad;

class DialogCustomerService : public QDialog
{
    Q_OBJECT
public:
    explicit DialogCustomerService(QWidget *parent = nullptr);
    WebAxWidget *browser() const { return m_axWidget; }
    WebPageLoad *pageLoad() const { return m_load; }

private:
    void doInit();
    WebAxWidget *m_axWidget = nullptr;
    WebPageLoad *m_load = nullptr;
};
