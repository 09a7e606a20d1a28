#pragma once
// Finds one more holder identity to link under a master holder: by the words of a name or by
// similarity to the master's identity and contact data, in a paged table with one radio button
// per row. OK checks that the two never held on one register date and links the chosen one;
// the dialog then closes with Accepted.
#include "popForm/draggablepopup.h"

#include <QList>

class COMTableWidget;
class PagedList;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QToolButton;
class dbHolderSettingPop;
struct SimilarHolderItem;

class AddHolderPopForm : public DraggablePopup
{
    Q_OBJECT
public:
    AddHolderPopForm(const QString &currentAnalyzeDate, const QString &IDNumber, const QString &accountName,
                     const QString &telephone, const QString &currentAddress, const QString &holderId,
                     QWidget *parent = nullptr);
    ~AddHolderPopForm() override;

    COMTableWidget *table() const { return twHolderList; }
    QComboBox *modeBox() const { return cbxSearch; }
    QLineEdit *nameField() const { return lineEditSearchHolderName; }
    QRadioButton *radioAt(int row) const;
    // The candidates found so far: a name search reads them a page at a time, so this is the
    // whole result once isAllShown().
    int totalCount() const;
    bool isAllShown() const;

    static const QString ByName;       // "按条件查询"
    static const QString BySimilarity; // "按相似度查询"

public slots:
    void doSearch();
    void on_tBtnSearch_clicked();
    void on_tBtnOk_clicked();
    void on_tBtnCancel_clicked();
    void on_tBtnClose_clicked();
    void changeSearchCondition(const QString &text);
    void setFontStyle();
    void onReachedBottom();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildForm();
    void doInit();
    void showHolderList();
    void fillRow(int row);
    void clearResults();
    int readUpTo(int end);

    QString currentAnalyzeDate;
    QString IDNumber;
    QString accountName;
    QString telephone;
    QString currentAddress;
    QString holderId;

    QList<SimilarHolderItem *> holderList;
    // The name search whose pages are read: the name as typed when it ran, and whether rows are
    // left to read.
    QString searchedName;
    bool readsByName = false;
    bool namePagesLeft = false;
    PagedList *m_pages = nullptr;
    dbHolderSettingPop *sql = nullptr;

    QWidget *backGroundWidget = nullptr;
    QLabel *lblTitle = nullptr;
    QToolButton *tBtnClose = nullptr;
    QWidget *widget_2 = nullptr;
    QComboBox *cbxSearch = nullptr;
    QLineEdit *lineEditSearchHolderName = nullptr;
    QToolButton *tBtnSearch = nullptr;
    COMTableWidget *twHolderList = nullptr;
    QWidget *widget = nullptr;
    QToolButton *tBtnOk = nullptr;
    QToolButton *tBtnCancel = nullptr;
};
