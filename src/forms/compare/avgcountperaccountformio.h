#pragma once
// The average-holding tab ("户均持股分析", opened from the trend page): records the use and
// hosts the average-holding page in a white scroll area. It fetches no prices.
#include <QWidget>

class QTabWidget;
class avgCountPerAccountFormIO_analyze;

class avgCountPerAccountFormIO : public QWidget
{
    Q_OBJECT
public:
    explicit avgCountPerAccountFormIO(QTabWidget *tabWidget, QWidget *parent = nullptr);
    ~avgCountPerAccountFormIO() override;

    avgCountPerAccountFormIO_analyze *page() const { return m_page; }

private:
    void doInit();

    QTabWidget *m_tabWidget = nullptr;
    avgCountPerAccountFormIO_analyze *m_page = nullptr;
};
