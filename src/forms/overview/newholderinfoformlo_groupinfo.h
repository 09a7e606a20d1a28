#pragma once
// The holder-groups section of the latest overview. Group statistics come with the holder-group
// pages; until then the section keeps the period it was shown for (the overview compares it
// with its period combo) and says plainly that groups are not available yet.
#include <QString>
#include <QWidget>

class QLabel;
class QTabWidget;

class newHolderInfoFormLO_GroupInfo : public QWidget
{
    Q_OBJECT
public:
    newHolderInfoFormLO_GroupInfo(const QString &analyzeDate, QTabWidget *tabWidget, const QString &belongsPlate,
                                  QWidget *parent = nullptr);

    // The register date the section shows; the overview overwrites it before a refresh.
    QString analyzeDate;
    QString getAnalyzeDate() const { return analyzeDate; }

    // Reloads the section for analyzeDate.
    void showGroupInfoList();
    int loadCount() const { return m_loads; }

private:
    QTabWidget *m_tabWidget;
    QString m_belongsPlate;
    QLabel *m_text = nullptr;
    int m_loads = 0;
};
