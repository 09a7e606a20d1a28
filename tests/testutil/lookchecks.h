#pragma once
// Checks that a widget is drawn in the look the program's forms share: the filled blue and the
// plain white button, the pop-up's close picture, the check box pictures, the shared font.
// Each reads what is drawn (a grab of the widget) and the font the style gave it, and returns
// an empty text when the widget looks as it should, otherwise what is wrong (for
// LUMO_VERIFY_LAYOUT).
#include <QMetaType>
#include <QString>

class QWidget;

namespace testutil {

enum class SharedLook {
    BlueButton,  // filled rgb(16,142,233), white text, the shared font
    WhiteButton, // white with the rgb(231,231,235) outline, the shared font
    CloseButton, // the pop-up's close picture (":/images/errorIcon.png"), no text
    CheckBox,    // the indicator is the shared picture of the box's state, the shared font
    Text,        // a label or a box in the shared font
};

QString drawnInSharedLook(QWidget *widget, SharedLook look);
// Shows `window` (a page or a dialog), saves a screenshot of it as test-output/<sub>/<file> and
// checks its child `name` in `look`.
QString childInSharedLook(QWidget &window, const QString &name, SharedLook look, const QString &sub,
                          const QString &file);

// A look test as a table: addLookColumns() in the _data() function adds the columns "name"
// (a child's object name) and "look" (a SharedLook); rowInSharedLook checks the current row's
// child of `window` as childInSharedLook does.
void addLookColumns();
QString rowInSharedLook(QWidget &window, const QString &sub, const QString &file);

} // namespace testutil

Q_DECLARE_METATYPE(testutil::SharedLook)
