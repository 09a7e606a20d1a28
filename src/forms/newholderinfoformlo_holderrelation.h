#pragma once
// The holder relation section of the latest shareholder overview: a force graph of the company,
// its first 100 holders of the register date and the institutions and entities the online
// service relates to them, for the report period picked in the page.
#include <QString>
#include <QWidget>

class newHolderInfoFormLO_HolderRelation : public QWidget
{
    Q_OBJECT
public:
    explicit newHolderInfoFormLO_HolderRelation(const QString &date, QWidget *parent = nullptr);
    ~newHolderInfoFormLO_HolderRelation() override;

    QString getAnalyzeDate() const;
    void setAnalyzeDate(const QString &date);
    // Loads the chart page; once it has loaded the graph data are requested and drawn.
    void loadForceChartPage();

private:
    QString m_period;
};
