#pragma once
// Announces a newer version with its notes.
#include "app/borderdialog.h"

class CheckUpdatePopForm : public BorderDialog
{
    Q_OBJECT
public:
    CheckUpdatePopForm(const QString &version, const QString &notes, QWidget *parent = nullptr);
};
