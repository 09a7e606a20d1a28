#pragma once
// One holder label offered as a choice in the holder-search advanced dialog; it carries the
// label's code. The dialog makes it checkable. The caption is the label's name elided to the
// button's width; the whole name is the tool tip.
#include <QPushButton>
#include <QResizeEvent>

class LumoAdvanceSearchLabelButton : public QPushButton
{
    Q_OBJECT
public:
    LumoAdvanceSearchLabelButton(const QString &text, const QString &labelCode, QWidget *parent = nullptr)
        : QPushButton(text, parent), m_labelCode(labelCode)
    {
        setToolTip(text);
    }
    QString getLabelCode() const { return m_labelCode; }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        // The frame and a little padding on either side of the caption.
        constexpr int kMargins = 8;
        setText(fontMetrics().elidedText(toolTip(), Qt::ElideRight, qMax(0, event->size().width() - kMargins)));
        QPushButton::resizeEvent(event);
    }

private:
    QString m_labelCode;
};
