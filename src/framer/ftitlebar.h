/*
 * Declares a tool button type and the single title bar that holds several such buttons beside
 * labels and a combo box. The bar is reached through a static accessor; callers push texts and
 * states in through setters and slots, and connect to its signals to hear back. Inline getters
 * hand out child widgets themselves, so a caller can connect or alter them directly.
 */
#pragma once
// The caption of the frameless main window: logo, title, share-class selector, a standing note,
// label-match indicator, user button and the four window buttons. One per process.
#include <QFrame>
#include <QIcon>
#include <QToolButton>

class QComboBox;
class QLabel;
class QMenu;

class FToolButton : public QToolButton
{
    Q_OBJECT
public:
    explicit FToolButton(QWidget *parent = nullptr);
    void attachMenu(QMenu *menu);
public slots:
    void recover();
};

class FTitleBar : public QFrame
{
    Q_OBJECT
public:
    static FTitleBar *getInstance();

    void setTitleText(const QString &text);
    void setSubTitleText(const QString &text);
    void setUserText(const QString &text);
    void setMateLabelState(const QString &text, const QString &toolTip, bool matched);
    void setMateLabelVisible(bool visible);
    void setNewPicVisible(bool visible);
    void setSplitLineVisible(bool visible);
    void setSettingsMenu(QMenu *menu);
    // A standing note in the middle of the bar (hidden while `text` is empty), with `toolTip`.
    void setNote(const QString &text, const QString &toolTip = QString());
    // The bar keeps this pointer too, so a caller may change the label but must not delete it.
    QLabel *noteLabel() const { return m_noteLabel; }

    FToolButton *mateLabelButton() const { return m_mateLabelButton; }
    FToolButton *userButton() const { return m_userButton; }
    QComboBox *abComboBox() const { return m_abComboBox; }
    FToolButton *maxButton() const { return m_maxButton; }
    bool isMaximisedPicture() const { return m_maximised; }
    // Answers from the stored string, not from the label, so text set straight on the label would
    // not show up here.
    QString titleText() const { return m_title; }

signals:
    void maximumed();
    void minimuned();
    void closed();
    void normaled();
    void changeABIndex(int index);

public slots:
    void switchMaxMin();
    void clearChecked();
    void chose(int cbxIndex);
    void setABFlgComboBoxEnabledSlot(bool enabled);

private:
    // Private, so code outside the class cannot build a second bar and has to go through
    // getInstance().
    explicit FTitleBar(QWidget *parent = nullptr);
    void setTitleHeight(int h);
    void setButtonIcon(QToolButton *button, const QString &path, const QString &objectName = QString());

    QIcon m_maxIcon;
    QIcon m_normalIcon;
    // Starts as true, so isMaximisedPicture() answers true until something changes the flag.
    bool m_maximised = true;
    QString m_title, m_subTitle, m_user, m_mateLabel;

    // The child pointers start as null, so a getter used before its widget exists returns null,
    // not garbage.
    FToolButton *m_logoButton = nullptr;
    QLabel *m_titleLabel = nullptr;
    QComboBox *m_abComboBox = nullptr;
    QLabel *m_subTitleLabel = nullptr;
    QLabel *m_noteLabel = nullptr;
    FToolButton *m_mateLabelButton = nullptr;
    FToolButton *m_newPic = nullptr;
    FToolButton *m_splitLine2 = nullptr;
    FToolButton *m_userButton = nullptr;
    FToolButton *m_splitLine = nullptr;
    FToolButton *m_menuButton = nullptr;
    FToolButton *m_minButton = nullptr;
    FToolButton *m_maxButton = nullptr;
    FToolButton *m_closeButton = nullptr;
};
