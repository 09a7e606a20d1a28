#pragma once
// A date edit that can also show no date at all: a missing or unparsable date shows as an
// empty field instead of a made-up one. Typing a digit or opening the calendar fills in
// today's date; Backspace over the whole text empties the field again.
#include <QDateEdit>

class QLineEdit;

class QDateEditEx : public QDateEdit
{
    Q_OBJECT
public:
    explicit QDateEditEx(QWidget *parent = nullptr);

    bool isNull() const { return null; }
    void setNull(bool isNull);
    void clearDate() { setNull(true); }
    // The text the user sees (empty while null).
    QString shownText() const;

    QValidator::State validate(QString &input, int &pos) const override;

public slots:
    // A valid value shows it; an invalid one empties the field and keeps the value held.
    void setDateTime(const QDateTime &dateTime);
    void setDate(const QDate &date);
    void setTime(const QTime &time);

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    QLineEdit *inner() const;
    bool null = false;
};
