#pragma once
// Edits one holder: its holder type, its groups of the current stock, telephone, postal code,
// address and region. OK stores everything in one transaction (raising the change flag of each
// contact value changed by hand) and closes the dialog with Accepted.
#include "popForm/draggablepopup.h"

#include <QMap>
#include <QStringList>

class CheckboxCombo;
class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;
class dbUpdateHolderInfoPop;
struct HolderInfoItem;

class updateHolderInfoPop : public DraggablePopup
{
    Q_OBJECT
public:
    updateHolderInfoPop(const QString &certificateId, const QString &accountName, const QString &holderId,
                        QWidget *parent = nullptr);
    ~updateHolderInfoPop() override;

    // The record OK stores: the boxes' values, except that a type or region box the user left
    // alone hands back the stored value (the box shows its first item when the stored value is
    // none of its items).
    HolderInfoItem editedRecord() const;

public slots:
    void on_tBtnOk_clicked();
    void on_tBtnCancel_clicked();
    void on_tBtnClose_clicked();

private:
    void buildForm();
    void doInit();
    void getHolderTypeList();
    void getHolderGroupMap();
    void getRegionList();
    void getHolderInfo();

    QString certificateId;
    QString accountName;
    QString holderId;
    dbUpdateHolderInfoPop *sql = nullptr;
    QMap<QString, QString> typeMap;
    QMap<QString, QString> groupMap;
    QStringList regionList;
    HolderInfoItem *holderRecord = nullptr;
    bool typeChosen = false;
    bool regionChosen = false;

    QWidget *backgroundWidget = nullptr;
    QLabel *lblHeadTitle = nullptr;
    QToolButton *tBtnClose = nullptr;
    QLabel *lblHolderName = nullptr;
    QLabel *lblShowHolderName = nullptr;
    QLabel *lblHolderType = nullptr;
    QWidget *widget = nullptr;
    QComboBox *comBoxShowHolderType = nullptr;
    QLabel *lblGroup = nullptr;
    QWidget *widgetGroup = nullptr;
    CheckboxCombo *comBoxShowGroup = nullptr;
    QLabel *lblPhone = nullptr;
    QLineEdit *lineEditPhone = nullptr;
    QLabel *lblPostalCode = nullptr;
    QLineEdit *lineEditPostalCode = nullptr;
    QLabel *lblAddress = nullptr;
    QLineEdit *lineEditAddress = nullptr;
    QLabel *lblRegion = nullptr;
    QWidget *widgetRegion = nullptr;
    QComboBox *comBoxShowRegion = nullptr;
    QWidget *endWidget = nullptr;
    QToolButton *tBtnOk = nullptr;
    QToolButton *tBtnCancel = nullptr;
};
