#pragma once
// The latest overview of a company with A and B shares ("股东基本概况（AB股）"), tab 0 of the
// main window in the A+B view. One A+B date (the A date of a matched pair) is chosen in the
// date combo; two sections show it: the analysis area (figures and pie) and the combined holder
// list. A section is created the first time it is shown and reloaded, when shown, only when the
// chosen date differs from the one it loaded.
#include <QString>
#include <QStringList>
#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;
class dbNewHolderInfoForAB;
class newholderinfoformloforab_AnalyzeArea;
class newHolderInfoFormLOForAB_HolderList;

class newHolderInfoFormLOForAB : public QWidget
{
    Q_OBJECT
public:
    newHolderInfoFormLOForAB(QTabWidget *tabWidget, const QString &boardCode, QWidget *parent = nullptr);
    ~newHolderInfoFormLOForAB() override;

    newholderinfoformloforab_AnalyzeArea *analyzeArea() const { return m_analyzeArea; }
    newHolderInfoFormLOForAB_HolderList *holderList() const { return m_holderList; }
    int currentSection() const { return m_currentSection; }
    QStringList dateList() const { return m_dateList; }

    void switchPage(int section);

private slots:
    void cbxDateCurrentIndexChanged();
    void on_btnSituationAnalyze_clicked();
    void on_btnHolderDetail_clicked();

private:
    void buildForm();
    void doInit();
    void setCbxDate();
    void setSectionTitles();
    void placeSection(QWidget *container, QWidget *section);

    QTabWidget *m_tabWidget;
    QString m_boardCode;
    QStringList m_dateList;
    dbNewHolderInfoForAB *m_query = nullptr;
    newholderinfoformloforab_AnalyzeArea *m_analyzeArea = nullptr;
    newHolderInfoFormLOForAB_HolderList *m_holderList = nullptr;
    int m_currentSection = 1;
    // The register dates could not be read: they are read again when a section is opened.
    bool m_datesUnread = false;

    QPushButton *btnSituationAnalyze = nullptr;
    QPushButton *btnHolderDetail = nullptr;
    QLabel *lblInfo = nullptr;
    QLabel *lblCurDate = nullptr;
    QComboBox *cbxDate = nullptr;
    QPushButton *btnAnalyzeArea = nullptr;
    QPushButton *btnHolderList = nullptr;
    QWidget *wAnalyzeArea = nullptr;
    QWidget *wHolderList = nullptr;
};
