/*
 * Builds the frameless main window and the frame inside it around one shared title bar: both fetch
 * it from FTitleBar::getInstance(), the window to hear its signals and measure its height, the
 * frame to show it. As there is no system frame, the mouse handlers do the moving and maximising,
 * with m_dragging and m_dragOffset carried from press through move to release.
 * FCenterWindow::setAlignment() has to follow the adding of the navigation tiles, because it lays
 * out those present at that moment.
 */
#include "framer/fmainwindow.h"

#include "common/Logger.h"
#include "common/constants.h"
#include "framer/fnavgationbar.h"
#include "framer/ftitlebar.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDesktopWidget>
#include <QMouseEvent>
#include <QScreen>
#include <QTabWidget>

FStatusBar::FStatusBar(QWidget *parent) : QStatusBar(parent) {}

FMainWindow::FMainWindow(QWidget *parent) : QMainWindow(parent, Qt::WindowFlags())
{
    LOG_START("%s", "");
    setMouseTracking(true);
    m_titleBar = FTitleBar::getInstance();
    setObjectName(QStringLiteral("FMainWindow"));
    // The available geometry leaves out task bars, so the maximised frameless window does not
    // cover them.
    if (QScreen *screen = QGuiApplication::primaryScreen())
        setMaximumSize(screen->availableGeometry().size());
    setWindowFlags(Qt::FramelessWindowHint);
    setWindowState(Qt::WindowMaximized);
    setMinimumSize(1100, 700);
    m_statusBar = new FStatusBar(nullptr);
    m_statusBar->setObjectName(QStringLiteral("statusbar"));
    m_statusBar->setFixedHeight(10);
    setStatusBar(m_statusBar);
    connect(m_titleBar, &FTitleBar::minimuned, this, &QWidget::showMinimized);
    connect(m_titleBar, &FTitleBar::maximumed, this, &FMainWindow::swithMaxNormal);
    connect(m_titleBar, &FTitleBar::closed, this, &QWidget::close);
    LOG_END("%s", "");
}

// Leaves the button's picture alone: the title bar switches it itself on the same click.
void FMainWindow::swithMaxNormal()
{
    if (isMaximized())
        showNormal();
    else
        showMaximized();
}

bool FMainWindow::inTitleStrip(const QPoint &pos) const { return pos.y() < m_titleBar->height(); }

void FMainWindow::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    if (inTitleStrip(event->pos()) && event->pos().x() > m_titleBar->width() - kButtonZone) {
        m_dragging = false;
    } else {
        // The offset from the window's corner to the cursor stays fixed during a drag: corner
        // (400,300) and cursor (500,310) give (100,10), so a move to (520,330) puts the corner at
        // (420,320).
        m_dragOffset = event->globalPos() - frameGeometry().topLeft();
        m_dragging = true;
    }
    event->accept();
}

void FMainWindow::mouseMoveEvent(QMouseEvent *event)
{
    if (isMaximized()) {
        event->ignore();
        return;
    }
    if (inTitleStrip(event->pos()) && event->pos().x() > m_titleBar->width() - kButtonZone) {
        event->ignore();
        return;
    }
    // Mouse tracking also delivers moves without a pressed button; only the flag set by a press
    // lets them move the window.
    if (m_dragging) {
        move(event->globalPos() - m_dragOffset);
        event->accept();
    }
}

void FMainWindow::mouseReleaseEvent(QMouseEvent *event)
{
    m_dragging = false;
    m_titleBar->clearChecked();
    event->accept();
}

void FMainWindow::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (inTitleStrip(event->pos()) && event->pos().x() < m_titleBar->width() - kButtonZone) {
        if (isMaximized())
            showNormal();
        else
            showMaximized();
        // No button was clicked here, so the picture of the maximise button has to be switched by
        // hand to stay in step with the window.
        m_titleBar->switchMaxMin();
        event->accept();
    } else {
        event->ignore();
    }
}

void FMainWindow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::WindowStateChange && !isMinimized())
        setAttribute(Qt::WA_Mapped, true);
}

FCenterWindow::FCenterWindow(QWidget *parent) : QFrame(parent)
{
    LOG_START("%s", "");
    LOG_PROCESS("%s", "FCenterWindow init");
    initData();
    initUI();
    LOG_END("%s", "");
}

void FCenterWindow::initData()
{
    LOG_START("%s", "");
    setMouseTracking(true);
    LOG_END("%s", "");
}

void FCenterWindow::initUI()
{
    LOG_START("%s", "");
    setObjectName(QStringLiteral("FCenterWindow"));
    m_navgationBar = new FNavgationBar(nullptr);
    m_tabWidget = new QTabWidget(nullptr);
    m_tabWidget->setObjectName(QStringLiteral("tabWidget"));
    m_innerLayout = new QBoxLayout(QBoxLayout::TopToBottom);
    m_innerLayout->addWidget(m_navgationBar);
    m_innerLayout->addWidget(m_tabWidget);
    m_innerLayout->setContentsMargins(0, 0, 0, 0);
    m_innerLayout->setSpacing(0);
    m_outerLayout = new QVBoxLayout;
    m_outerLayout->addWidget(FTitleBar::getInstance());
    m_outerLayout->addLayout(m_innerLayout);
    m_outerLayout->setContentsMargins(1, 1, 1, 0);
    m_outerLayout->setSpacing(0);
    // setLayout() makes this frame the parent of the widgets in it, the shared title bar included,
    // which is therefore destroyed with the frame.
    setLayout(m_outerLayout);
    LOG_END("%s", "");
}

void FCenterWindow::setAlignment()
{
    LOG_START("%s", "");
    m_navgationBar->setAlignment_topCenter();
    m_navgationBar->resize(m_tabWidget->width(), m_navgationBar->height());
    m_navgationBar->adjustSize();
    LOG_END("%s", "");
}
