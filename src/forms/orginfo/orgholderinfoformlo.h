#pragma once
// The tab of one managing institution. A fund company (category "基金") gets its card, its
// relation tree, its top holdings in the company's industry and its industry allocation;
// any other institution its card, its relation tree and its holdings. Each section asks the
// service for itself; the tab relays the search conditions of the top-holdings section to
// the allocation section and grows a section's container to the height it reports.
#include <QString>
#include <QWidget>

class QPushButton;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

class orgHolderInfoFormLO : public QWidget
{
    Q_OBJECT
public:
    orgHolderInfoFormLO(const QString &code, const QString &name, const QString &category);
    ~orgHolderInfoFormLO() override;

    QString code() const { return m_code; }
    QString name() const { return m_name; }
    bool isFundOrgLayout() const;

signals:
    void searchConditionChangedSignal(QString industryStandard, QString reportDate);

private slots:
    void resizeFundOrgBaseWidgetHeightSlot(int height);
    void resizeOtherOrgBaseWidgetHeightSlot(int height);
    void belongIndustryNameSlot(QString industryName);
    void searchConditionChangedSlot(QString industryStandard, QString reportDate);

private:
    void initFundOrgUI();
    void initOtherOrgUI();
    void loadFundOrgForm();
    void loadOtherOrgForm();
    void setUpHeader(QPushButton *button, const QString &text);
    static void place(QWidget *container, QWidget *page, int minimumHeight);

    QString m_code;
    QString m_name;

    QWidget *backgroundWidget = nullptr;
    QStackedWidget *stackedWidget = nullptr;
    QWidget *fundOrgPage = nullptr;
    QScrollArea *fundOrgScrollArea = nullptr;
    QWidget *fundOrgScrollAreaWidgetContents = nullptr;
    QPushButton *pBtnFundOrgBaseInfo = nullptr;
    QWidget *widgetFundOrgBaseInfo = nullptr;
    QPushButton *pBtnFundOrgRelation = nullptr;
    QWidget *widgetFundOrgRelation = nullptr;
    QPushButton *pBtnFundOrgIndustryTop = nullptr;
    QWidget *widgetFundOrgIndustryTop = nullptr;
    QPushButton *pBtnFundOrgIndustryAllocation = nullptr;
    QWidget *widgetFundOrgIndustryAllocation = nullptr;
    QWidget *otherOrgPage = nullptr;
    QScrollArea *otherOrgScrollArea = nullptr;
    QWidget *otherOrgScrollAreaWidgetContents = nullptr;
    QPushButton *pBtnOtherOrgBaseInfo = nullptr;
    QWidget *widgetOtherOrgBaseInfo = nullptr;
    QPushButton *pBtnOtherOrgRelation = nullptr;
    QWidget *widgetOtherOrgRelation = nullptr;
    QPushButton *pBtnOtherOrgHoldSharesDetail = nullptr;
    QWidget *widgetOtherOrgHoldSharesDetail = nullptr;
};
