/*
 * One table drives the tiles: initUI adds a tile for each row, and initConnect finds it again by
 * its key and ties its click to the row's slot, which emits the matching signal. The constructor
 * must therefore call initUI first.
 */
#include "app/centerwindow.h"

#include "common/Logger.h"
#include "common/constants.h"
#include "framer/fnavgationbar.h"

#include <QPushButton>
#include <QToolButton>

namespace {
struct Tile
{
    const char *key;
    const char *caption;
    void (CenterWindow::*slot)();
};

// Two rows share a caption, so only the key tells them apart. MainWindow checks tiles by the
// numbers 0, 1 and 6, the places of the first, second and last rows here; moving a row means
// changing those numbers too.
const Tile kTiles[] = {
    {"LatestShareholderProfile", "最新股东概况", &CenterWindow::doLatestShareholderProfile},
    {"LatestShareholderProfileAB", "最新股东概况", &CenterWindow::doLatestShareholderProfileAB},
    {"ShareholdersComparisonAnalysis", "股东对比分析", &CenterWindow::doShareholdersComparisonAnalysis},
    {"InstitutionalShareholderAnalysis", "机构股东分析", &CenterWindow::doInstitutionalShareholderAnalysis},
    {"CreditShareholdersAnalysis", "信用股东分析", &CenterWindow::doCreditShareholdersAnalysis},
    {"ShareholderInformationInquiry", "股东信息查询", &CenterWindow::doShareholderInformationInquiry},
    {"ShareholderDataManagement", "股东数据管理", &CenterWindow::doShareholderDataManagement},
};
} // namespace

CenterWindow::CenterWindow(QWidget *parent) : FCenterWindow(parent)
{
    initUI();
    initConnect();
}

void CenterWindow::initUI()
{
    LOG_START("%s", "");
    for (const Tile &tile : kTiles)
        navgationBar()->addNavgationTile(QString::fromUtf8(tile.caption), QString::fromLatin1(tile.key));
    navgationBar()->addRightButton(QStringLiteral("股东大会现场服务工具"), QStringLiteral(":/image/image/newInfo.png"));
    setAlignment();
    LOG_END("%s", "");
}

void CenterWindow::initConnect()
{
    LOG_START("%s", "");
    const QMap<QString, QWidget *> tiles = navgationBar()->tileMap();
    for (const Tile &tile : kTiles) {
        if (auto *button = qobject_cast<QPushButton *>(tiles.value(QString::fromLatin1(tile.key))))
            connect(button, &QPushButton::clicked, this, tile.slot);
    }
    connect(navgationBar()->rightButton(), &QToolButton::clicked, this, &CenterWindow::doShareholderMeetingTools);
    LOG_END("%s", "");
}

// Hides every tile before showing the named ones, so an empty list leaves none. Unknown keys are
// skipped, and the order of keys does not move a tile.
void CenterWindow::setVisibleTiles(const QStringList &keys)
{
    const QMap<QString, QWidget *> tiles = navgationBar()->tileMap();
    for (QWidget *tile : tiles)
        tile->hide();
    for (const QString &key : keys) {
        if (QWidget *tile = tiles.value(key))
            tile->show();
    }
}
