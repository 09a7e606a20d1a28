#pragma once
// The holder relation section of the latest shareholder overview: a force graph of the company,
// its largest 100 holders of the register date and the institutions and entities the online
// service relates to them, for the report period picked in the page. Creating the section
// loads nothing; the frame loads the chart page, and each finished load asks for the graph.
#include "common/RelationChart.h"

#include <QList>
#include <QString>
#include <QWidget>

class HolderRelationFeed;
class QComboBox;
class QLabel;
class WebAxWidget;

class newHolderInfoFormLO_HolderRelation : public QWidget
{
    Q_OBJECT
public:
    explicit newHolderInfoFormLO_HolderRelation(const QString &date, QWidget *parent = nullptr);
    ~newHolderInfoFormLO_HolderRelation() override;

    QString getAnalyzeDate() const;
    // A new register date: answers still coming for the former one are not drawn.
    void setAnalyzeDate(const QString &date);
    // Loads the chart page; once it has loaded the graph data are requested and drawn.
    void loadForceChartPage();

private slots:
    void buildForceChart(QList<QCOM_NodeListInfo *> nodeList, QList<QCOM_RelationListInfo *> relationList,
                         QString sStartDate);
    void on_axWidget_ProgressChange(int a, int b);
    void on_axWidget_NavigateComplete(QString url);
    void reShowForceChart();

private:
    void showForceChart();

    QString m_period;
    HolderRelationFeed *m_feed = nullptr;
    bool m_pageLoaded = false;
    QLabel *lblReport = nullptr;
    QComboBox *cbxReport = nullptr;
    WebAxWidget *axWidget = nullptr;
    QLabel *lblInfo = nullptr;
};
