#include "popForm/lumotooltip.h"

#include "common/constants.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

LumoToolTip::LumoToolTip(QWidget *parent) : DraggablePopup(parent)
{
    setObjectName(QStringLiteral("LumoToolTip"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_DeleteOnClose, true);
    setFixedSize(400, 300);
    QWidget *background = setUpBody(QSize(400, 300), "backgroundFormStyle");
    auto *inner = new QVBoxLayout(background);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->setSpacing(0);
    m_title = new QLabel(background);
    m_title->setObjectName(QStringLiteral("lblTitle"));
    m_title->setFixedHeight(35);
    m_title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_title->setStyleSheet(QStringLiteral("background-color:rgb(246,248,249);color:rgb(85,85,85);font-size:") + FONT_SIZE_NORMAL
                           + QStringLiteral(";font-family:'") + FONT_FAMILY
                           + QStringLiteral("';border-left:0px;border-top:0px;border-right:0px;border-bottom:0px;"));
    inner->addWidget(m_title);
    m_content = new QWidget(background);
    m_content->setObjectName(QStringLiteral("contentWidget"));
    inner->addWidget(m_content, 1);
    installEventFilter(this);
}

LumoToolTip::~LumoToolTip() = default;

QString LumoToolTip::levelStyleSheet(int level)
{
    const QString common = QStringLiteral("color:rgb(85,85,85);font-family:'") + FONT_FAMILY + QStringLiteral("';");
    // The colour stands before the style word, so the parser takes no border style from the
    // first declaration: no frame is drawn around a line.
    const QString noFrame = QStringLiteral("border:1px #ff0000 solid;");
    switch (level) {
    case 0:
        return common + QStringLiteral("font-size:") + FONT_SIZE_LARGE + QStringLiteral(";") + noFrame
               + QStringLiteral("border-bottom:2px solid rgb(233,233,233);");
    case 1:
        return common + QStringLiteral("font-size:") + FONT_SIZE_NORMAL + QStringLiteral(";") + noFrame;
    case 2:
        return common + QStringLiteral("font-size:") + FONT_SIZE_SMALL + QStringLiteral(";") + noFrame;
    default:
        return QString();
    }
}

void LumoToolTip::setTitle(const QString &title)
{
    m_title->setText(title);
}

void LumoToolTip::setContentLines(const QList<ToolTipLine> &lines)
{
    auto *layout = new QVBoxLayout(m_content);
    layout->setContentsMargins(10, 10, 10, 10);
    for (const ToolTipLine &line : lines) {
        auto *label = new QLabel(line.text, m_content);
        label->setStyleSheet(levelStyleSheet(line.level));
        label->setWordWrap(true);
        layout->addWidget(label);
    }
}

LumoToolTip *LumoToolTip::showToolTip(int x, int y, const QString &title, const QList<ToolTipLine> &lines)
{
    auto *tip = new LumoToolTip;
    tip->setTitle(QStringLiteral("    ") + title);
    tip->setContentLines(lines);
    tip->show();
    tip->move(x - tip->width(), y - tip->height());
    return tip;
}

bool LumoToolTip::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == this && event->type() == QEvent::WindowDeactivate) {
        close();
        event->accept();
        return true;
    }
    return DraggablePopup::eventFilter(watched, event);
}
