/*
 * Shows the settings dialog with a single option, HighDpi, kept in an INI file. The constructor
 * builds the widgets, opens the file and puts the stored value into the check box. Nothing is
 * written while the box is clicked; the close button's slot stores its state, flushes the file and
 * closes, which also deletes the dialog.
 */
#include "forms/settings/settingsgeneral.h"

#include "common/Logger.h"
#include "common/Paths.h"
#include "common/constants.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QSettings>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

SettingsGeneral::SettingsGeneral(QWidget *parent) : BorderDialog(parent)
{
    LOG_START("%s", "");
    // buildForm comes first because it creates m_cbHighDpi, which is set from the file further
    // down.
    buildForm();
    setWindowTitle(QStringLiteral("系统设置"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setWindowModality(Qt::WindowModal);
    // close() destroys the dialog, so it has to be created with new and the caller must not use
    // its pointer after closing.
    setAttribute(Qt::WA_DeleteOnClose);
    const QString path = getSettingsFilePath();
    // The folder of the settings file is made before the file is opened in it; mkpath does nothing
    // when the folder exists already.
    QDir().mkpath(QFileInfo(path).absolutePath());
    m_settings = new QSettings(path, QSettings::IniFormat);
    // The codec is set before the first value is read, so that text in the file is read and
    // written as UTF-8.
    m_settings->setIniCodec("UTF-8");
    // A file without the key counts as switched on: with no HighDpi entry value() gives true and
    // the box starts ticked.
    m_cbHighDpi->setChecked(m_settings->value(QStringLiteral("HighDpi"), true).toBool());
    LOG_END("%s", "");
}

// m_settings was created without a parent, so no Qt object frees it.
SettingsGeneral::~SettingsGeneral() { delete m_settings; }

void SettingsGeneral::buildForm()
{
    resize(623, 431);
    auto *body = new QWidget(this);
    body->setObjectName(QStringLiteral("backgroundFormStyle"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(10, 10, 10, 10);
    outer->addWidget(body);

    auto *titleBar = new QWidget(body);
    titleBar->setStyleSheet(QSS_POPUP_TITLE_BAR);
    titleBar->setFixedHeight(44);
    m_lblTitle = new QLabel(QStringLiteral("系统设置"), titleBar);
    m_lblTitle->setObjectName(QStringLiteral("lblTitle"));
    m_lblTitle->setAlignment(Qt::AlignCenter);
    m_lblTitle->setStyleSheet(QSS_POPUP_TITLE);
    m_tBtnClose = new QToolButton(titleBar);
    m_tBtnClose->setObjectName(QStringLiteral("tBtnClose"));
    m_tBtnClose->setCursor(Qt::PointingHandCursor);
    m_tBtnClose->setFixedSize(20, 20);
    m_tBtnClose->setStyleSheet(QSS_POPUP_CLOSE_BUTTON);
    auto *titleLayout = new QHBoxLayout(titleBar);
    // The left margin of 40 stands against 12 plus the 20 pixels of the button on the right, which
    // keeps the centred caption near the middle of the bar.
    titleLayout->setContentsMargins(40, 0, 12, 0);
    titleLayout->addWidget(m_lblTitle, 1);
    titleLayout->addWidget(m_tBtnClose);

    auto *side = new QWidget(body);
    side->setFixedWidth(140);
    // The rule names QWidget, so it also reaches the button inside; the button's own sheet adds
    // just its text colour and font.
    side->setStyleSheet(QStringLiteral("QWidget{background-color:rgb(247,247,247);}"));
    m_tBtnGeneralSetting = new QToolButton(side);
    m_tBtnGeneralSetting->setObjectName(QStringLiteral("tBtnGeneralSetting"));
    m_tBtnGeneralSetting->setText(QStringLiteral("通用设置"));
    m_tBtnGeneralSetting->setCursor(Qt::PointingHandCursor);
    m_tBtnGeneralSetting->setMinimumHeight(30);
    m_tBtnGeneralSetting->setAutoRaise(true);
    m_tBtnGeneralSetting->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_tBtnGeneralSetting->setStyleSheet(QStringLiteral("QToolButton{color:rgb(15,143,233);            font-size:'")
                                        + FONT_SIZE_NORMAL + QStringLiteral("';            font-Family:'") + FONT_FAMILY
                                        + QStringLiteral("';}"));
    auto *sideLayout = new QVBoxLayout(side);
    sideLayout->setContentsMargins(0, 16, 0, 0);
    sideLayout->addWidget(m_tBtnGeneralSetting);
    sideLayout->addStretch();

    m_stackedWidget = new QStackedWidget(body);
    m_stackedWidget->setObjectName(QStringLiteral("stackedWidget"));
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("page"));
    auto *page2 = new QWidget;
    page2->setObjectName(QStringLiteral("page_2"));
    // The pages are created without a parent; the stack takes ownership here. Index 0 is the page
    // filled below.
    m_stackedWidget->addWidget(page);
    m_stackedWidget->addWidget(page2);
    m_stackedWidget->setCurrentIndex(0);

    auto *lblDisplay = new QLabel(QStringLiteral("显示："), page);
    lblDisplay->setObjectName(QStringLiteral("lblDisplay"));
    lblDisplay->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblDisplay->setStyleSheet(QSS_LABEL_NO_BORDER);
    lblDisplay->setFixedWidth(60);
    m_cbHighDpi = new QCheckBox(QStringLiteral("开启适配屏幕DPI"), page);
    m_cbHighDpi->setObjectName(QStringLiteral("cbHighDpi"));
    m_cbHighDpi->setStyleSheet(QSS_CHECK_BOX);
    auto *hint = new QLabel(QStringLiteral("关闭选项后股东分析工具将保持默认大小，设置后需要重新登录才能生效。"), page);
    hint->setObjectName(QStringLiteral("lblHighDpiHint"));
    hint->setWordWrap(true);
    hint->setStyleSheet(QSS_LABEL_GREY);
    auto *grid = new QGridLayout(page);
    grid->setContentsMargins(24, 28, 24, 24);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(10);
    grid->addWidget(lblDisplay, 0, 0);
    grid->addWidget(m_cbHighDpi, 0, 1);
    grid->addWidget(hint, 1, 1);
    grid->setColumnStretch(1, 1);
    // Row 2 holds nothing and takes all spare height, which keeps the option and its hint together
    // at the top.
    grid->setRowStretch(2, 1);

    auto *content = new QHBoxLayout;
    content->setContentsMargins(0, 0, 0, 0);
    content->setSpacing(0);
    content->addWidget(side);
    content->addWidget(m_stackedWidget, 1);
    auto *bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->setSpacing(0);
    bodyLayout->addWidget(titleBar);
    bodyLayout->addLayout(content, 1);

    // The slot's name fits Qt's connectSlotsByName pattern as well; calling that on this form too
    // would run the slot twice per click.
    connect(m_tBtnClose, &QToolButton::clicked, this, &SettingsGeneral::on_tBtnClose_clicked);
}

void SettingsGeneral::on_tBtnClose_clicked()
{
    // Saving has to come before close(), as closing leads to the destructor that frees m_settings.
    // sync() writes the file at once instead of at some later point.
    m_settings->setValue(QStringLiteral("HighDpi"), m_cbHighDpi->isChecked());
    m_settings->sync();
    close();
}
