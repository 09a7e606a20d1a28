#pragma once
// The frame of the holder information inquiry that the main window puts into tab 0: a scroll
// area holding the page holderSearchFormLO_Search. doRefreshHolderListSignal (emitted by the
// main window after the label definitions changed) makes the page search again.
#include <QWidget>

class QTabWidget;
class holderSearchFormLO_Search;

class holderSearchFormLO : public QWidget
{
    Q_OBJECT
public:
    explicit holderSearchFormLO(QTabWidget *tabWidget, QWidget *parent = nullptr);

    holderSearchFormLO_Search *page() const { return m_page; }

signals:
    void doRefreshHolderListSignal();

public slots:
    void refreshHolderListSlot();

private:
    void doInit();

    QTabWidget *m_tabWidget = nullptr;
    holderSearchFormLO_Search *m_page = nullptr;
    QWidget *wSearchList = nullptr;
};
