#pragma once
// The tab that hosts the holder detail editor of one register date.
#include <QWidget>

class EditDetail;
class QScrollArea;
class QTabWidget;

class EditDetailFormLo : public QWidget
{
    Q_OBJECT
public:
    EditDetailFormLo(const QString &date, QTabWidget *tabWidget);
    void doInit();
    EditDetail *editor() const { return editDetail; }

public slots:
    // Re-reads the groups and reloads the first page (the shell calls it when the tab comes forward).
    void doRefresh();

private:
    QString date;
    QTabWidget *tabWidget;
    EditDetail *editDetail = nullptr;
    QScrollArea *scrollArea = nullptr;
};
