#pragma once
// Stands in for a page whose function this installation does not offer yet.
#include <QWidget>

class UnavailablePage : public QWidget
{
    Q_OBJECT
public:
    UnavailablePage(const QString &pageClass, QWidget *parent = nullptr);
};
