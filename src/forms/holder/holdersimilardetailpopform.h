#pragma once
// A linked holder identity side by side with its master: name, ID number, universal account,
// ordinary and credit accounts, telephone and address. Reads only.
#include "popForm/draggablepopup.h"

class QLabel;
class QTableWidget;
class QToolButton;

class HolderSimilarDetailPopForm : public DraggablePopup
{
    Q_OBJECT
public:
    HolderSimilarDetailPopForm(const QString &masterHolderId, const QString &sSimilarityHolderId,
                               QWidget *parent = nullptr);

    QTableWidget *table() const { return twSimilarDetail; }

public slots:
    void on_tBtnClose_clicked();

private:
    void buildForm();
    void doInit();
    void showSimilarDetail();

    QString masterHolderId;
    QString similarityHolderId;

    QWidget *backgroundWidget = nullptr;
    QLabel *lblTitle = nullptr;
    QToolButton *tBtnClose = nullptr;
    QTableWidget *twSimilarDetail = nullptr;
};
