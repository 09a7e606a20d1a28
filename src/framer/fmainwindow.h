#pragma once
// The frameless window kit: the main window base (drag, double-click maximise, window
// buttons), the centre frame (title bar, navigation bar, tab widget) and the status strip.
#include <QFrame>
#include <QMainWindow>
#include <QPoint>
#include <QStatusBar>

class FTitleBar;
class FNavgationBar;
class QTabWidget;
class QBoxLayout;
class QVBoxLayout;

class FStatusBar : public QStatusBar
{
    Q_OBJECT
public:
    explicit FStatusBar(QWidget *parent = nullptr);
};

class FMainWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit FMainWindow(QWidget *parent = nullptr);
    FTitleBar *titleBar() const { return m_titleBar; }
    bool isDragging() const { return m_dragging; }

    // Width of the title strip's right end where the window buttons sit.
    static const int kButtonZone = 120;

signals:
    void Hidden();

public slots:
    void swithMaxNormal();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    bool inTitleStrip(const QPoint &pos) const;
    QPoint m_dragOffset;
    bool m_dragging = false;
    FStatusBar *m_statusBar = nullptr;
    FTitleBar *m_titleBar = nullptr;
};

class FCenterWindow : public QFrame
{
    Q_OBJECT
public:
    explicit FCenterWindow(QWidget *parent = nullptr);
    FNavgationBar *navgationBar() const { return m_navgationBar; }
    QTabWidget *tabWidget() const { return m_tabWidget; }
    void setAlignment();

private:
    void initData();
    void initUI();
    FNavgationBar *m_navgationBar = nullptr;
    QTabWidget *m_tabWidget = nullptr;
    QBoxLayout *m_innerLayout = nullptr;
    QVBoxLayout *m_outerLayout = nullptr;
};
