#pragma once
// Stands in for a page whose function this installation does not offer yet.
#include <QWidget>

class UnavailablePage : public QWidget
{
    Q_OBJECT
public:
    UnavailablePage(const QString &pageClass, QWidget *parent = nullptr);
};

// Tells the user that a function reached from a page (a button of a later installation) is
// not offered yet; an information message through the prompt seam. feature names it in the log.
void showUnavailableFeature(const QString &feature, QWidget *parent = nullptr);
