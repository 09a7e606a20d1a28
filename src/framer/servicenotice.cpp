/*
 * Covers a section with a centred text and takes it away again. No state is kept outside the
 * widgets: the label is found by its object name among the section's children, is created on the
 * first show() and is reused afterwards.
 */
#include "framer/servicenotice.h"

#include "common/constants.h"

#include <QEvent>
#include <QLabel>
#include <QWidget>

namespace servicenotice {

namespace {

const char kName[] = "lblServiceNotice";

// Keeps the notice over the whole section.
class Cover : public QObject
{
public:
    // As a child of the label the filter lives exactly as long as the pointer it uses.
    Cover(QLabel *label, QWidget *section) : QObject(label), m_label(label)
    {
        section->installEventFilter(this);
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The filter is installed on the section alone, so watched is that widget, already at its
        // new size.
        if (event->type() == QEvent::Resize)
            m_label->setGeometry(static_cast<QWidget *>(watched)->rect());
        return false;
    }

private:
    QLabel *m_label;
};

QLabel *noticeOf(const QWidget *section)
{
    // Looking at direct children only keeps a notice in a nested section from being taken for this
    // one's.
    return section ? section->findChild<QLabel *>(QLatin1String(kName), Qt::FindDirectChildrenOnly) : nullptr;
}

} // namespace

void show(QWidget *section, const QString &text)
{
    if (!section)
        return;
    if (text.isEmpty()) {
        hide(section);
        return;
    }
    QLabel *label = noticeOf(section);
    if (!label) {
        label = new QLabel(section);
        label->setObjectName(QLatin1String(kName));
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        label->setAutoFillBackground(true);
        label->setStyleSheet(QStringLiteral("QLabel{background:white;color:rgb(85,85,85);font-size:") + FONT_SIZE_NORMAL
                             + QStringLiteral(";font-family:'") + FONT_FAMILY + QStringLiteral("';border:none;}"));
        new Cover(label, section);
    }
    label->setText(text);
    // The filter acts only on later resizes, so the present size is set here.
    label->setGeometry(section->rect());
    // Children added since the last call would otherwise lie above the notice.
    label->raise();
    label->show();
}

void hide(QWidget *section)
{
    if (QLabel *label = noticeOf(section))
        label->hide();
}

QString shownText(const QWidget *section)
{
    const QLabel *label = noticeOf(section);
    // isHidden() tells whether the label itself was hidden, so a notice counts as shown even while
    // its section is not on screen. A hidden label keeps its old text, which must not be returned.
    return label && !label->isHidden() ? label->text() : QString();
}

} // namespace servicenotice
