#pragma once
// The backup page: copies the company database to a file of the user's choice and restores
// such a copy in its place, then upgrades it and asks the online services again for the data
// that depend on the holder list. The file work is dbIODatabase's.
#include <QString>
#include <QWidget>

#include <functional>

class LumoFundProduct;
class dbIODatabase;

namespace Ui {
class IODataBase;
}

// The online refreshes after a restore; by default they run the service clients, each a
// child of the page. Tests replace them.
struct IODataBaseServices
{
    // Fund products of the holders (a dbFundProductInfoTable child of the client: getAllHolderInfo, then
    // LumoFundProduct::setFundProductInfoTable and sendGetFundProductInfo(holders, false)).
    static std::function<void(LumoFundProduct *fundProduct, QObject *page)> refreshFundProducts;
    // A new LumoStockPriceHttp child of page, sendGetStockPriceInfoRequest().
    static std::function<void(QObject *page)> requestStockPrices;
    // A new LumoSharesChangeEvent child of page, sendGetSharesChangeEvent().
    static std::function<void(QObject *page)> requestSharesChange;
};

class IODataBase : public QWidget
{
    Q_OBJECT
public:
    explicit IODataBase(LumoFundProduct *fundProduct, QWidget *parent = nullptr);
    ~IODataBase() override;

    bool isLumoAnalyzeDB(const QString &path);

public slots:
    void on_btnExportDB_clicked();
    void on_btnImportDB_clicked();
    void updateProgress();

private:
    void getFundProductInfo();
    // "I0013", or "E0162" when the restored database could not be upgraded; where the
    // replaced one was kept.
    void finishProgress(bool upgraded);
    // "E0126": the work database is damaged (what was found), where it lies, and the way back.
    void showDamage();
    QString startFolder();
    // The label's text over a bar that waits for its range; the bar's value.
    void showPhase(const QString &text);
    void showProgress(int value);
    // Bytes in the bar's units (bytes, or KiB for a database of more than 512 MiB).
    int barUnits(qint64 bytes) const;
    static qint64 barUnitFor(qint64 bytes);

    Ui::IODataBase *ui;
    dbIODatabase *m_db;
    QString m_importFileName;
    QString m_restoreNote; // after I0013's text: where the replaced database was kept
    qint64 m_barUnit = 1;
    LumoFundProduct *m_fundProduct;
};
