#pragma once
// Options of the A+B holder-analysis report: the two synchronised register dates, the sections
// in a tree of check boxes under one "全部选择" box, the range of top holders analysed, the
// number of top holders listed in 3-1 and the target .docx file. The boxes and the two ranges
// are remembered in Setting/comparisonFromABReport, the last target folder in fileUrlTable
// ("exportWordUrl"). Nothing is deleted here: the export replaces an earlier file only once the
// new document is complete.
#include "reportoptionsdialog.h"

#include <QList>
#include <QString>
#include <QStringList>

class QCheckBox;
class QComboBox;

class exportWordSettingFromABPopForm : public ReportOptionsDialog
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
    void cbxShowRangeCurrentIndexChanged();
    void cbxCurrentDateIndexChanged();
    void cbxCompareDateIndexChanged();
    void on_tBtnExport_clicked() override;

protected:
    void rangeChanged() override { cbxShowRangeCurrentIndexChanged(); }

private:
    void buildWidgets();
    void doInitCompareDateCombobox();
    void setPartFlags();

    QStringList dateList;
    bool part1 = false, part1_1 = false, part1_2 = false, part1_3 = false, part1_5 = false, part1_6 = false;
    bool part2 = false, part2_1 = false, part2_2 = false;
    bool part3 = false, part3_1 = false, part3_2 = false, part3_3 = false, part3_4 = false, part3_5 = false;
    bool part4 = false, part4_1 = false, part4_2 = false, part4_3 = false, part4_4 = false;

    QComboBox *cbxCurrentDate = nullptr;
    QComboBox *cbxCompareDate = nullptr;
};
