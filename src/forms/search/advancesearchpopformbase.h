#pragma once
// What the four advanced-search dialogs share ("高级检索" of the holder search, the two-period
// comparison, the multi-period comparisons and the institution analysis): the frame with its
// title and close button, the holding-ratio and holding-count range boxes with their
// validators, the behaviour check boxes of the comparisons, the "同步设置为常用检索" save box
// with the name box, the checks every dialog makes on OK, and the save.
//
// On OK the dialog checks its input; the first failure is shown (critical, the dialog stays
// open with its input). Then, when the save box is checked, the search is stored under its id
// (a new id in mode 1, the same id in mode 2) and searchTagSignal(mode, id, trimmed name) is
// emitted; a failed save shows "I0038", emits nothing and keeps the dialog open. Last,
// searchConditionSignal hands the conditions to the page (which takes the records over) and
// the dialog is accepted. Cancel and the close button reject it without a signal.
//
// Condition texts shared by every dialog: "4" (ratio, per cent) and "5" (count, shares) are
// "0;<min>;1;<max>", a pair left out when its box is empty; "3" (behaviours) the codes of the
// checked behaviours "0" stable, "1" new, "2" exited, "3" increased, "4" decreased, joined with
// ";"; box choices are the keys of the shown items joined with ";".
#include "common/CommonItems.h"
#include "popForm/draggablepopup.h"

#include <QList>
#include <QMap>
#include <QString>
#include <functional>

class CheckboxCombo;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;
class dbAdvanceSearch;

// Object names of the shared widgets of an advanced-search dialog (the institution dialog names
// some of them its own way).
struct AdvanceSearchWidgetNames
{
    const char *title = "lblTitle";
    const char *body = "backgroundWidget";
    const char *ratioMin = "lEditShareholdingRatioMin";
    const char *ratioMax = "lEditShareholdingRatioMax";
    const char *ratioLine = "lblRatioLine";
    const char *countMin = "lEditShareholdingCountMin";
    const char *countMax = "lEditShareholdingCountMax";
    const char *countLine = "lblCountLine";
    const char *splitLine = "lineSplit";
    const char *bottom = "bottomWidget";
    const char *ok = "tBtnOk";
    const char *searchName = "lEditSearchName";
};

class AdvanceSearchPopFormBase : public DraggablePopup
{
    Q_OBJECT
public:
    ~AdvanceSearchPopFormBase() override;

    int mode() const { return m_mode; }
    QString searchId() const { return m_searchId; }
    QString hostFormCode() const { return m_hostFormCode; }

    // "0;<min>;1;<max>" with a pair left out when its bound is empty; empty when both are.
    static QString rangeConditionText(const QString &minimum, const QString &maximum);
    // The bounds of such a text: the element after a "0" is the minimum, after a "1" the maximum.
    static void splitRangeCondition(const QString &text, QString *minimum, QString *maximum);
    // The keys (item data) of the texts the box shows, joined with ";" (a text no item has gives
    // an empty key); empty when the box shows nothing.
    static QString keysOfBoxText(const CheckboxCombo *box);
    // Checks the items of the ";"-joined keys in the box and shows them (texts joined with ",",
    // "全部" when every item is checked), also as its tool tip. The check states and the text
    // agree: a box rewrites its text from its states whenever it is hidden.
    static void showKeysInBox(CheckboxCombo *box, const QString &keys);

    // The page side of the comparison lists: the show-count box, the type and group boxes and
    // the ranges that shape the next search.
    struct ListFilterTargets
    {
        QComboBox *showCount = nullptr;
        CheckboxCombo *types = nullptr;
        CheckboxCombo *groups = nullptr;
        QString *ratioMin = nullptr, *ratioMax = nullptr, *countMin = nullptr, *countMax = nullptr;
    };
    // Shows conditions "4" to "8" in the page's widgets with their signals blocked (the caller
    // searches once with every condition in place); any other condition goes to other().
    static void applyListConditions(const QList<QCOM_SearchConditionItem *> &conditions,
                                    const ListFilterTargets &targets,
                                    const std::function<void(const QCOM_SearchConditionItem &)> &other = {});
    // The codes of the names a type or group box shows, joined with "," (a name the map lacks
    // gives an empty code).
    static QString codesOfShownNames(const CheckboxCombo *box, const QMap<QString, QString> &codeToName);

signals:
    // A search was saved: mode 1 new, mode 2 edited.
    void searchTagSignal(int mode, QString searchId, QString searchName);
    // The conditions of an accepted OK; new records, the receiver owns them.
    void searchConditionSignal(QList<QCOM_SearchConditionItem *> conditions);

public slots:
    void on_tBtnOk_clicked();
    void on_tBtnCancel_clicked();
    void on_tBtnClose_clicked();
    void on_cbxSaveSearch_clicked();

protected:
    using Names = AdvanceSearchWidgetNames;

    AdvanceSearchPopFormBase(int mode, const QString &hostFormCode, const QString &searchId, QWidget *parent,
                             const Names &names = Names());

    // The frame: window flags, modality, size, the body at 10,10 and the title strip.
    void buildFrame(const QSize &formSize);
    // A right-aligned field label on the body.
    QLabel *addFieldLabel(const char *name, const QString &text, const QRect &rect);
    // A check-box combo on the body inside its own white background widget.
    CheckboxCombo *addCheckboxCombo(const char *name, const char *backgroundName, const QRect &rect,
                                    const QMap<QString, QString> &items);
    // The ratio and count rows: edits at minX and maxX of editWidth, "--" at lineX of lineWidth.
    void buildRangeRows(int ratioY, int countY, int minX, int maxX, int editWidth, int lineX, int lineWidth,
                        int height);
    // The split line, the save box, the name row and the bottom bar with OK and Cancel.
    void buildSaveRows(int lineY, int saveY, int nameY, int bottomY, const QRect &okRect, const QRect &cancelRect,
                       int saveWidth = 211, int saveHeight = 21, int nameLabelX = 30, int nameHeight = 31);
    // The five behaviour boxes at the given places (稳定, 新进, 退出, 增持, 减持).
    void buildBehaviourBoxes(const QList<QRect> &places);
    // Tab walks the dialog's `fields` in the order given (as they stand from top to bottom, a row
    // from left to right), then the save box, the name box, OK, Cancel and the close button; the
    // first field has the keyboard when the dialog opens.
    void orderTabs(const QList<QWidget *> &fields);

    // Presets shared by the dialogs.
    void presetRange(const QString &distinguish, const QString &text);
    void presetBehaviours(const QString &text, bool uncheckFirst);
    // Mode 2: the save box checked and fixed, the name shown; then the name box follows the save box.
    void finishPreset(const QString &searchName);

    // The "4" and "5" conditions when their boxes are filled, and "3" when a behaviour is checked.
    void appendRangeConditions(QList<QCOM_SearchConditionItem *> &list, const QString &id) const;
    void appendBehaviourCondition(QList<QCOM_SearchConditionItem *> &list, const QString &id) const;
    QString behaviourCodes() const;
    bool anyBehaviourChecked() const;
    bool isSaving() const;
    // The name box holds nothing but blanks.
    bool nameBlank() const;

    // The conditions of the dialog, each carrying id, in the dialog's order.
    virtual QList<QCOM_SearchConditionItem *> buildSearchConditions(const QString &id) = 0;
    // The checks that apply only while the save box is checked, in the dialog's order (the name
    // check included, through nameBlank()); the first failing message code, or empty.
    virtual QString checkSavedInput() const = 0;
    // Whether the name box can be typed in; the institution dialog makes it read-only instead
    // of disabled.
    virtual void setNameEditable(bool editable);

    QWidget *m_body = nullptr;
    QLabel *m_title = nullptr;
    QToolButton *m_close = nullptr;
    QLineEdit *m_ratioMin = nullptr;
    QLineEdit *m_ratioMax = nullptr;
    QLineEdit *m_countMin = nullptr;
    QLineEdit *m_countMax = nullptr;
    QCheckBox *m_saveSearch = nullptr;
    QLineEdit *m_searchName = nullptr;
    QToolButton *m_ok = nullptr;
    QToolButton *m_cancel = nullptr;
    QList<QCheckBox *> m_behaviours; // 稳定, 新进, 退出, 增持, 减持 (empty without behaviours)
    dbAdvanceSearch *m_db = nullptr;

private:
    // The first failing check with its message arguments; empty code when the input is fine.
    QString checkInput(QString *arg1, QString *arg2) const;

    int m_mode = 1;
    QString m_hostFormCode;
    QString m_searchId;
    Names m_names;
};
