#include "mymessagebox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QIcon>
#include <QLayout>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QWidget>

MyMessageBox::MyMessageBox(QWidget *parent) : QMessageBox(parent) {}

MyMessageBox::MyMessageBox(QMessageBox::Icon icon, const QString &title, const QString &text,
                           QMessageBox::StandardButtons buttons, QWidget *parent, Qt::WindowFlags flags)
    : QMessageBox(icon, title, text, buttons, parent, flags)
{
}

QString MyMessageBox::iconPicture(QMessageBox::Icon icon)
{
    switch (icon) {
    case QMessageBox::Information: return QStringLiteral(":/images/msgInformation.png");
    case QMessageBox::Question: return QStringLiteral(":/images/msgQuestion.png");
    case QMessageBox::Warning: return QStringLiteral(":/images/msgWarning.png");
    case QMessageBox::Critical: return QStringLiteral(":/images/msgCritical.png");
    case QMessageBox::NoIcon: break;
    }
    return QString();
}

void MyMessageBox::showEvent(QShowEvent *event)
{
    if (icon() != QMessageBox::NoIcon) {
        m_kind = icon();
        const QPixmap picture(iconPicture(m_kind));
        if (!picture.isNull())
            setIconPixmap(picture);
    }
    // Plain buttons: the style's pictures (a red cross beside "确    定") only mislead.
    for (QAbstractButton *button : buttons())
        button->setIcon(QIcon());
    // The button row is at least 45 high and never narrower than its buttons: a minimum
    // width below theirs would let the box shrink until "打开文件" is cut off.
    if (QWidget *box = findChild<QWidget *>(QStringLiteral("qt_msgbox_buttonbox"))) {
        box->ensurePolished();
        for (QWidget *child : box->findChildren<QWidget *>())
            child->ensurePolished();
        box->setMinimumSize(qMax(50, box->minimumSizeHint().width()), 45);
    }
    QMessageBox::showEvent(event);
    if (layout()) {
        layout()->activate();
        const QSize needed = layout()->totalMinimumSize();
        if (needed.width() > width() || needed.height() > height())
            setFixedSize(qMax(width(), needed.width()), qMax(height(), needed.height()));
    }
    // Centred on the window that raised it: a frameless main window gives the window manager
    // nothing to place a transient box by, which then lands at the screen's top-left.
    QPointer<QWidget> anchor = m_anchor ? m_anchor.data()
                               : parentWidget() ? parentWidget()->window() : QApplication::activeWindow();
    auto centre = [this, anchor] {
        if (anchor && anchor != this && anchor->isVisible())
            move(anchor->frameGeometry().center() - QPoint(width() / 2, height() / 2));
    };
    centre();
    // The style sheet's button widths settle after the first layout: centre again then.
    QTimer::singleShot(0, this, centre);
}
