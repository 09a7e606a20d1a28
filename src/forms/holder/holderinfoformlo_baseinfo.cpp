/*
 * Shows one holder as a grid of eight rows read from the database, with buttons below that follow,
 * edit, link or upload that holder. The constructor builds the widgets first and then makes two
 * readings through m_db, the follow state (checkFocus) and the record (showHolderInfo); later
 * refreshes repeat the same readings. m_holderId and m_date together select the record, and the
 * follow, edit and same-holder actions do nothing while m_date is empty. After a stored change the
 * card is read again instead of being patched in place. The same-holder action may also move
 * m_date, and then signals the rest of the tab.
 */
#include "forms/holder/holderinfoformlo_baseinfo.h"

#include "DBSrc/dbburiedpoint.h"
#include "DBSrc/dbhealth.h"
#include "DBSrc/dbholderinfo.h"
#include "common/AppConfig.h"
#include "common/Logger.h"
#include "common/Paths.h"
#include "common/Prompt.h"
#include "common/TextHelpers.h"
#include "common/constants.h"
#include "app/dialogrunner.h"
#include "forms/causemessage.h"
#include "forms/holder/holdersettingpopform.h"
#include "forms/holder/updateholderinfopop.h"
#include "popForm/investordirectoryupload.h"

#include <QResizeEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QSettings>
#include <QTableWidget>
#include <QTextCodec>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kMissing = QStringLiteral("--");
// Left padding that setValue puts before every value; tooltips are set without it.
const QString kIndent = QStringLiteral("  ");

const QString kLightButton =
    QStringLiteral("QToolButton{border:1px solid rgb(16,142,233);background-color:rgb(247,249,251);border-radius:5px;"
                   "color:rgb(16,142,233);font-size:")
    + FONT_SIZE_NORMAL + QStringLiteral(";font-Family:'") + FONT_FAMILY
    + QStringLiteral("';}QToolButton::hover{color:rgb(247,249,251);background-color:rgb(14,132,217);"
                     "border:1px solid rgb(14,132,217);}");
const QString kWarningButton = QStringLiteral("QPushButton{border:none;background-color:transparent;color:rgb(231,0,49);"
                                              "font-size:")
    + FONT_SIZE_NORMAL + QStringLiteral(";font-Family:'") + FONT_FAMILY + QStringLiteral("';}");

// Only an empty text is replaced; a "0" is a value and stays.
QString orMissing(const QString &text)
{
    return text.isEmpty() ? kMissing : text;
}

// A text that is no number counts as 0, so "3.14159" gives "3.14" and an empty text gives "0.00",
// not "--". Callers that want "--" must test for it before.
QString fixed2(const QString &text)
{
    return QString::number(text.toDouble(), 'f', 2);
}

} // namespace

// Works from the record alone, so it needs no card on screen. The holder type goes in as its code,
// not as the name the grid shows, and the plate is empty while there is no global configuration.
QCOM_InvestorDirectoryItem holderInfoFormLO_BaseInfo::investorDirectoryEntry(const HolderInfoItem &record,
                                                                          const QString &date)
{
    QCOM_InvestorDirectoryItem entry;
    entry.sName = record.accountName;
    entry.sCode = record.IDNumber;
    entry.latestDate = date;
    entry.holderType = record.holderTypeCode;
    entry.phone = record.telephone;
    entry.address = record.currentAddress;
    entry.belongsPlate = g_appConfig ? g_appConfig->belongsPlate : QString();
    return entry;
}

QString holderInfoFormLO_BaseInfo::labelText(const HolderInfoItem &item)
{
    if (item.labelName.isEmpty())
        return kMissing;
    // The outer brackets close what the replacement leaves open: "A,B" becomes "A],[B" and then
    // "[A],[B]". The replacement runs on a copy because replace changes its string in place and
    // the record is const.
    return QStringLiteral("[") + QString(item.labelName).replace(QLatin1Char(','), QStringLiteral("],["))
        + QStringLiteral("]");
}

QString holderInfoFormLO_BaseInfo::cycleText(const HolderInfoItem &item)
{
    // With no recorded appearance there is no cycle to describe, so the whole row is one "--"
    // instead of a sentence full of zeros.
    if (item.zq_Appear_Num.isEmpty() || item.zq_Appear_Num == QLatin1String("0"))
        return kMissing;
    // All values go in through one arg call, so a "%1" inside a value is not taken for a marker.
    // The average is brought to two decimals ("1500.5" shows as "1500.50"), while the minimum and
    // maximum appear as stored.
    return QStringLiteral("股东出现期数：%1期；单周期持有最多期数：%2期；最长持股周期股份数平均值：%3；"
                          "最长持股周期股份数最小值：%4；最长持股周期股份数最大值：%5；")
        .arg(item.zq_Appear_Num, item.zq_DZQ_MostNpers, fixed2(item.zq_DZQ_GfAvg), item.zq_DZQ_GfMin,
             item.zq_DZQ_GfMax);
}

QString holderInfoFormLO_BaseInfo::fluctuationText(const HolderInfoItem &item)
{
    // The same test as in cycleText, so the two statistics rows show "--" together.
    if (item.zq_Appear_Num.isEmpty() || item.zq_Appear_Num == QLatin1String("0"))
        return kMissing;
    // The percent sign after %6 has no digit behind it and is therefore printed: a range of "12.5"
    // ends as "12.50%".
    return QStringLiteral("全周期波动次数：%1次；最长持股周期波动次数：%2次；最长持股周期累计波动股份数：%3；"
                          "最长持股周期平均每期波动股份数：%4；最长持股周期波动系数：%5；最长持股周期波动幅度：%6%；")
        .arg(orMissing(item.bd_QZQ_Cs), item.bd_DZQ_Cs, item.bd_DZQ_Fs, fixed2(item.bd_DZQ_Avg_Fs),
             fixed2(item.bd_DZQ_Coeff), fixed2(item.bd_DZQ_Range));
}

// The order matters: initLabels and the texts need the widgets of buildForm, and checkFocus and
// showHolderInfo need both the widgets and m_db.
holderInfoFormLO_BaseInfo::holderInfoFormLO_BaseInfo(const QString &certificateId, const QString &accountName,
                                                     const QString &date, const QString &holderId, QWidget *parent)
    : QWidget(parent), m_certificateId(certificateId), m_accountName(accountName), m_holderId(holderId), m_date(date)
{
    LOG_START("Param:%s,%s", holderId.toUtf8().constData(), date.toUtf8().constData());
    buildForm();
    initLabels();
    for (QToolButton *b : {btnEditBaseInfo, tBtnSetHolder, tBtnUploadIrInfo, tBtnCheck})
        b->setCursor(Qt::PointingHandCursor);
    btnEditBaseInfo->setText(QStringLiteral("编辑基本信息"));
    btnEditBaseInfo->setStyleSheet(QSS_BUTTON_BLUE);
    tBtnSetHolder->setText(QStringLiteral("设置相同股东"));
    tBtnSetHolder->setStyleSheet(QSS_BUTTON_WHITE);
    tBtnUploadIrInfo->setText(QStringLiteral("添加到投资者名录"));
    tBtnUploadIrInfo->setStyleSheet(kLightButton);
    tBtnUploadIrInfo->hide();
    btnInfo->setText(QStringLiteral("股东特征标签需重新匹配！"));
    btnInfo->setToolTip(btnInfo->text());
    btnInfo->setIcon(QIcon(QStringLiteral(":/images/labelUpdateIcon.png")));
    btnInfo->setStyleSheet(kWarningButton);

    m_db = new dbHolderInfo;
    checkFocus();
    showHolderInfo();
    // Column widths are set only in eventFilter, so without this line the columns would keep the
    // narrow default of initLabels.
    twNewHolderInfo->installEventFilter(this);
    m_upload = new InvestorDirectoryUpload(this);
    LOG_END("%s", "");
}

// These two have no Qt parent to delete them, unlike the widgets, which are children of the card.
holderInfoFormLO_BaseInfo::~holderInfoFormLO_BaseInfo()
{
    delete m_record;
    delete m_db;
}

void holderInfoFormLO_BaseInfo::buildForm()
{
    setObjectName(QStringLiteral("holderInfoFormLO_BaseInfo"));
    setWindowTitle(QStringLiteral("Form"));
    resize(876, 340);
    auto *outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout_2"));
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 6);
    auto *tableBox = new QVBoxLayout;
    tableBox->setObjectName(QStringLiteral("verticalLayout"));
    tableBox->setSpacing(0);
    tableBox->setContentsMargins(10, 10, 10, 10);
    twNewHolderInfo = new QTableWidget(this);
    twNewHolderInfo->setObjectName(QStringLiteral("twNewHolderInfo"));
    twNewHolderInfo->setColumnCount(6);
    // Exactly the eight rows of 35 pixels set in initLabels (8 x 35 = 280). The scroll bars are
    // off, so a further or higher row needs a larger value here or it is cut off.
    twNewHolderInfo->setFixedHeight(280);
    tableBox->addWidget(twNewHolderInfo);
    outer->addLayout(tableBox);

    auto *buttons = new QHBoxLayout;
    buttons->setObjectName(QStringLiteral("horizontalLayout"));
    buttons->setSpacing(0);
    buttons->setContentsMargins(10, 0, 10, buttons->contentsMargins().bottom());
    // The object name is more than a label: the connection by name at the end of buildForm finds
    // the button through it.
    auto tool = [this](const char *name) {
        auto *b = new QToolButton(this);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    tBtnSetHolder = tool("tBtnSetHolder");
    tBtnSetHolder->setMinimumSize(100, 32);
    tBtnSetHolder->setMaximumHeight(32);
    btnInfo = new QPushButton(this);
    btnInfo->setObjectName(QStringLiteral("btnInfo"));
    btnInfo->setMinimumSize(200, 25);
    btnEditBaseInfo = tool("btnEditBaseInfo");
    btnEditBaseInfo->setFixedSize(100, 32);
    tBtnCheck = tool("tBtnCheck");
    tBtnCheck->setFixedSize(100, 32);
    tBtnUploadIrInfo = tool("tBtnUploadIrInfo");
    tBtnUploadIrInfo->setMinimumSize(100, 32);
    buttons->addWidget(tBtnSetHolder);
    buttons->addSpacing(10);
    buttons->addWidget(btnInfo);
    buttons->addStretch(1);
    buttons->addWidget(btnEditBaseInfo);
    buttons->addSpacing(10);
    buttons->addWidget(tBtnCheck);
    buttons->addWidget(tBtnUploadIrInfo);
    outer->addLayout(buttons);
    // Connects each child's signal to the slot called on_<object name>_<signal>, for example
    // tBtnCheck to on_tBtnCheck_clicked. It has to come after the buttons exist and carry their
    // names; renaming a button or its slot alone breaks the connection without a compile error.
    QMetaObject::connectSlotsByName(this);
}

// Sets up the fixed part of the grid. Captions stand in columns 0, 2 and 4 and their values in the
// column to the right; showHolderInfo relies on these positions, so a moved caption needs its
// setValue call moved too.
void holderInfoFormLO_BaseInfo::initLabels()
{
    QTableWidget *t = twNewHolderInfo;
    t->horizontalHeader()->hide();
    t->verticalHeader()->hide();
    t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionMode(QAbstractItemView::NoSelection);
    t->setFrameShape(QFrame::NoFrame);
    t->setFocusPolicy(Qt::NoFocus);
    t->horizontalHeader()->setDefaultSectionSize(10);
    t->horizontalHeader()->setStretchLastSection(true);
    // The rows must exist before the captions are set, as the table has no cell to put an item in
    // otherwise.
    t->setRowCount(8);
    for (int r = 0; r < 8; ++r)
        t->setRowHeight(r, 35);
    t->setStyleSheet(QStringLiteral("QTableWidget{color:rgb(85,85,85);font-size:") + FONT_SIZE_NORMAL
                     + QStringLiteral(";font-Family:'") + FONT_FAMILY + QStringLiteral("';border:0px;}"));
    const QStringList captions[5] = {
        {QStringLiteral("股东名称："), QStringLiteral("证件号码："), QStringLiteral("股东性质：")},
        {QStringLiteral("股东持股总数："), QStringLiteral("持股比例："), QStringLiteral("股东分组：")},
        {QStringLiteral("普通账号持股："), QStringLiteral("普通账号："), QStringLiteral("是否高管：")},
        {QStringLiteral("信用账号持股："), QStringLiteral("信用账号："), QStringLiteral("联系电话：")},
        {QStringLiteral("股东地址："), QStringLiteral("一码通账号："), QStringLiteral("邮政编码：")}};
    auto caption = [t](int row, int column, const QString &text) {
        auto *item = new QTableWidgetItem(text);
        item->setTextAlignment(Qt::AlignCenter);
        item->setBackground(QColor(247, 247, 247));
        t->setItem(row, column, item);
    };
    // Caption k of a row goes to column 2k: the third caption of row 1 lands in column 4 and its
    // value belongs in column 5.
    for (int r = 0; r < 5; ++r)
        for (int k = 0; k < 3; ++k)
            caption(r, k * 2, captions[r].at(k));
    const QString wide[3] = {QStringLiteral("股东特征标签："), QStringLiteral("持股周期："), QStringLiteral("持股波动：")};
    for (int k = 0; k < 3; ++k) {
        caption(5 + k, 0, wide[k]);
        // Rows 5 to 7 hold one long text each: the cell in column 1 spans columns 1 to 5, so these
        // rows take a value in column 1 only.
        t->setSpan(5 + k, 1, 1, 5);
    }
}

// The table owns its items and deletes the one it replaces, so the grid can be refilled any number
// of times without clearing it first.
void holderInfoFormLO_BaseInfo::setValue(int row, int column, const QString &text, const QString &tip)
{
    auto *item = new QTableWidgetItem(kIndent + text);
    if (!tip.isEmpty())
        item->setToolTip(tip);
    twNewHolderInfo->setItem(row, column, item);
}

void holderInfoFormLO_BaseInfo::showHolderInfo()
{
    LOG_START("%s", "");
    // The card owns the record and replaces it on every reload, so a pointer taken from
    // holderRecord() must not be kept across a call of this method.
    delete m_record;
    m_record = m_db->getHolderInfo(m_holderId, m_date);
    const HolderInfoItem &r = *m_record;
    // A record without a name leaves the name the tab was opened with, so the first cell does not
    // turn blank.
    const QString name = r.accountName.isEmpty() ? m_accountName : r.accountName;
    setValue(0, 1, name, name);
    setValue(0, 3, orMissing(r.IDNumber));
    setValue(0, 5, orMissing(r.holderTypeName));
    setValue(1, 1, formatThousands(r.totalCount, 0));
    setValue(1, 3, r.totalRatio + QStringLiteral("%"));
    setValue(1, 5, orMissing(r.groupName));
    setValue(2, 1, formatThousands(r.generalHoldingCount, 0));
    setValue(2, 3, orMissing(r.generalAccount));
    setValue(2, 5, r.executiveFlag);
    setValue(3, 1, formatThousands(r.creditHoldingCount, 0));
    setValue(3, 3, orMissing(r.creditAccount));
    setValue(3, 5, orMissing(r.telephone));
    // The tooltip gets the raw address, not the "--", so a missing address has no tooltip.
    setValue(4, 1, orMissing(r.currentAddress), r.currentAddress);
    setValue(4, 3, orMissing(r.universalAccount));
    setValue(4, 5, orMissing(r.postalcode));
    const QString labels = labelText(r);
    // The text is its own tooltip because the row height is fixed and a long list of labels may
    // not fit.
    setValue(5, 1, labels, labels);
    const QString cycle = cycleText(r);
    setValue(6, 1, cycle, cycle);
    const QString fluctuation = fluctuationText(r);
    setValue(7, 1, fluctuation, fluctuation);
    showLabelMateWarning();
    LOG_END("%s", "");
}

// The hint is kept per share class, chosen by the stock code in use. Without a configuration, or
// with a code that is neither the A nor the B share, the button keeps its present visibility.
void holderInfoFormLO_BaseInfo::showLabelMateWarning()
{
    if (!g_appConfig)
        return;
    QString key;
    if (g_appConfig->currentStockCode == g_appConfig->aShareCode)
        key = QStringLiteral("HolderLabel/MateFlgForA");
    else if (g_appConfig->currentStockCode == g_appConfig->bShareCode)
        key = QStringLiteral("HolderLabel/MateFlgForB");
    else
        return;
    QSettings settings(getSettingsFilePath(), QSettings::IniFormat);
    settings.setIniCodec(QTextCodec::codecForName("UTF-8"));
    // The flag is stored as a number by some versions and as a boolean by others.
    const QString flag = settings.value(key, 1).toString().trimmed().toLower();
    // Only "0" and "false" hide the hint, in whatever case or surrounding spaces they were stored.
    // A missing key reads as 1 and therefore shows it.
    btnInfo->setVisible(flag != QLatin1String("0") && flag != QLatin1String("false"));
}

void holderInfoFormLO_BaseInfo::checkFocus()
{
    LOG_START("%s", "");
    // Kept in a field so that a later follow or unfollow acts for the same user whose state was
    // read here.
    m_userId = g_appConfig ? g_appConfig->personId : QString();
    // Must be created before the query it watches: a count of 0 alone does not tell "not followed"
    // from a reading that failed.
    const dbhealth::ReadWatch reading;
    const int focusCount = m_db->getCountFocus(m_holderId, m_userId);
    m_focusRead = !reading.failed();
    if (!m_focusRead) {
        // No "not followed" from a reading that failed: the button stays as it was.
        LOG_END("Return:%s", "not read");
        return;
    }
    // Taken over only after a successful reading; after a failed one the earlier count stays and
    // m_focusRead marks it as not current.
    m_focusCount = focusCount;
    // Any follow row counts: earlier versions could store a holder twice, and such a holder
    // must still be unfollowable.
    if (isFollowed()) {
        tBtnCheck->setText(QStringLiteral("取消关注"));
        tBtnCheck->setStyleSheet(QSS_BUTTON_WHITE);
    } else {
        tBtnCheck->setText(QStringLiteral("关注股东"));
        tBtnCheck->setStyleSheet(QSS_BUTTON_BLUE);
    }
    LOG_END("Return:%d", m_focusCount);
}

void holderInfoFormLO_BaseInfo::on_tBtnCheck_clicked()
{
    ClickRecorder click(QStringLiteral("股东信息--关注股东"));
    if (m_date.isEmpty())
        return;
    // Follow or unfollow is decided on the follow state as read.
    if (!m_focusRead)
        checkFocus();
    // The second try failed as well. Going on would choose between follow and unfollow by an old
    // count.
    if (!m_focusRead)
        return;
    if (isFollowed()) {
        // Only a result of 1 counts as done; then the state is read again, which turns the button
        // round. Any other result shows the failure and leaves button and count as they were.
        if (m_db->deleteFocusHolder(m_holderId, m_userId) == 1) {
            showMessage(PromptIcon::Information, QStringLiteral("I0033"), QString(), QString(), this);
            checkFocus();
        } else {
            causemessage::showStoreFailure(m_db->failureKind(), QStringLiteral("取消关注"), QStringLiteral("I0034"),
                                           QString(), this);
        }
    } else if (m_db->saveFocusHolder(m_certificateId, m_accountName, m_userId, m_holderId) == 1) {
        showMessage(PromptIcon::Information, QStringLiteral("I0035"), QString(), QString(), this);
        checkFocus();
    } else {
        causemessage::showStoreFailure(m_db->failureKind(), QStringLiteral("关注"), QStringLiteral("I0036"), QString(), this);
    }
}

void holderInfoFormLO_BaseInfo::on_btnEditBaseInfo_clicked()
{
    ClickRecorder click(QStringLiteral("股东信息--编辑基本信息"));
    if (m_date.isEmpty())
        return;
    // Stands before the dialog because the watch has to cover the reading done while the dialog is
    // constructed.
    const dbhealth::ReadWatch reading;
    updateHolderInfoPop dialog(m_certificateId, m_accountName, m_holderId);
    // An editor over a record that could not be read is not shown: its save would store the
    // empty fields it shows (the failure is told).
    if (reading.failed())
        return;
    // A cancelled dialog changes nothing on the card. An accepted one reloads the record only,
    // since the follow state is not part of the edit.
    if (runDialog(dialog) == QDialog::Accepted)
        showHolderInfo();
}

void holderInfoFormLO_BaseInfo::on_tBtnSetHolder_clicked()
{
    ClickRecorder click(QStringLiteral("股东信息--设置相同股东"));
    if (m_date.isEmpty())
        return;
    const dbhealth::ReadWatch reading;
    HolderSettingPopForm dialog(m_holderId, m_date);
    if (reading.failed())
        return; // the holder's same holders could not be read: nothing is offered (the failure is told)
    runDialog(dialog);
    // Whatever happened in the dialog: a link or an unlink moves register rows, follow rows
    // and the newest register date of the holder, so the whole card is read again at the
    // date the holder now last appears on (the master always keeps its own rows).
    const QString newest = m_db->getNewestDate(m_holderId);
    // An empty answer keeps the old date, because an empty m_date would switch off the card's
    // actions.
    if (!newest.isEmpty())
        m_date = newest;
    // Both readings come after the date is settled, as showHolderInfo selects the record by it.
    checkFocus();
    showHolderInfo();
    // Emitted last, so a receiver that asks for date() or holderRecord() gets the new state.
    emit refreshHoldingInfo();
}

void holderInfoFormLO_BaseInfo::on_tBtnUploadIrInfo_clicked()
{
    ClickRecorder click(QStringLiteral("股东基本信息--添加到投资者名录"));
    // The record is tested first, so the user is not asked to confirm a statement when there is
    // nothing to upload.
    if (!m_record || !confirmInvestorDirectoryStatement(this))
        return;
    m_upload->upload({investorDirectoryEntry(*m_record, m_date)});
}

bool holderInfoFormLO_BaseInfo::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == twNewHolderInfo && event->type() == QEvent::Resize) {
        // The shares add up to 1 and each width is rounded down. At 856 pixels the columns get
        // 111, 179, 111, 171, 111 and 171, together 854; the stretched last section takes the
        // remaining 2.
        const int w = static_cast<QResizeEvent *>(event)->size().width();
        static const double shares[6] = {0.13, 0.21, 0.13, 0.2, 0.13, 0.2};
        for (int c = 0; c < 6; ++c)
            twNewHolderInfo->setColumnWidth(c, int(w * shares[c]));
        // False passes the event on, so the table still handles its own resize.
        return false;
    }
    return QWidget::eventFilter(watched, event);
}
