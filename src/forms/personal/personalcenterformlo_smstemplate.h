#pragma once
// "短信模板" of the personal centre: the stored SMS templates by title (newest save first),
// each with "编辑" and "删除", and "新增模板" below the list.
#include <QWidget>

class QTableWidget;
class QToolButton;
class dbPersonalCenter;

class personalCenterFormLo_smsTemplate : public QWidget
{
    Q_OBJECT
public:
    explicit personalCenterFormLo_smsTemplate(QWidget *parent = nullptr);
    ~personalCenterFormLo_smsTemplate() override;

    // Reads and shows the templates; a reading that fails keeps the rows shown (an empty list
    // says "数据未能读取。" over it).
    void showSmsTemplateList();
    QTableWidget *templateTable() const { return twSmsTemplateList; }

public slots:
    void editSmsTemplate(const QString &sSmsId);
    void deleteSmsTemplate(const QString &sSmsId);
    void on_btnNewSmsTemplate_clicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void doInit();

    dbPersonalCenter *m_db = nullptr;
    QTableWidget *twSmsTemplateList = nullptr;
    class QLabel *lblUnread = nullptr;
    QToolButton *btnNewSmsTemplate = nullptr;
};
