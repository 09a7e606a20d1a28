#pragma once
// The label editor ("标签定义"): the labels on the left, the chosen label's name and condition
// rows on the right, one button per indicator to add a condition. Every save stores the label
// and matches it again at once on the stored indicators of the current stock.
#include "DBSrc/dbcomholderindicatorcompute.h"
#include "DBSrc/dbfailure.h"
#include "popForm/draggablepopup.h"

#include <QMap>
#include <QStringList>

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QToolButton;
class QVBoxLayout;
class LumoLabelIndicatorExist;
class LumoLabelIndicatorRange;
class LumoLabelNameButton;
struct QCOM_HolderLabelItem;

class labelDefinePopForm : public DraggablePopup
{
    Q_OBJECT
public:
    labelDefinePopForm(int openFrom, QWidget *parent = nullptr);
    ~labelDefinePopForm() override;

    // For the tests and the shell: the widgets the user works with.
    QLineEdit *nameEdit() const { return lEditLabelName; }
    QPushButton *indicatorButton(COM_HolderIndicators indicator) const { return indicatorButtons.value(indicator); }
    QPushButton *newLabelButton() const { return pBtnNewLabel; }
    QPushButton *defaultButton() const { return pBtnDefault; }
    QLabel *hintLabel() const { return lblHint; }
    QLabel *titleLabel() const { return lblTitle; }
    QScrollArea *conditionArea() const { return scrollArea; }
    QList<LumoLabelNameButton *> labelEntries() const;
    LumoLabelNameButton *currentEntry() const { return currentLabelButton; }
    QString currentCode() const { return currentLabelCode; }

signals:
    void renameLabelNameSignal(const QString &newName, const QString &labelCode);
    void saveLabelSignal();

public slots:
    void on_tBtnOk_clicked();
    void on_tBtnClose_clicked();
    void on_tBtnCancel_clicked();
    void on_pBtnDefault_clicked();
    void on_pBtnCYLast_clicked();
    void on_pBtnCYNum_clicked();
    void on_pBtnCTNum_clicked();
    void on_pBtnCTTMax_clicked();
    void on_pBtnCTDayMax_clicked();
    void on_pBtnCTGfAvg_clicked();
    void on_pBtnCTGfMin_clicked();
    void on_pBtnCTGfMax_clicked();
    void on_pBtnBDCs_clicked();
    void on_pBtnBDGf_clicked();
    void on_pBtnBDGfAvg_clicked();
    void on_pBtnBDCoeff_clicked();
    void on_pBtnBDRange_clicked();
    void on_pBtnBDQzqCs_clicked();

    void switchLabelSlot(LumoLabelNameButton *labelButton = nullptr);
    void deleteLabelSlot(LumoLabelNameButton *labelButton);
    void newLabelSlot();
    void deleteLabelIndicatorExistSlot(LumoLabelIndicatorExist *row, COM_HolderIndicators indicator);
    void deleteLabelIndicatorRangeSlot(LumoLabelIndicatorRange *row, COM_HolderIndicators indicator);
    void indicatorChangedSlot(COM_HolderIndicators indicator, const QStringList &values);

private:
    void buildForm();
    void initData();
    void initUI();
    void initLabelList();
    // Shows the label of the entry (none: an empty form); false, with the label shown before
    // left as it was, when its conditions could not be read.
    bool showLabelInfo(LumoLabelNameButton *button);
    void setCurrentLabelButton(LumoLabelNameButton *button);
    void clearLabelInfo();
    void addIndicator(COM_HolderIndicators indicator, const QStringList &values);
    void removeRow(QWidget *row, COM_HolderIndicators indicator);
    int checkIndicatorValues();
    bool checkLabelInfo();
    bool isLabelChanged() const;
    QString makeLabelCode() const;
    // *failure (when given): why the store failed.
    bool saveLabelInfo(dbfailure::Kind *failure = nullptr);
    bool saveSequence();
    // Asks "Q0017" about unsaved edits: 1 saved, 0 discarded, -1 the save failed its checks.
    int askToSave();
    bool deleteLabelButton(LumoLabelNameButton *button);
    void closeLabelDefine();
    LumoLabelNameButton *addEntry(const QString &name, const QString &code, const QString &fixFlg, int position);

    int openFrom;
    QMap<QString, QString> compareOptions;
    QMap<QString, QString> holdOptions;
    QList<QCOM_HolderLabelItem *> labelList;
    QMap<COM_HolderIndicators, QStringList> currentConditions;
    QMap<COM_HolderIndicators, QStringList> savedConditions;
    LumoLabelNameButton *firstLabelButton = nullptr;
    LumoLabelNameButton *currentLabelButton = nullptr;
    int analyzeFileCount = 0;
    QString currentLabelCode;
    QString currentLabelName;
    QString currentLabelFixFlg;
    int conditionRowCount = 0;

    QWidget *widget = nullptr;
    QLabel *lblTitle = nullptr;
    QToolButton *tBtnClose = nullptr;
    QVBoxLayout *labelLayout = nullptr;
    QLabel *lblLabelName = nullptr;
    QLineEdit *lEditLabelName = nullptr;
    QPushButton *pBtnDefault = nullptr;
    QScrollArea *scrollArea = nullptr;
    QVBoxLayout *indicatorVLayout = nullptr;
    QLabel *lblHint = nullptr;
    QPushButton *pBtnNewLabel = nullptr;
    QToolButton *tBtnOk = nullptr;
    QToolButton *tBtnCancel = nullptr;
    QMap<COM_HolderIndicators, QPushButton *> indicatorButtons;
};
