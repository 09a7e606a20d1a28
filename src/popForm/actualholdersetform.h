#pragma once
// The controlling-holder setting of one register date: the date's holders with a check box
// each; a changed selection is stored for the register dates the user picks afterwards.
#include "popForm/draggablepopup.h"
#include "DBSrc/dbactualholderset.h"

#include <functional>

class COMTableWidget;
class QCheckBox;
class QLabel;
class QPushButton;
class QToolButton;

class ActualHolderSetDlg : public DraggablePopup
{
    Q_OBJECT
public:
    explicit ActualHolderSetDlg(const QString &date, QWidget *parent = nullptr);
    ~ActualHolderSetDlg() override;

    // The ranks of the checked rows, top to bottom, each followed by ";".
    QString getSelectedHolderCurrentRanks() const;
    // Stores the selection for the dates of the range; false (nothing stored, already
    // reported to the user) when the store fails.
    bool save(int range);
    bool selectionChanged() const;
    // Whether the date's holders and their marks were read (the editor is not offered
    // otherwise: its save would store the marks of what it could not read).
    bool listRead() const { return m_listRead; }

    int totalCount() const { return total; }
    int loadedCount() const { return loaded; }
    bool isAllLoaded() const { return allLoaded; }
    COMTableWidget *table() const { return twActualHolderList; }
    QCheckBox *checkBoxAt(int row) const;
    QString countText() const;

    // Asks for the range of dates a change applies to: 1 .. 4, or 0 when the user cancels.
    // Runs ActualHolderSetConfirm unless replaced (tests).
    static std::function<int(const QString &date)> chooseRange;

public slots:
    void on_pBtnCancel_clicked();
    void on_pBtnOK_clicked();
    void on_btnClose_clicked();
    void onReachedBottom();

private:
    void initComponentStyle();
    void createTableWidget();
    void setActualHolderList();
    void fillRows(int from, int to);
    void updateCountLabel();
    void closeAsked();

    int total = 0;
    int loaded = 0;
    bool allLoaded = false;
    bool m_listRead = false;
    QList<QCOM_ActualHolderItem *> holderList;
    QString date;
    QString initialRanks;
    dbactualholderset *sql = nullptr;
    QString initialRanksSnapshot;

    QLabel *lblTitle = nullptr;
    QToolButton *btnClose = nullptr;
    COMTableWidget *twActualHolderList = nullptr;
    QLabel *lblShowCountInfo = nullptr;
    QPushButton *pBtnOK = nullptr;
    QPushButton *pBtnCancel = nullptr;
};
