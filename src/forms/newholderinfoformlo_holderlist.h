#pragma once
// The holder list section of the latest shareholder overview: the holders of one register date
// with filters by holder type and region, a show-count limit, paged loading (40 rows, then 15
// more at the bottom), a totals row over the ticked rows, the holder link and the follow, group
// and Excel actions.
#include <QString>
#include <QWidget>

class QTabWidget;

class newHolderInfoFormLO_HolderList : public QWidget
{
    Q_OBJECT
public:
    newHolderInfoFormLO_HolderList(const QString &period, QTabWidget *tabWidget, const QString &belongsPlate,
                                   QWidget *parent = nullptr);
    ~newHolderInfoFormLO_HolderList() override;

    QString getAnalyzeDate() const;
    void setAnalyzeDate(const QString &date);
    // Reads the period's total share count (the divisor of the totals ratio).
    void setAllCount();
    // One fill of the table for the period, the filters and the show count.
    void showHolderList();
    // Ticks every loaded row and checks "全选".
    void doInitTotalInfo();

signals:
    // Holders were added to a group: the overview refreshes its group section.
    void sendRefreshGroupInfoSignal();

private:
    QString m_period;
    QTabWidget *m_tabWidget = nullptr;
};
