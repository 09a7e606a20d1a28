#pragma once
// Pairs one register date of the A shares with one of the B shares ("AB股期数匹配"): opened for
// an unmatched date of either class, it lists the unmatched dates of the other class, and the
// chosen pair (named by its A date on both sides) is written with the merged ranks of its
// holders in one transaction.
#include "popForm/draggablepopup.h"
#include "DBSrc/dbmatedatepopform.h"

#include <QList>

class COMTableWidget;
class QLabel;
class QRadioButton;
class QToolButton;
class QWidget;

class mateDatePopForm : public DraggablePopup
{
    Q_OBJECT
public:
    mateDatePopForm(const QString &date, const QString &stockCode, QWidget *parent = nullptr);
    ~mateDatePopForm() override;

    QString getOtherCode() const { return otherCode; }
    const QList<QCOM_MateDateItem *> &candidates() const { return mateDateList; }
    // The radio button of a candidate row (null when the row does not exist).
    QRadioButton *choiceAt(int row) const;

private slots:
    void on_tBtnClose_clicked() { reject(); }
    void on_tBtnCancel_clicked() { reject(); }
    void on_tBtnOk_clicked();

private:
    void buildForm();
    void doInit();
    void setTableStyle();
    void setMateDateInfo();
    void showMateDateList();

    QString analyzeDate;
    QString stockCode;
    QString otherCode;
    QList<QCOM_MateDateItem *> mateDateList;
    dbMateDatePopForm *sql = nullptr;

    QWidget *backGroundWidget = nullptr;
    QLabel *lblTitle = nullptr;
    QToolButton *tBtnClose = nullptr;
    QLabel *lblInfo = nullptr;
    COMTableWidget *twMateDateFileList = nullptr;
    QWidget *widget = nullptr;
    QToolButton *tBtnOk = nullptr;
    QToolButton *tBtnCancel = nullptr;
};
