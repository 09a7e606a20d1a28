#pragma once
// The question after a changed controlling-holder selection: which register dates the change
// applies to (only this date, this and earlier, this and later, every date).
#include "app/borderdialog.h"

class QButtonGroup;

class ActualHolderSetConfirm : public BorderDialog
{
    Q_OBJECT
public:
    explicit ActualHolderSetConfirm(const QString &date, QWidget *parent = nullptr);
    // 1 .. 4 (dbactualholderset::Range), 1 until another radio button is clicked.
    int range() const { return m_range; }

public slots:
    void onRadioClickRange();

private slots:
    void on_btnOk_clicked() { accept(); }
    void on_btnCancel_clicked() { reject(); }

private:
    QButtonGroup *m_group = nullptr;
    int m_range = 1;
};
