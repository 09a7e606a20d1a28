#pragma once
// Holders of one register date grouped by holder type: per type the number of holders, the
// shares held, their ratio of all shares and the shares in ordinary and in credit accounts,
// optionally limited to the largest 50 .. 500 holdings. Ticked rows export to Excel.
#include <QList>
#include <QString>
#include <QWidget>

namespace Ui {
class ClassStatisticsForm;
}
class QCheckBox;
class QTabWidget;
class dbNewHolderInfo;
struct QCOM_HolderStatisticsItem;

class ClassStatisticsForm : public QWidget
{
    Q_OBJECT
public:
    ClassStatisticsForm(const QString &analyzeDate, QTabWidget *tabWidget, const QString &belongsPlate,
                        QWidget *parent = nullptr);
    ~ClassStatisticsForm() override;

    void doInit();
    // Refills the table for the register date and the chosen range.
    void showHolderTypeClassStatisticsList();
    QString getAnalyzeDate() const { return analyzeDate; }
    // The overview sets the new register date before it asks for a refill.
    void setAnalyzeDate(const QString &date) { analyzeDate = date; }
    // The list could not be read: it shows what it showed and is read again when the section
    // is opened again.
    bool hasUnread() const { return m_unread; }
    int loadCount() const { return m_loads; }

    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void on_btnExportExcel_clicked();
    void on_cbAllDisplay_clicked();
    void selectAllData(bool checkState);
    void setSelectedAllCheckBoxStatus();
    void changeShowCount();

private:
    QCheckBox *rowCheckBox(int row) const;
    void styleRowBoxes();

    Ui::ClassStatisticsForm *ui;
    QString analyzeDate;
    QTabWidget *tabWidget;
    QString belongsPlate;
    dbNewHolderInfo *query = nullptr;
    QList<QCOM_HolderStatisticsItem *> rows;
    QString exportPath;
    int m_loads = 0;
    bool m_unread = false;
};
