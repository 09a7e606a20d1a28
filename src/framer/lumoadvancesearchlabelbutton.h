#pragma once
// One holder label offered as a choice in the holder-search advanced dialog; it carries the
// label's code. The dialog makes it checkable.
#include <QPushButton>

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

private:
    QString m_labelCode;
};
