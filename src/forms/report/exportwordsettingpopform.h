#pragma once
// Options of the holder-analysis report: the sections in a tree of check boxes under one
// "全部选择" box, the number of holders shown in top lists, the range of top holders analysed,
// the holder groups of section 4-5 and the target .docx file. The boxes and the two ranges are
// remembered per share class (Setting/comparisonReportA or comparisonReportB), the last
// target folder in fileUrlTable ("exportWordUrl").
#include "DBSrc/dbnewholderinfo.h"
#include "app/borderdialog.h"

#include <QList>
#include <QMap>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QSettings;
class QToolButton;
class QWidget;
class CheckboxCombo;

class exportWordSettingPopForm : public BorderDialog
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
    void textGroupChanged(const QString &text);
    void on_tBtnExport_clicked();
    void on_tBtnClose_clicked();
    void on_tBtnCancel_clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void buildWidgets();
    void doInit();
    void initComboBox();
    void loadSetting();
    void saveSetting();
    void setPartFlags();
    bool isBShare() const;
    QList<QCheckBox *> sectionBoxes(int part) const;
    void updatePartState(int part);
    void updateAllState();
    void setPartChecked(int part, bool checked);
    void setGroupComboEnabled(bool enabled);

    QString currentDate;
    QString compareDate;
    std::unique_ptr<QSettings> settings;
    QList<QCOM_GroupInfoItem> groupInfoList;
    QMap<QString, QString> groupItemMap;
    QString groupCodes;
    QString groupNames;
    QString exportFilePath;
    bool part1 = false, part1_1 = false, part1_2 = false, part1_3 = false, part1_4 = false, part1_5 = false,
         part1_6 = false;
    bool part2 = false, part2_1 = false, part2_2 = false, part2_3 = false;
    bool part3 = false, part3_1 = false, part3_2 = false, part3_3 = false, part3_4 = false, part3_5 = false,
         part3_6 = false;
    bool part4 = false, part4_1 = false, part4_2 = false, part4_3 = false, part4_4 = false, part4_5 = false;

    QCheckBox *checkBoxAll = nullptr;
    QCheckBox *partBoxes[4] = {};
    QList<QCheckBox *> sections[4];
    QComboBox *cbxShowCount = nullptr;
    QComboBox *cbxShowRange = nullptr;
    CheckboxCombo *cbxShowGroup = nullptr;
    QWidget *groupWidget = nullptr;
    QPoint m_dragOffset;
};
