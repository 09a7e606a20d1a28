#pragma once
// The provider's customer-service chat page in an embedded browser window.
#include <QDialog>

class WebAxWidget;

class DialogCustomerService : public QDialog
{
    Q_OBJECT
public:
    explicit DialogCustomerService(QWidget *parent = nullptr);
    WebAxWidget *browser() const { return m_axWidget; }

private:
    void doInit();
    WebAxWidget *m_axWidget = nullptr;
};
