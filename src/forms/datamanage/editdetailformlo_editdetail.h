#pragma once
// The holder detail editor of one register date: per holder the region, the holder type and
// the groups, stored with one press of OK. Only what the user changed is written.
#include "DBSrc/dbeditdetail.h"

#include <QMap>
#include <QStringList>
#include <QWidget>

class COMTableWidget;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QComboBox;
class CheckboxCombo;

class EditDetail : public QWidget
{
    Q_OBJECT
public:
    EditDetail(const QString &date, QTabWidget *tabWidget);
    ~EditDetail() override;

    void getHolderTypeMap();
    void getHolderGroupMap();
    void getRegionList();
    void doInit();
    void initEditDetailTable();
    void setEditDetailTable();
    // 1 stored (or nothing needed storing), 0 no rows, 2 refused (a row without holder type),
    // -1 the store failed.
    int save();
    void resizeEditDetailTable();
    bool eventFilter(QObject *watched, QEvent *event) override;

    COMTableWidget *table() const { return twEditDetail; }
    QLineEdit *searchField() const { return txtSearchArea; }
    QString countText() const;
    QComboBox *regionBox(int row) const;
    QComboBox *typeBox(int row) const;
    CheckboxCombo *groupBox(int row) const;

public slots:
    void onReachedBottom();
    void doSearch();
    void setFontStyle();
    void openHolderInfoTab(const QString &sInfo);
    void on_pBtnOK_clicked();

private:
    void fillRow(int row);
    void fillRows(int from, int to);
    void updateCountLabel();

    QTabWidget *tabWidget;
    QString date;
    QMap<QString, QString> holderTypeMap;
    QList<QCOM_EditDetailItem *> rows;
    int total = 0;
    int shown = 0;
    bool allShown = false;
    int pageSize = 40;
    dbeditdetail *sql = nullptr;
    QMap<QString, QString> groupMap;
    QStringList regionNames;
    // The holder types, groups and regions the boxes offer were read: a box without its list
    // would save its empty text over what is stored.
    bool referenceListsRead = false;

    QLineEdit *txtSearchArea = nullptr;
    COMTableWidget *twEditDetail = nullptr;
    QLabel *lblShowCount = nullptr;
    QPushButton *pBtnOK = nullptr;
};
