/*
 * Records the opening of the tab, then creates the average-holding page and has
 * comparepage::buildTabFrame lay it out inside this widget.
 */
#include "forms/compare/avgcountperaccountformio.h"

#include "DBSrc/dbburiedpoint.h"
#include "common/Logger.h"
#include "common/constants.h"
#include "forms/compare/avgcountperaccountformio_analyze.h"
#include "forms/compare/comparepagekit.h"

avgCountPerAccountFormIO::avgCountPerAccountFormIO(QTabWidget *tabWidget, QWidget *parent)
    : QWidget(parent), m_tabWidget(tabWidget)
{
    doInit();
}

avgCountPerAccountFormIO::~avgCountPerAccountFormIO() = default;

void avgCountPerAccountFormIO::doInit()
{
    LOG_START("%s", "");
    ClickRecorder click(QStringLiteral("户均持股分析"));
    // Made without a parent: buildTabFrame puts the page into a layout inside this frame, which
    // then owns and deletes it.
    m_page = new avgCountPerAccountFormIO_analyze(m_tabWidget);
    comparepage::buildTabFrame(this, QStringLiteral("avgCountPerAccountFormIO"), m_page);
    LOG_END("%s", "");
}
