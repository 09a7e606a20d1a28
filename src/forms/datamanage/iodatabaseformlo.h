#pragma once
// The tab "数据备份管理": a frame around the backup page.
#include <QWidget>

class IODataBase;
class LumoFundProduct;

namespace Ui {
class IODataBaseFormLO;
}

class IODataBaseFormLO : public QWidget
{
    Q_OBJECT
public:
    explicit IODataBaseFormLO(LumoFundProduct *fundProduct, QWidget *parent = nullptr);
    ~IODataBaseFormLO() override;

    IODataBase *page() const { return m_page; }

private:
    Ui::IODataBaseFormLO *ui;
    LumoFundProduct *m_fundProduct;
    IODataBase *m_page;
};
