/*
 * Builds a borderless picture button as a child of a line edit and holds it at the right end with
 * a layout installed on the edit itself. The search variant only chooses pictures and keeps the
 * default width and margin.
 */
#include "framer/lineeditbutton.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

QToolButton *addLineEditButton(QLineEdit *edit, const QString &objectName, const LineEditButtonLook &look, int width,
                               int textRightMargin)
{
    auto *button = new QToolButton(edit);
    button->setObjectName(objectName);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    // The frame of the edit (1 pixel in every style of the program) stays outside the button.
    constexpr int frame = 1;
    // As high as the inside of the edit, whatever height its layout gives it.
    button->setFixedWidth(width);
    // A tool button's own policy is fixed both ways; expanding vertically lets the layout stretch
    // it.
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    const auto picture = [](const QString &path) { return QStringLiteral("image:url(%1);").arg(path); };
    QString style = QStringLiteral("QToolButton{border:none;padding:0px;background:transparent;") + picture(look.picture)
        + QStringLiteral("}");
    if (!look.hoverPicture.isEmpty())
        style += QStringLiteral("QToolButton:hover{") + picture(look.hoverPicture) + QStringLiteral("}");
    // Written after the hover rule because both match during a press and the later one wins.
    // Without a pressed picture it falls back to the normal one, so the search button drops its
    // hover picture while held.
    style += QStringLiteral("QToolButton:pressed{")
        + picture(look.pressedPicture.isEmpty() ? look.picture : look.pressedPicture) + QStringLiteral("}");
    button->setStyleSheet(style);
    // Passing the edit installs the layout on it; a widget takes only one, so call this once per
    // edit.
    auto *layout = new QHBoxLayout(edit);
    layout->setContentsMargins(frame, frame, frame + 2, frame);
    layout->setSpacing(0);
    layout->addStretch(1);
    layout->addWidget(button);
    edit->setTextMargins(0, 1, qMax(width, textRightMargin), 1);
    return button;
}

QToolButton *addSearchButton(QLineEdit *edit, const QString &objectName)
{
    return addLineEditButton(edit, objectName,
                             {QStringLiteral(":/images/search.png"), QStringLiteral(":/images/search_hover.png"), QString()});
}

// Checks the text once and connects nothing, so call it again whenever the text changes.
void setItalicWhileEmpty(QLineEdit *edit)
{
    QFont font = edit->font();
    font.setItalic(edit->text().isEmpty());
    edit->setFont(font);
}
