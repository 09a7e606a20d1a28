#include "framer/elidedlinklabel.h"

#include "common/constants.h"

#include <QFontMetrics>
#include <QResizeEvent>

ElidedLinkLabel::ElidedLinkLabel(const QString &href, const QString &name, QWidget *parent)
    : QLabel(parent), m_href(href), m_name(name)
{
    // The label's own font is the link's, so that the cut is measured in what is drawn.
    setStyleSheet(QStringLiteral("QLabel{font-size:") + FONT_SIZE_NORMAL + QStringLiteral(";font-family:'") + FONT_FAMILY
                  + QStringLiteral("';}"));
    setTextFormat(Qt::RichText);
    // The label takes the cell's width, whatever the name's: what does not fit is cut.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setToolTip(name);
    showName();
}

void ElidedLinkLabel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    showName();
}

void ElidedLinkLabel::showName()
{
    ensurePolished();
    const int room = contentsRect().width() - 2 * margin();
    const QString shown = fontMetrics().elidedText(m_name, Qt::ElideRight, qMax(0, room));
    if (shown == m_shown && !text().isEmpty())
        return;
    m_shown = shown;
    setText(QStringLiteral("<a style='color:rgb(16, 142, 233);text-decoration:none;' href=") + m_href
            + QStringLiteral(">") + m_shown.toHtmlEscaped() + QStringLiteral("</a>"));
}
