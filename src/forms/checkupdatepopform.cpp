/*
 * Builds a frameless dialog that names a version in its title and shows the notes handed in; it
 * only informs, and its one button closes it.
 */
#include "checkupdatepopform.h"

#include "common/constants.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

CheckUpdatePopForm::CheckUpdatePopForm(const QString &version, const QString &notes, QWidget *parent)
    : BorderDialog(parent)
{
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setObjectName(QStringLiteral("CheckUpdatePopForm"));
    resize(460, 340);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(30, 30, 30, 30);
    auto *title = new QLabel(QStringLiteral("发现新版本 %1").arg(version), this);
    title->setStyleSheet(QSS_LABEL_TITLE);
    layout->addWidget(title);
    // The notes are plain text, so markup in them shows literally. The stretch of 1 below gives
    // the box all height that the title and button leave.
    auto *text = new QPlainTextEdit(notes, this);
    text->setReadOnly(true);
    text->setStyleSheet(QSS_TEXT_BOX);
    layout->addWidget(text, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *close = new QPushButton(QStringLiteral("以后再说"), this);
    close->setCursor(Qt::PointingHandCursor);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    // Closing ends the dialog as rejected; no button here accepts it.
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}
