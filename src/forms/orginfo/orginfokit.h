#pragma once
// What the section pages of the institution tab share: the guarded reply (a single-shot
// timer whose running state decides whether a reply is still wanted), the value cells of
// the base-information grids and the list table set-up.
#include "InterfaceHttps/httpapi.h"
#include "common/OrgInfoCharts.h"
#include "common/constants.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QLabel>
#include <QPixmap>
#include <QTableWidget>
#include <QTableWidgetItem>
#include <QScrollBar>
#include <QTimer>

namespace orginfo {

inline const QString &emptyValue()
{
    static const QString text = QStringLiteral("  --");
    return text;
}

inline QString greyLabelStyle(const QString &size = FONT_SIZE_NORMAL)
{
    return QStringLiteral("color:rgb(85,85,85);font-size:") + size + QStringLiteral(";font-Family:'") + FONT_FAMILY
           + QStringLiteral("';border:0px;");
}

// Starts the reply guard with the configured time.
inline void startGuard(QTimer *timer)
{
    timer->start(replyTimeoutMs());
}

// Gives a page's client the guard's time, so that its request ends with the wait.
inline void guardClient(HttpApi *client)
{
    client->setTimeout(replyTimeoutMs());
}

// Why the client's last reply was no answer ("" for a valid one, also an empty one).
inline QString failureOf(const HttpApi *client)
{
    return client ? service::failureText(client->lastFailure()) : QString();
}

// The empty state of a chart section: the picture and "暂无数据" for a valid empty answer, the
// reason alone for a failure.
inline void showEmptyState(QLabel *picture, QLabel *tip, const QString &failure)
{
    if (failure.isEmpty()) {
        picture->setPixmap(QPixmap(QStringLiteral("://images/iconNull.png")));
        picture->show();
    } else {
        picture->hide();
    }
    tip->setText(failure.isEmpty() ? QStringLiteral("暂无数据") : failure);
    tip->show();
}

// The reason a guarded wait ended without any reply.
inline QString guardTimeoutText()
{
    service::Failure f;
    f.fault = service::Fault::Timeout;
    f.seconds = (replyTimeoutMs() + 999) / 1000;
    return service::failureText(f);
}

// A label cell of a base-information grid.
inline QTableWidgetItem *labelCell(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignCenter);
    item->setBackground(QColor(247, 247, 247));
    return item;
}

// A value cell: two blanks and the value with the value as tool tip, or "  --".
inline QTableWidgetItem *valueCell(const QString &value, const QString &unit = QString())
{
    auto *item = new QTableWidgetItem;
    item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    if (value.isEmpty()) {
        item->setText(emptyValue());
    } else {
        item->setText(QStringLiteral("  ") + value + unit);
        item->setToolTip(value + unit);
    }
    return item;
}

// A grid that shows fixed cells: no headers, scroll bars, editing, selection or focus.
inline void setUpGrid(QTableWidget *t, int columns, int rows)
{
    t->horizontalHeader()->setVisible(false);
    t->verticalHeader()->setVisible(false);
    t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionMode(QAbstractItemView::NoSelection);
    t->setFrameShape(QFrame::NoFrame);
    t->setFocusPolicy(Qt::NoFocus);
    t->setColumnCount(columns);
    t->setRowCount(rows);
    t->setStyleSheet(greyLabelStyle());
}

// A list table with a 32-pixel header, whole-row selection and the thin scroll bar.
inline void setUpList(QTableWidget *t, const QStringList &headers, bool clickable)
{
    t->setColumnCount(headers.size());
    t->setHorizontalHeaderLabels(headers);
    t->verticalHeader()->setVisible(false);
    t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    t->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setFrameShape(QFrame::NoFrame);
    t->setFocusPolicy(Qt::NoFocus);
    t->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    t->horizontalHeader()->setSectionsClickable(clickable);
    t->horizontalHeader()->setSortIndicatorShown(clickable);
    t->horizontalHeader()->setDefaultSectionSize(10);
    t->horizontalHeader()->setStretchLastSection(true);
    t->horizontalHeader()->setStyleSheet(QSS_HEADER_32);
    t->verticalScrollBar()->setStyleSheet(QSS_VSCROLL_HEADER_32);
    // The selected row keeps the grey text on its light background.
    t->setStyleSheet(QSS_TABLE_WIDGET + QStringLiteral("QTableWidget{selection-color:rgb(85,85,85);}"));
}

// A cell holding a number as data (sorting is numeric), aligned as given.
inline QTableWidgetItem *numberCell(const QVariant &value, Qt::Alignment alignment)
{
    auto *item = new QTableWidgetItem;
    item->setData(Qt::DisplayRole, value);
    item->setTextAlignment(alignment);
    return item;
}

inline double toNumber(const QString &text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    return ok && qIsFinite(v) ? v : 0.0;
}

} // namespace orginfo

namespace orginfo {
// A proposed file name made from a service name: path separators become "_", so the file
// stays in the folder the user picks.
inline QString safeFileName(QString name)
{
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    name.replace(QLatin1Char('\\'), QLatin1Char('_'));
    return name;
}
} // namespace orginfo
