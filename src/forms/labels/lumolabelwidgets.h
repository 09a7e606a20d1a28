#pragma once
// The small widgets of the label editor: one entry of the label list, the condition row of
// the yes/no indicator and the condition row of a numeric indicator (one or two bounds).
#include "DBSrc/dbcomholderindicatorcompute.h"

#include <QMap>
#include <QStringList>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The object name (column name) and caption of an indicator's condition row.
QString indicatorColumnName(COM_HolderIndicators indicator);
QString indicatorRowCaption(COM_HolderIndicators indicator);

class LumoLabelNameButton : public QWidget
{
    Q_OBJECT
public:
    LumoLabelNameButton(const QString &labelName, const QString &labelCode, const QString &labelFixFlg, QWidget *parent = nullptr);
    QString getLabelCode() const { return labelCode; }
    QString getLabelName() const { return labelName; }
    QString getLabelFixFlg() const { return labelFixFlg; }
    bool isSelected() const { return selected; }
    void setSelected();
    void setUnselected();
    QPushButton *labelButton() const { return pBtnLabel; }
    QPushButton *deleteButton() const { return pBtnDelete; }

signals:
    void switchLabelSignal(LumoLabelNameButton *button);
    void deleteLabelNameSignal(LumoLabelNameButton *button);

public slots:
    void renameLabel(const QString &newName, const QString &code);
    void on_pBtnLabel_clicked();
    void on_pBtnDelete_clicked();

private:
    QString labelName, labelCode, labelFixFlg;
    bool selected = false;
    QWidget *labelBackgroundWidget = nullptr;
    QPushButton *pBtnLabel = nullptr;
    QPushButton *pBtnDelete = nullptr;
};

class LumoLabelIndicatorExist : public QWidget
{
    Q_OBJECT
public:
    LumoLabelIndicatorExist(COM_HolderIndicators indicator, const QMap<QString, QString> &options, const QStringList &values,
                            QWidget *parent = nullptr);
    QStringList getIndicatorValues() const;
    QComboBox *combo() const { return cmbBoxIndicator; }

signals:
    void deleteLabelIndicatorExistSignal(LumoLabelIndicatorExist *row, COM_HolderIndicators indicator);
    void indicatorChangedSignal(COM_HolderIndicators indicator, const QStringList &values);

public slots:
    void on_cmbBoxIndicator_currentIndexChanged(int index);
    void on_pBtnDelete_clicked();

private:
    COM_HolderIndicators indicator;
    QStringList values;
    QPushButton *pBtnDelete = nullptr;
    QLabel *lblIndicatorName = nullptr;
    QComboBox *cmbBoxIndicator = nullptr;
};

class LumoLabelIndicatorRange : public QWidget
{
    Q_OBJECT
public:
    LumoLabelIndicatorRange(COM_HolderIndicators indicator, const QMap<QString, QString> &options, const QStringList &values,
                            QWidget *parent = nullptr);
    QStringList getIndicatorValues() const;
    bool secondPartShown() const;
    QComboBox *combo1() const { return cmbBoxIndicator1; }
    QComboBox *combo2() const { return cmbBoxIndicator2; }
    QLineEdit *edit1() const { return lEditIndicator1; }
    QLineEdit *edit2() const { return lEditIndicator2; }

signals:
    void deleteLabelIndicatorRangeSignal(LumoLabelIndicatorRange *row, COM_HolderIndicators indicator);
    void indicatorChangedSignal(COM_HolderIndicators indicator, const QStringList &values);

public slots:
    void on_cmbBoxIndicator1_currentIndexChanged(int index);
    void on_cmbBoxIndicator2_currentIndexChanged(int index);
    void on_lEditIndicator1_editingFinished();
    void on_lEditIndicator2_editingFinished();
    void on_pBtnAdd_clicked();
    void on_pBtnMinus_clicked();
    void on_pBtnDelete_clicked();

private:
    void pairComparisons(QComboBox *chosen, QComboBox *other);
    void showSecondPart(bool shown);
    void emitIndicatorChanged();

    COM_HolderIndicators indicator;
    QStringList values;
    bool constructing = true;
    QPushButton *pBtnDelete = nullptr;
    QLabel *lblIndicatorName = nullptr;
    QWidget *wtBackground1 = nullptr;
    QComboBox *cmbBoxIndicator1 = nullptr;
    QLineEdit *lEditIndicator1 = nullptr;
    QPushButton *pBtnAdd = nullptr;
    QLabel *lblAnd = nullptr;
    QWidget *wtBackground2 = nullptr;
    QComboBox *cmbBoxIndicator2 = nullptr;
    QLineEdit *lEditIndicator2 = nullptr;
    QPushButton *pBtnMinus = nullptr;
};
