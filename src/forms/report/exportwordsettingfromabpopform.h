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

    QComboBox *cbxCurrentDate = nullptr;
    QComboBox *cbxCompareDate = nullptr;
};
