#pragma once
// "关于股东分析工具" of the personal centre: the program's version and maker, the maker's about
// dialog, and log out (after "Q0010").
#include <QWidget>

class QLabel;

class personalCenterFormLo_aboutTool : public QWidget
{
    Q_OBJECT
public:
    explicit personalCenterFormLo_aboutTool(QWidget *parent = nullptr);
    void doInit();

signals:
    void doExitToolFromPersonalCenterChild();

public slots:
    void on_btnAboutCorvane_clicked();
    void on_btnExitTool_clicked();

private:
    QLabel *lblSoftVersion = nullptr;
    QLabel *lblLumoCompanyName = nullptr;
};
