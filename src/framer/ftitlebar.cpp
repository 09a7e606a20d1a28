/*
 * Builds the single title bar that the main window and its centre frame share, and turns clicks on
 * it into signals. The bar does not touch the window itself: it emits minimuned, maximumed and
 * closed, and FMainWindow acts on them. The texts, note, label state and menu are handed in
 * through setters, each of which updates its child widget at once. The picture of the maximise
 * button follows a flag of the bar's own, m_maximised, so each change of the window between
 * maximised and normal needs one call of switchMaxMin().
 */
#include "framer/ftitlebar.h"

#include "common/AppConfig.h"
#include "common/Logger.h"
#include "common/constants.h"
#include "framer/compositing.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QPointer>

namespace {
const int kTitleHeight = 25;
const char kMaxPicture[] = ":/image/image/MaxWin.png";
const char kRestorePicture[] = ":/image/image/Normal.png";
}

// Title-bar buttons draw no panel of their own: the bar behind them shows through.
FToolButton::FToolButton(QWidget *parent) : QToolButton(parent) { setAutoRaise(true); }

// The button does not take ownership of the menu; whoever created it has to keep it alive as long
// as the button may show it.
void FToolButton::attachMenu(QMenu *menu)
{
    connect(menu, &QMenu::aboutToHide, this, &FToolButton::recover);
    setMenu(menu);
}

void FToolButton::recover() {}

FTitleBar *FTitleBar::getInstance()
{
    // The frame that shows the bar becomes its parent; when that window is destroyed the bar
    // goes with it, and the next caller gets a fresh one.
    static QPointer<FTitleBar> instance;
    if (!instance)
        instance = new FTitleBar(nullptr);
    return instance;
}

FTitleBar::FTitleBar(QWidget *parent) : QFrame(parent)
{
    LOG_START("%s", "");
    m_logoButton = new FToolButton(this);
    m_logoButton->setObjectName(QStringLiteral("titleToolButton"));
    // Disabled, so the logo takes no clicks; setButtonIcon() keeps its picture from being greyed.
    m_logoButton->setEnabled(false);
    m_titleLabel = new QLabel(m_title, this);
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    m_abComboBox = new QComboBox(this);
    m_abComboBox->setObjectName(QStringLiteral("titleComboBox"));
    m_abComboBox->setView(new QListView(m_abComboBox));
    // The order matters: the position of an entry is the index that changeABIndex() reports, 0 for
    // "A股", 1 for "B股" and 2 for "AB股合并".
    m_abComboBox->addItems({QStringLiteral("A股"), QStringLiteral("B股"), QStringLiteral("AB股合并")});
    m_subTitleLabel = new QLabel(m_subTitle, this);
    m_subTitleLabel->setObjectName(QStringLiteral("titleLabel"));
    m_noteLabel = new QLabel(this);
    m_noteLabel->setObjectName(QStringLiteral("titleNoteLabel"));
    m_noteLabel->hide();
    m_mateLabelButton = new FToolButton(this);
    m_mateLabelButton->setObjectName(QStringLiteral("titleMateHolderLabelTxt"));
    m_mateLabelButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_newPic = new FToolButton(this);
    m_splitLine2 = new FToolButton(this);
    m_splitLine2->setEnabled(false);
    m_userButton = new FToolButton(this);
    m_userButton->setObjectName(QStringLiteral("titleToolButtonTxt"));
    m_userButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_splitLine = new FToolButton(this);
    m_splitLine->setEnabled(false);
    m_menuButton = new FToolButton(this);
    m_minButton = new FToolButton(this);
    m_maxButton = new FToolButton(this);
    m_closeButton = new FToolButton(this);
    // Without focus, a click on the bar does not take the keyboard from the page being worked on.
    for (QWidget *w : {static_cast<QWidget *>(m_userButton), static_cast<QWidget *>(m_mateLabelButton),
                       static_cast<QWidget *>(m_menuButton), static_cast<QWidget *>(m_minButton),
                       static_cast<QWidget *>(m_maxButton), static_cast<QWidget *>(m_closeButton),
                       static_cast<QWidget *>(m_abComboBox)})
        w->setFocusPolicy(Qt::NoFocus);
    // Matches FMainWindow, which starts maximised; the button accordingly gets the restore picture
    // below.
    m_maximised = true;
    m_maxIcon = QIcon(QString::fromLatin1(kMaxPicture));
    m_normalIcon = QIcon(QString::fromLatin1(kRestorePicture));

    // Has to come before the setButtonIcon() calls, which take the icon size from the bar's
    // current height, here 25 by 25.
    setTitleHeight(kTitleHeight);
    for (QWidget *w : {static_cast<QWidget *>(m_userButton), static_cast<QWidget *>(m_menuButton),
                       static_cast<QWidget *>(m_minButton), static_cast<QWidget *>(m_maxButton),
                       static_cast<QWidget *>(m_closeButton), static_cast<QWidget *>(m_abComboBox)})
        w->setCursor(Qt::PointingHandCursor);
    setObjectName(QStringLiteral("FTitleBar"));

    setButtonIcon(m_menuButton, QStringLiteral(":/image/image/Menu.png"), QStringLiteral("titleToolButton"));
    setButtonIcon(m_minButton, QStringLiteral(":/image/image/MinWin.png"), QStringLiteral("titleToolButton"));
    setButtonIcon(m_maxButton, QString::fromLatin1(kRestorePicture), QStringLiteral("titleToolButton"));
    setButtonIcon(m_closeButton, QStringLiteral(":/image/image/Close.png"), QStringLiteral("close"));
    setButtonIcon(m_logoButton, QStringLiteral(":/image/image/logo.png"));
    setButtonIcon(m_userButton, QStringLiteral(":/image/image/Person.png"));
    setButtonIcon(m_splitLine, QStringLiteral(":/image/image/SpliteLine.png"), QStringLiteral("titleToolButton"));
    setButtonIcon(m_splitLine2, QStringLiteral(":/image/image/SpliteLine.png"), QStringLiteral("titleToolButton"));
    setButtonIcon(m_newPic, QStringLiteral(":/image/image/new.png"), QStringLiteral("titleNewPic"));

    auto *layout = new QHBoxLayout;
    layout->addWidget(m_logoButton);
    layout->addWidget(m_titleLabel);
    layout->addSpacerItem(new QSpacerItem(20, 20, QSizePolicy::Minimum, QSizePolicy::Minimum));
    layout->addWidget(m_abComboBox);
    // This stretch and the one after the note share the free width, which keeps the subtitle and
    // note between the left and right groups.
    layout->addStretch();
    layout->addWidget(m_subTitleLabel);
    layout->addWidget(m_noteLabel);
    layout->addStretch();
    layout->addWidget(m_mateLabelButton);
    layout->addWidget(m_newPic);
    layout->addWidget(m_splitLine2);
    layout->addWidget(m_userButton);
    layout->addWidget(m_splitLine);
    layout->addWidget(m_menuButton);
    layout->addWidget(m_minButton);
    layout->addWidget(m_maxButton);
    layout->addWidget(m_closeButton);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    setLayout(layout);

    // The share type box is shown only for a number above 1. Without a configuration, or with a
    // text that is no number (toInt() gives 0), it stays hidden. This is read once, when the bar
    // is built.
    const bool both = g_appConfig && g_appConfig->shareStructure.toInt() > 1;
    m_abComboBox->setVisible(both);

    // By default a tool button opens its menu only when held down; this opens it on a plain click.
    connect(m_menuButton, &QToolButton::clicked, m_menuButton, &QToolButton::showMenu);
    // Slots run in the order they were connected: the window changes its state first, then the
    // picture is switched.
    connect(m_maxButton, &QToolButton::clicked, this, &FTitleBar::maximumed);
    connect(m_maxButton, &QToolButton::clicked, this, &FTitleBar::switchMaxMin);
    connect(m_minButton, &QToolButton::clicked, this, &FTitleBar::minimuned);
    connect(m_closeButton, &QToolButton::clicked, this, &FTitleBar::closed);
    // Connected after the entries were added, because filling the empty box already changes its
    // index from -1 to 0, which would otherwise be passed on as a user's choice.
    connect(m_abComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &FTitleBar::chose);
    LOG_END("%s", "");
}

// Derives the sizes of the children from one height: with 25, the labels for title and subtitle
// get 25, the note and the two text buttons 20, and the window buttons become squares of 25. Icons
// set earlier keep their old size.
void FTitleBar::setTitleHeight(int h)
{
    m_titleLabel->setFixedHeight(h);
    m_subTitleLabel->setFixedHeight(h);
    m_noteLabel->setFixedHeight(h - 5);
    m_userButton->setFixedHeight(h - 5);
    m_mateLabelButton->setFixedHeight(h - 5);
    m_splitLine->setFixedSize(20, h);
    m_splitLine2->setFixedSize(20, h);
    m_newPic->setFixedSize(25, h);
    setFixedHeight(h);
    for (QToolButton *b : {m_menuButton, m_minButton, m_maxButton, m_closeButton})
        b->setFixedSize(h, h);
    m_abComboBox->setFixedSize(80, h);
}

void FTitleBar::setButtonIcon(QToolButton *button, const QString &path, const QString &objectName)
{
    // Disabled buttons (logo, split lines) keep their picture instead of a greyed copy.
    QIcon icon(path);
    icon.addPixmap(QPixmap(path), QIcon::Disabled);
    button->setIcon(icon);
    button->setIconSize(QSize(height(), height()));
    // An empty name keeps the one given before, as for the logo and the user button, whose names
    // are set in the constructor.
    if (!objectName.isEmpty())
        button->setObjectName(objectName);
}

void FTitleBar::setTitleText(const QString &text)
{
    m_title = text;
    m_titleLabel->setText(text);
}

void FTitleBar::setSubTitleText(const QString &text)
{
    m_subTitle = text;
    m_subTitleLabel->setText(text);
}

void FTitleBar::setNote(const QString &text, const QString &toolTip)
{
    m_noteLabel->setText(text);
    m_noteLabel->setToolTip(toolTip);
    // An empty text hides the label, so clearing the note needs no separate call.
    m_noteLabel->setVisible(!text.isEmpty());
}

void FTitleBar::setUserText(const QString &text)
{
    m_user = text;
    m_userButton->setText(text);
}

void FTitleBar::setMateLabelState(const QString &text, const QString &toolTip, bool matched)
{
    m_mateLabel = text;
    m_mateLabelButton->setText(text);
    m_mateLabelButton->setToolTip(toolTip);
    m_mateLabelButton->setCursor(Qt::PointingHandCursor);
    // The picture tells a matched label from an unmatched one; text and tooltip are shown as they
    // come in.
    m_mateLabelButton->setIcon(QIcon(matched ? QStringLiteral(":/image/image/mateLabel.png")
                                             : QStringLiteral(":/image/image/noMateLabel.png")));
    m_mateLabelButton->setIconSize(QSize(25, 25));
}

void FTitleBar::setMateLabelVisible(bool visible) { m_mateLabelButton->setVisible(visible); }
void FTitleBar::setNewPicVisible(bool visible) { m_newPic->setVisible(visible); }
void FTitleBar::setSplitLineVisible(bool visible) { m_splitLine2->setVisible(visible); }

void FTitleBar::setSettingsMenu(QMenu *menu)
{
    m_menuButton->attachMenu(menu);
    // The flag is added to the existing ones, so the menu remains a popup.
    menu->setWindowFlags(menu->windowFlags() | Qt::FramelessWindowHint);
    // Its rounded corners need a translucent window, which shows black without a compositor.
    menu->setAttribute(Qt::WA_TranslucentBackground, framer::translucentWindowsShown());
    menu->setObjectName(QStringLiteral("menuButton"));
}

// Flips the flag without asking the window. The first call, from the maximised start, shows the
// maximise picture and sets the flag to false; the next one brings the restore picture back. An
// extra call would leave picture and window out of step until the next one.
void FTitleBar::switchMaxMin()
{
    if (m_maximised) {
        m_maxButton->setIcon(m_maxIcon);
        m_maximised = false;
    } else {
        m_maxButton->setIcon(m_normalIcon);
        m_maximised = true;
    }
}

void FTitleBar::clearChecked()
{
    for (QToolButton *b : {m_menuButton, m_minButton, m_maxButton, m_closeButton})
        b->setChecked(false);
}

// Passes the index of the box on, so that listeners need not know the box itself.
void FTitleBar::chose(int cbxIndex) { emit changeABIndex(cbxIndex); }

void FTitleBar::setABFlgComboBoxEnabledSlot(bool enabled) { m_abComboBox->setEnabled(enabled); }
