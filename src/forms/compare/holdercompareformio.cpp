#include "forms/compare/holdercompareformio.h"

#include "DBSrc/dbburiedpoint.h"
#include "InterfaceHttps/lumostockpricehttp.h"
#include "common/Logger.h"
#include "common/constants.h"
#include "forms/compare/comparepagekit.h"
#include "forms/compare/holdercompareformio_analyze.h"

namespace {
bool g_stockPriceRequestEnabled = true;
}

void holderCompareFormIO::setStockPriceRequestEnabled(bool enabled)
{
    g_stockPriceRequestEnabled = enabled;
}

holderCompareFormIO::holderCompareFormIO(QTabWidget *tabWidget, QWidget *parent)
    : QWidget(parent), m_tabWidget(tabWidget)
{
    doInit();
}

holderCompareFormIO::~holderCompareFormIO() = default;

void holderCompareFormIO::doInit()
{
    LOG_START("%s", "");
    ClickRecorder click(QStringLiteral("股东对比分析"));
    if (g_stockPriceRequestEnabled) {
        // The prices still missing for the register dates are fetched and stored; the page shows
        // "--" until they are there and is not refreshed by the reply.
        auto *prices = new LumoStockPriceHttp(this);
        prices->sendGetStockPriceInfoRequest();
    }
    m_page = new holderCompareFormIO_Analyze(m_tabWidget);
    comparepage::buildTabFrame(this, QStringLiteral("holderCompareFormIO"), m_page);
    LOG_END("%s", "");
}
