#pragma once
// A small button inside the right end of a line edit: the search magnifier of a name box, the
// eye of a password field. It stands inside the edit's frame, so the frame stays whole around
// it, draws no panel of its own but its picture, and the edit's text stops short of it.
#include <QString>

class QLineEdit;
class QToolButton;

struct LineEditButtonLook
{
    QString picture;        // shown normally
    QString hoverPicture;   // shown while the pointer is over the button (empty: the picture)
    QString pressedPicture; // shown while the button is held down (empty: the picture)
};

// Puts the button (object name `objectName`, `width` pixels wide, as high as the inside of the
// edit's frame) at the right end inside `edit`, with no focus and the
// pointing-hand cursor, and sets the edit's text margins to 0, 1, `width`, 1 (or
// `textRightMargin` when that is larger).
QToolButton *addLineEditButton(QLineEdit *edit, const QString &objectName, const LineEditButtonLook &look,
                               int width = 16, int textRightMargin = 0);

// The magnifier of a name box: ":/images/search.png", ":/images/search_hover.png" on hover.
QToolButton *addSearchButton(QLineEdit *edit, const QString &objectName = QStringLiteral("btnSearch"));

// An empty name box shows its placeholder in italics; typed text is upright.
void setItalicWhileEmpty(QLineEdit *edit);
