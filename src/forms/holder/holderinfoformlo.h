#pragma once
// The tab of one holder: two views chosen by the buttons at its top, holder information (the
// holder card above the holding history) and product information (for a holder that is a
// matched fund or other product). Every holder list opens it through openHolderTab.
#include <QString>
#include <QStringList>
#include <QWidget>

class QFrame;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;
class dbHolderInfo;
class holderInfoFormLO_BaseInfo;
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

    QString holderId() const { return m_holderId; }
    QString newestDate() const { return m_newestDate; }
    holderInfoFormLO_BaseInfo *holderCard() const { return m_baseInfo; }
    holderinfoformLO_IOSituation *holdingHistory() const { return m_ioSituation; }

    // The card's follow state again (the main window refreshes the current tab).
    Q_INVOKABLE void refreshFocusState();
    // The card's record again, and the label warning (after labels were matched again).
    Q_INVOKABLE void refreshBaseInfo();

public slots:
    void doRefresh();
    void on_tBtnHolderInfo_clicked();
    void on_tBtnProduct_new_clicked();

private:
    void buildForm();
    void doInit();
    QScrollArea *addPage(const char *pageName, const char *areaName, const QList<QPair<QString, int>> &sections);
    void setViewLooks(bool holderView);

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

    QToolButton *tBtnHolderInfo = nullptr;
    QToolButton *tBtnProduct_new = nullptr;
    QFrame *line = nullptr;
    QStackedWidget *stackedWidget = nullptr;
    QPushButton *pBtn_holderBaseInfo = nullptr;
    QPushButton *pBtn_holderInOut = nullptr;
    QWidget *widget_baseInfo = nullptr;
    QWidget *widget_ioSituation = nullptr;
};
