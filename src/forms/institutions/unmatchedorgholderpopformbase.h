#pragma once
// The holders that the fund-product lookup could not match to an institution, listed with
// their latest register date, and the upload that sends them to the service for matching.
// Two dialogs share it: the list behind the page's "查看未匹配股东" button and the hint shown
// when the page opens after start-up or an import. An upload ends with all answers stored
// ("I0037"), with the message of what went wrong when an answer was not a valid one (the
// service could not be reached or refused them; "E0153" where the names went out and no valid
// answer came: the service may have taken them), or after its guard time ("I0098": not known
// yet, the matches are stored when the answer comes, though no dialog waits for it any more),
// whichever comes first.
#include "InterfaceHttps/serviceprotocol.h"
#include "popForm/draggablepopup.h"

#include <QList>
#include <QString>

class COMTableWidget;
class QLabel;
class QTimer;
class QToolButton;
struct QCOM_FundProductInfo;
struct QCOM_UnmatchedHolderItem;

class unmatchedOrgHolderPopFormBase : public DraggablePopup
{
    Q_OBJECT
public:
    ~unmatchedOrgHolderPopFormBase() override;

    // The guard of an upload (5000 ms); tests shorten it.
    static void setUploadGuardMs(int ms);
    static int uploadGuardMs();

    const QList<QCOM_FundProductInfo *> &uploadList() const { return m_uploadList; }
    bool isUploading() const;

signals:
    void uploadUnmatchedHoldersSignal(QList<QCOM_FundProductInfo *> fundProductInfoList);
    void clearSendRequestCountSignal();
    void openHolderInfoTabSignal(QString, QString);

public slots:
    // The upload's answers came: failure is the client's lastFailure (None: all valid).
    void uploadUnmatchedHoldersFinishedSlot(const service::Failure &failure);
    void uploadUnmatchedHoldersTimeoutSlot();
    void displayHolderInfoSlot(int row, int column);
    void on_tBtn_Close_clicked();
    void on_tBtn_Cancel_clicked();
    void on_tBtn_Upload_clicked();

protected:
    struct Layout
    {
        const char *objectName;
        QString title;
        QRect table, endWidget, upload, cancel;
        QString uploadText;
        bool hint = false;
    };
    unmatchedOrgHolderPopFormBase(const QList<QCOM_UnmatchedHolderItem *> &holders, const Layout &layout, QWidget *parent);

private:
    void fillTable(const QList<QCOM_UnmatchedHolderItem *> &holders);
    void endUpload();

    COMTableWidget *tableWidget = nullptr;
    QToolButton *tBtn_Upload = nullptr;
    QToolButton *tBtn_Cancel = nullptr;
    QToolButton *tBtn_Close = nullptr;
    QLabel *lbl_Title = nullptr;
    QTimer *uploadTimer = nullptr;
    QList<QCOM_FundProductInfo *> m_uploadList;
};
