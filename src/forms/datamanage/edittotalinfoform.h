#pragma once
// The totals editor of one register date: six figures checked, then saved with every ratio
// that divides by the total shares (dbEditTotalInfo does the saving).
#include "app/borderdialog.h"
#include "DBSrc/dbedittotalinfo.h"

#include <QPoint>
#include <memory>

namespace Ui {
class editTotalInfoForm;
}
class QLineEdit;

class editTotalInfoForm : public BorderDialog
{
    Q_OBJECT
public:
    editTotalInfoForm(const QString &date, int market, bool showHint, QWidget *parent = nullptr);
    ~editTotalInfoForm() override;
    int doCheck();
    // Whether the stored totals were read (the editor is not offered otherwise).
    bool totalsRead() const { return !loadFailed; }

public slots:
    void on_btnOk_clicked();
    void on_btnCancel_clicked() { reject(); }
    void on_btnClose_clicked() { reject(); }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void showTotalInfo();
    QLineEdit *fieldOf(TotalsCheck::Field f) const;
    QCOM_TotalInfoItem typed() const;

    QString date;
    dbEditTotalInfo sql;
    std::unique_ptr<QCOM_TotalInfoItem> loaded;
    bool loadFailed = false; // the stored totals could not be read: nothing may be saved
    bool dragging = false;
    QPoint pressPos;
    Ui::editTotalInfoForm *ui;
};
