/*
 * Builds a small modal dialog for one name and decides whether the typed text may be used. The
 * constructor derives its mode from the id and type it gets, and fills the field with the stored
 * name when an entry already exists. Confirming runs the checks in a fixed order and ends with 1
 * once a name has passed; cancelling, closing or leaving the name as it was ends with 0. The
 * caller reads getFileName only after a result of 1, and does the creating or renaming itself.
 */
#include "filesmanageformlo_editinfopop.h"

#include "DBSrc/dbfilesmanageform.h"
#include "common/Logger.h"
#include "common/Prompt.h"
#include "common/constants.h"

#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

filesManageFormLo_EditInfoPop::filesManageFormLo_EditInfoPop(const QString &fileId, const QString &oldName,
                                                             const QString &folderId, const QString &type, QWidget *parent,
                                                             dbFilesmanageform *query)
    : DraggablePopup(parent)
    , m_fileId(fileId)
    , m_folderId(folderId)
    , m_type(type)
    , m_fileName(oldName)
    , m_query(query)
{
    // A query object passed in stays the caller's; one made here is marked as owned, so that the
    // destructor deletes that one and no other.
    if (!m_query) {
        m_query = new dbFilesmanageform;
        m_ownsQuery = true;
    }
    setWindowModality(Qt::ApplicationModal);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    QWidget *body = setUpBody(QSize(520, 230), "widget");
    // An empty id alone means a new folder, whatever the type says. With an id, type "0" gives the
    // folder captions and any other type the file captions.
    const bool newFolder = m_fileId.isEmpty();
    const bool folder = newFolder || m_type == QLatin1String("0");
    const QString title = newFolder ? QStringLiteral("新建文件夹") : folder ? QStringLiteral("编辑文件夹名称") : QStringLiteral("编辑文件名称");
    setWindowTitle(title);
    lblTitle = placed<QLabel>(body, "lblTitle", QRect(1, 0, 498, 40));
    lblTitle->setAlignment(Qt::AlignCenter);
    lblTitle->setText(title);
    lblTitle->setStyleSheet(QStringLiteral("QLabel{background-color:rgb(246,248,249);color:rgb(85,85,85);border:0px;font-size:14px;font-family:'微软雅黑';}"));
    auto *close = placed<QToolButton>(body, "btnClose", QRect(460, 5, 30, 30));
    close->setCursor(Qt::PointingHandCursor);
    close->setStyleSheet(QSS_POPUP_CLOSE_BUTTON);
    lblFName = placed<QLabel>(body, "lblFName", QRect(20, 74, 91, 32));
    lblFName->setAlignment(Qt::AlignCenter);
    lblFName->setText(folder ? QStringLiteral("文件夹名称") : QStringLiteral("文件名称"));
    lblFName->setStyleSheet(QStringLiteral("QLabel{color:rgb(85,85,85);font-size:14px;font-family:'微软雅黑';}"));
    lineEditFName = placed<QLineEdit>(body, "lineEditFName", QRect(120, 74, 271, 32));
    lineEditFName->setMaxLength(256);
    lineEditFName->setPlaceholderText(folder ? QStringLiteral("请输入文件夹名称") : QStringLiteral("请输入文件名称"));
    lineEditFName->setStyleSheet(QStringLiteral("QLineEdit{border:1px solid rgb(211,211,211);border-radius:5px;background:white;padding-left:3px;color:rgb(85,85,85);font-size:14px;font-family:'微软雅黑';}"));
    // The name in the database replaces the oldName argument, so the later comparison with an
    // unchanged name uses what is stored. The record belongs to this code and is freed once its
    // name is copied.
    if (!newFolder) {
        QCOM_FilesManageTableItem *r = m_query->getFileInfo(m_fileId);
        m_fileName = r->fileName;
        delete r;
        lineEditFName->setText(m_fileName);
    }
    auto *ok = placed<QToolButton>(body, "pBtnOk", QRect(140, 150, 100, 32));
    ok->setText(QStringLiteral("确    定"));
    ok->setCursor(Qt::PointingHandCursor);
    ok->setStyleSheet(QSS_BUTTON_BLUE);
    auto *cancel = placed<QToolButton>(body, "pBtnCancel", QRect(260, 150, 100, 32));
    cancel->setText(QStringLiteral("取    消"));
    cancel->setCursor(Qt::PointingHandCursor);
    cancel->setStyleSheet(QSS_BUTTON_WHITE);
    connect(ok, &QToolButton::clicked, this, &filesManageFormLo_EditInfoPop::on_pBtnOk_clicked);
    connect(cancel, &QToolButton::clicked, this, &filesManageFormLo_EditInfoPop::on_pBtnCancel_clicked);
    connect(close, &QToolButton::clicked, this, &filesManageFormLo_EditInfoPop::on_btnClose_clicked);
    lineEditFName->setFocus();
}

filesManageFormLo_EditInfoPop::~filesManageFormLo_EditInfoPop()
{
    if (m_ownsQuery)
        delete m_query;
}

// The text is checked as typed, without trimming. Each refusal shows its message and leaves the
// dialog open for another try, with m_fileName still holding the earlier name.
void filesManageFormLo_EditInfoPop::on_pBtnOk_clicked()
{
    const QString text = lineEditFName->text();
    LOG_START("Param:%s", text.toUtf8().constData());
    if (text.isEmpty()) {
        showError(QStringLiteral("E0006"), m_type == QLatin1String("1") ? QStringLiteral("文件名称") : QStringLiteral("文件夹名称"),
                  QString(), this);
        return;
    }
    // The check answers with the code of the message to show; an empty code means that the name is
    // acceptable.
    const QString refusal = filelibrary::nameRefusalCode(text);
    if (!refusal.isEmpty()) {
        showError(refusal, QString(), QString(), this);
        return;
    }
    // An unchanged name ends as a cancel, before the folder's other names are looked at, so the
    // caller starts no rename for it.
    if (!m_fileId.isEmpty() && text == m_fileName) {
        done(0);
        return;
    }
    // A false result is the refusal here: the name goes on only when the call returns true.
    if (!m_query->IsExistedForFileName(text, m_folderId)) {
        showError(QStringLiteral("E0089"), QString(), QString(), this);
        return;
    }
    m_fileName = text;
    LOG_END("Return:%s", "accepted");
    done(1);
}

void filesManageFormLo_EditInfoPop::on_pBtnCancel_clicked()
{
    done(0);
}

void filesManageFormLo_EditInfoPop::on_btnClose_clicked()
{
    done(0);
}
