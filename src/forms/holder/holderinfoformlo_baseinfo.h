#pragma once
// The holder card, the upper page of a holder's tab: identity, holdings of one register date,
// accounts, contact data, groups, labels and holding statistics in a fixed grid of eight rows,
// and the actions on the holder (follow or unfollow, edit, set the same holder, add to the
// company's investor directory).
#include "common/CommonItems.h"

#include <QString>
#include <QWidget>

class InvestorDirectoryUpload;
class QPushButton;
class QTableWidget;
class QToolButton;
class dbHolderInfo;
struct HolderInfoItem;

class holderInfoFormLO_BaseInfo : public QWidget
{
    Q_OBJECT
public:
    holderInfoFormLO_BaseInfo(const QString &certificateId, const QString &accountName, const QString &date,
                              const QString &holderId, QWidget *parent = nullptr);
    ~holderInfoFormLO_BaseInfo() override;

    // Reads the follow state and sets the follow button.
    Q_INVOKABLE void checkFocus();
    // Reloads the holder record and fills the grid.
    Q_INVOKABLE void showHolderInfo();
    // Shows the hint that the holder labels must be matched again, by the user's settings.
    void showLabelMateWarning();
    bool isFollowed() const { return m_focusCount >= 1; }
    // The register date the card shows: the newest date the holder appears on.
    QString date() const { return m_date; }
    // The record of the last showHolderInfo (owned by the card; null before the first).
    const HolderInfoItem *holderRecord() const { return m_record; }

    // Texts of the label, holding-cycle and fluctuation rows for a record.
    static QString labelText(const HolderInfoItem &item);
    static QString cycleText(const HolderInfoItem &item);
    static QString fluctuationText(const HolderInfoItem &item);

    // The investor-directory entry of a holder record shown at a register date.
    static QCOM_InvestorDirectoryItem investorDirectoryEntry(const HolderInfoItem &record, const QString &date);
    // The card's investor-directory upload flow.
    InvestorDirectoryUpload *investorDirectoryUpload() const { return m_upload; }

signals:
    // The holder's same-holder links may have changed: the card has been read again (at the
    // holder's newest register date then); the rest of the tab follows.
    void refreshHoldingInfo();

public slots:
    void on_tBtnCheck_clicked();
    void on_btnEditBaseInfo_clicked();
    void on_tBtnSetHolder_clicked();
    void on_tBtnUploadIrInfo_clicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildForm();
    void initLabels();
    void setValue(int row, int column, const QString &text, const QString &tip = QString());

    QString m_certificateId;
    QString m_accountName;
    QString m_holderId;
    QString m_date;
    QString m_userId;
    int m_focusCount = 0;
    bool m_focusRead = false; // m_focusCount is a reading
    dbHolderInfo *m_db = nullptr;
    HolderInfoItem *m_record = nullptr;
    InvestorDirectoryUpload *m_upload = nullptr;

    QTableWidget *twNewHolderInfo = nullptr;
    QToolButton *tBtnSetHolder = nullptr;
    QPushButton *btnInfo = nullptr;
    QToolButton *btnEditBaseInfo = nullptr;
    QToolButton *tBtnCheck = nullptr;
    QToolButton *tBtnUploadIrInfo = nullptr;
};
