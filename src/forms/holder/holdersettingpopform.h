#pragma once
// The same-holder setting of one master holder: its name, ID number, address and telephone,
// and the identities linked under it as the same holder, each with its details and the
// removal of its link; further identities are linked through the add-holder dialog.
#include "popForm/draggablepopup.h"

#include <QList>

class QLabel;
class QTableWidget;
class QToolButton;
class dbHolderSettingPop;
struct SimilarHolderItem;

class HolderSettingPopForm : public DraggablePopup
{
    Q_OBJECT
public:
    HolderSettingPopForm(const QString &holderId, const QString &currentAnalyzeDate, QWidget *parent = nullptr);
    ~HolderSettingPopForm() override;

    QTableWidget *table() const { return twSameHolderList; }
    const QList<SimilarHolderItem *> &linkedHolders() const { return sameHolderList; }

public slots:
    void on_tBtnClose_clicked();
    void editDetail(const QString &sSimilarityHolderId);
    void deleteInfo(const QString &sSimilarityHolderId);
    void on_tBtnAddHolder_clicked();

private:
    void buildForm();
    void doInit();
    void showHolderInfo();
    void showSameHolderList();
    void reloadSameHolderList();

    QString holderId;
    QString currentAnalyzeDate;
    dbHolderSettingPop *sql = nullptr;
    QList<SimilarHolderItem *> sameHolderList;

    QWidget *backGroundWidget = nullptr;
    QLabel *lblTitle = nullptr;
    QToolButton *tBtnClose = nullptr;
    QLabel *lblHolderTitle = nullptr;
    QLabel *lblHolderName = nullptr;
    QLabel *lblIDNumberTitle = nullptr;
    QLabel *lblIDNumber = nullptr;
    QLabel *lblAddressTitle = nullptr;
    QLabel *lblHolderAddress = nullptr;
    QLabel *lblPhoneTitle = nullptr;
    QLabel *lblPhone = nullptr;
    QToolButton *tBtnAddHolder = nullptr;
    QTableWidget *twSameHolderList = nullptr;
};
