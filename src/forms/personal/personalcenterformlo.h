#pragma once
// The personal centre (tab 0 "个人中心"): one scrolling page of five captioned sections, the
// company, the holder groups, the followed holders, the SMS templates and the about section.
// It hands the tab host to the pages that open holder and group tabs, and passes the about
// section's log-out request on to the main window.
#include <QWidget>

class QPushButton;
class QTabWidget;
class personalCenterFormLo_aboutTool;
class personalCenterFormLo_companyInfo;
class personalCenterFormLo_focusHolder;
class personalCenterFormLo_smsTemplate;

class personalCenterFormLo : public QWidget
{
    Q_OBJECT
public:
    personalCenterFormLo(QTabWidget *tabHost, const QString &boardCode, QWidget *parent = nullptr);

    QWidget *groupPage() const { return m_groupPage; }
    personalCenterFormLo_focusHolder *focusHolderPage() const { return m_focusHolder; }
    personalCenterFormLo_smsTemplate *smsTemplatePage() const { return m_smsTemplate; }
    personalCenterFormLo_companyInfo *companyPage() const { return m_company; }
    personalCenterFormLo_aboutTool *aboutPage() const { return m_about; }

signals:
    void doExitToolFromPersonalCenter();

public slots:
    // false: builds the sections; true: refreshes the followed holders and the group list.
    void doInit(bool refresh);
    void doExitMainWindow();

private:
    QTabWidget *m_tabHost;
    QString m_boardCode;
    QWidget *m_sections[5] = {};
    personalCenterFormLo_companyInfo *m_company = nullptr;
    QWidget *m_groupPage = nullptr;
    personalCenterFormLo_focusHolder *m_focusHolder = nullptr;
    personalCenterFormLo_smsTemplate *m_smsTemplate = nullptr;
    personalCenterFormLo_aboutTool *m_about = nullptr;
};
