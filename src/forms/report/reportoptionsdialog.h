#pragma once
// What the two report option dialogs (one share class, and A+B) have in common: the frame with
// its title and close button, a tree of section check boxes in four chapters under one tristate
// "全部选择" box, the count and range boxes, the remembered choices, the export and cancel
// buttons, and the choice of the target .docx file. Each dialog adds its own rows and decides
// which sections it offers.
#include "app/borderdialog.h"

#include <QList>
#include <QPoint>
#include <QString>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QSettings;
class QToolButton;
class QVBoxLayout;
class QWidget;

class ReportOptionsDialog : public BorderDialog
{
    Q_OBJECT
public:
    // One section box: its key in the options file, its object name and its caption.
    struct SectionKey
    {
        const char *key;
        const char *name;
        const char *caption;
    };
    using SectionKeys = QList<QList<SectionKey>>;

    ~ReportOptionsDialog() override;

    // The chosen parts and sections after the export was confirmed; a section the dialog does
    // not offer stays false.
    bool getPart1() const { return part1; }
    bool getPart1_1() const { return part1_1; }
    bool getPart1_2() const { return part1_2; }
    bool getPart1_3() const { return part1_3; }
    bool getPart1_4() const { return part1_4; }
    bool getPart1_5() const { return part1_5; }
    bool getPart1_6() const { return part1_6; }
    bool getPart2() const { return part2; }
    bool getPart2_1() const { return part2_1; }
    bool getPart2_2() const { return part2_2; }
    bool getPart2_3() const { return part2_3; }
    bool getPart3() const { return part3; }
    bool getPart3_1() const { return part3_1; }
    bool getPart3_2() const { return part3_2; }
    bool getPart3_3() const { return part3_3; }
    bool getPart3_4() const { return part3_4; }
    bool getPart3_5() const { return part3_5; }
    bool getPart3_6() const { return part3_6; }
    bool getPart4() const { return part4; }
    bool getPart4_1() const { return part4_1; }
    bool getPart4_2() const { return part4_2; }
    bool getPart4_3() const { return part4_3; }
    bool getPart4_4() const { return part4_4; }
    bool getPart4_5() const { return part4_5; }

public slots:
    void selectAllChk(bool checked);
    void selectOnePartChk(bool checked);
    void selectTwoPartChk(bool checked);
    void selectThreePartChk(bool checked);
    void selectFourPartChk(bool checked);
    void selectOne_OnePartChk();
    void selectTwo_OnePartChk();
    void selectThree_OnePartChk();
    void selectFour_OnePartChk();
    virtual void on_tBtnExport_clicked() = 0;
    void on_tBtnClose_clicked();
    void on_tBtnCancel_clicked();

protected:
    // countSection: the box of chapter three that the count box belongs to.
    ReportOptionsDialog(const QString &currentDate, const QString &compareDate, const QString &settingsPath,
                        const SectionKeys &keys, int countSection, QWidget *parent);

    // The frame: title row with the close button; returns the background the rows go into.
    QWidget *buildFrame(int height, QVBoxLayout **layout);
    // The "全部选择" box (with the range box next to it when rangeRow is null) and the grid of
    // parts. place() may put a section box into a widget of its own and returns whether it did.
    void addSectionGrid(QWidget *background, QVBoxLayout *layout,
                        const std::function<bool(int part, int i, QCheckBox *box, QGridLayout *grid, int row,
                                                 int column)> &place);
    // A choice box and a label of the dialog's rows, in the shared look.
    static QComboBox *choiceBox(QWidget *parent, const char *name);
    static QLabel *rowLabel(const QString &text, const char *name, QWidget *parent);
    // The count box placed beside a section box.
    QWidget *sectionWithCountBox(QWidget *background, QCheckBox *box);
    void addButtons(QWidget *background, QVBoxLayout *layout);
    // Count and range entries, then the section tree's signals, then the remembered choices.
    void initChoices();
    void saveSetting();

    // The sections of a part that the dialog offers (all by default).
    virtual QList<QCheckBox *> sectionBoxes(int part) const;
    // Hooks after a part was (un)checked as a whole or one of its sections was clicked.
    virtual void partChecked(int part, bool checked);
    virtual void sectionClicked(int part);
    virtual void rangeChanged();

    void updatePartState(int part);
    void updateAllState();
    void setPartChecked(int part, bool checked);
    bool partOn(int part) const;
    // Sets each part's flag to whether the part is chosen and each section's flag (in the
    // order of the section keys) to whether it is chosen within a chosen part.
    void readChoices(const QList<bool *> &partFlags, const QList<QList<bool *>> &sectionFlags) const;
    bool sectionOn(int part, int i) const;

    // The checks before the file is chosen: "Q0033" for a full range across 2018-07-02, and
    // "E0052" when no part is chosen. False when the export does not go on.
    bool confirmChoices();
    // The target file in the remembered folder; empty when cancelled, when another program
    // has the file open ("I0025") or when the place cannot take it ("E0132" with the cause: a
    // missing folder, a read-only file, folder or disk). Nothing is deleted here: the report replaces the file only once it
    // has been written, so a failed or cancelled export keeps it.
    QString askTargetPath();
    // Asks for the target file and closes the dialog as accepted once one is chosen.
    void acceptWithTargetPath();

    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

    QString currentDate;
    QString compareDate;
    std::unique_ptr<QSettings> settings;
    QString exportFilePath;
    QCheckBox *checkBoxAll = nullptr;
    QCheckBox *partBoxes[4] = {};
    QList<QCheckBox *> sections[4];
    QComboBox *cbxShowCount = nullptr;
    QComboBox *cbxShowRange = nullptr;
    bool part1 = false, part1_1 = false, part1_2 = false, part1_3 = false, part1_4 = false, part1_5 = false,
         part1_6 = false;
    bool part2 = false, part2_1 = false, part2_2 = false, part2_3 = false;
    bool part3 = false, part3_1 = false, part3_2 = false, part3_3 = false, part3_4 = false, part3_5 = false,
         part3_6 = false;
    bool part4 = false, part4_1 = false, part4_2 = false, part4_3 = false, part4_4 = false, part4_5 = false;

private:
    const SectionKeys &keys;
    const int countSection;
    QPoint m_dragOffset;
};

// The section boxes both dialogs offer alike (key, object name and caption).
namespace reportsections {
extern const ReportOptionsDialog::SectionKey counter, orgPerson, holdingAverage, holderChange, constitute;
extern const ReportOptionsDialog::SectionKey fund, social, country, qfii;
} // namespace reportsections
