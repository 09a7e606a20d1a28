#pragma once
// The end of an investor-directory upload: how many holders were added, or (count -1) that
// the upload failed. Frameless, window-modal, deletes itself when closed.
#include "popForm/draggablepopup.h"
#include "popformkit.h"

class QLabel;
class QToolButton;

class investorDirectoryFinishPopForm : public DraggablePopup
{
    Q_OBJECT
public:
    investorDirectoryFinishPopForm(int successCount, QWidget *parent);
    ~investorDirectoryFinishPopForm() override;

    // The rich text shown for a count (-1 stands for a failed upload).
    static QString resultText(int successCount);

private slots:
    void on_tBtnOk_clicked();

private:
    void initUI();

    int m_successCount;
    QLabel *lblAddHint = nullptr;
    QToolButton *tBtnOk = nullptr;
};
