#pragma once
// The data-presence tests of the main window: whether the current share class has register
// rows (holdings) and credit rows. A count that cannot be read is -1: the page is opened, and
// its own readings say why they fail, rather than "nothing imported".
#include <QObject>

class dbMainwindowLO : public QObject
{
    Q_OBJECT
public:
    explicit dbMainwindowLO(QObject *parent = nullptr) : QObject(parent) {}
    // Rows of creditDetailTable of the current stock code.
    int getCreditDatas();
    // Rows of holdingDetailTable of the current stock code; all rows of the union view in the
    // A+B view (empty current code).
    int getHolderDetailDatas();
};
