#pragma once
// The start of the holder behaviour analysis ("股东行为特征分析"): explains the analysis,
// checks that registers are imported and of one kind, runs the indicator engine with a
// progress bar, clears the current market's re-match flag when the results were stored, and
// offers the label editor.
#include "popForm/draggablepopup.h"

#include <QStringList>

class QLabel;
class QProgressBar;
class QToolButton;
class comHolderIndicatorCompute;
class dbMateHolderLabelPop;

class mateHolderLabelPopForm : public DraggablePopup
{
    Q_OBJECT
public:
    mateHolderLabelPopForm(int mode, QStringList *holderIds, QWidget *parent = nullptr);
    ~mateHolderLabelPopForm() override;

    QProgressBar *progressBar() const { return wMateProgressBar; }

signals:
    void showLabelDefineSignal(QWidget *parent);

public slots:
    void on_pBtnOk_clicked();
    void on_btnSetHolderLabel_clicked();
    void on_pBtnCancel_clicked();
    void on_btnClose_clicked();
    void updateProcessBar(int iNum);

private:
    void buildForm();
    void doInit();
    void resetLabelMateFlag();

    int mode;
    QStringList *holderIds;
    dbMateHolderLabelPop *sql = nullptr;
    comHolderIndicatorCompute *engine = nullptr;

    QWidget *wBackground = nullptr;
    QLabel *lblTitle = nullptr;
    QToolButton *btnClose = nullptr;
    QToolButton *btnSetHolderLabel = nullptr;
    QLabel *lblRemindInfo = nullptr;
    QLabel *lblInfo = nullptr;
    QLabel *lblWarningInfo = nullptr;
    QProgressBar *wMateProgressBar = nullptr;
    QLabel *lblDealInfo = nullptr;
    QWidget *wBottomArea = nullptr;
    QToolButton *pBtnOk = nullptr;
    QToolButton *pBtnCancel = nullptr;
};
