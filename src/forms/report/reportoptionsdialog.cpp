/*
 * Builds and runs the shared part of a report options window: a subclass calls buildFrame,
 * addSectionGrid and addButtons to create the widgets, then initChoices to fill, connect and
 * restore them. That order matters, because initChoices uses boxes that the earlier calls create.
 * A click then travels both ways through the tree: downwards a part or the overall box sets its
 * sections, upwards a section recomputes its part and the overall box. On export a subclass can
 * combine confirmChoices, readChoices, saveSetting and acceptWithTargetPath, which leaves the
 * chosen path in exportFilePath.
 */
#include "reportoptionsdialog.h"

#include "DBSrc/Common/dbfileurltable.h"
#include "common/Logger.h"
#include "common/Paths.h"
#include "common/Prompt.h"
#include "common/TextHelpers.h"
#include "common/constants.h"
#include "forms/causemessage.h"
#include "platform/files/writecause.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QSettings>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The same kind is used to look up the start folder and to store the folder chosen, so the next
// export opens where the last one went.
const QString kWordFolderKind = QStringLiteral("2");
// The three arrays run in parallel: index 0 to 3 is the part number used throughout the class.
// These keys hold the part's check state as a number, not as true or false.
const char *const kPartKeys[4] = {"OVERALL/SELECT", "STRUCTURE/SELECT", "CHANGE/SELECT", "IMPORTANT/SELECT"};
const char *const kPartNames[4] = {"checkBox_1", "checkBox_2", "checkBox_3", "checkBox_4"};
const char *const kPartCaptions[4] = {"股东总体情况", "股东结构", "前100名股东持股变化情况", "重要股东持股变化情况"};
const QString kCountKey = QStringLiteral("CHANGE/CHANGE_RANGE");

// Zero is tested first, so a part with no boxes (0 of 0) is unchecked and not fully checked. With
// three boxes, 0 gives unchecked, 2 partially checked and 3 checked.
Qt::CheckState stateOf(int checked, int count)
{
    return checked == 0 ? Qt::Unchecked : (checked == count ? Qt::Checked : Qt::PartiallyChecked);
}

QToolButton *dialogButton(QWidget *parent, const char *name, const QString &text, const QString &look)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(text);
    button->setFixedSize(100, 32);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(look);
    return button;
}

// A section or part box: the shared check box with its pictures and the shared font.
QCheckBox *sectionBox(const QString &caption, const char *name, QWidget *parent)
{
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setStyleSheet(QSS_CHECK_BOX);
    box->setCursor(Qt::PointingHandCursor);
    return box;
}


} // namespace

namespace reportsections {
// The first text is the key under which the choice is remembered, so changing it makes the dialog
// forget that choice and fall back to checked.
const ReportOptionsDialog::SectionKey counter{"OVERALL/COUNTER", "checkBox_1_1", "总户数情况"};
const ReportOptionsDialog::SectionKey orgPerson{"OVERALL/ORG_PERSON", "checkBox_1_2", "机构和自然人股东情况"};
const ReportOptionsDialog::SectionKey holdingAverage{"OVERALL/HOLDING_AVG_INFO", "checkBox_1_5", "户均持股情况"};
const ReportOptionsDialog::SectionKey holderChange{"OVERALL/HOLDER_CHANGE_INFO", "checkBox_1_6", "股东变化概述"};
const ReportOptionsDialog::SectionKey constitute{"STRUCTURE/CONSTITUTE", "checkBox_2_1", "前100名股东构成情况"};
const ReportOptionsDialog::SectionKey fund{"IMPORTANT/FUND", "checkBox_4_1", "基金持股变化情况"};
const ReportOptionsDialog::SectionKey social{"IMPORTANT/SOCIAL", "checkBox_4_2", "社保基金持股变化情况"};
const ReportOptionsDialog::SectionKey country{"IMPORTANT/COUNTRY", "checkBox_4_3", "证金和汇金公司持股变化情况"};
const ReportOptionsDialog::SectionKey qfii{"IMPORTANT/QFII", "checkBox_4_4", "QFII和RQFII持股变化情况"};
} // namespace reportsections

// No widget is created here. The section list is held by reference and not copied, so the caller's
// list must outlive the dialog, and it needs one inner list for each of the four parts.
ReportOptionsDialog::ReportOptionsDialog(const QString &current, const QString &compare, const QString &settingsPath,
                                         const SectionKeys &sectionKeys, int countSectionIndex, QWidget *parent)
    : BorderDialog(parent), currentDate(current), compareDate(compare),
      settings(new QSettings(settingsPath, QSettings::IniFormat)), keys(sectionKeys), countSection(countSectionIndex)
{
}

// Defined here because the header only declares QSettings, and the unique_ptr needs the complete
// type to delete it.
ReportOptionsDialog::~ReportOptionsDialog() = default;

QComboBox *ReportOptionsDialog::choiceBox(QWidget *parent, const char *name)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setStyleSheet(QSS_COMBO);
    box->setMinimumHeight(28);
    box->setCursor(Qt::PointingHandCursor);
    return box;
}

QLabel *ReportOptionsDialog::rowLabel(const QString &text, const char *name, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setStyleSheet(QSS_LABEL_NO_BORDER);
    return label;
}

// Call this first: the other builders need the background it returns and the layout it hands back
// through the pointer. The window has no system frame, so this title row and the mouse handlers
// below stand in for the title bar.
QWidget *ReportOptionsDialog::buildFrame(int height, QVBoxLayout **layout)
{
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setWindowModality(Qt::ApplicationModal);
    setWindowTitle(QStringLiteral("股东分析报告导出设置"));
    resize(950, height);
    auto *outer = new QVBoxLayout(this);
    outer->setSpacing(0);
    outer->setContentsMargins(10, 10, 10, 10);
    auto *background = new QWidget(this);
    background->setObjectName(QStringLiteral("backGroundWidget"));
    outer->addWidget(background);
    *layout = new QVBoxLayout(background);

    // The title and the close button of every pop-up.
    auto *head = new QHBoxLayout;
    auto *title = new QLabel(QStringLiteral("股东分析报告导出设置"), background);
    title->setObjectName(QStringLiteral("lblHeadTitle"));
    title->setMinimumHeight(40);
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(QSS_POPUP_TITLE);
    auto *close = new QToolButton(background);
    close->setObjectName(QStringLiteral("tBtnClose"));
    close->setFixedSize(30, 30);
    close->setCursor(Qt::PointingHandCursor);
    close->setStyleSheet(QSS_POPUP_CLOSE_BUTTON);
    head->addWidget(title, 1);
    head->addWidget(close);
    (*layout)->addLayout(head);
    connect(close, &QToolButton::clicked, this, &ReportOptionsDialog::on_tBtnClose_clicked);
    return background;
}

// Fills partBoxes and sections, which the rest of the class indexes by part. Sections are
// appended, so a second call would double them.
void ReportOptionsDialog::addSectionGrid(
    QWidget *background, QVBoxLayout *layout,
    const std::function<bool(int, int, QCheckBox *, QGridLayout *, int, int)> &place)
{
    layout->addWidget(rowLabel(QStringLiteral("请选择要分析导出的内容和值："), "lblShow", background));

    auto *allRow = new QHBoxLayout;
    checkBoxAll = sectionBox(QStringLiteral("全部选择"), "checkBoxAll", background);
    // The third state shows a mixed selection. It also means a user's click can land on "partially
    // checked", which the click slots turn into a full check.
    checkBoxAll->setTristate(true);
    auto *rangeWidget = new QWidget(background);
    rangeWidget->setObjectName(QStringLiteral("widget_2"));
    auto *rangeLayout = new QHBoxLayout(rangeWidget);
    rangeLayout->setContentsMargins(0, 0, 0, 0);
    QLabel *rangeLabel = rowLabel(QStringLiteral("分析范围"), "lblRange", rangeWidget);
    cbxShowRange = choiceBox(rangeWidget, "cbxShowRange");
    rangeLayout->addWidget(rangeLabel);
    rangeLayout->addWidget(cbxShowRange);
    allRow->addWidget(checkBoxAll);
    allRow->addSpacing(40);
    allRow->addWidget(rangeWidget);
    allRow->addStretch(1);
    layout->addLayout(allRow);

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(20);
    int gridRow = 0;
    for (int part = 0; part < 4; ++part) {
        auto *line = new QFrame(background);
        line->setObjectName(QStringLiteral("line_h%1").arg(part + 1));
        line->setFrameShape(QFrame::HLine);
        grid->addWidget(line, gridRow++, 0, 1, 4);
        partBoxes[part] = sectionBox(QString::fromUtf8(kPartCaptions[part]), kPartNames[part], background);
        partBoxes[part]->setTristate(true);
        grid->addWidget(partBoxes[part], gridRow, 0);
        const QList<SectionKey> &partKeys = keys.at(part);
        for (int i = 0; i < partKeys.size(); ++i) {
            QCheckBox *box = sectionBox(QString::fromUtf8(partKeys.at(i).caption), partKeys.at(i).name, background);
            sections[part] << box;
            // Sections fill columns 1 to 3 beside the part box in column 0, three to a row.
            // Section i = 4 goes one row down, in column 1 + 4 % 3 = 2.
            const int row = gridRow + i / 3;
            const int column = 1 + i % 3;
            // The section with the count box is placed here without asking place(). For the others
            // a missing place(), or one that returns false, leads to the plain cell.
            if (part == 2 && i == countSection)
                grid->addWidget(sectionWithCountBox(background, box), row, column);
            else if (!place || !place(part, i, box, grid, row, column))
                grid->addWidget(box, row, column);
        }
        // Rounds up to whole rows: three sections take (3 + 2) / 3 = 1 row and four take 2, so the
        // next part's line starts below them.
        gridRow += (partKeys.size() + 2) / 3;
    }
    layout->addLayout(grid);
    layout->addStretch(1);
}

// Adding the box to this layout moves it from the background into the small widget, so the pair
// fills a single grid cell. It also creates cbxShowCount, which initChoices and setPartChecked
// use.
QWidget *ReportOptionsDialog::sectionWithCountBox(QWidget *background, QCheckBox *box)
{
    auto *countWidget = new QWidget(background);
    countWidget->setObjectName(QStringLiteral("widget"));
    auto *countLayout = new QHBoxLayout(countWidget);
    countLayout->setContentsMargins(0, 0, 0, 0);
    cbxShowCount = choiceBox(countWidget, "cbxShowCount");
    cbxShowCount->setMinimumWidth(84);
    countLayout->addWidget(box);
    countLayout->addWidget(cbxShowCount);
    return countWidget;
}

// The export button calls a pure virtual slot, so each subclass decides what is checked, read and
// saved before the dialog closes.
void ReportOptionsDialog::addButtons(QWidget *background, QVBoxLayout *layout)
{
    auto *end = new QWidget(background);
    end->setObjectName(QStringLiteral("endWidget"));
    end->setMinimumHeight(60);
    auto *endLayout = new QHBoxLayout(end);
    QToolButton *exportButton = dialogButton(end, "tBtnExport", QStringLiteral("导出报告"), QSS_BUTTON_BLUE);
    QToolButton *cancel = dialogButton(end, "tBtnCancel", QStringLiteral("取    消"), QSS_BUTTON_WHITE);
    endLayout->addStretch(1);
    endLayout->addWidget(exportButton);
    endLayout->addWidget(cancel);
    endLayout->addStretch(1);
    layout->addWidget(end);
    connect(exportButton, &QToolButton::clicked, this, &ReportOptionsDialog::on_tBtnExport_clicked);
    connect(cancel, &QToolButton::clicked, this, &ReportOptionsDialog::on_tBtnCancel_clicked);
}

void ReportOptionsDialog::initChoices()
{
    // Each entry carries its number as item data, while the options file stores only the entry's
    // index. Reordering or inserting entries would change what a remembered choice means.
    const QList<QPair<QString, int>> counts{{QStringLiteral("前5名"), 5}, {QStringLiteral("前10名"), 10},
                                            {QStringLiteral("前20名"), 20}, {QStringLiteral("前30名"), 30}};
    for (const auto &item : counts)
        cbxShowCount->addItem(item.first, QString::number(item.second));
    const QList<QPair<QString, int>> ranges{{QStringLiteral("前200"), 200}, {QStringLiteral("前100"), 100},
                                            {QStringLiteral("前50"), 50}, {QStringLiteral("前30"), 30}};
    for (const auto &item : ranges)
        cbxShowRange->addItem(item.first, QString::number(item.second));
    cbxShowCount->setCurrentIndex(1);
    cbxShowRange->setCurrentIndex(1);

    // The check boxes report clicked, which only a user's click raises. Setting states from code,
    // as the restore below and the update methods do, therefore starts no chain of slots.
    connect(checkBoxAll, &QCheckBox::clicked, this, &ReportOptionsDialog::selectAllChk);
    connect(partBoxes[0], &QCheckBox::clicked, this, &ReportOptionsDialog::selectOnePartChk);
    connect(partBoxes[1], &QCheckBox::clicked, this, &ReportOptionsDialog::selectTwoPartChk);
    connect(partBoxes[2], &QCheckBox::clicked, this, &ReportOptionsDialog::selectThreePartChk);
    connect(partBoxes[3], &QCheckBox::clicked, this, &ReportOptionsDialog::selectFourPartChk);
    for (QCheckBox *box : sections[0])
        connect(box, &QCheckBox::clicked, this, &ReportOptionsDialog::selectOne_OnePartChk);
    for (QCheckBox *box : sections[1])
        connect(box, &QCheckBox::clicked, this, &ReportOptionsDialog::selectTwo_OnePartChk);
    for (QCheckBox *box : sections[2])
        connect(box, &QCheckBox::clicked, this, &ReportOptionsDialog::selectThree_OnePartChk);
    for (QCheckBox *box : sections[3])
        connect(box, &QCheckBox::clicked, this, &ReportOptionsDialog::selectFour_OnePartChk);
    // Unlike clicked, this signal also fires when code changes the index. The restore below can
    // thus call a subclass's rangeChanged before the part and section boxes have their remembered
    // states.
    connect(cbxShowRange, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &ReportOptionsDialog::rangeChanged);

    // A missing entry gives 2, which is Qt::Checked, so everything starts selected on first use.
    // Part and overall states are restored as stored and not recomputed from the sections.
    checkBoxAll->setCheckState(Qt::CheckState(settings->value(QStringLiteral("ALL/SELECT"), 2).toInt()));
    // The bounds keep a damaged or outdated index inside the four entries: 7 becomes 3 and -1
    // becomes 0. Without a stored value the range is entry 0 (200), not the entry 1 set above.
    cbxShowRange->setCurrentIndex(qBound(0, settings->value(QStringLiteral("ALL/RANGE"), 0).toInt(), 3));
    for (int part = 0; part < 4; ++part) {
        partBoxes[part]->setCheckState(Qt::CheckState(settings->value(QString::fromLatin1(kPartKeys[part]), 2).toInt()));
        const QList<SectionKey> &partKeys = keys.at(part);
        for (int i = 0; i < partKeys.size(); ++i)
            sections[part].at(i)->setChecked(settings->value(QString::fromLatin1(partKeys.at(i).key), true).toBool());
    }
    cbxShowCount->setCurrentIndex(qBound(0, settings->value(kCountKey, 1).toInt(), 3));
    cbxShowCount->setEnabled(sections[2].at(countSection)->isChecked());
    // Called once more with all boxes restored, because the signal stays silent when the stored
    // index equals the current one.
    rangeChanged();
}

// Writes the same keys that initChoices reads. Each section's own tick is kept even when its part
// is off, and sync writes the file at once instead of later.
void ReportOptionsDialog::saveSetting()
{
    settings->setValue(QStringLiteral("ALL/SELECT"), int(checkBoxAll->checkState()));
    settings->setValue(QStringLiteral("ALL/RANGE"), cbxShowRange->currentIndex());
    for (int part = 0; part < 4; ++part) {
        settings->setValue(QString::fromLatin1(kPartKeys[part]), int(partBoxes[part]->checkState()));
        const QList<SectionKey> &partKeys = keys.at(part);
        for (int i = 0; i < partKeys.size(); ++i)
            settings->setValue(QString::fromLatin1(partKeys.at(i).key), sections[part].at(i)->isChecked());
    }
    settings->setValue(kCountKey, cbxShowCount->currentIndex());
    settings->sync();
}

// An override may return fewer boxes than the part has. Counting and checking whole parts then
// skip the rest, while saving, restoring and sectionOn still go through the full list.
QList<QCheckBox *> ReportOptionsDialog::sectionBoxes(int part) const
{
    return sections[part];
}

void ReportOptionsDialog::partChecked(int, bool) {}

void ReportOptionsDialog::sectionClicked(int) {}

// The signal is connected to this virtual method, so an override is reached without a connection
// of its own.
void ReportOptionsDialog::rangeChanged() {}

void ReportOptionsDialog::updatePartState(int part)
{
    const QList<QCheckBox *> boxes = sectionBoxes(part);
    int checked = 0;
    for (QCheckBox *box : boxes)
        checked += box->isChecked() ? 1 : 0;
    partBoxes[part]->setCheckState(stateOf(checked, boxes.size()));
}

// Counts sections and not part boxes, so one cleared section among nine gives 8 of 9 and a
// partially checked overall box.
void ReportOptionsDialog::updateAllState()
{
    int checked = 0, count = 0;
    for (int part = 0; part < 4; ++part) {
        for (QCheckBox *box : sectionBoxes(part)) {
            ++count;
            checked += box->isChecked() ? 1 : 0;
        }
    }
    checkBoxAll->setCheckState(stateOf(checked, count));
}

// The overall box is left alone, so callers must update it afterwards. All boxes are enabled first
// and the hook runs last, which lets a subclass disable or clear some of them again.
void ReportOptionsDialog::setPartChecked(int part, bool checked)
{
    for (QCheckBox *box : sectionBoxes(part)) {
        box->setEnabled(true);
        box->setChecked(checked);
    }
    partBoxes[part]->setEnabled(true);
    partBoxes[part]->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    if (part == 2)
        cbxShowCount->setEnabled(checked);
    partChecked(part, checked);
}

// A partially checked part counts as on, since at least some of it is wanted.
bool ReportOptionsDialog::partOn(int part) const
{
    return partBoxes[part]->checkState() != Qt::Unchecked;
}

// The lists are matched by position: sectionFlags needs an entry for each part in partFlags, and
// no entry may be longer than that part's section list.
void ReportOptionsDialog::readChoices(const QList<bool *> &partFlags, const QList<QList<bool *>> &sectionFlags) const
{
    for (int part = 0; part < partFlags.size(); ++part) {
        *partFlags.at(part) = partOn(part);
        for (int i = 0; i < sectionFlags.at(part).size(); ++i)
            *sectionFlags.at(part).at(i) = sectionOn(part, i);
    }
}

// The part is tested too because its state is stored separately: a ticked section under an
// unchecked part does not count as chosen.
bool ReportOptionsDialog::sectionOn(int part, int i) const
{
    return partOn(part) && sections[part].at(i)->isChecked();
}

void ReportOptionsDialog::selectAllChk(bool)
{
    // A click moves a tristate box from unchecked to partial, from partial to checked, and from
    // checked to unchecked. Treating partial as "on" makes a click on an empty or mixed box select
    // everything and a click on a full one clear it.
    const bool checked = checkBoxAll->checkState() != Qt::Unchecked;
    for (int part = 0; part < 4; ++part)
        setPartChecked(part, checked);
    // Replaces the partial state that the click may have left, so the box shows the result.
    checkBoxAll->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

void ReportOptionsDialog::selectOnePartChk(bool)
{
    // The click has already changed the part box, so partOn gives the wanted state; setPartChecked
    // then passes it to the sections and removes a partial state. The three slots below work
    // alike.
    setPartChecked(0, partOn(0));
    updateAllState();
}

void ReportOptionsDialog::selectTwoPartChk(bool)
{
    setPartChecked(1, partOn(1));
    updateAllState();
}

void ReportOptionsDialog::selectThreePartChk(bool)
{
    setPartChecked(2, partOn(2));
    updateAllState();
}

void ReportOptionsDialog::selectFourPartChk(bool)
{
    setPartChecked(3, partOn(3));
    updateAllState();
}

void ReportOptionsDialog::selectOne_OnePartChk()
{
    // The hook comes first so that any section a subclass changes in response is included in the
    // two counts that follow. The same order holds for the other parts.
    sectionClicked(0);
    updatePartState(0);
    updateAllState();
}

void ReportOptionsDialog::selectTwo_OnePartChk()
{
    sectionClicked(1);
    updatePartState(1);
    updateAllState();
}

void ReportOptionsDialog::selectThree_OnePartChk()
{
    // The count applies to this one section only, so its box follows that tick, whichever section
    // of the part was clicked.
    cbxShowCount->setEnabled(sections[2].at(countSection)->isChecked());
    sectionClicked(2);
    updatePartState(2);
    updateAllState();
}

void ReportOptionsDialog::selectFour_OnePartChk()
{
    sectionClicked(3);
    updatePartState(3);
    updateAllState();
}

bool ReportOptionsDialog::confirmChoices()
{
    // Index 0 is the range of 200. The dates are compared as text, which is right only for the
    // year-month-day form with leading zeros. From 2018-06-29 to 2018-12-28 the question appears;
    // when either date is 2018-07-02 itself it does not.
    if (cbxShowRange->currentIndex() == 0 && compareDate < QLatin1String("2018-07-02")
        && QLatin1String("2018-07-02") < currentDate) {
        if (!askQuestion(QStringLiteral("Q0033"), QString(), QString(), true, this))
            return false;
    }
    if (!partOn(0) && !partOn(1) && !partOn(2) && !partOn(3)) {
        showError(QStringLiteral("E0052"), QString(), QString(), this);
        return false;
    }
    return true;
}

// An empty path leaves the dialog open with its choices, so the user can try again. The path is
// stored before accept, so it is there when the caller regains control.
void ReportOptionsDialog::acceptWithTargetPath()
{
    const QString path = askTargetPath();
    if (path.isEmpty())
        return;
    exportFilePath = path;
    LOG_END("Return:%s", path.toUtf8().constData());
    accept();
}

QString ReportOptionsDialog::askTargetPath()
{
    const QString name = getMarketLabel() + currentDate + QStringLiteral("期  VS  ") + compareDate
                         + QStringLiteral("期 股东分析报告.docx");
    const QString folder = dbFileUrlTable::startFolder(dbFileUrlTable::keyOfKind(kWordFolderKind));
    const QString path = promptSaveFileName(this, QStringLiteral("导出股东分析报告"), QDir(folder).filePath(name),
                                            QStringLiteral("Word 文档(*.docx)"));
    if (path.isEmpty())
        return QString();
    // Keeps the text up to and including the last slash: "D:/reports/a.docx" is remembered as
    // "D:/reports/". This happens before the target is checked, so the folder is remembered even
    // if the file is then refused.
    dbFileUrlTable::updateFileUrl(path.left(path.lastIndexOf(QLatin1Char('/')) + 1), kWordFolderKind);
    // "I0025" only for a file another program has open; any other place that cannot take the
    // report says why.
    const writecause::Cause cause = writecause::beforeWriting(path);
    if (cause == writecause::Cause::InUse) {
        showInformation(QStringLiteral("I0025"), QString(), QString(), this);
        return QString();
    }
    // None is the only cause that lets the path through; the number in the log tells the other
    // causes apart.
    if (cause != writecause::Cause::None) {
        LOG_PROCESS("Error:target refused (%d) %s", int(cause), path.toUtf8().constData());
        causemessage::showFileFailure(QStringLiteral("E0132"), QString(), cause, path, this);
        return QString();
    }
    return path;
}

// Closing and cancelling both reject without calling saveSetting, so changed choices are not
// written to the options file.
void ReportOptionsDialog::on_tBtnClose_clicked()
{
    reject();
}

void ReportOptionsDialog::on_tBtnCancel_clicked()
{
    reject();
}

void ReportOptionsDialog::mousePressEvent(QMouseEvent *event)
{
    // Keeps the distance from the window's corner to the pointer. With the window at (400, 250)
    // and a press at (500, 300) it is (100, 50), so dragging to (520, 310) moves the window to
    // (420, 260).
    m_dragOffset = event->globalPos() - frameGeometry().topLeft();
    BorderDialog::mousePressEvent(event);
}

void ReportOptionsDialog::mouseMoveEvent(QMouseEvent *event)
{
    // Tests the buttons held down, because a move event names no single button as its cause.
    // Moving without the left button leaves the window in place.
    if (event->buttons() & Qt::LeftButton)
        move(event->globalPos() - m_dragOffset);
    BorderDialog::mouseMoveEvent(event);
}
