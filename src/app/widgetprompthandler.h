#pragma once
// The prompt seam's implementation for the running program: MyMessageBox for messages,
// Qt's own QFileDialog for files and folders. A save dialog completes a typed name with the
// suffix of its type before Qt's dialog checks it (its question before replacing a file names
// the file that will be written), and hands back a name too long for the system for the
// caller to say so.
//
// A prompt is a window of its own: it has no parent widget and belongs to the window that
// raised it only as that window's transient (kept above it, centred on it, modal). A parent
// widget would hand it the style sheets of the page and its containers, which cascade into
// child windows: a page's "QWidget{background-color:white;border:0px;}" strips the box's
// buttons of their frames and the dialog's lists of their own look, a translucent pop-up's
// leaves a box unpainted over the figures behind it.
#include "common/Prompt.h"

#include <QRect>
#include <QSize>

class QWidget;

class WidgetPromptHandler : public PromptHandler
{
public:
    int showMessage(const PromptRequest &request) override;
    QStringList chooseFiles(const FileDialogRequest &request) override;

    // The window a prompt raised from `raisedBy` belongs to: its window, else the window in front.
    static QWidget *owningWindow(QWidget *raisedBy);
    // The size a file dialog opens at on a screen of that available area: wide enough for the
    // side bar and the name, size, type and date columns, never larger than the screen.
    static QSize fileDialogSize(const QRect &available);
    // Where a file dialog of a request's start path opens: the path itself when its folder
    // exists, else the Documents folder (with the proposed file name), never the working
    // directory that Qt falls back to.
    static QString startPath(const QString &dir);
};
