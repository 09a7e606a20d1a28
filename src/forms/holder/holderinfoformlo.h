#pragma once
// The tab of one holder: two views chosen by the buttons at its top, holder information (the
// holder card above the holding history) and product information (for a holder that is a
// matched fund or other product). Every holder list opens it through openHolderTab.
#include "common/CommonItems.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QWidget>

class LumoGetFundBaseInfoHttp;
class LumoGetFundHoldIndustryAllLocationInfoHttp;
class LumoGetFundHoldIndustryCompanyListHttp;
class LumoProductInfoHttp;
class QFrame;
class QTimer;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;
class dbHolderInfo;
class holderInfoFormLO_BaseInfo;
class holderInfoFormLO_FundBaseInfo;
class holderInfoFormLO_FundIndustryConfiguration;
class holderInfoFormLO_FundIndustryHolding;
class holderInfoFormLO_ProductBaseInfo;
class holderInfoFormLO_ProductHolding;
class holderInfoFormLO_ProductNetWorthChart;
class holderinfoformLO_IOSituation;

class holderInfoFormLO : public QWidget
{
    Q_OBJECT
public:
    // date: the register date of the opening page (only logged).
    holderInfoFormLO(const QString &certificateId, const QString &accountName, const QString &date,
                     const QString &holderId, QWidget *parent = nullptr);
    ~holderInfoFormLO() override;

    // Tests and the demo switch off the stock price request the tab sends when it opens.
    static void setStockPriceRequestEnabled(bool enabled);
    // How long the fund and product pages wait for a service reply (60 000 ms; tests shorten it).
    static void setReplyGuardInterval(int ms);
    static int replyGuardInterval();

    QString holderId() const { return m_holderId; }
    QString newestDate() const { return m_newestDate; }
    holderInfoFormLO_BaseInfo *holderCard() const { return m_baseInfo; }
    holderinfoformLO_IOSituation *holdingHistory() const { return m_ioSituation; }
    // The product view's pages (null until the view was first opened).
    holderInfoFormLO_FundBaseInfo *fundBaseInfoPage() const { return m_fundBaseInfo; }
    holderInfoFormLO_FundIndustryHolding *fundIndustryHoldingPage() const { return m_fundIndustryHolding; }
    holderInfoFormLO_FundIndustryConfiguration *fundIndustryConfigurationPage() const { return m_fundIndustryConfiguration; }
    holderInfoFormLO_ProductBaseInfo *productBaseInfoPage() const { return m_productBaseInfo; }
    holderInfoFormLO_ProductNetWorthChart *productNetWorthChartPage() const { return m_productNetWorthChart; }
    holderInfoFormLO_ProductHolding *productHoldingPage() const { return m_productHolding; }

    // The register date and the holder's holding on it that the industry request of a report
    // date carries: the latest register date between the report date before it and the report
    // date itself with the holding there, else (that earlier report date, ""). An empty date
    // stands for the latest report date of today.
    QPair<QString, QString> getPreDateAndPreHoldingData(const QString &date);

    // The card's follow state again (the main window refreshes the current tab).
    Q_INVOKABLE void refreshFocusState();
    // The card's record again, and the label warning (after labels were matched again, or groups
    // were deleted).
    Q_INVOKABLE void refreshBaseInfo();

signals:
    void sendProductBaseInfoSignal();
    void sendProductNetWorthChartSignal();
    void sendProductHoldingSignal();
    void sendFundBaseInfoToSubSignal();
    void sendIndustryHoldingToSubSignal();
    void sendIndustryConfigurationToSubSignal();

public slots:
    void doRefresh();
    // After the same-holder dialog of the card: the card has been read again; the section
    // title, the holding history and its chart follow, so the tab never shows two states.
    void reloadAfterSameHolderChange();
    void on_tBtnHolderInfo_clicked();
    void on_tBtnProduct_new_clicked();
    void reFreshIndustryDatasSlot(QString sIndustryStandard, QString sReportDate);

    // Replies of the service clients; each acts only while its guard timer runs. Records of a
    // reply that came too late are deleted.
    void setFundBaseInfoToSubSlot(QCOM_FundBaseInfoItem *item);
    void setFundHoldIndustryCompanyListToSubSlot(QString sBelongIndustryName, QString sImportanceDegree,
                                                 QList<QCOM_FundHoldCompanyInfoItem *> valueRankCompanyInfoList,
                                                 QList<QCOM_FundHoldCompanyInfoItem *> revenueRankCompanyInfoList);
    void setFundHoldIndustryAllLocationInfoToSubSlot(QString sCode, QString sName, QString sIndustryStandard,
                                                     QString sReportDate, QCOM_FundHoldIndustryInfoItem *item,
                                                     QList<QCOM_EachHoldIndustryInfoItem *> list);
    void setProductBaseInfoDataToSub(QCOM_OrgProductInfoItem *orginfoItem);
    void setProductNetWorthChartDataToSub(QList<QCOM_OrgProductAxItem *> orgaxList);
    void setProductHoldingDataToSub(QList<QCOM_OrgProductPositionItem *> orgposList);

    void fundBaseInfoReplyTimeoutSlot();
    void fundIndustryHoldingReplyTimeoutSlot();
    void fundIndustryConfigurationReplyTimeoutSlot();
    void orgProductBaseInfoReplyTimeoutSlot();
    void orgProductNetWorthChartReplyTimeoutSlot();
    void orgProductHoldingReplyTimeoutSlot();

private:
    void openFundProductTab();
    void openOtherProductTab();
    QTimer *newGuardTimer(void (holderInfoFormLO::*timeoutSlot)());
    // Fills a section of the product view with its page; the section's height is the page's.
    void putIntoSection(const QString &containerName, QWidget *page, int margin);
    // New industry clients for the next industry requests: an answer to an earlier request
    // can never be taken for the answer to the latest one.
    void renewIndustryClients();
    void sendIndustryRequests(const QString &standard, const QString &reportDate);

    void buildForm();
    void doInit();
    QScrollArea *addPage(const char *pageName, const char *areaName, const QList<QPair<QString, int>> &sections);
    void setViewLooks(bool holderView);
    void showBaseInfoTitle();

    QString m_certificateId;
    QString m_accountName;
    QString m_holderId;
    QString m_newestDate;
    QString m_serviceStockCode;
    QStringList m_productSecurity;
    int m_productPageCounter = 0;
    dbHolderInfo *m_db = nullptr;
    holderInfoFormLO_BaseInfo *m_baseInfo = nullptr;
    holderinfoformLO_IOSituation *m_ioSituation = nullptr;

    holderInfoFormLO_ProductBaseInfo *m_productBaseInfo = nullptr;
    holderInfoFormLO_ProductNetWorthChart *m_productNetWorthChart = nullptr;
    holderInfoFormLO_ProductHolding *m_productHolding = nullptr;
    holderInfoFormLO_FundBaseInfo *m_fundBaseInfo = nullptr;
    holderInfoFormLO_FundIndustryHolding *m_fundIndustryHolding = nullptr;
    holderInfoFormLO_FundIndustryConfiguration *m_fundIndustryConfiguration = nullptr;
    QTimer *m_productBaseInfoTimer = nullptr;
    QTimer *m_productNetWorthTimer = nullptr;
    QTimer *m_productHoldingTimer = nullptr;
    QTimer *m_fundBaseInfoTimer = nullptr;
    QTimer *m_fundIndustryHoldingTimer = nullptr;
    QTimer *m_fundIndustryConfigurationTimer = nullptr;
    LumoProductInfoHttp *m_productBaseInfoHttp = nullptr;
    LumoProductInfoHttp *m_productNetWorthHttp = nullptr;
    LumoProductInfoHttp *m_productHoldingHttp = nullptr;
    LumoGetFundBaseInfoHttp *m_fundBaseInfoHttp = nullptr;
    LumoGetFundHoldIndustryCompanyListHttp *m_fundIndustryHoldingHttp = nullptr;
    LumoGetFundHoldIndustryAllLocationInfoHttp *m_fundIndustryConfigurationHttp = nullptr;

    QToolButton *tBtnHolderInfo = nullptr;
    QToolButton *tBtnProduct_new = nullptr;
    QFrame *line = nullptr;
    QStackedWidget *stackedWidget = nullptr;
    QPushButton *pBtn_holderBaseInfo = nullptr;
    QPushButton *pBtn_holderInOut = nullptr;
    QWidget *widget_baseInfo = nullptr;
    QWidget *widget_ioSituation = nullptr;
    QPushButton *btnFundIndustryHolding = nullptr;
};
