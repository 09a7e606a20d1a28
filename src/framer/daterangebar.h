#pragma once
// The range choice of the pages that follow the register dates over time (holding history,
// comparison trend, average holding, credit analysis): a button for all dates and up to three
// year buttons ("全部", then the years oldest first), and two boxes with the register dates,
// newest first, for the first and the last date of the range.
//
// A page hands the bar its register dates; the bar derives the year buttons from them, selects
// whole ranges itself and refuses a first date after the last one with "I0005". Whenever the
// user has chosen a usable range (a range button, or either box) it emits rangeChanged(); a
// page then draws its chart and refills its table for dateFrom() .. dateTo(). Choices made by
// the program (setDates, selectYear) emit nothing.
//
// Object names of the children, for styles and tests: btnAllDate, btnYear1, btnYear2, btnYear3,
// lblDateRange, cbxDateFrom, lblDateRangeTo, cbxDateTo.
#include <QString>
#include <QStringList>
#include <QWidget>

class QComboBox;
class QHBoxLayout;
class QLabel;
class QToolButton;

class DateRangeBar : public QWidget
{
    Q_OBJECT
public:
    explicit DateRangeBar(QWidget *parent = nullptr);

    // The register dates ("yyyy-MM-dd"), newest first. Fills both boxes, shows the year
    // buttons of the newest three years (all hidden without dates) and selects the whole range
    // with "全部" highlighted.
    void setDates(const QStringList &dates);
    QStringList dates() const { return m_dates; }
    // The years of the buttons, newest first (at most three).
    QStringList years() const { return m_years; }

    // The current range: the texts of the two boxes (empty without dates).
    QString dateFrom() const;
    QString dateTo() const;

    // Selects the earliest and the latest register date of a year (of all dates when year is
    // empty) and highlights its button ("全部" for all dates, none for a year without button).
    void selectYear(const QString &year = QString());

    // Puts a widget (a page's own choice, such as a type box with its label) in front of the
    // range buttons; the bar takes ownership.
    void setLeadingWidget(QWidget *widget);

    // Up to max distinct years of the dates, newest first.
    static QStringList yearsOf(const QStringList &dates, int max = 3);
    // The latest and the earliest date of dates within from .. to (texts compared as dates);
    // two empty texts when none lies in it.
    static QStringList latestAndEarliest(const QStringList &dates, const QString &from, const QString &to);

signals:
    // The user chose a range whose first date is not after its last one.
    void rangeChanged();

private:
    void onRangeButton(int index);
    void onBoxChanged();
    void highlight(int index);
    void setBox(QComboBox *box, const QString &date);

    QStringList m_dates;
    QStringList m_years;
    QHBoxLayout *m_buttonRow = nullptr;
    QToolButton *m_buttons[4] = {nullptr, nullptr, nullptr, nullptr};
    QLabel *m_lblDateRange = nullptr;
    QLabel *m_lblDateRangeTo = nullptr;
    QComboBox *m_from = nullptr;
    QComboBox *m_to = nullptr;
};
