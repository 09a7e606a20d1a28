#pragma once
// The tab of the credit holders of one register date: the list page (CreditHolderDetail) in a
// scroll area, so that the tab scrolls when it is lower than the page. The credit analysis and
// the data-management date list open it under one title, and reuse an open tab of that title.
#include <QString>
#include <QWidget>

class CreditHolderDetail;
class QTabWidget;

class creditHolderDetailFormLO : public QWidget
{
    Q_OBJECT
public:
    creditHolderDetailFormLO(const QString &sAnalyzeDate, QTabWidget *tabWidget, const QString &sBelongsPlate,
                             QWidget *parent = nullptr);

    CreditHolderDetail *page() const { return m_page; }
    QString analyzeDate() const { return m_date; }

    // "【" + date + "期】 信用股东 " (the trailing blank is part of the title).
    static QString tabTitle(const QString &date);
    // Makes the date's open tab current, or opens it; returns the tab's frame.
    static QWidget *openTab(QTabWidget *tabs, const QString &date, const QString &belongsPlate);

private:
    QString m_date;
    QTabWidget *m_tabWidget = nullptr;
    QString m_belongsPlate;
    CreditHolderDetail *m_page = nullptr;
};
