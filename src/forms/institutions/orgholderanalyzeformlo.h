#pragma once
// The institution-holder analysis tab ("    机构股东分析"). The analysis needs the register
// holders matched to fund products; while the main window's lookups are still in flight the
// tab shows a spinner (and the title bar's A/B selector is disabled) until the last answer is
// stored or the guard time passes, then builds the analysis page once and asks for the stock
// prices of the chart.
#include <QWidget>

class LumoFundProduct;
class QTabWidget;
class QTimer;
class WaitingSpinnerWidget;
class orgHolderAnalyzeFormLO_Analyze;

class orgHolderAnalyzeFormLO : public QWidget
{
    Q_OBJECT
public:
    orgHolderAnalyzeFormLO(QWidget *parent, QTabWidget *tabWidget, LumoFundProduct *fundProduct, bool showUnmatchedHint);

    // The wait for lookups in flight (60000 ms); tests shorten it.
    static void setWaitGuardMs(int ms);
    static int waitGuardMs();

    orgHolderAnalyzeFormLO_Analyze *page() const { return m_page; }
    bool isWaiting() const;
    WaitingSpinnerWidget *spinner() const { return m_spinner; }

    void doInit();

signals:
    void orgHolderAnalyzeShownSignal();
    void setABFlgComboBoxEnabledSignal(bool enabled);

public slots:
    void saveFundProductFinishedSlot();

private:
    void buildForm();

    QTabWidget *m_tabWidget = nullptr;
    LumoFundProduct *m_fundProduct = nullptr;
    bool m_showUnmatchedHint = false;
    WaitingSpinnerWidget *m_spinner = nullptr;
    QTimer *m_waitTimer = nullptr;
    QWidget *m_holder = nullptr;
    orgHolderAnalyzeFormLO_Analyze *m_page = nullptr;
};
