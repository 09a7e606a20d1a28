#pragma once
// The comparison analysis tab (tab 0 of the main window, "    股东对比分析"): records the use,
// starts the download of the close prices the analysis still lacks and hosts the trend page in
// a white scroll area.
#include <QWidget>

class QTabWidget;
class holderCompareFormIO_Analyze;

class holderCompareFormIO : public QWidget
{
    Q_OBJECT
public:
    explicit holderCompareFormIO(QTabWidget *tabWidget, QWidget *parent = nullptr);
    ~holderCompareFormIO() override;

    // Tests switch the price download off (it would reach the service); on by default.
    static void setStockPriceRequestEnabled(bool enabled);

    holderCompareFormIO_Analyze *page() const { return m_page; }

private:
    void doInit();

    QTabWidget *m_tabWidget = nullptr;
    holderCompareFormIO_Analyze *m_page = nullptr;
};
