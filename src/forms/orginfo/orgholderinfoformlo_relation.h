#pragma once
// The "公司族谱关系" section of the institution tab: the institution's shareholders, senior
// executives and related institutions as a tree on the chart page "tree.html".
#include <QString>
#include <QVariantList>
#include <QWidget>

class Document;
class LumoOrgRelationInfoHttp;
class QLabel;
class QTimer;
class WaitingSpinnerWidget;
class WebAxWidget;

class orgHolderInfoFormLO_relation : public QWidget
{
    Q_OBJECT
public:
    orgHolderInfoFormLO_relation(const QString &code, const QString &name, QWidget *parent = nullptr);
    ~orgHolderInfoFormLO_relation() override;

    // The document last handed to the chart page (for tests); empty before the first draw.
    QString lastChartJson() const { return m_lastJson; }
    bool isWaiting() const;

private slots:
    void orgRelationInfoSlot(QVariantList sharehdList, QVariantList seniorExecutiveInfoList, QVariantList relationshipList);
    void replyTimeoutSlot();
    void on_axWidget_ProgressChange(int a, int b);
    void on_axWidget_NavigateComplete(QString url);
    void buildTreeChart();

private:
    void showForceChart();
    void showNoData(const QString &failure = QString());

    QString m_code;
    QString m_name;
    LumoOrgRelationInfoHttp *m_client = nullptr;
    WaitingSpinnerWidget *m_spinner = nullptr;
    QTimer *m_timer = nullptr;
    Document *m_document = nullptr;
    bool m_pageLoaded = false;
    QVariantList m_holders, m_executives, m_relations;
    QString m_lastJson;
    WebAxWidget *axWidget = nullptr;
    QLabel *lblNullImg = nullptr;
    QLabel *lblTipText = nullptr;
};
