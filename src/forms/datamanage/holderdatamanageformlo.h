#pragma once
// The data-management tab of the main window: a scroll area around the page, relaying the
// page's signals to the main window.
#include <QWidget>

namespace Ui {
class holderDataManageFormLO;
}
class QTabWidget;
class holderDataManage;

class holderDataManageFormLO : public QWidget
{
    Q_OBJECT
public:
    explicit holderDataManageFormLO(QTabWidget *mainTabWidget, const QString &belongsPlate, QWidget *parent = nullptr);
    ~holderDataManageFormLO() override;
    holderDataManage *page() const { return m_page; }

signals:
    void sendPersonCenter();
    void newHolderDataImportSignal();
    void updateMatePicSignal();

public slots:
    void getSignalFromSub() { emit sendPersonCenter(); }
    void newHolderDataImportSlot() { emit newHolderDataImportSignal(); }
    void sendUpdateLabelSignalToMainWindow() { emit updateMatePicSignal(); }

private:
    Ui::holderDataManageFormLO *ui;
    QTabWidget *mainTabWidget;
    QString belongsPlate;
    holderDataManage *m_page = nullptr;
};
