#pragma once
// The program's message box: a QMessageBox whose button row is made taller, with plain
// buttons (no style icons), the program's own flat icon, a width that holds every button
// and a place over the middle of the window that raised it (its anchor, else its parent's
// window, else the window in front).
#include <QMessageBox>
#include <QPointer>

class MyMessageBox : public QMessageBox
{
    Q_OBJECT
public:
    explicit MyMessageBox(QWidget *parent = nullptr);
    MyMessageBox(QMessageBox::Icon icon, const QString &title, const QString &text,
                 QMessageBox::StandardButtons buttons = QMessageBox::NoButton, QWidget *parent = nullptr,
                 Qt::WindowFlags flags = Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);

    // The picture shown for an icon kind (":/images/msg….png"); empty for NoIcon.
    static QString iconPicture(QMessageBox::Icon icon);
    // The kind the box was given (icon() is NoIcon once the picture replaced the style's).
    QMessageBox::Icon iconKind() const { return m_kind; }
    // The window the box is centred on (a box without a parent: the window in front).
    void setAnchorWindow(QWidget *window) { m_anchor = window; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QMessageBox::Icon m_kind = QMessageBox::NoIcon;
    QPointer<QWidget> m_anchor;
};
