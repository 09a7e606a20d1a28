#pragma once
// The bar of large checkable tiles under the title bar, with an optional button on its right.
#include <QFrame>
#include <QList>
#include <QMap>
#include <QPushButton>

class QHBoxLayout;
class QToolButton;

class FCheckabelButton : public QPushButton
{
    Q_OBJECT
public:
    explicit FCheckabelButton(const QString &text);
};

class FNavgationBar : public QFrame
{
    Q_OBJECT
public:
    explicit FNavgationBar(QWidget *parent = nullptr);

    void addNavgationTile(const QString &text, const QString &key);
    void addRightButton(const QString &text, const QString &iconPath);
    void setAlignment_topCenter();
    QMap<QString, QWidget *> tileMap() const { return m_tileMap; }
    QList<QPushButton *> tiles() const { return m_tiles; }
    QToolButton *rightButton() const { return m_rightButton; }
    // Index of the checked tile, -1 when none is checked.
    int checkedIndex() const;

signals:
    void indexChanged(int i);
    void rightButtonClick();

public slots:
    void setButtonChecked(int idx);

private slots:
    void setButtonChecked();

private:
    QList<QPushButton *> m_tiles;
    QMap<QString, QWidget *> m_tileMap;
    QToolButton *m_rightButton = nullptr;
    QHBoxLayout *m_mainLayout = nullptr;
    QHBoxLayout *m_leftLayout = nullptr;
    QHBoxLayout *m_tileLayout = nullptr;
    QHBoxLayout *m_rightLayout = nullptr;
};
