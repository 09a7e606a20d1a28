/*
 * Lays out a modal question with four radio buttons, a note and two push buttons, all built in
 * code. The button group's ids double as the range values: a click on a radio button copies the
 * checked id into m_range, which range() hands out. OK and cancel only set the dialog result, so a
 * cancelled dialog still holds the last clicked range and the result has to be checked first.
 */
#include "popForm/actualholdersetform_confirmdialog.h"

#include "common/constants.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

ActualHolderSetConfirm::ActualHolderSetConfirm(const QString &date, QWidget *parent) : BorderDialog(parent)
{
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setWindowModality(Qt::ApplicationModal);
    setWindowTitle(QStringLiteral("改修范围"));
    setFixedSize(420, 320);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(30, 25, 30, 25);
    auto *box = new QGroupBox(QStringLiteral("改修范围"), this);
    box->setObjectName(QStringLiteral("groupBox"));
    box->setStyleSheet(QStringLiteral("QGroupBox{color:rgb(85,85,85);font-size:") + FONT_SIZE_NORMAL
                       + QStringLiteral(";font-Family:'") + FONT_FAMILY + QStringLiteral("';}"));
    auto *inner = new QVBoxLayout(box);
    m_group = new QButtonGroup(this);
    const struct {
        const char *name;
        QString text;
    } radios[] = {{"rBtn_currentAnalyzeDate", QStringLiteral("仅修改%1期数据").arg(date)},
                  {"rBtn_currentAnalyzeDateBefore", QStringLiteral("修改%1期及以前的数据").arg(date)},
                  {"rBtn_currentAnalyzeDateAfter", QStringLiteral("修改%1期及以后的数据").arg(date)},
                  {"rBtn_currentAnalyzeDateAll", QStringLiteral("修改所有历史数据")}};
    // Ids are given in array order, starting at 1, and are what range() returns: clicking the
    // third button (this date and later) yields 3. Reordering the array would change the meaning
    // of the stored number.
    int id = 1;
    for (const auto &r : radios) {
        auto *radio = new QRadioButton(r.text, box);
        radio->setObjectName(QLatin1String(r.name));
        radio->setCursor(Qt::PointingHandCursor);
        radio->setStyleSheet(QSS_RADIO_BUTTON);
        m_group->addButton(radio, id++);
        connect(radio, &QRadioButton::clicked, this, &ActualHolderSetConfirm::onRadioClickRange);
        inner->addWidget(radio);
    }
    // setChecked() does not emit clicked(), so onRadioClickRange() does not run here; the
    // preselected id 1 has to agree with the initial value of m_range.
    m_group->button(1)->setChecked(true);
    auto *note = new QLabel(QStringLiteral("注：修改以后，后期导入的股东数据，以本次修改的控股股东为准。"), box);
    note->setObjectName(QStringLiteral("lblNote"));
    note->setWordWrap(true);
    note->setStyleSheet(QSS_LABEL_GREY);
    inner->addWidget(note);
    outer->addWidget(box);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *ok = new QPushButton(QStringLiteral("确    认"), this);
    ok->setObjectName(QStringLiteral("btnOk"));
    ok->setStyleSheet(QSS_BUTTON_BLUE);
    auto *cancel = new QPushButton(QStringLiteral("取    消"), this);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    cancel->setStyleSheet(QSS_BUTTON_WHITE);
    for (QPushButton *b : {ok, cancel}) {
        b->setCursor(Qt::PointingHandCursor);
        b->setFixedSize(100, 32);
        buttons->addWidget(b);
    }
    buttons->addStretch();
    outer->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &ActualHolderSetConfirm::on_btnOk_clicked);
    connect(cancel, &QPushButton::clicked, this, &ActualHolderSetConfirm::on_btnCancel_clicked);
}

// The clicked button is already checked when clicked() arrives, so checkedId() is the new choice.
void ActualHolderSetConfirm::onRadioClickRange() { m_range = m_group->checkedId(); }
