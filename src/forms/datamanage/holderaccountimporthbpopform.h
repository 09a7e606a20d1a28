#pragma once
// The merged-import dialog: the user names an ordinary-account register and the credit-account
// register of the same date; OK reads, checks and merges them (HolderAccountMerge) and accepts.
// The page that opened it stores the result (RegisterImportFlow::importMerged) while the
// dialog still exists; the dialog writes no register data.
#include "popForm/draggablepopup.h"
#include "import/holderaccountmerge.h"

#include <memory>

namespace Ui {
class HolderAccountImportHBPopForm;
}
class dbHolderAccountImportHB;
class QLineEdit;

class HolderAccountImportHBPopForm : public DraggablePopup
{
    Q_OBJECT
public:
    HolderAccountImportHBPopForm(int market, QWidget *parent = nullptr);
    ~HolderAccountImportHBPopForm() override;

    // The read, checked and merged registers (valid while the dialog exists).
    const HolderAccountMerge &merge() const { return m_merge; }
    QString getGenFileName() const { return m_merge.getGenFileName(); }
    QString getCreFileName() const { return m_merge.getCreFileName(); }
    int getGenFileKind() const { return m_merge.getGenFileKind(); }
    QList<QCOM_MCFileItem *> getMergedMCList() const { return m_merge.getMergedMCList(); }
    QList<QCOM_NAFileItem *> getNAList() const { return m_merge.getNAList(); }
    QString getAnalyzeDate() const { return m_merge.getAnalyzeDate(); }
    QList<QCOM_T1FileItem *> getMergedT1List() const { return m_merge.getMergedT1List(); }
    QList<QCOM_T5FileItem *> getT5List() const { return m_merge.getT5List(); }

signals:
    void sendProcessSignal(int iFlg);

private slots:
    void on_btnClose_clicked();
    void on_btnCancel_clicked();
    void on_btnGenSelect_clicked();
    void setFontStyle();
    void on_btnCreSelect_clicked();
    void on_btnOk_clicked();
    void setProcessInfo(int iFlg);

private:
    void doInit();
    void chooseFile(QLineEdit *field);
    // The path a field names, with "\" written as "/".
    static QString pathOf(const QLineEdit *field);

    int marketCode;
    Ui::HolderAccountImportHBPopForm *ui;
    std::unique_ptr<dbHolderAccountImportHB> storage;
    HolderAccountMerge m_merge;
};
