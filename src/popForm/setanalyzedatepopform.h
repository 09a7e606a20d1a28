#pragma once
// Asks for the register date ("股东数据期数") of a register file that carries none, such as a
// Shanghai s1/s1c register: pre-filled with the date read from the file name, the file's name
// shown beside it. OK with an empty field is refused (I0047).
#include "popForm/draggablepopup.h"


class QDateEditEx;
class QLabel;
class QToolButton;
class QWidget;

class setAnalyzeDatePopForm : public DraggablePopup
{
    Q_OBJECT
public:
    setAnalyzeDatePopForm(const QString &date, const QString &fileName, QWidget *parent = nullptr);

    // The constructor's date until OK succeeds, then the chosen date ("yyyy-MM-dd").
    QString getAnalyzeDate() const { return analyzeDate; }
    QDateEditEx *dateEdit() const { return dateEditAnalyzeDate; }

    // Runs the dialog through the dialog seam: true with the chosen date in `date` when the
    // user confirmed, false (date unchanged) when cancelled.
    static bool ask(QString &date, const QString &fileName);

private slots:
    void on_pBtnOk_clicked();
    void on_pBtnCancel_clicked() { reject(); }
    void on_btnClose_clicked() { reject(); }

private:
    void buildForm();
    void doInit();

    QString fileName;
    QString analyzeDate;

    QWidget *wBackground = nullptr;
    QLabel *lblTitle = nullptr;
    QLabel *lblShowFileName = nullptr;
    QLabel *lblFileName = nullptr;
    QLabel *lblAnalyzeDate = nullptr;
    QWidget *wtAnalyzeDate = nullptr;
    QDateEditEx *dateEditAnalyzeDate = nullptr;
    QWidget *wBottomArea = nullptr;
    QToolButton *pBtnOk = nullptr;
    QToolButton *pBtnCancel = nullptr;
    QToolButton *btnClose = nullptr;
};
