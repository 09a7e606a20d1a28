#pragma once
// Names a new folder of the register file library, or gives a file or folder a new name. It
// checks the name and hands it back; it changes nothing on disk or in the table itself.
#include "popForm/draggablepopup.h"

class QLabel;
class QLineEdit;
class QToolButton;
class dbFilesmanageform;

class filesManageFormLo_EditInfoPop : public DraggablePopup
{
    Q_OBJECT
public:
    // fileId empty: a new folder in folderId; type "1" a file, "0" a folder. query names the
    // owning user's rows (the dialog keeps its own when none is given).
    filesManageFormLo_EditInfoPop(const QString &fileId, const QString &oldName, const QString &folderId,
                                  const QString &type, QWidget *parent = nullptr, dbFilesmanageform *query = nullptr);
    ~filesManageFormLo_EditInfoPop() override;

    QString getFileName() const { return m_fileName; }
    QLineEdit *nameEdit() const { return lineEditFName; }

public slots:
    void on_pBtnOk_clicked();
    void on_pBtnCancel_clicked();
    void on_btnClose_clicked();

private:
    QString m_fileId, m_folderId, m_type, m_fileName;
    dbFilesmanageform *m_query = nullptr;
    bool m_ownsQuery = false;
    QLineEdit *lineEditFName = nullptr;
    QLabel *lblTitle = nullptr, *lblFName = nullptr;
};
