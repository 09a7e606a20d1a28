#pragma once
// Options of the holder-analysis report: the sections in a tree of check boxes under one
// "全部选择" box, the number of holders shown in top lists, the range of top holders analysed,
// the holder groups of section 4-5 and the target .docx file. The boxes and the two ranges are
// remembered per share class (Setting/comparisonReportA or comparisonReportB), the last
// target folder in fileUrlTable ("exportWordUrl").
#include "DBSrc/dbnewholderinfo.h"
#include "reportoptionsdialog.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QLabel;
class QWidget;
class CheckboxCombo;

class exportWordSettingPopForm : public ReportOptionsDialog
{
    Q_OBJECT
public:
    exportWordSettingPopForm(const QString &currentDate, const QString &compareDate, QWidget *parent = nullptr);
    ~exportWordSettingPopForm() override;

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

    // {show count, target path, range, group ids joined with ",", group names joined with ","}.
    QStringList getReturnValue() const;

    // The options file of the current share class.
    static QString settingsFilePath();

public slots:
    void cbxShowRangeCurrentIndexChanged();
    void textGroupChanged(const QString &text);
    void on_tBtnExport_clicked() override;

protected:
    QList<QCheckBox *> sectionBoxes(int part) const override;
    void partChecked(int part, bool checked) override;
    void sectionClicked(int part) override;
    void rangeChanged() override { cbxShowRangeCurrentIndexChanged(); }

private:
    void buildWidgets();
    void initGroupCombo();
    void setPartFlags();
    bool isBShare() const;
    void setGroupComboEnabled(bool enabled);

    QList<QCOM_GroupInfoItem> groupInfoList;
    QMap<QString, QString> groupItemMap;
    QString groupCodes;
    QString groupNames;
    bool part1 = false, part1_1 = false, part1_2 = false, part1_3 = false, part1_4 = false, part1_5 = false,
         part1_6 = false;
    bool part2 = false, part2_1 = false, part2_2 = false, part2_3 = false;
    bool part3 = false, part3_1 = false, part3_2 = false, part3_3 = false, part3_4 = false, part3_5 = false,
         part3_6 = false;
    bool part4 = false, part4_1 = false, part4_2 = false, part4_3 = false, part4_4 = false, part4_5 = false;

    CheckboxCombo *cbxShowGroup = nullptr;
    QWidget *groupWidget = nullptr;
};
