#pragma once
// "关注股东" of the personal centre: the holders the user follows for the current stock, with
// telephone, address, postcode, manager positions, types and region; "取消关注" unfollows the
// checked holders (all or nothing), "发送短信" opens the send-SMS dialog for them, and a name
// opens (or brings forward) the holder's tab.
#include <QWidget>

class COMTableWidget;
class QCheckBox;
class QLabel;
class QTabWidget;
class dbPersonalCenter;

class personalCenterFormLo_focusHolder : public QWidget
{
    Q_OBJECT
public:
    explicit personalCenterFormLo_focusHolder(QTabWidget *tabHost, QWidget *parent = nullptr);
    ~personalCenterFormLo_focusHolder() override;

    // Reads the followed holders into the list; false when they could not be read (the list
    // and its count stay as shown, "数据未能读取。" in place of a count while none was read).
    bool showFocusHolderList();
    COMTableWidget *holderTable() const { return twFocusHolderList; }
    QCheckBox *checkAllBox() const { return cbxCheckAll; }
    QLabel *infoLabel() const { return lblInfo; }

public slots:
    void selectAllData(bool checkState);
    void doRecalculateTotal();
    void displayHolderInfo(int row, int column);
    void openHolderInfoTab(const QString &sInfo);
    void on_btnUnFocusHolders_clicked();
    void on_btnSendSmsInfo_clicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void doInit();
    // Whether the list shows the followed holders as read (read again first when it does not).
    bool listShown();

    QTabWidget *m_tabHost;
    dbPersonalCenter *m_db = nullptr;
    COMTableWidget *twFocusHolderList = nullptr;
    QCheckBox *cbxCheckAll = nullptr;
    QLabel *lblInfo = nullptr;
    bool m_listRead = false;
};
