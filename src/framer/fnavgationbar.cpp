/*
 * Collects checkable tiles and an optional right button, then arranges them in one go and keeps at
 * most one tile checked. The order of calls matters: addNavgationTile() and addRightButton() only
 * create and store their widgets, and setAlignment_topCenter() afterwards puts the stored ones
 * into the layout. A click and a call with an index both set the state of every tile in m_tiles,
 * which checkedIndex() reads back.
 */
#include "framer/fnavgationbar.h"

#include "common/Logger.h"
#include "common/constants.h"

#include <QHBoxLayout>
#include <QToolButton>

FCheckabelButton::FCheckabelButton(const QString &text) : QPushButton(text, nullptr)
{
    setFlat(true);
    setCheckable(true);
    setFixedSize(108, 96);
    setFocusPolicy(Qt::NoFocus);
    setObjectName(QStringLiteral("checkable"));
}

FNavgationBar::FNavgationBar(QWidget *parent) : QFrame(parent)
{
    LOG_START("%s", "");
    setObjectName(QStringLiteral("FNavgationBar"));
    LOG_END("%s", "");
}

void FNavgationBar::addNavgationTile(const QString &text, const QString &key)
{
    LOG_START("Param:%s", key.toUtf8().constData());
    auto *tile = new FCheckabelButton(text);
    m_tiles.append(tile);
    tile->setObjectName(key);
    tile->setCursor(Qt::PointingHandCursor);
    // The key finds the tile in the map; with a repeated key the map holds the later tile while
    // the list holds both.
    m_tileMap.insert(key, tile);
    connect(tile, &QPushButton::clicked, this, QOverload<>::of(&FNavgationBar::setButtonChecked));
    LOG_END("%s", "");
}

void FNavgationBar::addRightButton(const QString &text, const QString &iconPath)
{
    LOG_START("Param:%s", text.toUtf8().constData());
    m_rightButton = new QToolButton(this);
    m_rightButton->setObjectName(QStringLiteral("NavgationBarRight"));
    m_rightButton->setCursor(Qt::PointingHandCursor);
    m_rightButton->setIcon(QIcon(iconPath));
    m_rightButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_rightButton->setText(text);
    LOG_END("%s", "");
}

// Call it once, after the last tile is added: Qt refuses a second layout on a widget that already
// has one.
void FNavgationBar::setAlignment_topCenter()
{
    LOG_START("%s", "");
    m_mainLayout = new QHBoxLayout;
    if (m_rightButton) {
        m_leftLayout = new QHBoxLayout;
        m_leftLayout->setSpacing(0);
        m_leftLayout->setObjectName(QStringLiteral("horizontalLayoutLeft"));
        // The fixed space on the left offsets the button on the right, so the tiles stay near the
        // middle.
        m_leftLayout->addSpacerItem(new QSpacerItem(155, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
        m_mainLayout->addLayout(m_leftLayout);
    }
    m_tileLayout = new QHBoxLayout;
    m_tileLayout->addStretch();
    for (QPushButton *tile : qAsConst(m_tiles))
        m_tileLayout->addWidget(tile);
    m_tileLayout->addStretch();
    m_tileLayout->setContentsMargins(5, 0, 5, 0);
    m_tileLayout->setSpacing(0);
    m_mainLayout->addLayout(m_tileLayout);
    if (m_rightButton) {
        m_rightLayout = new QHBoxLayout;
        m_rightLayout->setSpacing(0);
        m_rightLayout->setObjectName(QStringLiteral("horizontalLayoutRight"));
        m_rightLayout->addWidget(m_rightButton);
        m_mainLayout->setContentsMargins(0, 0, 0, 0);
        m_mainLayout->addLayout(m_rightLayout);
    }
    setLayout(m_mainLayout);
    LOG_END("%s", "");
}

void FNavgationBar::setButtonChecked()
{
    LOG_START("%s", "");
    auto *sender = qobject_cast<QPushButton *>(this->sender());
    // A click on the checked tile has already unchecked it by the time this runs; the loop checks
    // it again, so a click cannot leave the bar without a choice.
    for (QPushButton *tile : qAsConst(m_tiles))
        tile->setChecked(tile == sender);
    LOG_END("%s", "");
}

void FNavgationBar::setButtonChecked(int idx)
{
    LOG_START("Param:%d", idx);
    // An index outside the list, such as -1, unchecks all tiles. setChecked() does not emit
    // clicked(), so the slot for clicks is not entered from here.
    for (int i = 0; i < m_tiles.size(); ++i)
        m_tiles.at(i)->setChecked(i == idx);
    LOG_END("%s", "");
}

int FNavgationBar::checkedIndex() const
{
    for (int i = 0; i < m_tiles.size(); ++i)
        if (m_tiles.at(i)->isChecked())
            return i;
    return -1;
}
