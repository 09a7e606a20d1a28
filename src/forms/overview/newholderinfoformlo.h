#pragma once
// The latest shareholder overview ("最新股东概况"), tab 0 of the main window when register data
// exist. One register date is chosen in the period combo; four tab buttons pick a page and
// each page shows some of six sections (figures and pie, groups, statistics by holder type and
// by region, relations, holder list). A section's sub-page is created the first time its page
// is shown; later it is reloaded only when the chosen date differs from the one it loaded.
#include <QString>
#include <QStringList>
#include <QWidget>

namespace Ui {
class newHolderInfoFormLO;
}
class QPushButton;
class QTabWidget;
class ClassStatisticsForm;
class RegionStatisticsForm;
class dbNewHolderInfo;
class newHolderInfoFormLO_GroupInfo;
class newHolderInfoFormLO_HolderList;
class newHolderInfoFormLO_HolderRelation;
class newholderinfoformlo_AnalyzeArea;

class newHolderInfoFormLO : public QWidget
{
    Q_OBJECT
public:
    newHolderInfoFormLO(QTabWidget *tabWidget, const QString &belongsPlate, QWidget *parent = nullptr);
    ~newHolderInfoFormLO() override;

    // Sub-pages as far as they exist (null before their page was first shown).
    newholderinfoformlo_AnalyzeArea *analyzeArea() const { return m_analyzeArea; }
    newHolderInfoFormLO_GroupInfo *groupInfo() const { return m_groupInfo; }
    ClassStatisticsForm *classStatistics() const { return m_classStatistics; }
    RegionStatisticsForm *regionStatistics() const { return m_regionStatistics; }
    newHolderInfoFormLO_HolderRelation *holderRelation() const { return m_holderRelation; }
    newHolderInfoFormLO_HolderList *holderList() const { return m_holderList; }
    int currentPage() const { return m_currentPage; }
    QStringList periodList() const { return m_periodList; }

signals:
    void sendRefreshHolderListSignal();

private slots:
    void cbxDateCurrentIndexChanged();
    void on_btnSituationAnalyze_clicked();
    void on_btnClassificationStatistics_clicked();
    void on_btnHolderRelationShip_clicked();
    void on_btnHolderDetail_clicked();
    void doRefreshGroupInfoFromHolderListForm();
    void doRefreshHolderListSlot();

private:
    void doInit();
    void setCbxDate();
    void switchPage(int page);
    void setSectionTitles();
    void setTabStyles();
    void placeSubPage(QWidget *container, QWidget *subPage, bool layoutHeight = false);

    QTabWidget *m_tabWidget;
    QStringList m_periodList;
    dbNewHolderInfo *m_query = nullptr;
    newholderinfoformlo_AnalyzeArea *m_analyzeArea = nullptr;
    newHolderInfoFormLO_HolderList *m_holderList = nullptr;
    ClassStatisticsForm *m_classStatistics = nullptr;
    RegionStatisticsForm *m_regionStatistics = nullptr;
    newHolderInfoFormLO_GroupInfo *m_groupInfo = nullptr;
    newHolderInfoFormLO_HolderRelation *m_holderRelation = nullptr;
    Ui::newHolderInfoFormLO *ui;
    QString m_belongsPlate;
    int m_currentPage = 1;
    // The register dates could not be read: they are read again when a section is opened.
    bool m_datesUnread = false;
    // The date the sections show: a choice of date whose reading fails goes back to it.
    QString m_shownDate;
};
