#pragma once
// A combo box whose popup puts a check box in front of every entry, so that any number of
// entries can be picked. The box shows the picked texts joined with "," or "全部" when the
// "全部" entry (item 0) is picked. Pages fill it with setItemMap and read the selection back from
// its text (or from checkedKeys / checkedTexts).
#include <QComboBox>
#include <QMap>
#include <QString>
#include <QStringList>

class COMLineEdit;

class CheckboxCombo : public QComboBox
{
    Q_OBJECT
public:
    // The text of the "all" entry; it works as a switch only as the first item.
    static const QString AllText;
    // The look of the box; single-choice boxes that sit next to it use it too.
    static QString comboStyleSheet();

    explicit CheckboxCombo(QWidget *parent = nullptr);
    // A parentless box (for a table cell) with one item per entry, in ascending key order, without
    // user data, and its line edit installed.
    explicit CheckboxCombo(const QMap<QString, QString> &items);
    ~CheckboxCombo() override;

    // Appends one item per entry in ascending key order (user data = key) and installs the
    // read-only line edit that opens the popup on a click. Earlier items stay.
    void setItemMap(const QMap<QString, QString> &items);

    // Text to check states: "全部" checks every entry, otherwise the entries whose text is one of the
    // ","-separated parts (exact, case-sensitive) are checked.
    void setCheckStateByText();
    // Check states to text: "全部" when the first item is "全部" and checked, else the checked texts in
    // item order joined with ","; written to the box, its line edit and its tooltip.
    void setTextFromCheckState();

    // Reading helpers: the checked entries' texts / keys (Qt::UserRole) in item order, the "全部"
    // item excluded; isAllChecked is true when the first item is "全部" and checked.
    QStringList checkedTexts() const;
    QStringList checkedKeys() const;
    bool isAllChecked() const;
    // Checks exactly the listed texts ("全部" checks all) and rewrites the box's text.
    void setCheckedTexts(const QStringList &texts);

    QString separator() const { return m_separator; }

    bool eventFilter(QObject *watched, QEvent *event) override;
    void showPopup() override;
    void hidePopup() override;

public slots:
    void popupComboBoxList();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void initBox();
    void appendItems(const QMap<QString, QString> &items, bool withKeys);
    void installClickLineEdit();
    bool isChecked(int row) const;
    void setChecked(int row, bool checked);
    bool hasAllSwitch() const;

    QString m_separator;
    COMLineEdit *m_lineEdit = nullptr;
};
