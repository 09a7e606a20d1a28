/*
 * Builds a static page of logo, title and hint, and shows the same hint in an information message
 * for functions started from a button. Both take the hint from one constant, so their wording
 * can't drift apart.
 */
#include "forms/unavailablepage.h"

#include "common/Logger.h"
#include "common/Prompt.h"
#include "common/constants.h"

#include <QLabel>
#include <QVBoxLayout>
#include <QVariant>

namespace {
const QString kUnavailableHint = QStringLiteral("该功能将在后续版本中提供，请先使用其他功能。");
}

void showUnavailableFeature(const QString &feature, QWidget *parent)
{
    LOG_PROCESS("Unavailable:%s", feature.toUtf8().constData());
    PromptRequest request;
    request.icon = PromptIcon::Information;
    request.text = QStringLiteral("此功能尚未提供。") + kUnavailableHint;
    request.parent = parent;
    showMessage(request);
}

UnavailablePage::UnavailablePage(const QString &pageClass, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("unavailablePage"));
    // The object name is the same for each of these pages, so this property is what tells one from
    // another.
    setProperty("pageClass", pageClass);
    // A QWidget subclass doesn't paint a style sheet background by itself; without this attribute
    // the white rule below has no effect.
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("QWidget#unavailablePage{background-color:white;}"));
    auto *icon = new QLabel(this);
    icon->setPixmap(QPixmap(QStringLiteral(":/images/logo.png")));
    icon->setAlignment(Qt::AlignCenter);
    auto *title = new QLabel(QStringLiteral("此功能尚未提供"), this);
    title->setObjectName(QStringLiteral("hintDialogHugeFont"));
    title->setAlignment(Qt::AlignCenter);
    auto *hint = new QLabel(kUnavailableHint, this);
    hint->setObjectName(QStringLiteral("hintDialogNormalFont"));
    hint->setAlignment(Qt::AlignCenter);
    auto *layout = new QVBoxLayout(this);
    // Spare height is split 2 to 3, which puts the content slightly above the middle: of 500 spare
    // pixels, 200 go above and 300 below.
    layout->addStretch(2);
    layout->addWidget(icon);
    layout->addSpacing(16);
    layout->addWidget(title);
    layout->addSpacing(8);
    layout->addWidget(hint);
    layout->addStretch(3);
}
