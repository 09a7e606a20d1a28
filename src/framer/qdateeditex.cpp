#include "framer/qdateeditex.h"

#include <QCalendarWidget>
#include <QKeyEvent>
#include <QLineEdit>

QDateEditEx::QDateEditEx(QWidget *parent) : QDateEdit(parent) {}

QLineEdit *QDateEditEx::inner() const
{
    return findChild<QLineEdit *>(QStringLiteral("qt_spinbox_lineedit"));
}

QString QDateEditEx::shownText() const
{
    // While null the field is blank whatever the base edit has last written into it.
    if (null)
        return QString();
    const QLineEdit *edit = inner();
    return edit ? edit->text() : text();
}

void QDateEditEx::setNull(bool isNull)
{
    null = isNull;
    QLineEdit *edit = inner();
    if (null && edit && !edit->text().isEmpty()) {
        // The spin box must not read the empty text back as a value, or it would put a date
        // of its own choosing into the field.
        const bool blocked = edit->blockSignals(true);
        edit->clear();
        edit->blockSignals(blocked);
    }
}

void QDateEditEx::setDateTime(const QDateTime &dateTime)
{
    if (!dateTime.isValid()) {
        setNull(true);
        return;
    }
    null = false;
    QDateEdit::setDateTime(dateTime);
    // The base edit only redraws when the value changes; the field was empty.
    QLineEdit *edit = inner();
    if (edit && edit->text().isEmpty())
        edit->setText(textFromDateTime(dateTime));
}

void QDateEditEx::setDate(const QDate &date)
{
    if (!date.isValid()) {
        setNull(true);
        return;
    }
    setDateTime(QDateTime(date, time()));
}

void QDateEditEx::setTime(const QTime &time)
{
    if (!time.isValid()) {
        setNull(true);
        return;
    }
    setDateTime(QDateTime(date(), time));
}

QValidator::State QDateEditEx::validate(QString &input, int &pos) const
{
    return null ? QValidator::Acceptable : QDateEdit::validate(input, pos);
}

void QDateEditEx::showEvent(QShowEvent *event)
{
    setNull(null);
    QDateEdit::showEvent(event);
}

void QDateEditEx::paintEvent(QPaintEvent *event)
{
    setNull(null);
    QDateEdit::paintEvent(event);
}

void QDateEditEx::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if (null && key >= Qt::Key_0 && key <= Qt::Key_9) {
        setDateTime(QDateTime::currentDateTime());
    } else if (null && key == Qt::Key_Tab) {
        QAbstractSpinBox::keyPressEvent(event);
        return;
    } else if (key == Qt::Key_Backspace) {
        const QLineEdit *edit = inner();
        if (edit && edit->selectedText() == edit->text()) {
            setNull(true);
            event->accept();
            return;
        }
    }
    QDateEdit::keyPressEvent(event);
}

void QDateEditEx::mousePressEvent(QMouseEvent *event)
{
    const bool wasNull = null;
    QDateEdit::mousePressEvent(event);
    if (wasNull && calendarWidget() && calendarWidget()->isVisible())
        setDateTime(QDateTime::currentDateTime());
}

bool QDateEditEx::focusNextPrevChild(bool next)
{
    return null ? QWidget::focusNextPrevChild(next) : QDateEdit::focusNextPrevChild(next);
}
