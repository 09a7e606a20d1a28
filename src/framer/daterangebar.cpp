/*
 * Offers a date range in two linked ways: buttons for everything or one year, and two boxes for
 * the first and last date. setDates() fills both boxes with the same list and selects the whole of
 * it; later a button or a box changes the range, and rangeChanged() tells the page to read
 * dateFrom() and dateTo(). Filling or presetting the boxes blocks their signals and so announces
 * nothing by itself. Dates are compared as text, which needs zero-padded year-month-day form, and
 * the list must run newest first.
 */
#include "framer/daterangebar.h"

#include "common/Logger.h"
#include "common/Prompt.h"
#include "common/constants.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QToolButton>

#include <algorithm>
#include <functional>

namespace {

// The position is also the index into m_buttons: 0 for all dates, 1 to 3 for years.
const char *const kButtonNames[4] = {"btnAllDate", "btnYear1", "btnYear2", "btnYear3"};

} // namespace

DateRangeBar::DateRangeBar(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("dateRangeBar"));
    auto *row = new QHBoxLayout(this);
    row->setObjectName(QStringLiteral("dateRangeBarLayout"));
    row->setSpacing(0);
    row->setContentsMargins(0, 0, 0, 0);

    // Left: the page's own choice (if any), then the range buttons.
    auto *buttons = new QWidget(this);
    buttons->setObjectName(QStringLiteral("rangeButtons"));
    // 65 is the 20 above, the 32 of a button and the 13 below; the controls on the right also
    // start at 20 and are 32 high, so both sides line up.
    buttons->setFixedHeight(65);
    buttons->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_buttonRow = new QHBoxLayout(buttons);
    m_buttonRow->setSpacing(8);
    m_buttonRow->setContentsMargins(20, 20, 0, 13);
    for (int i = 0; i < 4; ++i) {
        auto *b = new QToolButton(buttons);
        b->setObjectName(QLatin1String(kButtonNames[i]));
        b->setFixedSize(60, 32);
        b->setCursor(Qt::PointingHandCursor);
        b->setStyleSheet(QSS_BUTTON_WHITE);
        b->hide();
        m_buttonRow->addWidget(b);
        m_buttons[i] = b;
        connect(b, &QToolButton::clicked, this, [this, i] { onRangeButton(i); });
    }
    m_buttons[0]->setText(QStringLiteral("全部"));
    row->addWidget(buttons, 0, Qt::AlignLeft | Qt::AlignVCenter);
    row->addStretch(1);

    // Right: the first and the last register date of the range. The boxes are wide enough for
    // a whole date in the program's font.
    auto *boxes = new QWidget(this);
    boxes->setObjectName(QStringLiteral("rangeBoxes"));
    boxes->setFixedSize(350, 65);
    m_lblDateRange = new QLabel(QStringLiteral("时间范围"), boxes);
    m_lblDateRange->setObjectName(QStringLiteral("lblDateRange"));
    m_lblDateRange->setGeometry(15, 20, 60, 32);
    m_from = new QComboBox(boxes);
    m_from->setObjectName(QStringLiteral("cbxDateFrom"));
    m_from->setGeometry(83, 20, 115, 32);
    m_lblDateRangeTo = new QLabel(QStringLiteral("至"), boxes);
    m_lblDateRangeTo->setObjectName(QStringLiteral("lblDateRangeTo"));
    m_lblDateRangeTo->setGeometry(205, 20, 20, 32);
    m_lblDateRangeTo->setAlignment(Qt::AlignCenter);
    m_to = new QComboBox(boxes);
    m_to->setObjectName(QStringLiteral("cbxDateTo"));
    m_to->setGeometry(229, 20, 115, 32);
    row->addWidget(boxes);

    for (QLabel *label : {m_lblDateRange, m_lblDateRangeTo})
        label->setStyleSheet(QSS_LABEL);
    for (QComboBox *box : {m_from, m_to}) {
        box->setStyleSheet(QSS_COMBO);
        box->setItemDelegate(new QStyledItemDelegate(box));
        box->view()->window()->setWindowFlags(Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
        connect(box, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &DateRangeBar::onBoxChanged);
    }
    setFixedHeight(65);
}

// Sorting in descending order before the cut makes max keep the latest years.
QStringList DateRangeBar::yearsOf(const QStringList &dates, int max)
{
    QStringList years;
    for (const QString &date : dates) {
        const QString year = date.left(4);
        if (!year.isEmpty() && !years.contains(year))
            years << year;
    }
    std::sort(years.begin(), years.end(), std::greater<QString>());
    return years.mid(0, max);
}

// Both bounds are inclusive, and the order of the list does not matter. Without a date in the
// range both strings are empty; a single match fills both.
QStringList DateRangeBar::latestAndEarliest(const QStringList &dates, const QString &from, const QString &to)
{
    QString latest, earliest;
    for (const QString &date : dates) {
        if (date < from || date > to)
            continue;
        if (latest.isEmpty() || date > latest)
            latest = date;
        if (earliest.isEmpty() || date < earliest)
            earliest = date;
    }
    return {latest, earliest};
}

void DateRangeBar::setDates(const QStringList &dates)
{
    LOG_START("Param:%d", int(dates.size()));
    m_dates = dates;
    m_years = yearsOf(dates);
    const int n = m_years.size();
    m_buttons[0]->setVisible(n > 0);
    // From left to right: all dates, then the years oldest first.
    for (int i = 0; i < 3; ++i) {
        // m_years runs newest first, so it is read from its end: with 2024 and 2023 the first year
        // button gets 2023, the second 2024, and the third is hidden and emptied.
        m_buttons[i + 1]->setVisible(i < n);
        m_buttons[i + 1]->setText(i < n ? m_years.at(n - 1 - i) : QString());
    }
    for (QComboBox *box : {m_from, m_to}) {
        const QSignalBlocker block(box);
        box->clear();
        box->addItems(dates);
    }
    selectYear(QString());
    LOG_END("%s", "");
}

QString DateRangeBar::dateFrom() const
{
    return m_from->currentText();
}

QString DateRangeBar::dateTo() const
{
    return m_to->currentText();
}

// An empty or unknown date falls back to index 0, the newest entry. Signals are blocked because
// selectYear() sets the boxes one after the other: going from 2022 to 2024, the first date would
// for a moment be later than the last, and onBoxChanged() would show its message.
void DateRangeBar::setBox(QComboBox *box, const QString &date)
{
    const QSignalBlocker block(box);
    const int index = date.isEmpty() ? 0 : box->findText(date);
    box->setCurrentIndex(index < 0 ? 0 : index);
}

void DateRangeBar::selectYear(const QString &year)
{
    const QString from = (year.isEmpty() ? QStringLiteral("1000") : year) + QStringLiteral("-01-01");
    const QString to = (year.isEmpty() ? QStringLiteral("9999") : year) + QStringLiteral("-12-31");
    // Narrows the calendar bounds to dates that are in the list, since the boxes can show no
    // others.
    const QStringList range = latestAndEarliest(m_dates, from, to);
    setBox(m_from, range.at(1));
    setBox(m_to, range.at(0));
    // -1 leaves every button white when no year matches. isVisibleTo() works even before the bar
    // itself is on screen.
    int index = year.isEmpty() ? 0 : -1;
    for (int i = 1; i < 4 && index < 0; ++i)
        if (m_buttons[i]->isVisibleTo(this) && m_buttons[i]->text() == year)
            index = i;
    highlight(index);
}

void DateRangeBar::highlight(int index)
{
    for (int i = 0; i < 4; ++i)
        m_buttons[i]->setStyleSheet(i == index ? QSS_BUTTON_BLUE : QSS_BUTTON_WHITE);
}

// The buttons' container becomes the parent and so owns the widget. A later call puts its widget
// to the left of an earlier one.
void DateRangeBar::setLeadingWidget(QWidget *widget)
{
    widget->setParent(m_buttonRow->parentWidget());
    m_buttonRow->insertWidget(0, widget);
}

void DateRangeBar::onRangeButton(int index)
{
    const QString year = index == 0 ? QString() : m_buttons[index]->text();
    LOG_START("Param:%s", year.toUtf8().constData());
    selectYear(year);
    highlight(index);
    // Sent once, after both boxes are set, so a page reads two matching ends.
    emit rangeChanged();
    LOG_END("%s", "");
}

void DateRangeBar::onBoxChanged()
{
    // Both lists run newest first: a smaller index of the first date is a later date.
    if (m_from->currentIndex() < m_to->currentIndex()) {
        // A reversed range is not announced. Equal indexes pass and give a range of one date.
        showMessage(PromptIcon::Critical, QStringLiteral("I0005"), QString(), QString(), this);
        return;
    }
    emit rangeChanged();
}
