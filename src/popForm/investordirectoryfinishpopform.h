#pragma once
// The end of an investor-directory upload: how many holders were added, or (count -1) that
// the upload failed, or that its outcome is not known. Frameless, window-modal, deletes itself
// when closed.
#include "InterfaceHttps/serviceprotocol.h"
#include "popForm/draggablepopup.h"
#include "popformkit.h"

class QLabel;
class QToolButton;

class investorDirectoryFinishPopForm : public DraggablePopup
{
    Q_OBJECT
public:
    // failure: what went wrong with an upload of count -1 (None when nothing more is known).
    investorDirectoryFinishPopForm(int successCount, QWidget *parent,
                                   const service::Failure &failure = service::Failure());
    ~investorDirectoryFinishPopForm() override;

    // The rich text shown for a count (-1 stands for a failed upload). Of a failed upload:
    // where the holders went out and no valid answer came, that the service may have taken
    // them ("E0153"); where they never reached it for a named cause, that cause; else that it
    // failed.
    static QString resultText(int successCount, const service::Failure &failure = service::Failure());

private slots:
    void on_tBtnOk_clicked();

private:
    void initUI();

    int m_successCount;
    service::Failure m_failure;
    QLabel *lblAddHint = nullptr;
    QToolButton *tBtnOk = nullptr;
};
