#pragma once
// The central widget of the main window: the navigation tiles of the main pages and the
// meeting-tool button, each click turned into a signal of its own.
#include "framer/fmainwindow.h"

#include <QStringList>

class CenterWindow : public FCenterWindow
{
    Q_OBJECT
public:
    explicit CenterWindow(QWidget *parent = nullptr);
    void setVisibleTiles(const QStringList &keys);

signals:
    void latestShareholderProfile();
    void latestShareholderProfileAB();
    void shareholdersComparisonAnalysis();
    void institutionalShareholderAnalysis();
    void creditShareholdersAnalysis();
    void shareholderInformationInquiry();
    void shareholderDataManagement();
    void shareholderMeetingTools();

public slots:
    void doLatestShareholderProfile() { emit latestShareholderProfile(); }
    void doLatestShareholderProfileAB() { emit latestShareholderProfileAB(); }
    void doShareholdersComparisonAnalysis() { emit shareholdersComparisonAnalysis(); }
    void doInstitutionalShareholderAnalysis() { emit institutionalShareholderAnalysis(); }
    void doCreditShareholdersAnalysis() { emit creditShareholdersAnalysis(); }
    void doShareholderInformationInquiry() { emit shareholderInformationInquiry(); }
    void doShareholderDataManagement() { emit shareholderDataManagement(); }
    void doShareholderMeetingTools() { emit shareholderMeetingTools(); }

private:
    void initUI();
    void initConnect();
};
