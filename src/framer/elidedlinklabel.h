#pragma once
// A link that stands in a table cell (a holder name that opens the holder's tab): the name in
// the link colour, cut with "…" to the label's width as the lists cut their texts, the whole
// name in the tooltip. A click on it emits linkActivated(href).
#include <QLabel>
#include <QString>

class ElidedLinkLabel : public QLabel
{
    Q_OBJECT
public:
    ElidedLinkLabel(const QString &href, const QString &name, QWidget *parent = nullptr);

    QString name() const { return m_name; }
    // The text shown: the name, or its start and "…" when the name is wider than the label.
    QString shownName() const { return m_shown; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void showName();

    QString m_href;
    QString m_name;
    QString m_shown;
};
