#pragma once
// The two checks of the behaviour analysis start dialog on the registers of the current stock.
#include <QObject>

class dbMateHolderLabelPop : public QObject
{
    Q_OBJECT
public:
    // Imported registers of the stock.
    int checkFilesCount() const;
    // True when the registers of the stock, leaving out "t5" and "NA", are of exactly one kind.
    bool checkAllFileType() const;
};
