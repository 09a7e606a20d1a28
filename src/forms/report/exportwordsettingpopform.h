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

    CheckboxCombo *cbxShowGroup = nullptr;
    QWidget *groupWidget = nullptr;
};
