#pragma once
// Options of the A+B holder-analysis report: the two synchronised register dates, the sections
// in a tree of check boxes under one "全部选择" box, the range of top holders analysed, the
// number of top holders listed in 3-1 and the target .docx file. The boxes and the two ranges
// are remembered in Setting/comparisonFromABReport, the last target folder in fileUrlTable
// ("exportWordUrl"). Nothing is deleted here: the export replaces an earlier file only once the
// new document is complete.
#include "app/borderdialog.h"

#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <memory>

class QCheckBox;
class QComboBox;
class QSettings;

class exportWordSettingFromABPopForm : public BorderDialog
{
    Q_OBJECT
public:
    exportWordSettingFromABPopForm(const QString &currentDate, const QString &compareDate, QWidget *parent = nullptr);
    ~exportWordSettingFromABPopForm() override;

    QString getCurrentDate() const { return currentDate; }
    QString getCompareDate() const { return compareDate; }
    bool getPart1() const { return part1; }
    bool getPart1_1() const { return part1_1; }
    bool getPart1_2() const { return part1_2; }
    bool getPart1_3() const { return part1_3; }
    bool getPart1_5() const { return part1_5; }
    bool getPart1_6() const { return part1_6; }
    bool getPart2() const { return part2; }
    bool getPart2_1() const { return part2_1; }
    bool getPart2_2() const { return part2_2; }
    bool getPart3() const { return part3; }
    bool getPart3_1() const { return part3_1; }
    bool getPart3_2() const { return part3_2; }
    bool getPart3_3() const { return part3_3; }
    bool getPart3_4() const { return part3_4; }
    bool getPart3_5() const { return part3_5; }
    bool getPart4() const { return part4; }
    bool getPart4_1() const { return part4_1; }
    bool getPart4_2() const { return part4_2; }
    bool getPart4_3() const { return part4_3; }
    bool getPart4_4() const { return part4_4; }

    // {show count, target path, range}.
    QStringList getReturnValue() const;

    static QString settingsFilePath();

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
    void cbxShowRangeCurrentIndexChanged();
    void cbxCurrentDateIndexChanged();
    void cbxCompareDateIndexChanged();
    void on_tBtnExport_clicked();
    void on_tBtnClose_clicked();
    void on_tBtnCancel_clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void buildWidgets();
    void doInit();
    void doInitCompareDateCombobox();
    void loadSetting();
    void saveSetting();
    void setPartFlags();
    void updatePartState(int part);
    void updateAllState();
    void setPartChecked(int part, bool checked);

    QString currentDate;
    QString compareDate;
    QStringList dateList;
    std::unique_ptr<QSettings> settings;
    QString exportFilePath;
    bool part1 = false, part1_1 = false, part1_2 = false, part1_3 = false, part1_5 = false, part1_6 = false;
    bool part2 = false, part2_1 = false, part2_2 = false;
    bool part3 = false, part3_1 = false, part3_2 = false, part3_3 = false, part3_4 = false, part3_5 = false;
    bool part4 = false, part4_1 = false, part4_2 = false, part4_3 = false, part4_4 = false;

    QComboBox *cbxCurrentDate = nullptr;
    QComboBox *cbxCompareDate = nullptr;
    QCheckBox *checkBoxAll = nullptr;
    QCheckBox *partBoxes[4] = {};
    QList<QCheckBox *> sections[4];
    QComboBox *cbxShowCount = nullptr;
    QComboBox *cbxShowRange = nullptr;
    QPoint m_dragOffset;
};
