#pragma once
// "系统设置": whether the program scales itself to the screen's DPI at the next start.
#include "app/borderdialog.h"

class QCheckBox;
class QLabel;
class QSettings;
class QStackedWidget;
class QToolButton;

class SettingsGeneral : public BorderDialog
{
    Q_OBJECT
public:
    explicit SettingsGeneral(QWidget *parent = nullptr);
    ~SettingsGeneral() override;

private slots:
    void on_tBtnClose_clicked();

private:
    void buildForm();
    QSettings *m_settings = nullptr;
    QLabel *m_lblTitle = nullptr;
    QToolButton *m_tBtnClose = nullptr;
    QToolButton *m_tBtnGeneralSetting = nullptr;
    QStackedWidget *m_stackedWidget = nullptr;
    QCheckBox *m_cbHighDpi = nullptr;
};
