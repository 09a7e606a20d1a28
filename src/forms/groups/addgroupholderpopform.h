#pragma once
// "新增组成员": the group member picker. The left list shows the holders a search finds (name,
// holder types, register-date range), the right list the holders chosen so far. Save creates a
// new group with the chosen holders (mode "saveGroupFlag") or hands the chosen list back
// through the scratch selection (any other mode).
#include "popForm/draggablepopup.h"

#include "common/CommonItems.h"

#include <QMap>
#include <QSet>

class CheckboxCombo;
class COMTableWidget;
class QComboBox;
class QLabel;
class QLineEdit;
class QTableWidget;
class QToolButton;
class dbAddGroupHolderPop;

class addGroupHolderPopForm : public DraggablePopup
{
    Q_OBJECT
public:
    addGroupHolderPopForm(const QString &groupId, const QString &analyzeDate, const QString &groupName,
                          const QString &saveMode, QWidget *parent = nullptr);
    ~addGroupHolderPopForm() override;

    COMTableWidget *leftTable() const { return twHolderList; }
    COMTableWidget *rightTable() const { return twGroupHolderList; }
    QLineEdit *searchEdit() const { return txtSearch; }
    QComboBox *dateFromBox() const;
    QComboBox *dateToBox() const;
    QLabel *busyLabel() const { return lblInfo; }
    CheckboxCombo *typeBox() const { return cbxHolderType; }
    QLabel *selectedCountLabel() const { return lblSelectedCount; }
    // Whether the last search could not be read (the holders of the one before stay shown).
    bool searchUnread() const { return m_searchUnread; }
    int searchResultCount() const { return searchResults.size(); }
    int chosenCount() const { return chosenList.size(); }
    // The group number the last successful save created (new-group mode).
    QString createdGroupId() const { return m_createdGroupId; }

    // Chooses the holder of left row `row` (what its "+" does).
    void addLeftRow(int row);
    // Removes the holder of right row `row` (what its "×" does).
    void removeRightRow(int row);

public slots:
    void doSearch();
    void textChanged(const QString &text);
    void onReachedBottomByLeft();
    void onReachedBottomByRight();
    void on_btnAddAll_clicked();
    void on_btnDelAll_clicked();
    void on_btnSave_clicked();
    void on_btnCancel_clicked() { close(); }
    void on_btnClose_clicked() { close(); }
    // The name box is italic while empty (its placeholder) and upright once typed in.
    void setFontStyle();

private slots:
    void OnBtnAddClicked();
    void OnBtnDelClicked();

private:
    void setSearchHolderListAtLeft(bool reload);
    void showSearchUnread(bool unread);
    void setGroupHolderListAtRight(bool reload);
    void fillLeftRow(int row);
    void fillRightRow(int row);
    void markLeftRow(int row);
    void reFreshGroupHolderList(const QString &action, const QString &accountName, const QString &certificateId,
                                const QString &holderId);
    static void selectFirstRow(QTableWidget *table);
    static QString chosenKey(const QString &holderId, const QString &certificateId, const QString &accountName);

    QString groupId, analyzeDate, groupName, saveMode;
    QString selectedTypeCodes = QStringLiteral("00");
    QMap<QString, QString> holderTypeMap;
    QList<HolderSearchResultItem *> searchResults;
    QList<HolderSearchResultItem *> chosenList;
    QSet<QString> chosenIds;
    int leftShown = 0, rightShown = 0;
    bool m_searchUnread = false;
    QString m_createdGroupId;
    dbAddGroupHolderPop *m_db = nullptr;

    CheckboxCombo *cbxHolderType = nullptr;
    QLineEdit *txtSearch = nullptr;
    QComboBox *cbxDateFrom = nullptr;
    QComboBox *cbxDateTo = nullptr;
    QLabel *lblSelectedCount = nullptr;
    QLabel *lblInfo = nullptr;
    QLabel *lblUnread = nullptr;
    COMTableWidget *twHolderList = nullptr;
    COMTableWidget *twGroupHolderList = nullptr;
};
