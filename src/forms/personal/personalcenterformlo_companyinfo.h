#pragma once
// "公司信息" of the personal centre: the logged-in company's code, short name and full name.
#include <QWidget>

class QLabel;

class personalCenterFormLo_companyInfo : public QWidget
{
    Q_OBJECT
public:
    explicit personalCenterFormLo_companyInfo(QWidget *parent = nullptr);
    void doInit();
    void setCompanyInfo();

private:
    QLabel *lblCompanyCode = nullptr;
    QLabel *lblCompanySimpleName = nullptr;
    QLabel *lblCompanyName = nullptr;
};
